/*
 * Offers three buttons and turns a press, arriving as message 6, into a message to the game mode
 * or a plain close. Each of the three presses deletes the window, after the game-mode message if
 * there is one; other messages go to the base window.
 */
#include "ui/windows/common/UIQuitWnd.h"

#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIMessageBox.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

constexpr int kQuitModeRestart = 25;
constexpr int kQuitModeQuit = 88;

}  // namespace

void UIQuitWnd::OnCreate(int, int) {
    UIMessageBox::AddBoxButton(*this, "esc_01", 29, 30, kCharacterSelectId);
    UIMessageBox::AddBoxButton(*this, "esc_03", 29, 61, kLeaveGameId);
    UIMessageBox::AddBoxButton(*this, "esc_02", 29, 96, kCloseId);
    // The default control is the middle button, the one that leaves the game.
    defaultControlId = kLeaveGameId;
}

void UIQuitWnd::OnDraw() { UIMessageBox::DrawBoxBackground(*this); }

int UIQuitWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != 6) return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    switch (a) {
    case kCharacterSelectId:
        tal::ui::GameModeMsg(kQuitModeRestart, 1);
        mgr.DeleteWindow(kWindowId);
        break;
    case kLeaveGameId:
        tal::ui::GameModeMsg(kQuitModeQuit);
        mgr.DeleteWindow(kWindowId);
        break;
    case kCloseId:
        mgr.DeleteWindow(kWindowId);
        break;
    default:
        break;
    }
    return 0;
}
