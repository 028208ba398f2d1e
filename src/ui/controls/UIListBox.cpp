/*
 * Shows a list of one-line text rows of equal height and turns clicks, the wheel and messages into
 * a selected row or a scroll offset. Scroll messages end in ScrollRows or ScrollSideways, which
 * clamp firstRow and sideOffset, copy them to the bars and ask for a repaint; OnDraw then works
 * from those two offsets. Adding or clearing rows and resizing go through UpdateScrollBar, so the
 * range of the vertical bar follows the row count and the height. The bars come into being in
 * Setup through OnCreate, and the code that touches them later tests for null first.
 */
#include "ui/controls/UIListBox.h"

#include "ui/controls/GdiColour.h"
#include "script/ItemInfo.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/framework/ItemInfoPopup.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kBarThickness = 13;

}  // namespace

void UIListBox::Setup(int px, int py, int w, int h, uint8_t isTransparent) {
    transparent = isTransparent;
    // The qualified call passes over this class's Resize, which would also refresh the scroll
    // range and reset firstRow. Setup is meant to run once per list, because OnCreate allocates
    // new bars and overwrites both pointers.
    UIWindow::Resize(w, h);
    Move(px, py);
    OnCreate(w, h);
    OnCreated(w, h);
}

void UIListBox::OnCreate(int w, int h) {
    verticalBar = new UIScrollBar;
    verticalBar->orientation = 1;
    verticalBar->UIWindow::Resize(kBarThickness, h);
    verticalBar->UIWindow::Move(w - kBarThickness, 0);
    verticalBar->OnCreate(kBarThickness, h);
    verticalBar->OnCreated(kBarThickness, h);
    AddChild(verticalBar);
    horizontalBar = new UIScrollBar;
    horizontalBar->orientation = 0;
    // Shorter by the thickness of the vertical bar, so the two do not overlap in the lower right
    // corner: in a list 200 wide this bar covers 0 to 186 and the other starts at 187.
    horizontalBar->UIWindow::Resize(w - kBarThickness, kBarThickness);
    horizontalBar->UIWindow::Move(0, h - kBarThickness);
    horizontalBar->OnCreate(w - kBarThickness, kBarThickness);
    horizontalBar->OnCreated(w - kBarThickness, kBarThickness);
    AddChild(horizontalBar);
}

void UIListBox::Resize(int w, int h) {
    UIWindow::Resize(w, h);
    if (verticalBar) {
        verticalBar->Resize(12, h);
        verticalBar->Move(w - kBarThickness, 0);
    }
    if (horizontalBar) {
        horizontalBar->Resize(w - kBarThickness, 12);
        horizontalBar->Move(0, h - kBarThickness);
    }
    UpdateScrollBar();
    if (keyedRows) return;
    // A taller page lowers the last valid first row, so the old one could lie past it; row 0 is
    // valid for any height.
    firstRow = 0;
    if (verticalBar) verticalBar->position = 0;
}

void UIListBox::AddString(const char* text) {
    // Null text still adds a row, an empty one, so the caller's row numbers stay in step.
    rows.emplace_back(text ? text : "");
    widestRow = std::max(widestRow, GetTextWidth(rows.back().c_str(), 0, 0, 12, false, false));
    UpdateScrollBar();
}

void UIListBox::ClearStrings() {
    selectedRow = -1;
    firstRow = sideOffset = widestRow = verticalActive = extraRows = 0;
    // The rows have to go before UpdateScrollBar, which works out the range from the row count.
    rows.clear();
    UpdateScrollBar();
    Invalidate();
}

// The range is the number of rows that do not fit. With height 160 and rowHeight 16 a page is 10
// rows, so 25 rows give a maximum of 15 plus extraRows, while 10 rows give 0 and switch
// verticalActive off. firstRow is not touched here.
void UIListBox::UpdateScrollBar() {
    const int page = Page();
    const int count = GetRowCount();
    int maximum = 0;
    verticalActive = count - page > 0 ? 1 : 0;
    if (verticalActive) maximum = count - page + extraRows;
    if (verticalBar) {
        verticalBar->SetRange(maximum, page, count);
        verticalBar->Invalidate();
    }
}

