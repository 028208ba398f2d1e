/*
 * Runs lists whose rows are looked up by row number and hold a value beside their text.
 * UIKeyedListBox does the scrolling, selecting and drawing, and asks the derived lists for a row's
 * text, colour, fill and reported value while it draws or answers a double click. The derived
 * lists own the rows: their AddString stores an entry, measures it and refreshes the scroll range,
 * and their ClearStrings resets the view before dropping the entries. A row number without an
 * entry is allowed and has a fallback in each lookup.
 */
#include "ui/controls/UIListBoxKeyed.h"

#include "gamestate/CGameState.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UITextFit.h"

#include <algorithm>

namespace {

constexpr int kBarThickness = 13;

}  // namespace

void UIKeyedListBox::Setup(int px, int py, int w, int h, uint8_t isTransparent) {
    transparent = isTransparent;
    // Passes over this class's own Resize, which would also refresh the scroll range before
    // OnCreate has made the bars.
    UIWindow::Resize(w, h);
    Move(px, py);
    OnCreate(w, h);
    OnCreated(w, h);
}

void UIKeyedListBox::OnCreate(int w, int h) {
    verticalBar = new UIScrollBar;
    // The third argument is 1 for the upright bar and 0 for the level one below, and the fourth is
    // the length along the bar.
    verticalBar->Create(w - kBarThickness, 0, 1, h);
    AddChild(verticalBar);
    horizontalBar = new UIScrollBar;
    horizontalBar->Create(0, h - kBarThickness, 0, w - kBarThickness);
    AddChild(horizontalBar);
}

void UIKeyedListBox::Resize(int w, int h) {
    UIWindow::Resize(w, h);
    if (verticalBar) {
        verticalBar->Resize(12, h);
        verticalBar->Move(w - kBarThickness, 0);
    }
    if (horizontalBar) {
        horizontalBar->Resize(w - kBarThickness, 12);
        horizontalBar->Move(0, h - kBarThickness);
    }
    // firstRow is kept across a resize; the next ScrollRows clamps it to the new page.
    UpdateScrollBar();
}

void UIKeyedListBox::ClearStrings() {
    // Resets the view alone, as the rows belong to the derived lists, which call this and then
    // erase them. The bar gets its new range from the next UpdateScrollBar, such as the one in
    // AddString.
    selectedRow = -1;
    firstRow = sideOffset = widestRow = verticalActive = extraRows = 0;
}

void UIKeyedListBox::UpdateScrollBar() {
    const int page = Page();
    const int count = GetRowCount();
    verticalActive = count - page > 0 ? 1 : 0;
    if (verticalBar) {
        // With 12 rows, a page of 10 and extraRows 1 the maximum is 3; when the rows fit it is 0,
        // whatever extraRows holds.
        verticalBar->SetRange(verticalActive ? count - page + extraRows : 0, page, count);
        verticalBar->Invalidate();
    }
}

// Returns -1 outside the list and below the last row, which OnLBtnDown stores as no selection.
int UIKeyedListBox::GetRowAt(int px, int py) const {
    if (px < 0 || px >= width || py < 0 || py >= height || rowHeight <= 0) return -1;
    const int row = py / rowHeight + firstRow;
    return row < GetRowCount() ? row : -1;
}

// Has to see a row's text when it is added, since widestRow limits how far ScrollSideways may go.
// It grows until ClearStrings sets it back to 0.
void UIKeyedListBox::Measure(const std::string& text) {
    widestRow = std::max(widestRow, GetTextWidth(text.c_str(), 0, 0, 12, false, false));
}

void UIKeyedListBox::OnLBtnDown(int px, int py) {
    selectedRow = GetRowAt(px, py);
    Invalidate();
}

void UIKeyedListBox::OnLBtnDblClk(int, int) {
    if (selectedRow >= 0 && parent) parent->SendMsg(this, 6, windowId, ReportOf(selectedRow));
}

void UIKeyedListBox::OnWheel(int delta) {
    // The test keeps the wheel from moving a list whose rows all fit; a positive delta scrolls
    // towards the top.
    if (verticalActive) SendMsg(verticalBar, 7, delta > 0 ? -3 : 3);
}

int UIKeyedListBox::ScrollRows(int delta) {
    const int before = firstRow;
    const int last = std::max(0, GetRowCount() + extraRows - Page());
    // Adding in 64 bits avoids overflow for any delta, and the clamped result lies in 0 to last,
    // so the cast back loses nothing.
    firstRow = static_cast<int>(std::clamp<long long>(static_cast<long long>(firstRow) + delta, 0, last));
    if (verticalBar) {
        verticalBar->position = firstRow;
        verticalBar->Invalidate();
    }
    Invalidate();
    if (transparent && parent) parent->Invalidate();
    if (UIWindow* root = GetRoot()) root->Invalidate();
    return firstRow - before;
}

