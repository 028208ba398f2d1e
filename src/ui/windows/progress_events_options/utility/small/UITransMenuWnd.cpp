/*
 * Keeps a list of short text rows, sizes the window to fit them and turns a click into a command
 * message. AddItem measures the rows and calls Resize, and RowHeight later gets the row height
 * back from that window height. OnMouseMove stores the row under the pointer in hoveredRow, which
 * OnDraw highlights and OnLBtnDown acts on, so a click counts for the row of the last mouse move.
 * Resize, Move and OnCreate keep the shade box on the window's own rectangle.
 */
#include "ui/windows/progress_events_options/utility/small/UITransMenuWnd.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kMenuReservedItems = 8;
constexpr uint32_t kMenuHoverFill = 0xC8C8C8;
constexpr uint32_t kMenuHoverText = 0x282828;
constexpr uint32_t kMenuEnabledText = 0xFFFFFF;
constexpr uint32_t kMenuDisabledText = 0x646464;

}  // namespace

UITransMenuWnd::UITransMenuWnd() { items.reserve(kMenuReservedItems); }

void UITransMenuWnd::AddItem(const char* text, int32_t commandId, bool enabled) {
    // Null or over-long text is dropped without a sign to the caller. At most 23 bytes are copied,
    // so the zeroed 24-byte array keeps its terminator.
    if (!text || std::strlen(text) > kMaxText) return;
    TransMenuItem item;
    std::memcpy(item.text, text, std::strlen(text));
    item.commandId = commandId;
    item.enabled = enabled ? 1 : 0;
    items.push_back(item);
    int widest = 0;
    for (const TransMenuItem& each : items)
        widest = std::max(widest, GetTextWidth(each.text, 0, 0, fontHeight, false, false));
    const int n = static_cast<int>(items.size());
    // With margin 5 and font height 12, three rows give 3 * (2 + 12) + 10 = 52 pixels.
    Resize(margin + widest, n * (margin / 2 + fontHeight) + 2 * margin);
}

void UITransMenuWnd::ClearItems() { items.clear(); }

void UITransMenuWnd::SetItemEnabled(int32_t commandId, bool enabled) {
    for (TransMenuItem& item : items)
        if (item.commandId == commandId) item.enabled = enabled ? 1 : 0;
}

int UITransMenuWnd::RowHeight() const {
    // The empty check also keeps the division from running with zero rows.
    return items.empty() ? 0 : (height - 2 * margin) / static_cast<int>(items.size());
}

int UITransMenuWnd::GetRowAt(int py) const {
    const int n = static_cast<int>(items.size());
    const int r = RowHeight();
    // For three rows in 52 pixels, py 47 still passes; (47 - 5) / 14 is 3, which the clamp below
    // turns into row 2.
    if (n == 0 || r <= 0 || py < margin || py > margin + n * (margin / 2 + fontHeight)) return -1;
    // The test above reaches a little past the last row when rows are short.
    return std::min((py - margin) / r, n - 1);
}

void UITransMenuWnd::Resize(int w, int h) {
    UIFrameWnd::Resize(w, h);
    shade.width = w;
    shade.height = h;
}

void UITransMenuWnd::Move(int newX, int newY) {
    UIFrameWnd::Move(newX, newY);
    // The position is read back after the base class has moved the window.
    shade.x = x;
    shade.y = y;
}

bool UITransMenuWnd::GetShadeBox(UIShadeBox& box) {
    box = shade;
    return true;
}

void UITransMenuWnd::OnCreate(int w, int h) {
    shade = {x, y, w, h, kShadeColour};
}

void UITransMenuWnd::OnDraw() {
    ClearDC(kColourKey);
    const int n = static_cast<int>(items.size());
    if (n == 0) return;
    const int r = RowHeight();
    for (int i = 0; i < n; ++i) {
        uint32_t colour = items[static_cast<size_t>(i)].enabled ? kMenuEnabledText : kMenuDisabledText;
        if (i == hoveredRow) {
            FillBox(0, margin / 2 * (i - 1) + i * r + margin, width, r + margin / 2, kMenuHoverFill);
            colour = kMenuHoverText;
        }
        TextOut(margin, margin + i * (r + margin / 2), items[static_cast<size_t>(i)].text, 0, 0, fontHeight, colour,
                false, false);
    }
}

void UITransMenuWnd::OnMouseMove(int, int py) {
    const int row = GetRowAt(py);
    const bool changed = row != hoveredRow;
    hoveredRow = row;
    if (changed && row != -1) Invalidate();
}

void UITransMenuWnd::OnLBtnDown(int, int) {
    // ClearItems leaves hoveredRow as it was, so the index is checked against the present list.
    if (hoveredRow < 0 || hoveredRow >= static_cast<int>(items.size())) return;
    const TransMenuItem& item = items[static_cast<size_t>(hoveredRow)];
    if (item.enabled) SendMsg(this, kMsgCommand, item.commandId);
}

int UITransMenuWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // The click arrives here through the virtual call and ends with 0; a derived class that
    // overrides SendMsg sees the command first.
    if (msg == kMsgCommand) return 0;
    return UIWindow::SendMsg(sender, msg, a, b, c, d);
}
