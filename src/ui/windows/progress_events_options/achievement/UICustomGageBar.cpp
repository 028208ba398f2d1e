/*
 * Draws a gauge as nested boxes, with a bar scaled from current over maximum. Values that give no
 * ratio blank the control, as the -1 defaults do before Setup.
 */
#include "ui/windows/progress_events_options/achievement/UICustomGageBar.h"

#include "ui/controls/ControlBitmaps.h"
#include "ui/windows/progress_events_options/achievement/AchievementUi.h"

void UICustomGageBar::Setup(int w, int h, int newCurrent, int newMaximum) {
    Create(w, h);
    current = newCurrent;
    maximum = newMaximum;
}

void UICustomGageBar::OnDraw() {
    // A maximum of 0 would divide by zero: an empty category has no gauge.
    if (current < 0 || maximum <= 0 || maximum < current) {
        ClearDC(tal::ach::kColourKey);
        return;
    }
    DrawRect(0, 0, width, height, outerFrameColour);
    DrawRect(1, 1, width - 2, height - 2, innerFrameColour);
    FillBox(2, 2, width - 4, height - 4, backgroundColour);
    // The percentage is cut to a whole number before scaling: 1 of 3 gives 33, and at width 254 a
    // bar of 33 * 254 / 100 = 83 pixels.
    const double percent = current * 100.0 / maximum;
    if (percent > 0) FillBox(2, 2, static_cast<int>(percent) * width / 100, height - 4, barColour);
}

void UICustomGageBar::OnMouseHover(int, int) {
    int sx = 0, sy = -20;
    ToScreen(sx, sy);
    ShowModeBalloon(tal::ach::Format("%s( %d / %d )", label.c_str(), current, maximum), sx, sy);
}
