// The route list with marked rows and the server list with hover balloons.
#include "app/CMouse.h"
#include "network/CReplayMgr.h"
#include "ui/controls/UIListBox.h"
#include "ui/controls/UIOverActorWindows.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>

void UIListBoxNavi::AddString(const char* text) {
    UIListBox::AddString(text);
    // marks runs parallel to rows, one entry per row, so both have to grow and be cleared
    // together.
    marks.push_back(0);
}

void UIListBoxNavi::ClearStrings() {
    selectedRow = -1;
    firstRow = sideOffset = widestRow = verticalActive = extraRows = 0;
    rows.clear();
    marks.clear();
    markBase = -1;
    UpdateScrollBar();
}

void UIListBoxNavi::SetRowMark(int index, int mark) {
    // markBase shifts the caller's index: at its starting value of -1, index 1 means row 0.
    // Results outside the list are ignored.
    const int row = index + markBase;
    if (row < 0 || row >= static_cast<int>(marks.size())) return;
    marks[static_cast<size_t>(row)] = mark;
    Invalidate();
}

void UIListBoxNavi::ClearMarks() {
    std::fill(marks.begin(), marks.end(), 0);
    Invalidate();
}

void UIListBoxNavi::OnLBtnDown(int px, int py) {
    // During a replay a click neither changes the selection nor reports a row.
    if (g_replayPlaying) return;
    selectedRow = GetRowAt(px, py);
    // The selection is stored first, so the parent already finds the new row in selectedRow when
    // it handles the message.
    if (selectedRow >= 0 && parent) parent->SendMsg(this, 6, windowId, selectedRow);
    Invalidate();
}

void UIListBoxNavi::OnDraw() {
    if (transparent) {
        ClearDC(kColourKey);
        if (parent) parent->Invalidate();
    } else {
        ClearDC(static_cast<uint32_t>(backBlue & 0xFF) << 16 | static_cast<uint32_t>(backGreen & 0xFF) << 8 |
                static_cast<uint32_t>(backRed & 0xFF));
    }
    if (rowHeight <= 0) return;
    const int end = std::min(height / rowHeight + firstRow - extraRows, GetRowCount());
    uint32_t colour = 0;
    for (int i = std::max(firstRow, 0); i < end; ++i) {
        const int k = i - firstRow;
        if (i == selectedRow) FillBox(0, k * rowHeight, width, rowHeight - 1, selectionColour);
        const bool marked = static_cast<size_t>(i) < marks.size() && marks[static_cast<size_t>(i)] == 1;
        if (marked) colour = markColour;
        DrawRowText(3 - sideOffset, k * rowHeight, rows[static_cast<size_t>(i)], colour);
        // Going back to 0 keeps the mark colour, or a colour code inside the marked row, from
        // reaching the rows below. A mark value other than 1 has no effect on drawing.
        if (marked) colour = 0;
    }
}

// The balloon is registered with the window manager and not added as a child, so it has to be
// taken out here or it would outlive the list.
UIServerListBox::~UIServerListBox() { DropBalloon(); }

void UIServerListBox::DropBalloon() {
    if (!balloon) return;
    UIWindowMgr::GetInstance().RemoveWindow(balloon);
    balloon = nullptr;
}

void UIServerListBox::OnMouseHover(int px, int py) {
    if (hoverTexts.empty()) return;
    const int row = GetRowAt(px, py);
    // hoverTexts may be shorter than the list; rows past its end or with an empty text take down
    // the current balloon.
    if (row < 0 || static_cast<size_t>(row) >= hoverTexts.size() || hoverTexts[static_cast<size_t>(row)].empty()) {
        DropBalloon();
        return;
    }
    // Removing the old balloon first means that one at most exists per list.
    DropBalloon();
    auto* shown = new UITransBalloonText;
    shown->Create(8, 8);
    int sx = 0, sy = 0;
    ToScreen(sx, sy);
    // The horizontal place comes from the list's left edge on screen, the vertical one from the
    // mouse.
    shown->Move(sx + 80, GetMouse().GetYPos() - 6);
    UIWindowMgr::GetInstance().AddWindow(shown);
    shown->SetText(hoverTexts[static_cast<size_t>(row)], 50);
    balloon = shown;
}
