/*
 * Looks players up by number in a list built afresh for each request and packs what it finds into
 * fixed-width packets. The map handler gathers the list, picks one of the two answer functions by
 * request id, and queues the result only when it is not empty. Those functions touch nothing but
 * their arguments, so the order of the list alone decides which of two matching entries is used.
 */
#include "PracticeNames.h"

#include "PracticeClient.h"
#include "PracticeRequests.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

namespace tal::practice {
namespace {

constexpr size_t kNameField = 24;
constexpr uint16_t kLookupFound = 3;
constexpr uint16_t kLookupUnknown = 4;

// Writes exactly 24 bytes: longer text is cut, shorter text is padded with zeros. "Lantern
// Traders" gives 15 characters and 9 zeros, while a text of 24 or more fills the field with no
// closing zero.
void Field(ByteWriter& w, const std::string& text) {
    const std::string cut = text.substr(0, kNameField);
    w.Raw(cut);
    for (size_t i = cut.size(); i < kNameField; ++i) w.U8(0);
}

// Both requests share one layout, a 2-byte packet id and then a 32-bit id, so fewer than 6 bytes
// fails. A negative length is read as 0, since the cast would turn it into a huge size.
bool RequestedId(const uint8_t* packet, int length, uint32_t& id) {
    ByteReader r(packet, length > 0 ? static_cast<size_t>(length) : 0);
    r.Skip(2);
    id = r.U32();
    return r.Ok();
}

}  // namespace

std::vector<uint8_t> AnswerNameRequest(const uint8_t* packet, int length, const std::vector<KnownPlayer>& known,
                                       bool olderForms) {
    uint32_t characterId = 0;
    if (!RequestedId(packet, length, characterId)) return {};
    const KnownPlayer* found = nullptr;
    // The loop does not stop at a match, so the last entry with this character id wins.
    for (const KnownPlayer& player : known)
        if (player.characterId == characterId) found = &player;
    ByteWriter w;
    // The older form has no result: only a found name is told in it.
    if (olderForms && found) {
        w.U16(kCharacterNameOld);
        w.U32(characterId);
        Field(w, found->name);
        return w.Bytes();
    }
    // Also reached by an older client whose id was not found: it gets result 4, the id it asked
    // for and 24 zero bytes.
    w.U16(kNameLookupAnswer);
    w.U16(found ? kLookupFound : kLookupUnknown);
    w.U32(characterId);
    Field(w, found ? found->name : std::string());
    return w.Bytes();
}

std::vector<uint8_t> AnswerCardRequest(const uint8_t* packet, int length, const std::vector<KnownPlayer>& known,
                                       bool olderForms) {
    uint32_t accountId = 0;
    if (!RequestedId(packet, length, accountId)) return {};
    // Here the first entry with the account id wins, the opposite of the name lookup.
    for (const KnownPlayer& player : known) {
        if (player.accountId != accountId) continue;
        ByteWriter w;
        // Tested before the older forms, so a group's actor gets its group card whichever forms
        // the client speaks.
        if (!player.groupLine.empty()) {
            w.U16(kGroupCardAnswer);
            w.U32(accountId);
            w.I32(player.groupIcon);
            Field(w, player.name);
            Field(w, player.groupLine);
            return w.Bytes();
        }
        if (olderForms) {
            w.U16(kActorNameOld);
            w.U32(accountId);
            Field(w, player.name);
            return w.Bytes();
        }
        w.U16(kNameCardAnswer);
        w.U32(accountId);
        Field(w, player.name);
        Field(w, "");
        Field(w, kCardLine);
        Field(w, kCardTag);
        return w.Bytes();
    }
    return {};
}

// ---- The names' requests of a player on the map ----
namespace {

void NameRequest(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready) return;
    // Players on the map go in first, so a card request meets them before a guild entry with the
    // same account id.
    std::vector<KnownPlayer> known;
    for (const auto& other : server.Clients())
        if (other->onMap && other->character)
            known.push_back(
                {other->accountId, static_cast<uint32_t>(other->character->charId), other->character->name, "", 0});
    // The guild lists members by character id alone, those off line too.
    if (client.character)
        for (const GuildPlayer& m : server.Guilds().MembersOf(static_cast<uint32_t>(client.character->charId)))
            known.push_back({m.accountId, m.charId, m.name, "", 0});
    // The trading bot speaks for the traders' guild.
    known.push_back({PracticeTradeBot::kGid, 0, PracticeTradeBot::Name(), kTradeBotGroupLine, kTradeBotGroupIcon});
    const bool older = client.SpeaksOlderForms();
    const std::vector<uint8_t> answer =
        r.id == kNameRequest ? AnswerNameRequest(r.p, r.n, known, older) : AnswerCardRequest(r.p, r.n, known, older);
    if (!answer.empty()) server.Queue(client, answer);
}

}  // namespace

void AddNameRequests(RequestTable& table) {
    table.Add({kNameRequest, kCardRequest}, NameRequest);
}

}  // namespace tal::practice
