// Installs the window classes of the guild information and emblem, guild skill and castle windows, and the guild guide, creation, disband, tip and reason windows.
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"

#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/guild/UICreateGuildWnd.h"
#include "ui/windows/guild_party_mail/guild/UIGuildBanReasonDescWnd.h"
#include "ui/windows/guild_party_mail/guild/UIGuildHelperWnd.h"
#include "ui/windows/guild_party_mail/guild/UIGuildInfoManageWnd.h"
#include "ui/windows/guild_party_mail/guild/UIGuildLeaveReasonDescWnd.h"
#include "ui/windows/guild_party_mail/guild/UIGuildSkillWnd.h"
#include "ui/windows/guild_party_mail/guild/UIGuildTipWnd.h"

// Nothing is created here: each call ties a window id to a function that makes a new window
// whenever it is run. A window class added to this family needs its own entry with its own id.
void RegisterGuildInfoWindows() {
    UIWindowMgr::RegisterWindowClass(UIGuildInfoManageWnd::kWindowId, [] { return new UIGuildInfoManageWnd; });
    UIWindowMgr::RegisterWindowClass(UIGuildSkillWnd::kWindowId, [] { return new UIGuildSkillWnd; });
    UIWindowMgr::RegisterWindowClass(UIGuildLeaveReasonDescWnd::kWindowId, [] { return new UIGuildLeaveReasonDescWnd; });
    UIWindowMgr::RegisterWindowClass(UIGuildBanReasonDescWnd::kBanWindowId, [] { return new UIGuildBanReasonDescWnd; });
    UIWindowMgr::RegisterWindowClass(UIGuildHelperWnd::kWindowId, [] { return new UIGuildHelperWnd; });
    // The id comes from UIGuildHelperWnd, but the window made is a UICreateGuildWnd in create
    // mode.
    UIWindowMgr::RegisterWindowClass(UIGuildHelperWnd::kCreateWindowId,
                                     [] { return new UICreateGuildWnd(UICreateGuildWnd::kCreateMode); });
    UIWindowMgr::RegisterWindowClass(UIGuildTipWnd::kWindowId, [] { return new UIGuildTipWnd; });
    // The same class is registered a second time under its own disband id; the mode given to the
    // constructor is what sets the two windows apart, so id and mode must stay paired.
    UIWindowMgr::RegisterWindowClass(UICreateGuildWnd::kDisbandWindowId,
                                     [] { return new UICreateGuildWnd(UICreateGuildWnd::kDisbandMode); });
}
