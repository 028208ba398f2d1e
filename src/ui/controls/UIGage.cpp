/*
 * Paints bar gauges from current and maximum values. Each OnDraw works from back to front: the
 * frame colour over the whole surface, the empty colour inside it, then the filled part, so the
 * order of the fills must stay. Percent and FillPart do the arithmetic for all of them except
 * UIMonsterGage, which keeps fractions. A fill of 0 percent is skipped, leaving the empty colour
 * visible.
 */
#include "ui/controls/UIPcGage.h"

#include <algorithm>

namespace {

// The comparison is strict: a bar at 24 percent takes the low colour, one at exactly 25 the normal
// colour.
constexpr int kGageLowPercent = 25;

// current x 100 / maximum in the integer arithmetic the bars use; 64 bits so
// that large values do not wrap.
int Percent(int64_t current, int64_t maximum) {
    // The division truncates, so 1 of 300 gives 0 and the callers draw no bar. A maximum of 0 also
    // gives 0 instead of dividing by it.
    return maximum == 0 ? 0 : static_cast<int>(current * 100 / maximum);
}

}  // namespace

void UIGage::FillPart(int percent, int barY, int barHeight, uint32_t colour) {
    // The 2 border pixels come off after scaling: a width of 102 gives 100 pixels at 100 percent
    // and 49 at 50 percent.
    const int w = static_cast<int>(static_cast<double>(width) * percent / 100.0 - 2.0);
    FillBox(1, barY, w, barHeight, colour);
}

void UIPcGage::OnDraw() {
    ClearDC(frameColour);
    if (mode == 0) {
        FillBox(1, 1, width - 2, height - 2, emptyColour);
        if (max1 == 0) return;
        const int p = Percent(cur1, max1);
        if (p != 0) FillPart(p, 1, height - 2, p < kGageLowPercent ? lowColour : fillColour);
        return;
    }
    // Three rows stay in the frame colour: top, middle and bottom. A height of 11 gives bars 4
    // rows high, on rows 1 to 4 and 6 to 9.
    const int barHeight = (height - 3) / 2;
    const int secondY = height / 2 + 1;
    FillBox(1, 1, width - 2, barHeight, emptyColour);
    FillBox(1, secondY, width - 2, barHeight, emptyColour);
    // One maximum of 0 leaves both bars empty, not just its own.
    if (max1 == 0 || max2 == 0) return;
    const int p1 = Percent(cur1, max1);
    const int p2 = Percent(cur2, max2);
    if (p1 != 0) FillPart(p1, 1, barHeight, p1 < kGageLowPercent ? lowColour : fillColour);
    if (p2 != 0) FillPart(p2, secondY, barHeight, secondColour);
}

UIMonsterGage::UIMonsterGage() {
    frameColour = 0x9C1810;
    emptyColour = 0x424142;
    fillColour = 0xE700FF;
    lowColour = 0x00FFFF;
    mode = 1;
}

void UIMonsterGage::OnDraw() {
    ClearDC(frameColour);
    FillBox(1, 1, width - 2, height - 2, emptyColour);
    if (max1 <= 0) return;
    const double percent = cur1 * 100.0 / max1;
    if (percent <= 0) return;
    // Here the border comes off before scaling, so a width of 102 at 50 percent gives 50 pixels,
    // where FillPart gives 49.
    const int w = static_cast<int>((width - 2) * percent / 100.0);
    FillBox(1, 1, w, height - 2, percent < lowThreshold ? lowColour : fillColour);
}

void UIRechargeGage::OnDraw() {
    ClearDC(frameColour);
    FillBox(1, 1, width - 2, height - 2, emptyColour);
    if (total == 0) return;
    const int p = Percent(progress, total);
    if (p != 0) FillPart(p, 1, height - 2, fillColour);
}

void UIPlayerGage::OnDraw() {
    // The values are read through pointers that may be null. A pair the mode needs but lacks ends
    // the method before ClearDC, so nothing is painted.
    const bool pairs12 = cur1 && max1 && cur2 && max2;
    const bool pair3 = cur3 && max3;
    if (mode != kThirdOnly && !pairs12) return;
    if ((mode == kThirdOnly || mode == kThreeBars) && !pair3) return;
    // A value above its maximum shows a full bar; a maximum of 0 or less counts as 1.
    const auto percent = [](const int32_t* cur, const int32_t* max) {
        const int64_t m = *max <= 0 ? 1 : *max;
        return Percent(*cur, std::max<int64_t>(m, *cur));
    };
    const int p1 = mode == kThirdOnly ? 0 : percent(cur1, max1);
    const int p2 = mode == kThirdOnly ? 0 : percent(cur2, max2);
    const int p3 = pair3 ? percent(cur3, max3) : 0;
    ClearDC(frameColour);
    int barHeight = 0, secondY = 0;
    if (mode == kThreeBars) {
        barHeight = (height - 3) / 3;
        secondY = height / 3 + 1;
        FillBox(1, 1, width - 2, barHeight, emptyColour);
        FillBox(1, secondY, width - 2, barHeight, emptyColour);
        // The third bar starts 4 rows below the second, which suits bars 3 rows high: a height of
        // 13 puts them on rows 1 to 3, 5 to 7 and 9 to 11.
        FillBox(1, height / 3 + 5, width - 2, barHeight, emptyColour);
    } else {
        barHeight = (height - 3) / 2;
        secondY = height / 2 + 1;
        FillBox(1, 1, width - 2, barHeight, emptyColour);
        FillBox(1, secondY, width - 2, barHeight, emptyColour);
    }
    // In kThirdOnly p1 and p2 are 0, so neither of these fills runs.
    if (p1 != 0) FillPart(p1, 1, barHeight, p1 < kGageLowPercent ? lowColour : fillColour);
    if (p2 != 0) FillPart(p2, secondY, barHeight, secondColour);
    if (p3 == 0) return;
    const uint32_t colour = p3 < kGageLowPercent ? thirdLowColour : thirdColour;
    if (mode == kThreeBars)
        FillPart(p3, height / 3 + 5, (height - 3) / 3, colour);
    else if (mode == kThirdOnly)
        FillPart(p3, 1, height - 2, colour);
}
