// Installs the window classes of the party recruitment board, its register and apply windows, the party join requests and the clan windows.
#include "app/CreateInstances.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"
#include "ui/windows/guild_party_mail/recruitment/UIAdvenPartyBoardWnd.h"
#include "ui/windows/guild_party_mail/recruitment/UIApplyForPartyWnd.h"
#include "ui/windows/guild_party_mail/recruitment/UIClanInfoManageWnd.h"
#include "ui/windows/guild_party_mail/recruitment/UIRegisterPartyWnd.h"
#include "ui/windows/guild_party_mail/recruitment/UIRequestJoinPartyMgr.h"
#include "ui/windows/guild_party_mail/recruitment/UIRequestJoinPartyWnd.h"

void RegisterRecruitmentWindows() {
    UIWindowMgr::RegisterWindowClass(UIClanInfoManageWnd::kWindowId, [] { return new UIClanInfoManageWnd; });
    UIWindowMgr::RegisterWindowClass(UIRegisterPartyWnd::kWindowId, [] { return new UIRegisterPartyWnd; });
    UIWindowMgr::RegisterWindowClass(UIAdvenPartyBoardWnd::kWindowId, [] { return new UIAdvenPartyBoardWnd; });
    UIWindowMgr::RegisterWindowClass(UIRequestJoinPartyWnd::kWindowId, [] { return new UIRequestJoinPartyWnd; });
    UIWindowMgr::RegisterWindowClass(UIApplyForPartyWnd::kWindowId, [] { return new UIApplyForPartyWnd; });
    // The join-request manager is the last of the start-up managers.
    SetCreationStep("UIRequestJoinPartyMgr", UIRequestJoinPartyMgr::CreateInstance, UIRequestJoinPartyMgr::DestroyInstance);
}