int UIListBox::GetRowAt(int px, int py) const {
    if (px < 0 || px >= width || py < 0 || py >= height || !selectable || rowHeight <= 0) return -1;
    // With rowHeight 16 and firstRow 5, py 40 is in the third visible row, 40 / 16 = 2, which is
    // row 7. Points below the last row give -1.
    const int row = py / rowHeight + firstRow;
    return row < GetRowCount() ? row : -1;
}

int UIListBox::GetTotalTextLength() const {
    int total = 0;
    for (const std::string& row : rows) total += static_cast<int>(row.size());
    return total;
}

bool UIListBox::GetAllText(char* buffer, int length) const {
    if (!buffer) return false;
    std::string all;
    all.reserve(static_cast<size_t>(GetTotalTextLength()));
    for (const std::string& row : rows) all += row;
    // Length 0 means the whole text, so the buffer then needs GetTotalTextLength() bytes; a
    // negative length copies nothing. Rows are joined without a separator and no terminating zero
    // is written.
    const size_t n = length == 0 ? all.size() : std::min(all.size(), static_cast<size_t>(std::max(length, 0)));
    std::memcpy(buffer, all.data(), n);
    return true;
}

void UIListBox::SetScrollBarPos(int pos) {
    if (verticalActive && verticalBar) verticalBar->position = pos;
    UpdateScrollBar();
}

void UIListBox::SelectRowAt(int px, int py) {
    // A click beside the rows gives -1 and so clears the selection.
    selectedRow = GetRowAt(px, py);
    Invalidate();
}

void UIListBox::OnLBtnDown(int px, int py) { SelectRowAt(px, py); }

void UIListBox::OnLBtnDblClk(int, int) {
    // The position is ignored: what is reported is the row that an earlier click or message
    // selected. ReportOf lets a derived list send a value other than the index.
    if (selectedRow >= 0 && parent) parent->SendMsg(this, 6, windowId, ReportOf(selectedRow));
}

void UIListBox::OnWheel(int delta) {
    if (!verticalActive) return;
    SendMsg(verticalBar, 7, delta > 0 ? -kWheelRows : kWheelRows);
}

int UIListBox::ScrollRows(int delta) {
    const int before = firstRow;
    // Last allowed first row: 25 rows with a page of 10 and no extraRows give 15, which puts row
    // 24 at the bottom.
    const int last = std::max(0, GetRowCount() + extraRows - Page());
    // The sum is made in 64 bits so that a large delta cannot overflow before it is clamped.
    firstRow = std::clamp(static_cast<int>(std::clamp<long long>(static_cast<long long>(firstRow) + delta, INT32_MIN,
                                                                 INT32_MAX)),
                          0, last);
    if (verticalBar) {
        verticalBar->position = firstRow;
        verticalBar->Invalidate();
    }
    Invalidate();
    // A transparent list lets its parent show through, so the parent has to repaint as well.
    if (transparent && parent) parent->Invalidate();
    if (keyedRows) GetRoot()->Invalidate();
    // The result is the distance really moved: from row 14 with a last of 15, a delta of 3 returns
    // 1.
    return firstRow - before;
}

int UIListBox::ScrollSideways(int delta) {
    const int before = sideOffset;
    // The 16 makes room for the vertical bar while it is active: a widest row of 300 in a width of
    // 200 can move by 116, or by 100 without the bar.
    const int last = std::max(0, widestRow + 16 * verticalActive - width);
    sideOffset = std::clamp(sideOffset + delta, 0, last);
    if (horizontalBar) {
        horizontalBar->position = sideOffset;
        horizontalBar->Invalidate();
    }
    Invalidate();
    if (transparent && parent) parent->Invalidate();
    return sideOffset - before;
}