int UIKeyedListBox::ScrollSideways(int delta) {
    const int before = sideOffset;
    // A widest row of 250 in a width of 180 with the vertical bar active can move by 250 + 16 -
    // 180 = 86.
    sideOffset = std::clamp(sideOffset + delta, 0, std::max(0, widestRow + 16 * verticalActive - width));
    if (horizontalBar) {
        horizontalBar->position = sideOffset;
        horizontalBar->Invalidate();
    }
    Invalidate();
    if (transparent && parent) parent->Invalidate();
    return sideOffset - before;
}

int UIKeyedListBox::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    const int page = Page();
    switch (msg) {
    case 7: return ScrollRows(static_cast<int>(a));
    case 9: return ScrollRows(-page + 1);
    case 10: return ScrollRows(page - 1);
    case 8: return ScrollSideways(static_cast<int>(a));
    case 11: return ScrollSideways(-15);
    case 12: return ScrollSideways(15);
    case 18:
    case 19:
    case 40: {
        int row = msg == 18 ? std::max(selectedRow - 1, 0)
                  : msg == 19 ? std::min(selectedRow + 1, std::max(GetRowCount() - 1, 0))
                              : static_cast<int>(a);
        // With 5 rows a request for row 9 selects row 4. An empty list takes the number as it was
        // sent.
        if (msg == 40 && GetRowCount() > 0) row = std::clamp(row, 0, GetRowCount() - 1);
        selectedRow = row;
        // The view follows by a single row, enough when the selection moves one step past the
        // edge.
        if (selectedRow < firstRow) ScrollRows(-1);
        else if (selectedRow > firstRow + page - 1) ScrollRows(1);
        Invalidate();
        UpdateScrollBar();
        return 0;
    }
    default: return UIWindow::SendMsg(sender, msg, a, b, c, d);
    }
}

void UIKeyedListBox::DrawRows(uint32_t firstColour) {
    if (transparent) {
        ClearDC(kColourKey);
        if (parent) parent->Invalidate();
    } else {
        // Blue goes in the high byte and red in the low one: red 255, green 128 and blue 0 make
        // 0x0080FF.
        ClearDC(static_cast<uint32_t>(backBlue & 0xFF) << 16 | static_cast<uint32_t>(backGreen & 0xFF) << 8 |
                static_cast<uint32_t>(backRed & 0xFF));
    }
    if (rowHeight <= 0) return;
    // Rows hidden by extraRows at the bottom can still be reached, because ScrollRows adds the
    // same number to its limit.
    const int end = std::min(height / rowHeight + firstRow - extraRows, GetRowCount());
    uint32_t colour = firstColour;
    for (int i = std::max(firstRow, 0); i < end; ++i) {
        const int k = i - firstRow;
        const uint32_t fill = i == selectedRow ? selectionColour : RowFill(i);
        if (fill != 0xFFFFFFFF) FillBox(0, k * rowHeight, width, rowHeight - 1, fill);
        const std::string* text = TextOf(i);
        // A row without an entry keeps its place and its fill but draws no text, and the carried
        // colour passes on unchanged.
        if (!text) continue;
        colour = StartColour(i, colour);
        DrawColourCodedText(*this, 3 - sideOffset, k * rowHeight, *text, colour);
    }
}

void UIListBoxEx::AddString(const char* text, uint32_t colour) {
    // The key is taken before rows[key], because that lookup inserts the entry and would change
    // the count. Keys therefore follow the order of adding, starting at 0 after a clear.
    const int32_t key = GetRowCount();
    Row& row = rows[key];
    row.text = text ? text : "";
    row.colour = colour;
    Measure(row.text);
    UpdateScrollBar();
}

void UIListBoxEx::ClearStrings() {
    UIKeyedListBox::ClearStrings();
    rows.clear();
}

// The pointer leads into the stored entry, so it must not be kept past ClearStrings.
const std::string* UIListBoxEx::TextOf(int row) const {
    auto it = rows.find(row);
    return it == rows.end() ? nullptr : &it->second.text;
}

// Starting from the row's own colour stops a colour code in the row above from running on into
// this one.
uint32_t UIListBoxEx::StartColour(int row, uint32_t carried) const {
    auto it = rows.find(row);
    return it == rows.end() ? carried : it->second.colour;
}

void UIListBoxID::AddString(const char* text, int32_t id) {
    const int32_t key = GetRowCount();
    Row& row = rows[key];
    row.id = id;
    row.text = text ? text : "";
    Measure(row.text);
    UpdateScrollBar();
}

void UIListBoxID::ClearStrings() {
    UIKeyedListBox::ClearStrings();
    rows.clear();
}

int32_t UIListBoxID::ReportOf(int row) const {
    auto it = rows.find(row);
    return it == rows.end() ? -1 : it->second.id;
}

const std::string* UIListBoxID::TextOf(int row) const {
    auto it = rows.find(row);
    return it == rows.end() ? nullptr : &it->second.text;
}

uint32_t UIListBoxTitle::RowFill(int row) const {
    const auto& fresh = GetGameState().m_achievements.newTitles;
    // The match is by the row's id and not its index. DrawRows asks for this fill when the row is
    // not selected, so a selected new title shows the selection colour.
    return std::find(fresh.begin(), fresh.end(), ReportOf(row)) != fresh.end() ? newTitleColour : 0xFFFFFFFF;
}
