/*
 * OnCreate adds one picture button, and its press arrives in SendMsg, which calls the virtual
 * OpenTarget. Derived notices change the picture or the target by overriding PictureBase or
 * OpenTarget.
 */
#include "ui/windows/common/UINotifyLevelUpWnd.h"

#include "ui/controls/UIButton.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>

namespace {

constexpr int kNotifyStatusWnd = 11;
constexpr int kNotifyFoldedHeight = 17;
constexpr int kNotifyFoldId = 187;

}  // namespace

void UINotifyLevelUpWnd::AddNoticeButton(UIWindow& window, const char* base) {
    const std::string stem = std::string(TAL_UI_FOLDER "basic_interface\\") + base;
    // The first two pictures are the same, so only the third looks different.
    AddBitmapButton(window, kOpenId, 0, 0, {stem + "_off.bmp", stem + "_off.bmp", stem + "_on.bmp"}, kPressableSize);
}

void UINotifyLevelUpWnd::OnCreate(int, int) { AddNoticeButton(*this, PictureBase()); }

void UINotifyLevelUpWnd::OpenTarget() {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    UIWindow* status = mgr.MakeWindow(kNotifyStatusWnd);
    if (!status) return;
    // A height of 17 marks a folded window; an expanded one is not sent the fold control.
    if (status->height == kNotifyFoldedHeight) status->SendMsg(nullptr, kMsgControl, kNotifyFoldId);
    mgr.BringToTop(status);
}

int UINotifyLevelUpWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // Other messages go straight to UIWindow, past UIFrameWnd's handling.
    if (msg != kMsgControl) return UIWindow::SendMsg(sender, msg, a, b, c, d);
    if (a == kOpenId) OpenTarget();
    return 0;
}
