#include "ui/windows/progress_events_options/utility/small/UINoteWnd_Scroll.h"

#include "ui/controls/UIScrollBar.h"

namespace {

constexpr uint32_t kScrollPanelColour = 0xF7F7F7;

}  // namespace

UINoteWnd_Scroll::UINoteWnd_Scroll(int w, int h) : UIScrollWnd(w, h) { Create(w, h); }

void UINoteWnd_Scroll::OnDraw() { ClearDC(kScrollPanelColour); }

void UINoteWnd_Scroll::OnLBtnDown(int px, int py) {
    if (parent) parent->OnLBtnDown(px + kParentDx, py + kParentDy);
}

void UINoteWnd_Scroll::OnLBtnUp(int px, int py) {
    if (parent) parent->OnLBtnUp(px + kParentDx, py + kParentDy);
}

void UINoteWnd_Scroll::OnWheel(int delta) {
    // The bars are hidden, but the panel still scrolls while its text is taller.
    if (vShown) SendMsg(vBar, UIScrollBar::kMsgScrollV, delta < 0 ? kWheelStep : -kWheelStep);
}
