/*
 * Paints the slim bar in layers: track first, then both arrows, then a thumb made of two end caps
 * and a repeated middle, placed by the base class's offset and length.
 */
#include "ui/windows/progress_events_options/achievement/UIAchScrollBar.h"

#include "ui/windows/progress_events_options/achievement/AchievementUi.h"

using tal::ach::DrawPicture;

void UIAchScrollBar::OnDraw() {
    ClearDC(tal::ach::kColourKey);
    if (maximum == 0) return;
    for (int ty = 0; ty < height; ty += kArrow) DrawPicture(*this, 0, ty, "scroll_v_bg_mid.bmp", false);
    DrawPicture(*this, 0, height - kArrow, "scroll_v_bg_down.bmp", false);
    DrawPicture(*this, 0, 0, "scroll_v_arrow_up.bmp", false);
    DrawPicture(*this, 0, height - kArrow, "scroll_v_arrow_down.bmp", false);
    const int top = GetThumbOffset() + kArrow;
    const int length = GetThumbLength();
    DrawPicture(*this, 0, top, "scroll_v_thumb_up.bmp", false);
    // The middle repeats every 4 pixels between the caps: for top 11 and length 20 at 15, 19 and
    // 23, with the lower cap at 27.
    for (int ty = top + 4; ty < top + length - 4; ty += 4) DrawPicture(*this, 0, ty, "scroll_v_thumb_mid.bmp", false);
    DrawPicture(*this, 0, top + length - 4, "scroll_v_thumb_down.bmp", false);
}
