/*
 * Offers the choices open to the player at a restart and turns the chosen one into a message to
 * the running game mode. OnCreate gives each button a control id, and SendMsg receives that id in
 * a with message 6. Any other message goes to UIFrameWnd, and each of the four choices also
 * deletes this window.
 */
#include "ui/windows/common/UIRestartWnd.h"

#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIMessageBox.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

constexpr int kRestartModeRestart = 25;
constexpr int kRestartModeQuit = 88;
constexpr int kRestartCompanionWnd = 269;

}  // namespace

void UIRestartWnd::OnCreate(int, int) {
    UIMessageBox::AddBoxButton(*this, "esc_04", 29, 22, kSavePointId);
    UIMessageBox::AddBoxButton(*this, "esc_01", 29, 45, kCharacterSelectId);
    UIMessageBox::AddBoxButton(*this, "esc_03", 29, 68, kLeaveGameId);
    UIMessageBox::AddBoxButton(*this, "esc_02", 29, 96, kCloseId);
    defaultControlId = kCharacterSelectId;
}

void UIRestartWnd::OnDraw() { UIMessageBox::DrawBoxBackground(*this); }

int UIRestartWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != 6) return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    switch (a) {
    case kSavePointId:
        // Save point and character selection send the same mode message; only the argument, 0 or
        // 1, tells them apart.
        tal::ui::GameModeMsg(kRestartModeRestart, 0);
        mgr.DeleteWindow(kWindowId);
        break;
    case kCharacterSelectId:
        tal::ui::GameModeMsg(kRestartModeRestart, 1);
        mgr.DeleteWindow(kWindowId);
        mgr.DeleteWindow(kRestartCompanionWnd);
        break;
    case kLeaveGameId:
        mgr.DeleteWindow(kWindowId);
        tal::ui::GameModeMsg(kRestartModeQuit);
        break;
    case kCloseId:
        mgr.DeleteWindow(kWindowId);
        break;
    default:
        break;
    }
    return 0;
}
