/*
 * Holds balloon text as lines and draws them from the top, 4 pixels apart. In the transparent
 * balloon, SetText splits the text and Relayout measures the lines and records the new size, while
 * the canvas is rebuilt only when DoDraw next runs. SetText also remembers what it was given and
 * what came out, so asking for the same text again skips the splitting and measuring. A shade box
 * follows the window through Move and Resize.
 */
#include "ui/controls/UIBalloonText.h"

#include "3dlib/CDCBitmap.h"
#include "ui/controls/text/TextSplit.h"

#include <algorithm>

namespace {

constexpr uint32_t kDefaultShade = 0x66000000;

}  // namespace

int FaceOfFontKind(int kind) {
    static constexpr int kFaces[10] = {0, 21, 20, 22, 23, 24, 25, 26, 27, 28};
    // The range test guards the table: kind 1 gives 21, while 0, 10 or a negative kind gives 0.
    return kind >= 1 && kind <= 9 ? kFaces[kind] : 0;
}

void UIBalloonText::AddLine(const std::string& text) {
    lines.push_back(text);
    Relayout();
}

void UIBalloonText::SetLineText(const std::string& text, int index) {
    if (lines.empty()) return;
    // An index of -1 means the last line.
    if (index == -1) index = static_cast<int>(lines.size()) - 1;
    if (index < 0 || static_cast<size_t>(index) >= lines.size()) return;
    std::string& line = lines[static_cast<size_t>(index)];
    // A line that is empty now stays empty. A replaced line is only redrawn; the balloon is not
    // measured again here.
    if (line.empty()) return;
    line = text;
    Invalidate();
}

void UIBalloonText::OnDraw() {
    ClearDC(0xFFFFFF);
    int ty = 4;
    for (const std::string& line : lines) {
        TextOut(6, ty, line.c_str(), 0, 0, fontHeight, textColour, false, false);
        ty += GetTextHeight(line.c_str(), 0, 0, fontHeight, false, false) + 4;
    }
}

void UITransBalloonText::OnCreate(int w, int h) {
    shade = {x, y, w, h, kDefaultShade};
    textStyle = 0;
}

void UITransBalloonText::Resize(int w, int h) {
    width = w;
    height = h;
    // Only the numbers change here. Marking the canvas stale lets several resizes before a draw
    // share one rebuild.
    canvasStale_ = true;
    Invalidate();
    shade.width = w;
    shade.height = h;
}

void UITransBalloonText::Move(int newX, int newY) {
    UIWindow::Move(newX, newY);
    shade.x = newX;
    shade.y = newY;
}

bool UITransBalloonText::GetShadeBox(UIShadeBox& out) {
    out = shade;
    return true;
}

bool UITransBalloonText::IsLaidOut(std::string_view text, int wrapBytes) const {
    // The resulting lines and size are compared as well as the inputs, so a change made since
    // through AddLine or Resize forces a new layout.
    return haveLaidOut_ && text == laidText_ && wrapBytes == laidWrap_ && textStyle == laidStyle_ &&
           fontHeight == laidFontHeight_ && codedText == laidCoded_ && lineColours.empty() && width == laidWidth_ &&
           height == laidHeight_ && lines == laidLines_;
}

bool UITransBalloonText::SetText(std::string_view text, int wrapBytes) {
    // Empty text is refused and the lines already shown stay.
    if (text.empty()) return false;
    if (IsLaidOut(text, wrapBytes)) {
        // Colours are not part of the comparison, so an unchanged layout still needs a redraw to
        // pick up a new one.
        Invalidate();
        return true;
    }
    // Assigned in place: a balloon that changes text keeps its buffers.
    laidText_.assign(text);
    lines.clear();
    // A string_view need not end in a zero, which the splitters' C strings require, so they read
    // the stored copy.
    if (codedText)
        tal::SplitTextToLinesEx(laidText_.c_str(), lines, wrapBytes, false);
    else
        tal::SplitTextToLines(laidText_.c_str(), lines, wrapBytes);
    if (!lines.empty()) Relayout();
    // Recorded after Relayout, so that the remembered width and height are the ones it produced.
    laidWrap_ = wrapBytes;
    laidStyle_ = textStyle;
    laidFontHeight_ = fontHeight;
    laidCoded_ = codedText;
    laidLines_ = lines;
    laidWidth_ = width;
    laidHeight_ = height;
    haveLaidOut_ = true;
    return true;
}

