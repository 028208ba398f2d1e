// Installs the window classes of the mail inbox and the mail contents window.
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"
#include "ui/windows/guild_party_mail/mail/UITadexContentsWnd.h"
#include "ui/windows/guild_party_mail/mail/UITadexInboxWnd.h"

void RegisterMailWindows() {
    UIWindowMgr::RegisterWindowClass(UITadexInboxWnd::kWindowId, [] { return new UITadexInboxWnd; });
    UIWindowMgr::RegisterWindowClass(UITadexContentsWnd::kWindowId, [] { return new UITadexContentsWnd; });
}
