// Installs the window classes of the mini party windows, the friend and party lists window and the friend options.
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"
#include "ui/windows/guild_party_mail/party/UIFriendOptionWnd.h"
#include "ui/windows/guild_party_mail/party/UIMessengerGroupWnd.h"
#include "ui/windows/guild_party_mail/party/UIMiniPartyWnd.h"

void RegisterPartyWindows() {
    UIWindowMgr::RegisterWindowClass(UIMessengerGroupWnd::kWindowId, [] { return new UIMessengerGroupWnd; });
    UIWindowMgr::RegisterWindowClass(UIFriendOptionWnd::kWindowId, [] { return new UIFriendOptionWnd; });
    UIWindowMgr::RegisterMiniPartyWindowClass(
        [] { return static_cast<tal::ui::MiniPartySlotWindow*>(new UIMiniPartyWnd); });
}
