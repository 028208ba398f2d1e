// The party list, one member's update, the name cards of actors and the
// player's title change.
#include "actor/CGameActor.h"
#include "contents/namecards/CActorNameCardHolder.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CWorld.h"

#include <string>
#include <vector>

namespace tal::packets {
namespace {

// The id (2), the length (2) and the party name (24) make up the 28 bytes before the first member.
constexpr int kPartyListHeader = 28;
// Two 4-byte ids, a 24-byte name, a 16-byte map, role and state of one byte each, and job and
// level of two each: 54. The older record lacks one id, hence 50.
constexpr int kPartyRecordSize = 54;
constexpr int kOlderPartyRecordSize = 50;
constexpr int kMemberUpdateSize = 89;
constexpr int kNameCardSize = 106;
constexpr int kCardTextHeader = 8;
constexpr int kTitleResultSize = 7;
constexpr size_t kPartyNameBytes = 24;
constexpr size_t kMemberNameBytes = 24;
constexpr size_t kPartyMapBytes = 16;
constexpr int kPartyElsewhereMsg = 64;
constexpr int kPartyEquipWindow = 10;
constexpr int kPartyTitleWindowMsg = 60;

// Works on its own copy, because the filter masks the text in place.
std::string PartyFiltered(std::string text) {
    CMannerFilter::GetInstance().MaskIfForbidden(text);
    return text;
}

// The map names compared without their last four characters (".gat", ".rsw").
std::string PartyMapStem(const std::string& map) { return map.size() > 4 ? map.substr(0, map.size() - 4) : std::string(); }

bool PartyMemberIsElsewhere(const PartyMemberInfo& member, const std::string& currentMap) {
    // State 1 is enough by itself, whatever the map. Otherwise "prontera.gat" and "prontera.rsw"
    // count as the same map, and names of four characters or fewer all compare as empty.
    return member.state == 1 || PartyMapStem(member.mapName) != PartyMapStem(currentMap);
}

// The whole list replaces the party; both list forms end here.
void ApplyPartyList(const std::string& partyName, const std::vector<PartyMemberInfo>& members) {
    CGameState& state = GetGameState();
    // Cleared first, so that members absent from the new list do not linger.
    state.ClearParty();
    state.m_effectWindowWords.partyName = PartyFiltered(partyName);
    for (const PartyMemberInfo& member : members) {
        // Only the player's own entry with role 0 sets this word; the roles of other members do
        // not affect it.
        if (member.accountId == state.m_identity.accountId && member.role == 0)
            state.m_effectWindowWords.partyWord = 1;
        state.AddPartyMember(member);
    }
    // The windows are refreshed after the loop, so they are rebuilt from the complete list.
    state.LoadMiniPartyInfo();
    GetGameStateHost().RebuildMiniPartyWindows();
    state.RefreshMessengerGroupWnd();
}

// 0x0AE5 (54-byte members) and the older 0x0A44 (50-byte members without
// the character id).
template <int RecordSize>
bool OnPartyList(CGameMode&, const uint8_t* packet, int length, int) {
    // Settled at compile time from the record size, so one body serves both layouts.
    constexpr bool kHasCharacterId = RecordSize == kPartyRecordSize;
    ByteReader header = ReaderAt(packet, length, 4);
    const std::string partyName = header.FixedString(kPartyNameBytes);
    if (!header.Ok()) return false;
    std::vector<PartyMemberInfo> members;
    // A partial record at the end is not counted: a length of 146 leaves 118 bytes after the
    // header, which is two members and 10 bytes ignored.
    const int count = RecordCount(length, kPartyListHeader, RecordSize);
    for (int i = 0; i < count; ++i) {
        // Each member gets a reader at its own offset, 28 for the first and 82 for the second in
        // the 54-byte form, so one record's reads cannot shift the next.
        ByteReader r = ReaderAt(packet, length, kPartyListHeader + static_cast<size_t>(i) * RecordSize);
        PartyMemberInfo member;
        member.valid = 1;
        member.accountId = r.U32();
        // The older form must not read here: taking four bytes would shift the name and all fields
        // after it.
        member.characterId = kHasCharacterId ? r.U32() : 0;
        member.name = PartyFiltered(r.FixedString(kMemberNameBytes));
        member.mapName = r.FixedString(kPartyMapBytes);
        member.role = r.U8();
        member.state = r.U8();
        member.job = r.U16();
        member.baseLevel = r.U16();
        // Members already read are kept, and the list is still applied with them.
        if (!r.Ok()) break;
        members.push_back(std::move(member));
    }
    ApplyPartyList(partyName, members);
    return true;
}

// 0x0AE4: one member.
bool OnPartyMember(CGameMode& mode, const uint8_t* packet, int length, int) {
    // The fields below, with the two bytes of the id and the four skipped, add up to exactly 89. A
    // longer packet is accepted and its tail ignored.
    if (length < kMemberUpdateSize) return false;
    ByteReader r = ReaderAt(packet, length, 2);
    PartyMemberInfo member;
    member.valid = 1;
    member.accountId = r.U32();
    member.characterId = r.U32();
    // Four bytes wide here, while the list records carry the role in one byte.
    member.role = r.I32();
    member.job = r.U16();
    member.baseLevel = r.U16();
    // These four bytes are not used, but must be passed over for the state to be read at offset
    // 22.
    r.Skip(4);
    member.state = r.U8();
    const std::string partyName = r.FixedString(kPartyNameBytes);
    member.name = PartyFiltered(r.FixedString(kMemberNameBytes));
    member.mapName = r.FixedString(kPartyMapBytes);
    const bool optionA = r.U8() != 0;
    const bool optionB = r.U8() != 0;
    if (!r.Ok()) return false;
    // Nothing is changed until the whole packet has been read, so a short one leaves the party as
    // it was.
    mode.UpdatePartyMember(member, partyName, optionA, optionB);
    return true;
}

// 0x0A30: a whole name card; its title id becomes the current title.
bool OnNameCard(CGameMode& mode, const uint8_t* packet, int length, int) {
    // The id (2), the account (4), four texts of 24 and the title id (4) give 106.
    if (length < kNameCardSize) return false;
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t accountId = r.U32();
    const std::string name = PartyFiltered(r.FixedString(kMemberNameBytes));
    const std::string nameSuffix = PartyFiltered(r.FixedString(kMemberNameBytes));
    const std::string secondLine = PartyFiltered(r.FixedString(kMemberNameBytes));
    const std::string secondLineTag = PartyFiltered(r.FixedString(kMemberNameBytes));
    const int32_t titleId = r.I32();
    if (!r.Ok()) return false;
    CGameState& state = GetGameState();
    state.m_achievements.currentTitle = titleId;
    mode.actorNameCards.SetCard(accountId, name, nameSuffix, secondLine, secondLineTag,
                                state.GetTitleString(titleId), "", 0);
    return true;
}

// 0x0AFD: text 4 of a card, the rest of the packet without a terminator.
bool OnNameCardText(CGameMode& mode, const uint8_t* packet, int length, int) {
    if (length < kCardTextHeader) return false;
    ByteReader r = ReaderAt(packet, length, 4);
    const uint32_t accountId = r.U32();
    // The length check above keeps this from going negative and turning into a huge size_t. A
    // packet of 20 bytes gives 12 bytes of text, one of 8 gives none.
    const size_t textLength = static_cast<size_t>(length - kCardTextHeader);
    const std::string text = r.FixedString(textLength);
    if (!r.Ok()) return false;
    mode.actorNameCards.SetSecondLineTag(accountId, PartyFiltered(text));
    return true;
}

// 0x0A2F: the player's title change; a refusal changes nothing.
bool OnTitleChange(CGameMode& mode, const uint8_t* packet, int length, int) {
    if (length < kTitleResultSize) return false;
    ByteReader r = ReaderAt(packet, length, 2);
    const uint8_t result = r.U8();
    const int32_t titleId = r.I32();
    if (!r.Ok()) return false;
    // Returns true because a refusal is a well-formed packet; false would have it dropped and
    // logged as too short.
    if (result != 0) return true;
    CGameState& state = GetGameState();
    state.m_achievements.currentTitle = titleId;
    mode.actorNameCards.SetTitle(state.m_identity.accountId, state.GetTitleString(titleId));
    // Only looks the window up and does not create it, so a title change does not open it.
    if (UIWindow* equipment = UIWindowMgr::GetInstance().GetWindow(kPartyEquipWindow))
        equipment->SendMsg(nullptr, kPartyTitleWindowMsg);
    return true;
}

}  // namespace

// The two list ids get separate instances of the template, each a plain function that fits
// PacketHandler.
void AddPartyPacketHandlers(PacketTable& table) {
    table.Add(0x0AE5, OnPartyList<kPartyRecordSize>);
    table.Add(0x0A44, OnPartyList<kOlderPartyRecordSize>);
    table.Add(0x0AE4, OnPartyMember);
    table.Add(0x0A30, OnNameCard);
    table.Add(0x0AFD, OnNameCardText);
    table.Add(0x0A2F, OnTitleChange);
}

}  // namespace tal::packets

