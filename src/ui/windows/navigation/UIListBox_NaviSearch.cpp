/*
 * Shows a list whose rows carry an icon kind beside their text. AddRow and ClearStrings change
 * iconKinds together with the base class's strings, so one row number serves both. OnDraw paints
 * from firstRow on, and a click is passed to the parent as message 6 with the row.
 */
#include "ui/windows/navigation/UIListBox_NaviSearch.h"

#include "ui/controls/GdiColour.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/framework/UIBitmapCache.h"

#include <algorithm>

namespace {

constexpr int kNaviListBarThin = 7;
constexpr int kNaviListBarThick = 13;
constexpr int kNaviListIconRoom = 11;
constexpr uint32_t kNaviListEdge = 0xEBDEDE;

const char* NaviListIconName(int kind) {
    switch (kind) {
    case UIListBox_NaviSearch::kIconMap: return TAL_UI_FOLDER "navigation_interface3\\icon_list_map.bmp";
    case UIListBox_NaviSearch::kIconNpc: return TAL_UI_FOLDER "navigation_interface3\\icon_list_npc.bmp";
    case UIListBox_NaviSearch::kIconMonster: return TAL_UI_FOLDER "navigation_interface3\\icon_list_mob.bmp";
    case UIListBox_NaviSearch::kIconStart: return TAL_UI_FOLDER "navigation_interface3\\icon_list_Start.bmp";
    case UIListBox_NaviSearch::kIconStep: return TAL_UI_FOLDER "navigation_interface3\\icon_list_Riute.bmp";
    case UIListBox_NaviSearch::kIconTarget: return TAL_UI_FOLDER "navigation_interface3\\icon_list_Target.bmp";
    default: return nullptr;
    }
}

}  // namespace

void UIListBox_NaviSearch::OnCreate(int w, int h) {
    verticalBar = new UIScrollBar_Navi;
    verticalBar->Create(w - kNaviListBarThin, 0, 1, h);
    AddChild(verticalBar);
    horizontalBar = new UIScrollBar;
    horizontalBar->Create(0, h - kNaviListBarThick, 0, w - kNaviListBarThick);
    AddChild(horizontalBar);
}

// The vertical bar takes the full height and the horizontal one stops short of it: at 200 x 100
// they sit at x 187 and y 87, the lower one 187 wide. The null tests allow a resize before
// OnCreate has made the bars.
void UIListBox_NaviSearch::Resize(int w, int h) {
    UIWindow::Resize(w, h);
    if (verticalBar) {
        verticalBar->Resize(12, h);
        verticalBar->Move(w - kNaviListBarThick, 0);
    }
    if (horizontalBar) {
        horizontalBar->Resize(w - kNaviListBarThick, 12);
        horizontalBar->Move(0, h - kNaviListBarThick);
    }
    UpdateScrollBar();
}

// Both lists must be emptied together, or new rows would be paired with the icons of old ones.
void UIListBox_NaviSearch::ClearStrings() {
    UIListBox::ClearStrings();
    iconKinds.clear();
}

void UIListBox_NaviSearch::AddRow(int iconKind, const std::string& text) {
    iconKinds.push_back(iconKind);
    AddString(text.c_str());
    Invalidate();
}

// Gives 0 for a row outside the list, which OnDraw takes as no icon.
int UIListBox_NaviSearch::IconKindOf(int row) const {
    return row >= 0 && row < static_cast<int>(iconKinds.size()) ? iconKinds[static_cast<size_t>(row)] : 0;
}

void UIListBox_NaviSearch::OnLBtnDown(int px, int py) {
    selectedRow = GetRowAt(px, py);
    // -1 clears the selection without telling the parent.
    if (selectedRow != -1 && parent) parent->SendMsg(this, 6, windowId, selectedRow);
    Invalidate();
}

void UIListBox_NaviSearch::OnWheel(int delta) {
    if (!verticalActive) return;
    // Sent as if the vertical bar had spoken, so the wheel uses the same path as the bar. Only the
    // sign of delta counts, not its size.
    SendMsg(verticalBar, 7, delta < 0 ? kWheelStep : -kWheelStep);
}

void UIListBox_NaviSearch::OnDraw() {
    ClearBackground(GdiColour(backRed, backGreen, backBlue));
    FillBox(width - 1, 0, 1, height, kNaviListEdge);
    // Guards the division in the next step.
    if (rowHeight <= 0) return;
    // With firstRow 5, height 100, rowHeight 16 and extraRows 0 the end is 5 + 6 = 11, or 8 if the
    // list has just 8 rows.
    const int end = std::min(firstRow + height / rowHeight - extraRows, GetRowCount());
    uint32_t colour = textColour;
    for (int i = std::max(firstRow, 0); i < end; ++i) {
        const int ty = (i - firstRow) * rowHeight;
        if (i == selectedRow) FillBox(0, ty, width, rowHeight - 1, selectionColour);
        // Icon and text shift left with sideOffset, while the selection bar stays put across the
        // full width.
        int tx = 3 - sideOffset;
        const int kind = IconKindOf(i);
        // A positive kind without a picture name still gets the indent, so its text lines up with
        // the other icon rows.
        if (kind > 0) {
            if (const char* icon = NaviListIconName(kind)) DrawBitmap(tx, ty, tal::ui::GetUiBitmap(icon), true);
            tx += kNaviListIconRoom;
        }
        DrawRowText(tx, ty, rows[static_cast<size_t>(i)], colour);
    }
}
