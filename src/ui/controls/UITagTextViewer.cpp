/*
 * Stacks laid-out text windows in a panel and scrolls them by moving the child windows. AddText
 * has CCreateLineInfo build the windows, stores their unscrolled positions in scrolled and calls
 * UpdateScroll, which derives the shown positions from those and offset. Scroll messages change
 * offset and go through UpdateScroll too. Because the stored positions are never shifted, repeated
 * scrolling adds up no error.
 */
#include "ui/controls/UITagTextViewer.h"

#include "ui/controls/UILinkRunner.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UITextButton.h"

#include <algorithm>

namespace TagTextViewer {

void UIScroll::OnCreate(int w, int h) {
    scrollBar = new UIScrollBar;
    scrollBar->Create(w - kBarWidth, 0, 1, h);
    AddChild(scrollBar);
    scrollBar->SetShow(0);
    UpdateScroll();
}

void UIScroll::OnWheel(int delta) { SendMsg(scrollBar, delta < 0 ? kMsgPageDown : kMsgPageUp); }

int UIScroll::GetContentHeight() const {
    int bottom = 0;
    for (const auto& [window, spot] : scrolled)
        bottom = std::max(bottom, static_cast<int>(spot.y + static_cast<float>(window->height)));
    return bottom;
}

// Shows the bar and shifts the children while the content is taller than the panel. With content
// 300 and height 100 the offset is held to 0 to 200; at offset 200 a window stored at y 150 is
// moved to -50.
void UIScroll::UpdateScroll() {
    const int content = std::max(height, GetContentHeight());
    if (content > height && scrollBar) {
        scrollBar->SetShow(1);
        scrollBar->SetRange(content - height, height, content);
        offset = std::clamp(offset, 0, content - height);
        scrollBar->SetPos(offset);
        for (const auto& [window, spot] : scrolled)
            window->Move(static_cast<int>(spot.x), static_cast<int>(spot.y - static_cast<float>(offset)));
    } else if (scrollBar) {
        scrollBar->SetShow(0);
    }
    Invalidate();
    if (parent) parent->Invalidate();
}

bool UIScroll::Scroll(int msg, intptr_t a, int& result) {
    int step = 0;
    switch (msg) {
        case kMsgScroll: step = static_cast<int>(a); break;
        case kMsgPageUp: step = -kWheelStep; break;
        case kMsgPageDown: step = kWheelStep; break;
        // The line messages are sent on as page messages, so they move by the same kWheelStep and
        // return the same result.
        case kMsgLineUp: result = SendMsg(scrollBar, kMsgPageUp); return true;
        case kMsgLineDown: result = SendMsg(scrollBar, kMsgPageDown); return true;
        default: return false;
    }
    const int before = offset;
    offset += step;
    if (offset != before) UpdateScroll();
    // The distance really moved, after UpdateScroll has clamped: from 195 with a limit of 200, a
    // step of 10 returns 5.
    result = offset - before;
    return true;
}

int UIScroll::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    int result = 0;
    if (Scroll(msg, a, result)) return result;
    return UIWindow::SendMsg(sender, msg, a, b, c, d);
}

}  // namespace TagTextViewer

void UITagTextViewer::OnDraw() {
    ClearDC(background);
    // The mask drops the top byte, so just the 24 colour bits decide whether the parent is
    // repainted as well.
    if ((background & 0xFFFFFF) == 0xFF00FF && parent) parent->Invalidate();
}

void UITagTextViewer::ClearText() {
    // The map is the list of what to remove, so it is cleared after this loop; UpdateScroll then
    // finds no content and hides the bar.
    for (const auto& [window, spot] : scrolled) RemoveChild(window, 1);
    scrolled.clear();
    UpdateScroll();
    texts.clear();
}

void UITagTextViewer::AddText(const char* text) {
    if (!text) return;
    texts.emplace_back(text);
    // Fixed on the first text and kept afterwards, even if the panel is resized. Room for the bar
    // is taken off whether or not it shows: width 200 gives 200 - 3 - 13 = 184.
    if (wrapWidth == 0) wrapWidth = width - leftMargin - kBarWidth;
    const int bottom = GetContentHeight();
    // topMargin is added again to wy below, so it is taken off here. With bottom 100, gap 6 and
    // margin 4, base is 102 and a line at y 0 lands at 106, one gap below the old content.
    const int base = bottom < 1 ? 0 : lineGap + bottom - topMargin;
    // Bold goes in bit 0 and italic in bit 8, so both together give 0x101.
    const uint32_t flags = (style.bold ? 1u : 0u) | (style.italic ? 1u : 0u) << 8;
    CCreateLineInfo builder(this, text, wrapWidth, lineGap, style.colour, style.size, flags,
                            static_cast<uint8_t>(outline & 0xFF), outlineColour);
    for (const auto& line : builder.GetLines()) {
        for (UIWindow* window : line) {
            const int wx = leftMargin + window->x;
            const int wy = topMargin + window->y + base;
            window->Move(wx, wy);
            AddChild(window);
            scrolled[window] = {static_cast<float>(wx), static_cast<float>(wy)};
        }
    }
    UpdateScroll();
}

int UITagTextViewer::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == kMsgAddText) {
        AddText(reinterpret_cast<const char*>(a));
    } else if (msg == kMsgLink) {
        if (auto* button = dynamic_cast<UITextButton*>(sender)) RunLink(static_cast<int>(a), button->params);
    } else {
        int result = 0;
        if (Scroll(msg, a, result)) return result;
    }
    return UIWindow::SendMsg(sender, msg, a, b, c, d);
}