// Applies one member's update to the shared game state, for OnPartyMember. It is defined here
// because it uses helpers from the unnamed namespace above, which other files cannot reach.
// Another member may trigger the elsewhere message, while the player's own update can only set the
// party word.
void CGameMode::UpdatePartyMember(const PartyMemberInfo& member, const std::string& partyName, bool optionA,
                                  bool optionB) {
    CGameState& state = GetGameState();
    state.m_effectWindowWords.partyName = tal::packets::PartyFiltered(partyName);
    if (member.accountId != state.m_identity.accountId) {
        // The member's map is compared with the mode's own current map name.
        if (tal::packets::PartyMemberIsElsewhere(member, mapName))
            static_cast<CMode&>(*this).SendMsg(tal::packets::kPartyElsewhereMsg, member.accountId, 0, 0, 0);
    } else if (member.role == 0) {
        state.m_effectWindowWords.partyWord = 1;
    }
    // Options A and B go to entries 1 and 2; entry 0 is left alone, as this packet carries no
    // value for it.
    state.m_partyLists.settings[1] = optionA ? 1 : 0;
    state.m_partyLists.settings[2] = optionB ? 1 : 0;
    // Stored before the refresh, so that the messenger window is redrawn with the new data.
    state.AddPartyMember(member);
    state.RefreshMessengerGroupWnd();
    // There may be no world, or the member may have no actor in it; then only the party data
    // changes.
    if (CGameActor* actor = world ? world->GetActorByAID(member.accountId) : nullptr) actor->SetListFlag(1);
}
