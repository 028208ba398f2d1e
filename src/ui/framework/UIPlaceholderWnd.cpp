/*
 * Draws a titled frame with the newest received text lines under it, and stores those lines as
 * messages 37 and 115 bring them. Text and colour sit in two parallel queues that grow and shrink
 * together, and drawing pairs them by index. A new line only invalidates the window; the next draw
 * picks it up.
 */
#include "ui/framework/UIPlaceholderWnd.h"

#include "ui/framework/UIWndInfo.h"

#include <algorithm>

namespace {

// GDI colours (0x00BBGGRR), as chat lines come too.
constexpr uint32_t kPlaceholderBody = 0x4A3A2C;
constexpr uint32_t kTitle = 0x8A6A4C;
constexpr uint32_t kPlaceholderFrame = 0xE0D0C0;
constexpr uint32_t kPlaceholderText = 0xFFFFFF;
constexpr int kTitleHeight = 17;
constexpr int kLineHeight = 14;

}  // namespace

void UIPlaceholderWnd::OnDraw() {
    ClearDC(kColourKey);
    if (width < 4 || height < 4) {
        FillBox(0, 0, width, height, kTitle);
        return;
    }
    DrawRoundBox(0, 0, width, height, kPlaceholderBody);
    FillBox(1, 1, width - 2, std::min(kTitleHeight, height - 2), kTitle);
    DrawRoundBoxFrame(0, 0, width, height, kPlaceholderFrame);
    TextOut(6, 2, className_.c_str(), 0, 0, 12, kPlaceholderText, true, false);
    // The newest lines that fit, oldest on top.
    const int rows = (height - kTitleHeight - 4) / kLineHeight;
    if (rows <= 0) return;
    // At height 120, (120 - 17 - 4) / 14 gives 7 rows, so with 10 lines drawing starts at index 3.
    const size_t first = lines_.size() > static_cast<size_t>(rows) ? lines_.size() - rows : 0;
    int ty = kTitleHeight + 3;
    for (size_t i = first; i < lines_.size(); ++i, ty += kLineHeight)
        TextOut(6, ty, lines_[i].c_str(), 0, 0, 12, colours_[i], false, false);
}

int UIPlaceholderWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if ((msg == 37 || msg == 115) && a) {
        lines_.emplace_back(reinterpret_cast<const char*>(a));
        colours_.push_back(static_cast<uint32_t>(b));
        // Both queues drop their oldest entry together, or colours would shift onto other lines.
        if (lines_.size() > kMaxLines) {
            lines_.pop_front();
            colours_.pop_front();
        }
        Invalidate();
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}

void UIPlaceholderWnd::ApplyLayout(const UIWndInfo& record) {
    // A record without a size leaves both size and place alone.
    if (record.width <= 0 || record.height <= 0) return;
    if (record.width != width || record.height != height) Resize(record.width, record.height);
    Move(record.x, record.y);
}
