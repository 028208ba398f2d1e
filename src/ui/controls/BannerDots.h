#pragma once
// The row of dot buttons under a turning banner, one a picture and right
// aligned, that shows which picture is up and turns to a pressed one.
#include <cstddef>
#include <vector>

class UIWindow;
class UIBmpRadioBtn;

struct BannerDotLook {
    const char* offBitmap;
    const char* onBitmap;
    int controlId;
    int y;
    int step = 12;
    int size = 8;
};

// Replaces the parent's dots with one a picture, the current one pressed.
void RebuildBannerDots(UIWindow& parent, std::vector<UIBmpRadioBtn*>& dots, int count, int current,
                       const BannerDotLook& look);
// Presses the chosen dot and releases the others; the chosen dot's index,
// or current when the sender is none of them.
int PressBannerDot(const std::vector<UIBmpRadioBtn*>& dots, const UIWindow* chosen, int current);
// The dot after the current one, the first after the last.
size_t NextBannerDot(size_t count, int current);
