/*
 * Lets the player pick the area to capture, then passes it to the posting window. Start must
 * follow creation, since it sets the mode that the drawing and mouse handlers branch on. In area
 * mode a press, moves and a release build the rectangle; in whole-screen mode the first mouse move
 * after a drawn frame hands over the full screen size. Both end in HandOver, which deletes the
 * overlay.
 */
#include "ui/windows/progress_events_options/events/social/UIControlRectWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/events/social/SnsCapture.h"
#include "ui/windows/progress_events_options/events/social/UIConnectTwitterWnd.h"

#include <algorithm>

namespace {
constexpr uint32_t kVeil = 0x000000;
}

void UIControlRectWnd::Start(int captureMode) {
    cancelled = 0;
    dragging = 0;
    mode = captureMode;
    drawn_ = false;
    if (mode == kArea) StartFade(kVeilAlpha);
    Invalidate();
}

// Sorts the corners so a drag in any direction works; only the width is stepped. A drag from 100,
// 50 to 130, 20 is cut from 30 to 24 wide and gives 100, 20, 124, 50.
void UIControlRectWnd::DraggedRect(int& l, int& t, int& r, int& b) const {
    const int sx = static_cast<int>(startX), sy = static_cast<int>(startY);
    const int ex = tal::sns::CutToStep(sx, static_cast<int>(endX)), ey = static_cast<int>(endY);
    l = std::min(sx, ex);
    r = std::max(sx, ex);
    t = std::min(sy, ey);
    b = std::max(sy, ey);
}

void UIControlRectWnd::OnDraw() {
    drawn_ = true;
    // The whole screen is taken as it is: nothing over it.
    if (mode != kArea) {
        ClearDC(kColourKey);
        return;
    }
    ClearDC(kVeil);
    if (!dragging) return;
    int l = 0, t = 0, r = 0, b = 0;
    DraggedRect(l, t, r, b);
    if (l > 0 && r > 0 && t > 0 && b != 0) FillBox(l, t, r - l, b - t, kColourKey);
}

void UIControlRectWnd::OnLBtnDown(int px, int py) {
    if (mode != kArea || dragging) return;
    dragging = 1;
    startX = endX = static_cast<float>(px);
    startY = endY = static_cast<float>(py);
    // Captures the mouse so that the release still reaches the overlay if another window lies
    // under the pointer.
    UIWindowMgr::GetInstance().SetCapture(this);
}

void UIControlRectWnd::OnMouseMove(int px, int py) {
    if (mode == kWholeScreen) {
        if (!drawn_) return;
        const UIWindowMgr& windows = UIWindowMgr::GetInstance();
        HandOver(0, 0, windows.GetScreenWidth(), windows.GetScreenHeight());
        return;
    }
    if (dragging) {
        endX = static_cast<float>(px);
        endY = static_cast<float>(py);
    }
    Invalidate();
}

void UIControlRectWnd::OnLBtnUp(int px, int py) {
    if (mode != kArea || !dragging) return;
    // The release point counts as the end, even if no move came before it.
    endX = static_cast<float>(px);
    endY = static_cast<float>(py);
    dragging = 0;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (windows.GetCapture() == this) windows.ReleaseCapture();
    if (cancelled) return;
    int l = 0, t = 0, r = 0, b = 0;
    DraggedRect(l, t, r, b);
    HandOver(l, t, r, b);
}

void UIControlRectWnd::OnMouseShape(int, int) {
    if (CMode* current = GetModeMgr().GetCurMode()) current->SetCursorType(kCursorType);
}

void UIControlRectWnd::HandOver(int l, int t, int r, int b) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    auto* posting = dynamic_cast<UIConnectTwitterWnd*>(windows.GetWindow(UIConnectTwitterWnd::kWindowId));
    // Without the posting window there is nobody to hand the area to: the
    // overlay goes all the same, so it never stays over the screen.
    windows.DeleteWindow(kWindowId);
    if (!posting) return;
    // The overlay is already deleted here, so only parameters and locals are used. The area must
    // be stored before CaptureScreen reads it.
    posting->SetCaptureRect(l, t, r, b);
    posting->CaptureScreen();
}
