// The friend list and the messenger window that shows it.
#include "foundation/MessageFormat.h"
#include "foundation/UserNotice.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "gamestate/GameStateShared.h"
#include "gamestate/GameStateShared.h"
#include "script/MsgStr.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kMessengerWindow = 34;
using tal::gamestate::kMsgRebuild;
constexpr int kMsgFriendOnline = 1041;
constexpr int kMsgFriendOffline = 1042;
constexpr uint32_t kFriendNoticeColour = 0xFFFF00;
constexpr size_t kFriendNoticeMax = 255;

std::list<PartyMemberInfo>::iterator FindByCid(std::list<PartyMemberInfo>& list, uint32_t characterId) {
    return std::find_if(list.begin(), list.end(), [&](const PartyMemberInfo& m) { return m.characterId == characterId; });
}

}  // namespace

// Adds a friend or, when the character id is already listed, replaces that record in its place.
// The record is taken by value so that its colour can be set before it is stored.
void CGameState::AddFriend(PartyMemberInfo member) {
    std::list<PartyMemberInfo>& friends = m_partyLists.friends;
    auto it = FindByCid(friends, member.characterId);
    // The colour follows the position in the list. For a new friend the iterator is at the end, so
    // the distance equals the size, which is the position push_back will give: with two friends
    // listed, the third gets colour 2.
    member.colour = GetPartyColor(static_cast<int>(std::distance(friends.begin(), it)));
    if (it != friends.end())
        *it = member;
    else
        friends.push_back(member);
}

// The friends behind the erased one move up but keep the colour of their old position until they
// are added again.
bool CGameState::RemoveFriend(uint32_t characterId) {
    auto it = FindByCid(m_partyLists.friends, characterId);
    if (it == m_partyLists.friends.end()) return false;
    m_partyLists.friends.erase(it);
    return true;
}

void CGameState::ClearFriends() { m_partyLists.friends.clear(); }

// A position outside the list gives a default record. The list is walked from its start, so a loop
// over all positions takes quadratic time.
PartyMemberInfo CGameState::GetFriendAt(int position) const {
    if (position < 0 || position >= GetFriendCount()) return {};
    return *std::next(m_partyLists.friends.begin(), position);
}

int CGameState::GetFriendCount() const { return static_cast<int>(m_partyLists.friends.size()); }

bool CGameState::IsFriendName(const std::string& name) const {
    return std::any_of(m_partyLists.friends.begin(), m_partyLists.friends.end(),
                       [&](const PartyMemberInfo& m) { return m.name == name; });
}

bool CGameState::IsFriendNameCI(const std::string& name) const {
    // IsSimilarName reports a match with 0, hence the comparison.
    return std::any_of(m_partyLists.friends.begin(), m_partyLists.friends.end(),
                       [&](const PartyMemberInfo& m) { return IsSimilarName(name, m.name) == 0; });
}

// A name that is not empty renames the friend, while an empty one removes the entry and asks the
// host for its deletion. An unknown character id changes nothing and leaves the window alone.
void CGameState::UpdateFriendState(uint32_t characterId, const std::string& name) {
    std::list<PartyMemberInfo>& friends = m_partyLists.friends;
    auto it = FindByCid(friends, characterId);
    if (it == friends.end()) return;
    tal::GameStateHost& host = tal::GetGameStateHost();
    if (!name.empty()) {
        it->name = name;
    } else {
        // The ids are read from the entry, so the request must go out before the erase makes the
        // iterator invalid.
        host.RequestFriendDeletion(it->accountId, it->characterId);
        friends.erase(it);
    }
    host.InvalidateWindow(kMessengerWindow);
}

// Both ids must match here, while the other lookups go by the character id alone. The result tells
// whether the friend was found, not whether a notice was printed.
bool CGameState::SetFriendOnline(uint32_t accountId, uint32_t characterId, int32_t state) {
    std::list<PartyMemberInfo>& friends = m_partyLists.friends;
    auto it = std::find_if(friends.begin(), friends.end(), [&](const PartyMemberInfo& m) {
        return m.accountId == accountId && m.characterId == characterId;
    });
    if (it == friends.end()) return false;
    // Only the low byte counts, so 256 is stored as 0, which is the online state below.
    it->state = state & 0xFF;
    if (m_partyLists.loginNotice != 1) return true;

    tal::GameStateHost& host = tal::GetGameStateHost();
    // A missing name is filled in only when a notice is about to be printed, and it then stays in
    // the list.
    if (it->name.empty() && host.IsGameModeRunning()) it->name = host.GetPlayerName(characterId);
    const int number = it->state == 0 ? kMsgFriendOnline : kMsgFriendOffline;
    tal::ChatLine(tal::FormatMessageText(MsgStr(number), {it->name}, kFriendNoticeMax), kFriendNoticeColour);
    return true;
}

// The window rebuilt here is the messenger, whatever the method's name says.
void CGameState::RefreshCartWindow2() {
    tal::GetGameStateHost().SendWindowMsg(kMessengerWindow, kMsgRebuild);
}

void CGameState::RefreshCartWindow() {
    RefreshCartWindow2();
    tal::GetGameStateHost().RebuildMiniPartyWindows();
}
