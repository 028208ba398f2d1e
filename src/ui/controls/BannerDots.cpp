/*
 * Builds a banner's row of dot buttons and keeps one of them pressed; the caller holds both the
 * dot list and the current index.
 */
#include "ui/controls/BannerDots.h"

#include "ui/controls/UICheckBox.h"

void RebuildBannerDots(UIWindow& parent, std::vector<UIBmpRadioBtn*>& dots, int count, int current,
                       const BannerDotLook& look) {
    for (UIBmpRadioBtn* dot : dots) parent.RemoveChild(dot, 1);
    dots.clear();
    for (int i = 0; i < count; ++i) {
        auto* dot = new UIBmpRadioBtn;
        dot->Create(look.size, look.size);
        dot->SetBitmapName(look.offBitmap, 0);
        dot->SetBitmapName(look.offBitmap, 1);
        dot->SetBitmapName(look.onBitmap, 2);
        dot->windowId = look.controlId;
        // With width 300, three dots and step 12, the left edges are 252, 264 and 276.
        dot->Move(parent.width + (i - count) * look.step - look.step, look.y);
        dot->SendMsg(nullptr, UIBmpRadioBtn::kMsgSetState, i == current ? 1 : 0);
        parent.AddChild(dot);
        dots.push_back(dot);
    }
}

int PressBannerDot(const std::vector<UIBmpRadioBtn*>& dots, const UIWindow* chosen, int current) {
    for (size_t i = 0; i < dots.size(); ++i) {
        const bool pressed = dots[i] == chosen;
        dots[i]->SendMsg(nullptr, UIBmpRadioBtn::kMsgSetState, pressed ? 1 : 0);
        if (pressed) current = static_cast<int>(i);
    }
    return current;
}

size_t NextBannerDot(size_t count, int current) {
    // A current of -1 wraps to 0 and so gives the first dot. A count of 0 also returns 0, so check
    // for an empty row before indexing.
    const size_t next = static_cast<size_t>(current) + 1;
    return next < count ? next : 0;
}
