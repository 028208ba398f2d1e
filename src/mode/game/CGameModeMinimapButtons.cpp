// The game mode's side of the minimap button panel (window 14), the
// auto-reply box and the cash-shop icon: what a map entry and two chat
// commands change.
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/UIAutoMessageWnd.h"
#include "ui/windows/common/UIMinimapZoomWnd.h"

namespace {

constexpr int kMinimapAutoReplyCommand = 151;
constexpr int kMinimapPanelCommand = 221;
constexpr int kMinimapAutoReplyOffMsg = 943;
constexpr int kMinimapCashCallWnd = 190;

bool MinimapPlayerCell(int& x, int& y) {
    CGameMode* mode = GetGameMode();
    return mode && mode->GetPlayerCell(x, y);
}

}  // namespace

void CGameMode::OnMinimapMapEntered() {
    // A map that has no minimap neither opens the panel nor answers the minimap key.
    const int32_t hasMinimap = GetGameState().HasMinimap() ? 1 : 0;
    windowFlags.minimapShown = hasMinimap;
    windowFlags.minimapZoomAtStart = hasMinimap;
    UIMinimapZoomWnd::playerCell = &MinimapPlayerCell;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (!UIWindowMgr::HasWindowClass(kMinimapCashCallWnd)) return;
    if (UIWindow* icon = windows.MakeWindow(kMinimapCashCallWnd)) icon->SetShow(cashCallShown ? 1 : 0);
}

bool CGameMode::ProcessMinimapCommand(int command) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    CGameState& state = GetGameState();
    switch (command) {
        case kMinimapAutoReplyCommand:
            state.m_autoReplyOn = state.m_autoReplyOn ? 0 : 1;
            if (state.m_autoReplyOn)
                windows.MakeWindow(UIAutoMessageWnd::kWindowId);
            else
                windows.SendMsg(1, MsgStr(kMinimapAutoReplyOffMsg), UIAutoMessageWnd::kSetColour);
            return true;
        case kMinimapPanelCommand:
            state.m_minimapPanelButtons = state.m_minimapPanelButtons ? 0 : 1;
            if (UIWindow* panel = windows.GetWindow(UIMinimapZoomWnd::kWindowId))
                panel->SendMsg(nullptr, 6, UIMinimapZoomWnd::kPanelButtonsId);
            return true;
        default: return false;
    }
}
