/*
 * Draws the visible rows of a text viewer in one colour, plain or outlined, with an optional line
 * through them, and turns a click anywhere on it into a link message for the parent.
 */
#include "ui/windows/progress_events_options/achievement/UIAchTV.h"

#include "ui/windows/progress_events_options/achievement/AchievementUi.h"

namespace {
constexpr int kRowFont = 12;
}

void UIAchTV::ClearStrings() {
    UITextViewer::ClearStrings();
    // Whoever refills the viewer must set the strike-through after clearing, not before.
    strikeThrough = 0;
}

void UIAchTV::OnDraw() {
    if (transparent) {
        ClearDC(tal::ach::kColourKey);
        if (parent) parent->Invalidate();
    } else {
        ClearDC(background);
    }
    if (rowHeight <= 0) return;
    // One extra row covers a partly visible last line: height 40 with rows of 18 gives 2 + 1 = 3.
    const int visible = height / rowHeight + 1;
    for (int n = 0; n < visible; ++n) {
        const int row = firstRow + n;
        if (row < 0 || row >= GetRowCount()) break;
        const std::string& text = rows[static_cast<size_t>(row)];
        const int ty = n * rowHeight + 4;
        if (outlineColour != 0)
            DrawTextOutlined(3, ty, text.c_str(), 0, rowColour, outlineColour, 0, kRowFont, false, false);
        else
            TextOut(3, ty, text.c_str(), 0, 0, kRowFont, rowColour, false, false);
        if (strikeThrough)
            FillBox(2, n * rowHeight + 10, GetTextWidth(text.c_str(), 0, 0, kRowFont, false, false) + 1, 1, rowColour);
    }
}

void UIAchTV::OnLBtnDown(int, int) {
    // A windowId of -1 marks a viewer without a link.
    if (windowId != -1 && parent) parent->SendMsg(this, tal::ach::kMsgLineLink, windowId);
}
