// The party list: members in arrival order, each with the list colour of
// its position and the party mark on its actor.
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// Indexed by list position from 0. Positions 3 and 15 hold the same value, so a colour does not
// identify a position.
constexpr std::array<uint32_t, 16> kPartyColours = {
    0xFF0A3278, 0xFF007878, 0xFF000000, 0xFF780000, 0xFF007800, 0xFF787800, 0xFF780078, 0xFF783200,
    0xFF787878, 0xFF000078, 0xFF003232, 0xFF320000, 0xFF003200, 0xFF323200, 0xFF320032, 0xFF780000,
};
constexpr uint32_t kOtherColour = 0xFF323232;
constexpr int kMessengerGroupWindow = 34;
constexpr int kWorldMapWindow = 140;
constexpr int kWorldMapPartyChanged = 60;

// Party packets send the map's ground file; the lists show the world file.
void ToWorldFileName(std::string& mapName) {
    // Swaps the last three characters whatever they are, so "prontera.gat" becomes "prontera.rsw"
    // and a name already in that form stays as it is. Names of four characters or fewer are left
    // alone.
    if (mapName.size() > 4) mapName.replace(mapName.size() - 3, 3, "rsw");
}

template <typename List, typename Pred>
PartyMemberInfo CopyOrBlank(const List& list, Pred pred) {
    // The caller gets a copy, so changing it does not touch the list. With no match it is a blank
    // record, whose valid and accountId are 0.
    auto it = std::find_if(list.begin(), list.end(), pred);
    return it == list.end() ? PartyMemberInfo{} : *it;
}

PartyMemberInfo* FindByAid(std::list<PartyMemberInfo>& list, uint32_t accountId) {
    // The pointer leads into the list itself, so the setters below can write through it. It holds
    // until that member is erased.
    auto it = std::find_if(list.begin(), list.end(), [&](const PartyMemberInfo& m) { return m.accountId == accountId; });
    return it == list.end() ? nullptr : &*it;
}

}  // namespace

uint32_t CGameState::GetPartyColor(int position) {
    // Negative positions and those from 16 on share the one fallback colour.
    return position >= 0 && position < static_cast<int>(kPartyColours.size()) ? kPartyColours[position] : kOtherColour;
}

void CGameState::AddPartyMember(PartyMemberInfo member) {
    // Must come before the record is stored, as both the update and the append below copy this
    // name.
    ToWorldFileName(member.mapName);
    std::list<PartyMemberInfo>& party = m_partyLists.party;
    int position = 0;
    for (PartyMemberInfo& listed : party) {
        // Members are matched by name, not by account. A known name keeps its place and gets the
        // colour of that place, but the rest of its record is replaced as a whole, including job,
        // level and dead flag. No new mark is launched for it.
        if (listed.name == member.name) {
            member.colour = GetPartyColor(position);
            listed = member;
            return;
        }
        ++position;
    }
    // With no match, position equals the old member count, which is the index the new member is
    // about to take.
    member.colour = GetPartyColor(position);
    party.push_back(member);

    tal::GameStateHost& host = tal::GetGameStateHost();
    // Without a running game mode the member is still listed, but no mark is launched.
    if (host.IsGameModeRunning()) host.LaunchPartyMark(member.accountId);
}

void CGameState::RemovePartyMember(const std::string& name) {
    tal::GameStateHost& host = tal::GetGameStateHost();
    // Outside the game mode the list is left as it is, whereas ClearParty empties it in either
    // case.
    if (!host.IsGameModeRunning()) return;
    std::list<PartyMemberInfo>& party = m_partyLists.party;
    auto it = std::find_if(party.begin(), party.end(), [&](const PartyMemberInfo& m) { return m.name == name; });
    if (it == party.end()) return;
    // The mark goes first, because the account id is read from the record that the next line
    // destroys.
    host.DropPartyMark(it->accountId);
    party.erase(it);
}

void CGameState::ClearParty() {
    tal::GameStateHost& host = tal::GetGameStateHost();
    // The marks are dropped while the list still holds the account ids they need.
    if (host.IsGameModeRunning())
        for (const PartyMemberInfo& member : m_partyLists.party) host.DropPartyMark(member.accountId);
    m_partyLists.party.clear();
    // The party word and name kept for the effect windows are reset with the list, so they do not
    // outlive it.
    m_effectWindowWords.partyWord = 0;
    m_effectWindowWords.partyName.clear();
}

PartyMemberInfo CGameState::GetPartyMemberByAID(uint32_t accountId) const {
    return CopyOrBlank(m_partyLists.party, [&](const PartyMemberInfo& m) { return m.accountId == accountId; });
}

PartyMemberInfo CGameState::GetPartyMemberByName(const std::string& name) const {
    return CopyOrBlank(m_partyLists.party, [&](const PartyMemberInfo& m) { return m.name == name; });
}

PartyMemberInfo CGameState::GetPartyMemberAt(int position) const {
    // The check must precede std::next, which would otherwise walk past the end of the list. The
    // walk is linear in the position.
    if (position < 0 || position >= GetPartyMemberCount()) return {};
    return *std::next(m_partyLists.party.begin(), position);
}

uint32_t CGameState::GetPartyMemberAIDByName(const std::string& name) const {
    // An unknown name yields 0, the account id of the blank record.
    return GetPartyMemberByName(name).accountId;
}

int CGameState::GetPartyMemberCount() const { return static_cast<int>(m_partyLists.party.size()); }

int CGameState::GetOnlinePartyMemberCount() const {
    return static_cast<int>(std::count_if(m_partyLists.party.begin(), m_partyLists.party.end(),
                                          [](const PartyMemberInfo& m) { return m.state == 0; }));
}

bool CGameState::IsPartyMember(uint32_t accountId, bool onlineOnly) const {
    return std::any_of(m_partyLists.party.begin(), m_partyLists.party.end(), [&](const PartyMemberInfo& m) {
        // With onlineOnly set, a listed member whose state is not 0 does not count.
        return m.accountId == accountId && (!onlineOnly || m.state == 0);
    });
}

void CGameState::SetPartyMemberRole(uint32_t accountId, int32_t role) {
    // An account that is not in the party is ignored, as in the other setters below.
    if (PartyMemberInfo* m = FindByAid(m_partyLists.party, accountId)) m->role = role;
}

void CGameState::SetPartyMemberJobLevel(uint32_t accountId, uint16_t job, uint16_t baseLevel) {
    if (PartyMemberInfo* m = FindByAid(m_partyLists.party, accountId)) {
        m->job = job;
        m->baseLevel = baseLevel;
    }
}

void CGameState::SetPartyMemberDead(uint32_t accountId, int32_t dead) {
    if (PartyMemberInfo* m = FindByAid(m_partyLists.party, accountId)) m->dead = dead;
}

void CGameState::SetPartyMemberStateByte(uint32_t accountId, uint8_t value) {
    if (PartyMemberInfo* m = FindByAid(m_partyLists.party, accountId)) m->stateByte = value;
}

// The world map frames the members' places; it rebuilds them with the list.
void CGameState::RefreshMessengerGroupWnd() {
    // The list operations above do not call this themselves.
    tal::GetGameStateHost().SendWindowMsg(kMessengerGroupWindow, 23);
    tal::GetGameStateHost().SendWindowMsg(kWorldMapWindow, kWorldMapPartyChanged);
}
