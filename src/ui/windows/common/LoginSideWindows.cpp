// Registers the second-password keypads, the notice window and the e-mail box.
#include "network/SecondPassword.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIEmailAddressWnd.h"
#include "ui/windows/common/UINoticeWnd.h"
#include "ui/windows/common/UISecondPasswordEditWnd.h"
#include "ui/windows/common/UISecondPasswordInputWnd.h"

namespace {

// Every opening, also of an open keypad, builds the keys from the latest seed.
void OpenKeypad(UIWindow& window, int mode) {
    if (auto* keypad = dynamic_cast<UISecondPasswordInputWnd*>(&window)) {
        keypad->MakeKeypad(tal::net::GetSecondPwdValues().SecondPwdSeed);
        keypad->SetMode(mode);
    }
}

}  // namespace

void RegisterLoginSideWindows() {
    UIWindowMgr::RegisterWindowClass(UINoticeWnd::kWindowId, [] { return new UINoticeWnd; });
    UIWindowMgr::RegisterWindowClass(UISecondPasswordInputWnd::kWindowId,
                                     [] { return new UISecondPasswordInputWnd; });
    UIWindowMgr::RegisterWindowClass(UISecondPasswordEditWnd::kWindowId, [] { return new UISecondPasswordEditWnd; });
    UIWindowMgr::RegisterOpenStep(UISecondPasswordInputWnd::kWindowId, [](UIWindow& w) { OpenKeypad(w, 0); });
    UIWindowMgr::RegisterOpenStep(UISecondPasswordEditWnd::kWindowId, [](UIWindow& w) { OpenKeypad(w, 1); });
    // The e-mail box has no window id: the manager makes it for its modal run.
    UIWindowMgr::RegisterEmailBoxClass([] { return static_cast<UIWindow*>(new UIEmailAddressWnd); });
}
