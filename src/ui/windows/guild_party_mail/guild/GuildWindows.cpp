// Installs the window classes of the guild window frame and its member, position, banished, notice and total tabs.
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"

#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/guild/UIGuildBanishedMemberWnd.h"
#include "ui/windows/guild_party_mail/guild/UIGuildMemberManageWnd.h"
#include "ui/windows/guild_party_mail/guild/UIGuildNoticeWnd.h"
#include "ui/windows/guild_party_mail/guild/UIGuildPositionManageWnd.h"
#include "ui/windows/guild_party_mail/guild/UIGuildTotalInfoWnd.h"

void RegisterGuildWindows() {
    // Id 59 is the guild window as a whole: the window manager opens the tab
    // its layout record names, so the id never makes a window of its own.
    UIWindowMgr::RegisterWindowClass(UIGuildWnd::kGuildWindow, []() -> UIWindow* { return nullptr; });
    UIWindowMgr::RegisterWindowClass(UIGuildMemberManageWnd::kWindowId, [] { return new UIGuildMemberManageWnd; });
    UIWindowMgr::RegisterWindowClass(UIGuildPositionManageWnd::kWindowId, [] { return new UIGuildPositionManageWnd; });
    UIWindowMgr::RegisterWindowClass(UIGuildBanishedMemberWnd::kWindowId, [] { return new UIGuildBanishedMemberWnd; });
    UIWindowMgr::RegisterWindowClass(UIGuildNoticeWnd::kWindowId, [] { return new UIGuildNoticeWnd; });
    UIWindowMgr::RegisterWindowClass(UIGuildTotalInfoWnd::kWindowId, [] { return new UIGuildTotalInfoWnd; });
}
