/*
 * Builds a party member's menu and carries out the picked actions, and answers what the rows show:
 * death, HP, job icon and map name. The expel, leave, hand-over and friend deletion steps first
 * put a yes/no box and send the game mode message only on yes. Nothing is stored here: facts come
 * from the game state and, when one is set, from the party window host, which must be checked for
 * null on each use.
 */
#include "ui/windows/guild_party_mail/party/PartyMemberActions.h"

#include "app/CModeMgr.h"
#include "foundation/StringUtils.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/UIMenuWnd.h"
#include "ui/windows/guild_party_mail/party/PartyWindowHost.h"
#include "app/CMouse.h"

#include <algorithm>

namespace tal::ui::party {
namespace {

constexpr int kYes = 172;
constexpr int kYesNo = 2;
constexpr uint32_t kRed = 0x0000FF;
// The player's HP and maximum HP among the status parameters.
constexpr size_t kHpParam = 5;
constexpr size_t kMaxHpParam = 6;

constexpr int kNameCardMsg = 2808;
constexpr int kLeaveMsg = 96;
constexpr int kWhisperMsg = 360;
constexpr int kExpelMsg = 97;
constexpr int kLeaderMsg = 1532;
constexpr int kPinMsg = 3101;
constexpr int kUnpinMsg = 3102;
constexpr int kAskExpelMsg = 363;
constexpr int kAskLeaveMsg = 357;
constexpr int kAskLeaderMsg = 1533;
constexpr int kLeaderOfflineMsg = 1534;
constexpr int kAskDeleteFriendMsg = 356;
constexpr int kFriendLabelMsg = 102;

// Any result of the box other than 172 counts as no.
bool Ask(int message) { return UIWindowMgr::GetInstance().MessageBox(MsgStr(message), kYesNo) == kYes; }

}  // namespace

bool IsPlayer(const PartyMemberInfo& member) { return member.name == GetGameState().GetCharName(); }

bool PlayerLeads() { return GetGameState().m_effectWindowWords.partyWord == 1; }

bool Locked() { return GetGameState().m_partyLists.windowLock != 0; }

// The member's own flag is enough. For the player's account the host is asked too, and without a
// host the flag alone decides.
bool IsDead(const PartyMemberInfo& member) {
    if (member.dead == 1) return true;
    PartyWindowHost* host = GetPartyWindowHost();
    return member.accountId == GetGameState().m_identity.accountId && host && host->IsPlayerDead();
}

std::vector<MenuEntry> MemberMenu(const PartyMemberInfo& member, bool withPinEntries) {
    std::vector<MenuEntry> entries;
    if (!member.valid) return entries;
    entries.push_back({MsgStr(kNameCardMsg), kEntryNameCard});
    if (IsPlayer(member)) {
        entries.push_back({MsgStr(kLeaveMsg), kEntryLeave});
    } else {
        entries.push_back({MsgStr(kWhisperMsg), kEntryWhisper});
        if (PlayerLeads()) {
            entries.push_back({MsgStr(kExpelMsg), kEntryExpel});
            entries.push_back({MsgStr(kLeaderMsg), kEntryLeader});
        }
    }
    // Without pin entries only unpin is offered, whatever the state. With them, state 0 gets both
    // pin and unpin, and any other state gets neither.
    if (!withPinEntries) {
        entries.push_back({MsgStr(kUnpinMsg), kEntryUnpin});
    } else if (member.state == 0) {
        entries.push_back({MsgStr(kPinMsg), kEntryPin});
        entries.push_back({MsgStr(kUnpinMsg), kEntryUnpin});
    }
    return entries;
}

// Only the texts reach the menu, in entry order; the ids stay behind, so a pick by position needs
// the same list built again.
void OpenMenu(const std::vector<MenuEntry>& entries, int owner, int key) {
    std::vector<std::string> texts;
    for (const MenuEntry& entry : entries) texts.push_back(entry.text);
    const CMouse& mouse = GetMouse();
    UIMenuWnd::OpenAt(texts, owner, key, mouse.GetXPos(), mouse.GetYPos());
}

void Whisper(const PartyMemberInfo& member) {
    if (!member.valid || IsPlayer(member)) return;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    CGameState& state = GetGameState();
    std::string label;
    if (windows.IsNameListed(member.name))
        label = MsgStr(kFriendLabelMsg);
    else if (state.IsInGuildMemberListByChar(static_cast<int32_t>(member.characterId)))
        label = "GuildMember";
    // Label and code are locals passed as raw pointers, so they must outlive the SendMsg call. The
    // label stays empty when neither list knows the member.
    const std::string code = CGameState::NumberToDigitCode(member.characterId);
    windows.SendMsg(14, member.name, reinterpret_cast<intptr_t>(label.c_str()), reinterpret_cast<intptr_t>(code.c_str()));
}

void AskExpel(const PartyMemberInfo& member) {
    if (!member.valid || IsPlayer(member)) return;
    // The name is copied: the box's frames may rebuild the rows it came from.
    const std::string name = member.name;
    if (Ask(kAskExpelMsg)) GameModeMsg(kModeExpel, reinterpret_cast<intptr_t>(name.c_str()));
}

void AskLeave() {
    if (Ask(kAskLeaveMsg)) GameModeMsg(kModeLeave);
}

void AskHandOver(const PartyMemberInfo& member) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (member.valid && member.state == 0) {
        // Copied before the box opens, for the same reason as the name in AskExpel.
        const uint32_t accountId = member.accountId;
        if (Ask(kAskLeaderMsg)) GameModeMsg(kModeHandOver, accountId);
        return;
    }
    // Reached for an invalid member or a non-zero state: no question is asked, only the red notice
    // is shown.
    windows.SendMsg(3);
    windows.SendMsg(1, MsgStr(kLeaderOfflineMsg), kRed, 3);
}

