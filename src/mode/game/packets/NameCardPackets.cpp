// Character names by id and the name cards of actors, as the server answers
// the client's requests for them.
#include "contents/names/CPlayerNameDictionary.h"
#include "gamestate/CGameState.h"
#include "gamestate/GuildRoster.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "network/CConnection.h"
#include "script/MsgStr.h"

#include <string>

namespace tal::packets {
namespace {

constexpr size_t kNameBytes = 24;
constexpr int kCharacterNameLength = 30;
constexpr int kNameLookupLength = 32;
constexpr int kNameCardLength = 102;
constexpr int kGroupCardLength = 58;
constexpr int kActorNameLength = 30;
constexpr int kServerMoveLength = 156;
constexpr size_t kMapNameBytes = 16;
// 0x0AF7 results: the name is known, the id is not.
constexpr uint16_t kLookupFound = 3;
constexpr uint16_t kLookupUnknown = 4;

// The name reaches the dictionary and whoever shows it by id, chat lines
// waiting for a maker's name among them.
void NameArrived(uint32_t characterId, const std::string& name) {
    CPlayerNameDictionary::GetInstance().AddName(characterId, name);
    GetGuildRoster().SetMemberName(static_cast<int32_t>(characterId), name);
    GetGameState().OnNameResolved(characterId, name);
}

// 0x0194: a character's name.
bool OnCharacterName(CGameMode&, const uint8_t* packet, int length, int) {
    if (length < kCharacterNameLength) return false;
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t characterId = r.U32();
    const std::string name = r.FixedString(kNameBytes);
    if (!r.Ok()) return false;
    NameArrived(characterId, name);
    return true;
}

// 0x0AF7: the answer to a name request; an unknown id keeps the placeholder
// as its name, so it is not asked for again until that is old.
bool OnNameLookup(CGameMode&, const uint8_t* packet, int length, int) {
    if (length < kNameLookupLength) return false;
    ByteReader r = ReaderAt(packet, length, 2);
    const uint16_t result = r.U16();
    const uint32_t characterId = r.U32();
    const std::string name = r.FixedString(kNameBytes);
    if (!r.Ok()) return false;
    if (result == kLookupFound) NameArrived(characterId, name);
    if (result == kLookupUnknown) NameArrived(characterId, MsgStr(CPlayerNameDictionary::kPlaceholderMsg));
    return true;
}

// 0x0195: a whole card without a title.
bool OnActorNameCard(CGameMode& mode, const uint8_t* packet, int length, int) {
    if (length < kNameCardLength) return false;
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t actorId = r.U32();
    std::string texts[4];
    for (std::string& text : texts) text = r.FixedString(kNameBytes);
    if (!r.Ok()) return false;
    mode.actorNameCards.SetCard(actorId, texts[0], texts[1], texts[2], texts[3], "", "", 0);
    return true;
}

// 0x0ADF: a card of a name, a line above it and a group icon.
bool OnGroupNameCard(CGameMode& mode, const uint8_t* packet, int length, int) {
    if (length < kGroupCardLength) return false;
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t actorId = r.U32();
    const int32_t groupIconId = r.I32();
    const std::string name = r.FixedString(kNameBytes);
    const std::string topLine = r.FixedString(kNameBytes);
    if (!r.Ok()) return false;
    mode.actorNameCards.SetCard(actorId, name, "", "", "", "", topLine, groupIconId);
    return true;
}

// 0x0095: an actor's name alone.
bool OnActorName(CGameMode& mode, const uint8_t* packet, int length, int) {
    if (length < kActorNameLength) return false;
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t actorId = r.U32();
    const std::string name = r.FixedString(kNameBytes);
    if (!r.Ok()) return false;
    mode.actorNameCards.SetName(actorId, name);
    return true;
}

// 0x0AC7: the next map on another map server. The fields the move needs
// lead the packet as in 0x0092; the rest is not used here.
bool OnMoveToMapServer(CGameMode& mode, const uint8_t* packet, int length, int) {
    if (length < kServerMoveLength) return false;
    ByteReader r = ReaderAt(packet, length, 2);
    const std::string map = r.FixedString(kMapNameBytes);
    const int x = r.U16();
    const int y = r.U16();
    const uint32_t ip = r.U32();
    const int port = r.U16();
    if (!r.Ok()) return false;
    // The next server names its actors afresh.
    mode.actorNameCards.ClearAll();
    if (!map.empty()) mode.ChangeMapServer(map, x, y, tal::DottedIp(ip), port, "");
    return true;
}

}  // namespace

void AddNameCardHandlers(PacketTable& table) {
    table.Add(0x0194, OnCharacterName);
    table.Add(0x0AF7, OnNameLookup);
    table.Add(0x0195, OnActorNameCard);
    table.Add(0x0ADF, OnGroupNameCard);
    table.Add(0x0095, OnActorName);
    table.Add(0x0AC7, OnMoveToMapServer);
}

}  // namespace tal::packets
