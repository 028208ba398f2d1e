/*
 * Turns a value into a horizontal or vertical bar, built either from bitmap pieces set side by
 * side or from filled rectangles. The draw methods work out a share from a percentage or from a
 * current value and its maximum, and several pass it on to shared helpers that choose the length
 * and the colour. Bars fed by pointers read the numbers afresh at each draw and do not own them,
 * so the numbers must stay alive as long as the bar uses them. Hovering over a chip-coloured bar
 * takes a separate path, through BarPercentText to a balloon.
 */
#include "ui/controls/UIBarGraph.h"

#include "resource/CBitmapRes.h"
#include "ui/controls/ControlBitmaps.h"
#include "ui/controls/GdiColour.h"
#include "ui/controls/UIPaths.h"
#include "ui/framework/CSkinMgr.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kLowPercent = 25;
constexpr uint32_t kWarningRed = 0x0000FF;
constexpr int kValueFace = 1;
constexpr int kValueSize = 13;

CBitmapRes* Piece(const std::string& name) {
    return LoadControlBitmap(std::string(kUiFolder) + "basic_interface\\" + name, true);
}

void DrawPiece(UIWindow& w, int px, int py, const std::string& name, bool keyed) {
    if (CBitmapRes* bitmap = Piece(name)) w.DrawBitmap(px, py, bitmap, keyed);
}

int PieceWidth(const std::string& name) {
    CBitmapRes* bitmap = Piece(name);
    return bitmap ? bitmap->width : 0;
}

// The left piece, one middle piece per column from x 4 for n columns, and
// the right piece after them.
void DrawPieces(UIWindow& w, const char* colourWord, int n) {
    // The colour word completes the file names: "blue" gives gzeblue_left.bmp, gzeblue_mid.bmp and
    // gzeblue_right.bmp. With n = 50 the middle columns are 4 to 53 and the right piece starts at
    // 54, so callers take 8 off the width to leave 4 pixels for each end.
    const std::string stem = std::string("gze") + colourWord;
    DrawPiece(w, 0, 0, stem + "_left.bmp", true);
    if (CBitmapRes* mid = Piece(stem + "_mid.bmp"))
        for (int column = 4; column <= n + 3; ++column) w.DrawBitmap(column, 0, mid, true);
    DrawPiece(w, n + 4, 0, stem + "_right.bmp", true);
}

void DrawChipBar(UIWindow& w, double ratio, bool noWarning) {
    // Values from the server: a negative maximum gives a ratio far outside
    // 0..1, whose width would not fit an int.
    ratio = std::clamp(ratio, 0.0, 1.0);
    w.ClearDC(GetColorChipGdi(26, 2, 0));
    w.FillBox(1, 1, w.width - 2, w.height - 2, GetColorChipGdi(30, 2, 0));
    if (ratio == 0) return;
    // The warning starts strictly below a quarter: 24 of 100 is red, 25 of 100 has the normal
    // colour.
    const uint32_t colour = !noWarning && ratio * 100 < kLowPercent ? kWarningRed : GetColorChipGdi(2, 6, 0);
    // The fill stays inside the one-pixel frame and its length is cut to whole pixels: width 102
    // and ratio 0.505 give 50 of 100 pixels.
    w.FillBox(1, 1, static_cast<int>((w.width - 2) * ratio), w.height - 2, colour);
}

void ShowPercentBalloon(UIWindow& w, int64_t current, int64_t maximum) {
    const std::string text = BarPercentText(current, maximum);
    if (text.empty()) return;
    int sx = 0, sy = -16;
    // ToScreen changes the pair in place, from a point 16 pixels above the bar's top left corner
    // to the screen position the balloon needs.
    w.ToScreen(sx, sy);
    ShowModeBalloon(text, sx, sy);
}

}  // namespace

std::string BarPercentText(int64_t current, int64_t maximum) {
    if (maximum == 0 || maximum < current) return {};
    // Tenths are cut off, not rounded, so a bar just short of full does not claim to be: 9996 of
    // 10000 gives 999.6, then 999, then "99.9 %". Rounding would show 100.0.
    const double tenths = std::trunc(static_cast<double>(current) / static_cast<double>(maximum) * 1000.0);
    char text[48];
    std::snprintf(text, sizeof text, "%.1f %%", tenths * 0.1);
    return text;
}

void UIBarGraph::OnDraw() {
    DrawPiece(*this, 0, 0, "gze_bg.bmp", false);
    if (percent == 0) return;
    // The fraction of the percentage is dropped first: at width 108, 12.9 becomes 12 and gives 12
    // columns. Anything above 0 but below 1 gives no columns, yet both end pieces are still drawn.
    const int n = static_cast<int>(percent) * (width - 8) / 100;
    DrawPieces(*this, percent < kLowPercent ? "red" : "blue", n);
}

