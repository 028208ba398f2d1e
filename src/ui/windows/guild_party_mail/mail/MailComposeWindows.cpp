// Installs the window classes of the mail compose window and its body edit.
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"
#include "ui/windows/guild_party_mail/mail/UITadexComposeWnd.h"

void RegisterMailComposeWindows() {
    UIWindowMgr::RegisterWindowClass(UITadexComposeWnd::kWindowId, [] { return new UITadexComposeWnd; });
    UIWindowMgr::RegisterMailItemTagStep(
        [](UITadexComposeWnd* compose, const ItemInfo& item) { compose->AddItemTag(item); });
}
