/*
 * A release inside sends the parent the click and then kMsgClicked, or, without a parent, goes to
 * the current mode; a release outside just repaints and frees the capture.
 */
#include "ui/controls/UIReplayButton.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "ui/framework/UIWindowMgr.h"

void UIReplayButton::OnLBtnUp(int px, int py) {
    bool inside = false;
    if (!ReleaseCapture(px, py, inside)) return;
    if (inside) {
        if (parent) {
            parent->SendMsg(this, kMsgClick, windowId, value);
            parent->SendMsg(nullptr, kMsgClicked);
        } else if (CMode* mode = GetModeMgr().GetCurMode()) {
            mode->SendMsg(0, windowId, value, 0, 0);
        }
    }
    Invalidate();
    UIWindowMgr::GetInstance().ReleaseCapture();
}