void UIBarGraph2::OnDraw() {
    const uint32_t back = GdiColour(backRed, backGreen, backBlue);
    const uint32_t fill = GdiColour(fillRed, fillGreen, fillBlue);
    if (vertical) {
        ClearDC(back);
        if (percent == 0) return;
        const int c = static_cast<int>(height * percent / 100);
        // The vertical bar grows from the bottom: height 50 at 30 percent gives c = 15, filled
        // from y 35 down.
        FillBox(0, height - c, width, c, fill);
        return;
    }
    FillBox(0, 0, width, height, 0xFFFF00);
    // Painting the background one pixel in from each side leaves the first fill visible as a
    // frame.
    FillBox(1, 1, width - 2, height - 2, back);
    if (percent != 0) FillBox(1, 1, static_cast<int>((width - 2) * percent / 100), height - 2, fill);
    char text[32];
    std::snprintf(text, sizeof text, "%3ld%%", static_cast<long>(percent));
    TextOut(width / 2 - 20, height / 2 - 7, text, 0, 1, 16, 0x00FFFF, false, false);
}

void UIBarGraph4::OnDraw() {
    if (!cur || !max || *max < *cur) return;
    // This keeps the division below away from a zero maximum and draws the empty track instead.
    if (*max == 0) {
        DrawChipBar(*this, 0, true);
        return;
    }
    DrawChipBar(*this, static_cast<float>(*cur) / static_cast<float>(*max), noWarning != 0);
}

void UIBarGraph4::OnMouseHover(int, int) {
    if (cur && max) ShowPercentBalloon(*this, *cur, *max);
}

void UIINT64BarGraph::SetValue(uint32_t currentLow, uint32_t currentHigh, uint32_t maximumLow,
                               uint32_t maximumHigh) {
    // The two halves are joined only when read: high 1 and low 0 make 4294967296. Nothing is
    // invalidated here, so storing a value does not by itself ask for a redraw.
    curLow = currentLow;
    curHigh = currentHigh;
    maxLow = maximumLow;
    maxHigh = maximumHigh;
}

void UIINT64BarGraph::OnDraw() {
    const int64_t current = Current(), maximum = Maximum();
    if (maximum < current) return;
    const double ratio = maximum == 0 ? 0 : static_cast<double>(current) / static_cast<double>(maximum);
    DrawChipBar(*this, ratio, noWarning != 0);
}

void UIINT64BarGraph::OnMouseHover(int, int) { ShowPercentBalloon(*this, Current(), Maximum()); }

void UIBarGraphHomun::DrawBar(const char* background, bool drawZero, const std::string& text) {
    // A track narrower than the bar would leave the last value's pieces and
    // text beside it.
    ClearDC(kColourKey);
    DrawPiece(*this, 0, 0, background, false);
    // The callers have already checked both pointers; a zero maximum leaves just the background,
    // without pieces or text.
    if (*max == 0) return;
    // Values from the server: a negative maximum would give a ratio far
    // above 1 and a bar of millions of pieces.
    const double ratio = std::clamp(static_cast<double>(*cur) / static_cast<double>(*max), 0.0, 1.0);
    if (ratio == 0 && !drawZero) return;
    DrawPieces(*this, ratio < 0.25 ? "red" : "blue", static_cast<int>((width - 8) * ratio));
    DrawTextCentered(0, -2, text.c_str(), width, kValueFace, kValueSize, 0x000000, false);
}

void UIBarGraphHomun::OnDraw() {
    if (!cur || !max || *max < *cur) return;
    char text[48];
    std::snprintf(text, sizeof text, "%3d  /  %3d", *cur, *max);
    DrawBar("gze_bg.bmp", false, text);
}

void UIBarGraphPlayer::OnDraw() {
    if (!cur || !max || *max < *cur) return;
    char text[64];
    std::snprintf(text, sizeof text, "%3" PRId64 "  /  %3" PRId64, static_cast<int64_t>(*cur),
                  static_cast<int64_t>(*max));
    // Unlike the base bar, this one passes drawZero, so a current value of 0 still shows the end
    // pieces and the numbers.
    DrawBar("gze_bg1.bmp", true, text);
}

void UIPetInfoBarGraph::OnDraw() {
    const int left = PieceWidth("gze_bg_left.bmp");
    const int right = PieceWidth("gze_bg_right.bmp");
    DrawPiece(*this, 0, 0, "gze_bg_left.bmp", false);
    if (CBitmapRes* mid = Piece("gze_bg_mid.bmp"))
        for (int i = 0; i < width - left - right; ++i) DrawBitmap(left + i, 0, mid, false);
    DrawPiece(*this, width - right, 0, "gze_bg_right.bmp", false);

    const int blueLeft = PieceWidth("gzeblue_left.bmp");
    const int blueRight = PieceWidth("gzeblue_right.bmp");
    DrawPiece(*this, 0, 0, "gzeblue_left.bmp", true);
    // The end pieces take their real widths out of the length to be filled: width 100 with ends of
    // 4 and 4 at 50 percent gives m = 46. A bitmap that failed to load counts as width 0.
    const int m = static_cast<int>(static_cast<float>(width - blueRight - blueLeft) * static_cast<float>(percent) /
                                   100.0f);
    CBitmapRes* mid = Piece("gzeblue_mid.bmp");
    const int midWidth = mid ? mid->width : 0;
    if (mid)
        for (int i = 0; i < m; ++i) DrawBitmap(blueLeft + i, 0, mid, true);
    DrawPiece(*this, blueLeft + m * midWidth, 0, "gzeblue_right.bmp", true);
}
