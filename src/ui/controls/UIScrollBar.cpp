/*
 * Turns pointer input on the bar into scroll requests without changing position itself. Thumb
 * length, track space and thumb offset build on one another, and HitPart uses them to find the
 * part under the pointer. A press on an arrow or the track sends one message; a press on the thumb
 * takes the capture, and moves then send step counts. With a maximum of 0 the bar is inert and
 * hands its pointer events to the parent, shifted by x and y into the parent's coordinates.
 */
#include "ui/controls/UIScrollBar.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "resource/CBitmapRes.h"
#include "resource/CResMgr.h"
#include "script/UiPath.h"
#include "ui/controls/UIPaths.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

constexpr int kMinimumThumb = 8;
constexpr int kThumbHeld = 6;

}  // namespace

CBitmapRes* UIScrollBar::Bitmap(const std::string& name) {
    return dynamic_cast<CBitmapRes*>(CResMgr::GetInstance().Get(ResolveUiPath(kUiFolder + name).c_str()));
}

// The visible share of the track. A bar of 126 with arrows of 13 has a track of 100, so 10 visible
// of 40 gives 25, while 1 of 40 gives 2 and is raised to 8 if minimumThumb is set. A total of 0
// fills the track. The product is taken in 64 bits so that large amounts do not overflow.
int UIScrollBar::GetThumbLength() {
    int length = Length() - 2 * arrowSize;
    if (totalAmount != 0) length = static_cast<int>(static_cast<long long>(length) * visibleAmount / totalAmount);
    if (minimumThumb && length < kMinimumThumb) length = kMinimumThumb;
    return length;
}

int UIScrollBar::GetTrackSpace() { return Length() - 2 * arrowSize - GetThumbLength(); }

// Maps 0..maximum onto the free space. With that thumb of 25 the space is 75, so position 15 of 30
// lies at 37, counted from the end of the first arrow.
int UIScrollBar::GetThumbOffset() {
    if (maximum == 0) return 0;
    return static_cast<int>(static_cast<long long>(GetTrackSpace()) * position / maximum);
}

// The limits run along the bar. For the same example they are 13, 50, 75 and 113: pixel 60 is the
// thumb and pixel 80 the track after it.
int UIScrollBar::HitPart(int px, int py) {
    if (maximum == 0 || px < 0 || py < 0 || px >= width || py >= height) return kNone;
    if (orientation != 0 && orientation != 1) return kNone;
    const int p = orientation == 1 ? py : px;
    const int offset = GetThumbOffset();
    if (p < arrowSize) return kArrowBefore;
    if (p < offset + arrowSize) return kTrackBefore;
    if (p < GetThumbLength() + offset + arrowSize) return kThumb;
    if (p < Length() - arrowSize) return kTrackAfter;
    return kArrowAfter;
}

void UIScrollBar::Create(int px, int py, int newOrientation, int length) {
    orientation = newOrientation;
    int w = length, h = length;
    if (orientation == 0) h = thickness;
    else if (orientation == 1) w = thickness;
    // Calls the base version because the override would run OnCreated as well, before OnCreate.
    UIWindow::Resize(w, h);
    UIWindow::Move(px, py);
    OnCreate(w, h);
    OnCreated(w, h);
}

void UIScrollBar::CreateEx(int px, int py, int length, int newOrientation, int newArrowSize, int newThickness) {
    orientation = newOrientation;
    arrowSize = newArrowSize;
    thickness = newThickness;
    int w = 0, h = 0;
    if (orientation == 0) w = length, h = thickness;
    else if (orientation == 1) w = thickness, h = length;
    UIWindow::Resize(w, h);
    UIWindow::Move(px, py);
    OnCreate(w, h);
    OnCreated(w, h);
}

void UIScrollBar::SetRange(int newMaximum, int newVisible, int newTotal) {
    maximum = newMaximum;
    visibleAmount = newVisible;
    totalAmount = newTotal;
    Invalidate();
    // Shrinking the maximum from 30 to 12 pulls position 20 back to 12; the owner gets no message
    // about it.
    if (position > maximum) position = maximum;
}

