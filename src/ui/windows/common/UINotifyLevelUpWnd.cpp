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
    auto* button = new UIBitmapButton;
    const std::string stem = std::string(TAL_UI_FOLDER "basic_interface\\") + base;
    button->SetBitmapName(stem + "_off.bmp", 0);
    button->SetBitmapName(stem + "_off.bmp", 1);
    button->SetBitmapName(stem + "_on.bmp", 2);
    button->Create(std::max(1, button->largestWidth), std::max(1, button->largestHeight));
    button->Move(0, 0);
    button->windowId = kOpenId;
    window.AddChild(button);
}

void UINotifyLevelUpWnd::OnCreate(int, int) { AddNoticeButton(*this, PictureBase()); }

void UINotifyLevelUpWnd::OpenTarget() {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    UIWindow* status = mgr.MakeWindow(kNotifyStatusWnd);
    if (!status) return;
    if (status->height == kNotifyFoldedHeight) status->SendMsg(nullptr, kMsgControl, kNotifyFoldId);
    mgr.BringToTop(status);
}

int UINotifyLevelUpWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != kMsgControl) return UIWindow::SendMsg(sender, msg, a, b, c, d);
    if (a == kOpenId) OpenTarget();
    return 0;
}