void UITransBalloonText::AddColoredLine(const std::string& text, uint32_t colour) {
    AddLine(text);
    // Colours pair with lines by index, so the pairing holds when the lines before this one were
    // also added with a colour.
    lineColours.push_back(colour);
}

void UITransBalloonText::SetColoredLine(const std::string& text, uint32_t colour) {
    lines.clear();
    lineColours.clear();
    AddColoredLine(text, colour);
}

void UITransBalloonText::SetFontHeight(int h) {
    fontHeight = h;
    Relayout();
}

void UITransBalloonText::Relayout() {
    const int face = FaceOfFontKind(textStyle);
    const int heightFace = textStyle == 3 ? 22 : 0;
    int widest = 0, total = 4;
    for (const std::string& line : lines) {
        widest = std::max(widest, GetTextWidth(line.c_str(), 0, face, fontHeight, false, false));
        total += GetTextHeight(line.c_str(), 0, heightFace, fontHeight, false, false) + 4;
    }
    // The text starts 6 pixels in, and 12 covers both sides. One line of 100 by 12 pixels gives
    // 112 by 20, from 4 above the line and 4 below it.
    Resize(widest + 12, total);
    Invalidate();
}

uint32_t UITransBalloonText::LineColour(size_t i) const {
    // A colour of 0 counts as unset and falls back to textColour, as does a line without an entry.
    return i < lineColours.size() && lineColours[i] != 0 ? lineColours[i] : textColour;
}

bool UITransBalloonText::DoDraw(bool force) {
    if (canvasStale_) {
        // UIWindow::Resize is named explicitly below, because the override in this class would
        // only mark the canvas stale again. A canvas that already has the right size is kept.
        canvasStale_ = false;
        if (!canvas || static_cast<int64_t>(canvas->width) != width || static_cast<int64_t>(canvas->height) != height)
            UIWindow::Resize(width, height);
    }
    return UIWindow::DoDraw(force);
}

void UITransBalloonText::OnDraw() {
    if (lines.empty()) return;
    ClearDC(kColourKey);
    DrawRoundBoxFrame(0, 0, width, height, borderColour);
    const int face = FaceOfFontKind(textStyle);
    const int size = textStyle != 0 ? 12 : fontHeight;
    int ty = 4;
    for (size_t i = 0; i < lines.size(); ++i) {
        const char* line = lines[i].c_str();
        uint32_t colour = LineColour(i);
        if (codedText) {
            DrawColorCodeTextShadow(6, ty, line, 0, colour, face, size, true);
        } else {
            DrawTextShadow(6, ty, line, 0, colour, secondColour, face, size, false);
        }
        ty += GetTextHeight(line, 0, 0, fontHeight, false, false) + 4;
    }
}

bool UIAchBalloonText::SetText(const std::string& text, int wrapBytes) {
    if (text.empty()) return false;
    lines.clear();
    // Only the lines change; the window keeps its size and OnDraw centres the text in it.
    tal::SplitTextToLines(text.c_str(), lines, wrapBytes);
    return true;
}

void UIAchBalloonText::OnDraw() {
    ClearDC(kColourKey);
    if (lines.empty()) return;
    const int h = GetTextHeight(lines[0].c_str(), 0, fontFace, fontHeight, true, false);
    const int advance = h + 4;
    const int n = static_cast<int>(lines.size());
    // Centres the block without the gap after its last line. Height 60 with two lines of 12 gives
    // (60 - 32 + 4) / 2 = 16. Lines after the first sit 4 pixels higher than the even spacing, so
    // the second starts at 28, right under the first.
    const int y0 = (height - n * advance + 4) / 2;
    for (int i = 0; i < n; ++i) {
        const char* line = lines[static_cast<size_t>(i)].c_str();
        const int ty = i == 0 ? y0 : y0 + i * advance - 4;
        const int tx = (width - GetTextWidth(line, 0, fontFace, fontHeight, true, false)) / 2;
        DrawTextShadow(tx, ty, line, 0, textColour, secondColour, fontFace, fontHeight, true);
    }
}

void UIColorTransBalloonText::OnDraw() {
    ClearDC(kColourKey);
    if (lines.empty()) return;
    uint32_t colour = 0xFFFFFF;
    // Only the first line is drawn, with white as its starting colour.
    DrawColorCodeTextShadow(6, 4, lines[0].c_str(), 0, colour, 0, 12, true);
}