void UIScrollBar::Resize(int w, int h) {
    Invalidate();
    // The thickness is fixed, so callers can change just the length.
    if (orientation == 0) h = thickness;
    else if (orientation == 1) w = thickness;
    UIWindow::Resize(w, h);
    OnCreated(width, height);
}

// A live bar takes input; an inert one is as transparent as its parent.
bool UIScrollBar::IsInputTransparent() {
    if (!Inert()) return false;
    return parent ? parent->IsInputTransparent() : false;
}

void UIScrollBar::OnLBtnDown(int px, int py) {
    if (Inert()) {
        if (parent) parent->OnLBtnDown(px + x, py + y);
        return;
    }
    const int before = hotPart;
    const int part = HitPart(px, py);
    pressX = px;
    pressY = py;
    // Each press starts a new count of the steps the owner has carried out.
    dragSteps = 0;
    const bool vertical = orientation == 1;
    auto send = [&](int msg, int steps) {
        if (parent) parent->SendMsg(this, msg, steps);
    };
    switch (part) {
    case kArrowBefore: send(vertical ? kMsgScrollV : kMsgScrollH, -1); break;
    case kTrackBefore: send(vertical ? kMsgPageUp : kMsgPageLeft, 0); break;
    case kThumb:
        UIWindowMgr::GetInstance().SetCapture(this);
        hotPart = kThumbHeld;
        break;
    case kTrackAfter: send(vertical ? kMsgPageDown : kMsgPageRight, 0); break;
    case kArrowAfter: send(vertical ? kMsgScrollV : kMsgScrollH, 1); break;
    default: break;
    }
    if (hotPart != before) Invalidate();
}

void UIScrollBar::OnLBtnDblClk(int px, int py) {
    // The second press of a quick pair counts as a press too, so fast clicks on an arrow each
    // scroll.
    OnLBtnDown(px, py);
    if (Inert() && parent) parent->OnLBtnDblClk(px + x, py + y);
}

void UIScrollBar::OnMouseMove(int px, int py) {
    if (Inert()) {
        if (parent) parent->OnMouseMove(px + x, py + y);
        return;
    }
    const int space = GetTrackSpace();
    // A thumb that fills the track leaves no way to drag, and space is the divisor below.
    if (space == 0) return;
    int hot = 0;
    switch (HitPart(px, py)) {
    case kArrowBefore: hot = 1; break;
    case kThumb: hot = 3; break;
    case kArrowAfter: hot = 2; break;
    default: break;
    }
    if (hot != hotPart) {
        hotPart = hot;
        Invalidate();
    }
    if (UIWindowMgr::GetInstance().GetCapture() != this || !parent) return;
    const bool vertical = orientation == 1;
    const long long moved = vertical ? py - pressY : px - pressX;
    // Worked out from the whole distance since the press, so slow drags lose nothing to rounding.
    // With maximum 30 and space 75, 10 pixels give 31 * 10 / 75 = 4 steps.
    const int steps = static_cast<int>((static_cast<long long>(maximum) + 1) * moved / space);
    const int d = steps - dragSteps;
    // Adds the steps the parent reports as done, not those asked for. If it moved 3 of 4, the next
    // move asks for the missing one again.
    if (d != 0) dragSteps += parent->SendMsg(this, vertical ? kMsgScrollV : kMsgScrollH, d);
}

void UIScrollBar::OnMouseShape(int, int) {
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->SetCursorType(Inert() ? 0 : 2);
}

void UIScrollBar::OnLBtnUp(int px, int py) {
    if (Inert()) {
        if (parent) parent->OnLBtnUp(px + x, py + y);
        return;
    }
    if (UIWindowMgr::GetInstance().GetCapture() == this) UIWindowMgr::GetInstance().ReleaseCapture();
}

void UIScrollBar::OnRBtnUp(int px, int py) {
    if (Inert() && parent) parent->OnRBtnUp(px + x, py + y);
}

// The bar does not scroll by itself here; the parent decides, even when the bar is inert.
void UIScrollBar::OnWheel(int delta) {
    if (parent) parent->OnWheel(delta);
}
