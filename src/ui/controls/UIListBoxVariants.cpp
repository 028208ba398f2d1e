// The route list with marked rows and the server list with hover balloons.
#include "app/CMouse.h"
#include "network/CReplayMgr.h"
#include "ui/controls/UIListBox.h"
#include "ui/controls/UIOverActorWindows.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>

void UIListBoxNavi::AddString(const char* text) {
    UIListBox::AddString(text);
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
    if (g_replayPlaying) return;
    selectedRow = GetRowAt(px, py);
    if (selectedRow >= 0 && parent) parent->SendMsg(this, 6, windowId, selectedRow);
    Invalidate();
}

uint32_t UIListBoxNavi::RowStartColour(int row, uint32_t carried) const {
    auto marked = [&](int r) { return r >= 0 && static_cast<size_t>(r) < marks.size() && marks[static_cast<size_t>(r)] == 1; };
    if (marked(row)) return markColour;
    // After a marked row the colour returns to black.
    return marked(row - 1) ? 0 : carried;
}

UIServerListBox::~UIServerListBox() { DropBalloon(); }

void UIServerListBox::DropBalloon() {
    if (!balloon) return;
    UIWindowMgr::GetInstance().RemoveWindow(balloon);
    balloon = nullptr;
}

void UIServerListBox::OnMouseHover(int px, int py) {
    if (hoverTexts.empty()) return;
    const int row = GetRowAt(px, py);
    if (row < 0 || static_cast<size_t>(row) >= hoverTexts.size() || hoverTexts[static_cast<size_t>(row)].empty()) {
        DropBalloon();
        return;
    }
    DropBalloon();
    auto* shown = new UITransBalloonText;
    shown->Create(8, 8);
    int sx = 0, sy = 0;
    ToScreen(sx, sy);
    shown->Move(sx + 80, GetMouse().GetYPos() - 6);
    UIWindowMgr::GetInstance().AddWindow(shown);
    shown->SetText(hoverTexts[static_cast<size_t>(row)], 50);
    balloon = shown;
}