void UIListBox::SelectRow(int row, int scrollBefore, int scrollAfter) {
    selectedRow = row;
    // The view moves once, by the step the caller passed. With firstRow 5 and a page of 10, rows 5
    // to 14 need no scroll, row 4 takes scrollBefore and row 15 takes scrollAfter.
    if (selectedRow < firstRow) ScrollRows(scrollBefore);
    else if (selectedRow > firstRow + Page() - 1) ScrollRows(scrollAfter);
    Invalidate();
    UpdateScrollBar();
}

int UIListBox::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    const int page = Page();
    switch (msg) {
    case 7: return ScrollRows(static_cast<int>(a));
    // One row less than a page, so a row of the old view stays visible for orientation.
    case 9: return ScrollRows(-page + 1);
    case 10: return ScrollRows(page - 1);
    case 8: return ScrollSideways(static_cast<int>(a));
    case 11: return ScrollSideways(-kSideStep);
    case 12: return ScrollSideways(kSideStep);
    case kMsgPrevRow:
        SelectRow(std::max(selectedRow - 1, 0), -1, 0);
        return 0;
    case kMsgNextRow:
        SelectRow(std::min(selectedRow + 1, std::max(GetRowCount() - 1, 0)), 0, 1);
        return 0;
    case kMsgSelectRow: {
        int row = static_cast<int>(a);
        if (GetRowCount() > 0) row = std::clamp(row, 0, GetRowCount() - 1);
        else if (row < 0) row = 0;
        SelectRow(row, -1, 1);
        return 0;
    }
    case kMsgItemLink:
        // Breaking out hands the message to UIWindow::SendMsg.
        if (keyedRows) break;
        ShowItemInfoPopup(reinterpret_cast<const ItemInfo*>(c), d);
        return 0;
    default: break;
    }
    return UIWindow::SendMsg(sender, msg, a, b, c, d);
}

uint32_t UIListBox::RowStartColour(int, uint32_t carried) const { return carried; }

void UIListBox::DrawRowText(int tx, int ty, const std::string& text, uint32_t& colour) {
    DrawColorCodeTextShadow(tx, ty, text.c_str(), 0, colour, 0, 12, false);
}

void UIListBox::ClearBackground(uint32_t opaque) {
    if (transparent) {
        ClearDC(kColourKey);
        if (parent) parent->Invalidate();
    } else {
        ClearDC(opaque);
    }
}

void UIListBox::OnDraw() {
    ClearBackground(GdiColour(backRed, backGreen, backBlue));
    if (rowHeight <= 0) return;
    // extraRows shortens the drawn part, and ScrollRows allows as many more steps to make up for
    // it. With 10 rows fitting, 25 rows and extraRows 2, firstRow can reach 17 and end is then 10
    // + 17 - 2 = 25.
    const int end = std::min(height / rowHeight + firstRow - extraRows, GetRowCount());
    uint32_t colour = textColour;
    for (int i = std::max(firstRow, 0); i < end; ++i) {
        const int k = i - firstRow;
        const uint32_t fill = i == selectedRow ? selectionColour : RowFill(i);
        // One pixel less than the row height leaves a gap between the fills of neighbouring rows.
        if (fill != kNoFill) FillBox(0, k * rowHeight, width, rowHeight - 1, fill);
        const std::string& text = rows[static_cast<size_t>(i)];
        int ty = k * rowHeight;
        if (centreVertically)
            ty = static_cast<int>((rowHeight - GetTextHeight(text.c_str(), 0, 0, 12, false, false)) * 0.5) + ty;
        // The colour lives outside the loop because a colour code in one row may carry on into the
        // next.
        colour = RowStartColour(i, colour);
        DrawRowText(3 - sideOffset, ty, text, colour);
    }
}
