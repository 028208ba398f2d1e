/*
 * Draws the slim bar as two arrows and a thumb tiled from small pictures, with the base class
 * supplying the thumb's offset and length.
 */
#include "ui/windows/progress_events_options/quest/UIRenewQuestScrollBar.h"

#include "ui/windows/progress_events_options/quest/QuestUi.h"

using tal::quest::QuestPicture;

void UIRenewQuestScrollBar::OnDraw() {
    ClearDC(kColourKey);
    if (Inert()) return;
    DrawBitmap(1, 0, tal::ui::GetUiBitmap(QuestPicture("bt_scrollbar_arrow_upper.bmp")), true);
    DrawBitmap(1, height - arrowSize - 1, tal::ui::GetUiBitmap(QuestPicture("bt_scrollbar_arrow_down.bmp")), true);
    const int top = GetThumbOffset() + arrowSize;
    const int length = GetThumbLength();
    CBitmapRes* piece = tal::ui::GetUiBitmap(QuestPicture("bt_scrollBar_up.bmp"));
    // Body pieces step by 4 pixels and the cap takes the last 4: a length of 20 puts pieces at 0,
    // 4, 8, 12 and the cap at 16.
    for (int py = top; py < top + length - 4; py += 4) DrawBitmap(0, py, piece, true);
    DrawBitmap(0, top + length - 4, tal::ui::GetUiBitmap(QuestPicture("bt_scrollBar_down.bmp")), true);
}
