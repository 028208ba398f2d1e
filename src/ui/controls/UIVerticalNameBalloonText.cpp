/*
 * Sizes and paints a name whose characters are stacked downwards. SetSingleName measures the text
 * with StackedLength and resizes the window to one column, and OnDraw later walks the stored lines
 * with the same character stepping. Measuring and drawing must keep the same step of one text
 * height plus one pixel per character, or the window no longer fits what is drawn.
 */
#include "ui/controls/UIVerticalNameBalloonText.h"

#include "resource/CBitmapRes.h"
#include "ui/framework/TextStep.h"

#include <algorithm>

namespace {

// The height of a text whose characters stand one below the other.
int StackedLength(const std::string& text, int rowHeight) {
    // Counts characters, not bytes, so a multi-byte character takes one row. The minimum step of 1
    // keeps the loop moving even if CharLength answers 0.
    int rows = 0;
    for (size_t at = 0; at < text.size(); ++rows)
        at += static_cast<size_t>(std::max(1, tal::CharLength(text.c_str() + at, static_cast<int>(text.size() - at))));
    return rows * rowHeight;
}

}  // namespace

void UIVerticalNameBalloonText::SetSingleName(const std::string& text) {
    // Setting the same name again costs no resize or redraw; the empty test must come first
    // because front() needs an element.
    if (!lines.empty() && lines.front() == text) return;
    lines.assign(1, text);
    // With a NameHeight() of 12, five characters need 5 * 13 + 8 = 73 pixels, while a single one
    // needs 21 and is raised to 32.
    textLength = std::max(32, StackedLength(text, NameHeight() + 1) + 8);
    Resize(NameHeight() + 8, textLength);
    Invalidate();
}

void UIVerticalNameBalloonText::OnDraw() {
    ClearDC(kColourKey);
    int top = 4;
    bool emblem = false;
    // LoadPicture also reports through its argument whether the picture is an emblem; other
    // pictures are not drawn and leave the text at the top.
    if (CBitmapRes* picture = LoadPicture(emblem); picture && emblem) {
        DrawBitmap((width - 24) / 2, 0, picture, true);
        top = 28;
    }
    // Without a vertical font the characters stand one below the other.
    const NamePlateStyle style = Style();
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // Each further line moves right by the text height plus 2: at height 12 the columns start
        // at 4, 18 and 32.
        const int column = 4 + static_cast<int>(i) * (style.height + 2);
        int ty = top;
        for (size_t at = 0; at < line.size();) {
            const int length = std::max(1, tal::CharLength(line.c_str() + at, static_cast<int>(line.size() - at)));
            const std::string character = line.substr(at, static_cast<size_t>(length));
            DrawTextOutlined(column, ty, character.c_str(), 0, textColour, secondColour, 0, style.height, style.bold,
                             false);
            ty += style.height + 1;
            at += static_cast<size_t>(length);
        }
    }
}