void AskDeleteFriend(const PartyMemberInfo& member) {
    if (!member.valid) return;
    const uint32_t accountId = member.accountId, characterId = member.characterId;
    if (Ask(kAskDeleteFriendMsg)) GameModeMsg(kModeDeleteFriend, accountId, characterId);
}

bool MemberHp(const PartyMemberInfo& member, int& current, int& maximum) {
    current = maximum = 0;
    const CGameState& state = GetGameState();
    // A host answers for everyone, the player included. Without one, only the player's own account
    // has values, and others return false with both outputs at 0.
    if (PartyWindowHost* host = GetPartyWindowHost()) return host->GetMemberHp(member.accountId, current, maximum);
    if (member.accountId != state.m_identity.accountId) return false;
    current = state.m_identity.statusParams[kHpParam];
    maximum = state.m_identity.statusParams[kMaxHpParam];
    return true;
}

std::string PartyBitmapName(const std::string& rest) { return std::string(TAL_UI_FOLDER) + "renewalparty\\" + rest; }

// Job 7 gives icon_jobs_7.bmp, or icon_jobs_7_die.bmp when dead.
std::string JobIconName(const PartyMemberInfo& member) {
    return PartyBitmapName(FormatString(IsDead(member) ? "icon_jobs_%d_die.bmp" : "icon_jobs_%d.bmp", member.job));
}

std::string MapDisplayName(const PartyMemberInfo& member) {
    if (member.mapName.size() < 3) return member.mapName;
    const std::string shown = GetGameState().GetMapInfoByName(CGameState::ToRswName(member.mapName));
    if (!shown.empty()) return shown;
    // A map the table does not know goes by its file name.
    const size_t dot = member.mapName.rfind('.');
    // "abc.gat" has its last dot at 3 and becomes "abc"; with no dot, rfind gives npos and the
    // whole name is kept.
    return member.mapName.substr(0, dot);
}

}  // namespace tal::ui::party
