#include "ui/windows/common/UINormalMB.h"

#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIWindowMgr.h"

void UINormalMB::Build(UIWindow* ownerWindow, const std::string& message, int buttons, int w, int h) {
    owner = UIWindowHandle(ownerWindow);
    text = message;
    layout = buttons;
    Create(w, h);
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    Move((mgr.GetScreenWidth() - w) / 2, (mgr.GetScreenHeight() - h) / 2);
}

void UINormalMB::OnCreate(int, int h) {
    MakeOkCancelPair(h);
    defaultControlId = kYes;
    cancelControlId = kNo;
}

void UINormalMB::OnDraw() {
    ClearDC(GetColorChipGdi(2, 2));
    DrawTitleBar(false, "");
    DrawBody(17, 0, nullptr);
    DrawButtonBar(2, 0, 1);
    DrawWrappedColorText(12, 26, text.c_str(), width - 24, 2, 0, 0, 12, 0, 0);
}

int UINormalMB::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == 6 && (a == kYes || a == kNo)) {
        if (UIWindow* to = owner.Get()) to->SendMsg(this, 6, kAnswerId, a);
        UIWindowMgr::GetInstance().RemoveWindow(this);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
