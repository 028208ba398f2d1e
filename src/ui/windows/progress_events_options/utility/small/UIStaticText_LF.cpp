/*
 * A label that wraps coloured text to its fixed width and sets its height from the line count.
 * Mouse presses and the wheel are passed to the parent with their values unchanged.
 */
#include "ui/windows/progress_events_options/utility/small/UIStaticText_LF.h"

#include <algorithm>
#include <vector>

void UIStaticText_LF::SetText(const std::string& newText) {
    text = newText;
    std::vector<std::string> lines;
    // The wrap must use the same width, face, size and style as OnDraw, or the height would not
    // fit the drawn lines.
    WrapColorTextToLines(text.c_str(), lines, width, face, lineHeight, style);
    // An empty text still keeps one line's height: a canvas needs a size.
    const int n = std::max(static_cast<int>(lines.size()), 1);
    // Spacing lies only between lines: three lines of 12 with spacing 2 give 36 + 4 = 40.
    Resize(width, n * lineHeight + (n - 1) * lineSpacing);
    Invalidate();
}

void UIStaticText_LF::OnDraw() {
    ClearDC(kColourKey);
    DrawWrappedColorText(0, 0, text.c_str(), width, lineSpacing, alignment, face, lineHeight,
                         static_cast<uint32_t>(colour), style);
}

void UIStaticText_LF::OnLBtnDown(int px, int py) {
    if (parent) parent->OnLBtnDown(px, py);
}

void UIStaticText_LF::OnLBtnUp(int px, int py) {
    if (parent) parent->OnLBtnUp(px, py);
}

void UIStaticText_LF::OnWheel(int delta) {
    if (parent) parent->OnWheel(delta);
}
