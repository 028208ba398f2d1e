// How each kind of scroll bar draws.
#include "resource/CBitmapRes.h"
#include "resource/CResMgr.h"
#include "ui/controls/UIScrollBar.h"

#include <algorithm>

namespace {

// Relative to the interface folder, which Bitmap puts in front.
const std::string kBasic = "basic_interface\\";

// Uses the name as given, without the folder and path resolution that Bitmap applies. Null when
// the resource is not a bitmap.
CBitmapRes* Raw(const std::string& name) {
    return dynamic_cast<CBitmapRes*>(CResMgr::GetInstance().GetByName(name));
}

}  // namespace

// Paints from back to front: track, cleared end, last arrow, then the thumb. An inert bar ends up
// filled with the colour key alone.
void UIScrollBar::OnDraw() {
    ClearDC(kColourKey);
    if (Inert() || (orientation != 0 && orientation != 1)) return;
    const int t = ThumbStart();
    const int g = GetThumbLength();
    const bool vertical = orientation == 1;
    const int length = Length();
    // Positions along the bar become (0, p) or (p, 0).
    auto at = [&](int p, CBitmapRes* bitmap, bool overlay) {
        if (vertical) DrawBitmap(0, p, bitmap, overlay);
        else DrawBitmap(p, 0, bitmap, overlay);
    };
    const char* kNames[2][6] = {
        {"scroll1left.bmp", "scroll1mid.bmp", "scroll1right.bmp", "scroll1bar_left.bmp", "scroll1bar_mid.bmp",
         "scroll1bar_right.bmp"},
        {"scroll0up.bmp", "scroll0mid.bmp", "scroll0down.bmp", "scroll0bar_up.bmp", "scroll0bar_mid.bmp",
         "scroll0bar_down.bmp"}};
    // Order within a row: first arrow, track, last arrow, then the thumb's start, middle and end.
    // The drawing below picks them by index.
    const auto& names = kNames[vertical ? 1 : 0];
    at(1, Bitmap(names[0]), false);
    CBitmapRes* track = Bitmap(names[1]);
    const int span = length - arrowSize - 14;
    // Rounds up so that no gap remains. With length 126 and arrows of 13, the span is 99, which
    // gives 8 tiles, the last at 104.
    const int n = span > 0 ? span / 13 + (span % 13 ? 1 : 0) : 0;
    for (int i = 0; i < n; ++i) at(arrowSize + 13 * i, track, false);
    // One more tile is set flush against the last arrow, from 100 to 113 in that example.
    at(length - arrowSize - 13, track, false);
    // Clears what a rounded-up tile left beyond the track (the one at 104 reaches 117, past 113)
    // before the arrow is laid over it.
    if (vertical) FillBox(0, length - arrowSize, width, 13, kColourKey);
    else FillBox(length - arrowSize, 0, 13, height, kColourKey);
    at(length - arrowSize - 1, Bitmap(names[2]), true);
    at(t, Bitmap(names[3]), true);
    CBitmapRes* middle = Bitmap(names[4]);
    // Fills between the two 4-pixel ends. For a thumb at 50 of length 25 the pieces start at 54,
    // 58, 62, 66 and 70; the end piece at 71 is drawn last and covers the overlap.
    for (int p = t + 4; p < t + g - 4; p += 4) at(p, middle, true);
    at(t + g - 4, Bitmap(names[5]), true);
}

void UIScrollBar2::OnDraw() {
    ClearDC(kColourKey);
    if (Inert() || orientation != 1) return;
    FillBox(0, 11, 10, height - 21, 0x000000);
    DrawBitmap(0, 0, Bitmap(kBasic + "dialscr_up.bmp"), false);
    // One pixel is left free at the thumb's start: start 10 and length 20 fill rows 11 to 29.
    FillBox(0, ThumbStart() + 1, 10, GetThumbLength() - 1, 0xAFAAA5);
    DrawBitmap(0, height - arrowSize - 1, Bitmap(kBasic + "dialscr_down.bmp"), false);
}

void UIScrollBar3::OnDraw() {
    ClearDC(kColourKey);
    if (Inert() || orientation != 1) return;
    FillBox(0, 10, 9, height - 20, 0xF1F1F1);
    DrawBitmap(0, 0, Bitmap(kBasic + "dialscr_up1.bmp"), false);
    // A thumb longer than the track box is not shown: at height 100 a full one is 82, more than
    // 80, so g becomes 1 and the box below has height 0.
    const int g = GetThumbLength() > height - 20 ? 1 : GetThumbLength();
    // The lower limit of 9 keeps the thumb clear of the up arrow even if a smaller arrowSize was
    // set.
    FillBox(0, std::max(ThumbStart(), 9) + 1, 9, g - 1, 0xE9E9E9);
    DrawBitmap(0, height - arrowSize, Bitmap(kBasic + "dialscr_down1.bmp"), false);
}

void UIScrollBar4::OnDraw() {
    ClearDC(kColourKey);
    if (Inert() || orientation != 0) return;
    DrawBitmap(0, 0, Bitmap(kBasic + "scrollbar.bmp"), true);
    // The plain offset is enough, as this bar has no arrow to skip by default.
    DrawBitmap(GetThumbOffset(), 0, Bitmap(kBasic + "scroll_bar.bmp"), true);
}

void UIScrollBar_Navi::OnDraw() {
    ClearDC(kColourKey);
    if (Inert()) return;
    if (orientation == 1) {
        const std::string folder = "navigation_interface3\\";
        // Adding 6 rounds up. A height of 100 gives 13 tiles from 7 to 98; the down arrow at 93 is
        // drawn afterwards and covers the excess.
        const int steps = (height - 14 + 6) / 7;
        CBitmapRes* middle = Bitmap(folder + "Navi_scroll_mid.bmp");
        for (int i = 1; i <= steps; ++i) DrawBitmap(0, 7 * i, middle, false);
        DrawBitmap(0, 0, Bitmap(folder + "Navi_scroll_up.bmp"), false);
        DrawBitmap(0, height - 7, Bitmap(folder + "Navi_scroll_down.bmp"), false);
        const int t = GetThumbOffset() + 7;
        const int length = GetThumbLength();
        CBitmapRes* top = Bitmap(folder + "Navi_bar_up.bmp");
        CBitmapRes* piece = Bitmap(folder + "Navi_bar_down.bmp");
        const int u = top ? top->height : 0;
        DrawBitmap(0, t, top, true);
        // The repeated piece is the lower bitmap and the closing one the middle bitmap.
        if (piece && piece->height > 0)
            for (int py = t + u; py < t + length + u; py += piece->height) DrawBitmap(0, py, piece, true);
        DrawBitmap(0, t + length + u, Bitmap(folder + "Navi_bar_mid.bmp"), true);
    }
    // Only the first drawing keeps the thumb at its minimum length.
    minimumThumb = 0;
    if (parent) parent->Invalidate();
}

// The names go to the resource manager unchanged, so they must be complete, unlike the short names
// used by the other bars.
void UIScrollBar_Custom::SetArrowBitmaps(const std::string& up, const std::string& down) {
    arrowUp = Raw(up);
    arrowDown = Raw(down);
    Invalidate();
}

void UIScrollBar_Custom::SetTrackBitmaps(const std::string& top, const std::string& middle,
                                         const std::string& bottom) {
    trackTop = Raw(top);
    trackMiddle = Raw(middle);
    trackBottom = Raw(bottom);
    Invalidate();
}

void UIScrollBar_Custom::SetThumbBitmaps(const std::string& top, const std::string& middle,
                                         const std::string& bottom) {
    thumbTop = Raw(top);
    thumbMiddle = Raw(middle);
    thumbBottom = Raw(bottom);
    Invalidate();
}

void UIScrollBar_Custom::OnDraw() {
    ClearDC(kColourKey);
    if (Inert() || orientation != 1) return;
    const int topHeight = trackTop ? trackTop->height : 0;
    if (trackTop) DrawBitmap(0, 0, trackTop, false);
    if (trackMiddle && trackMiddle->height > 0) {
        // Whole tiles only. With height 100, a top of 10 and tiles of 16, 5 rows end at 90, and
        // the bottom bitmap, aligned to the lower edge, closes the rest. When the tiles fit
        // exactly it is not drawn.
        const int rows = (height - topHeight) / trackMiddle->height;
        for (int k = 0; k < rows; ++k) DrawBitmap(0, topHeight + k * trackMiddle->height, trackMiddle, false);
        if (trackBottom && (height - topHeight) % trackMiddle->height != 0)
            DrawBitmap(0, height - trackBottom->height, trackBottom, false);
    }
    if (arrowUp) DrawBitmap(0, 0, arrowUp, true);
    if (arrowDown) DrawBitmap(0, height - arrowDown->height, arrowDown, true);
    // The start comes from arrowSize, not from the height of arrowUp, so the two have to agree for
    // the thumb to begin right below the arrow.
    const int t = ThumbStart();
    const int g = GetThumbLength();
    const int thumbTopHeight = thumbTop ? thumbTop->height : 0;
    if (thumbTop) DrawBitmap(0, t, thumbTop, true);
    if (thumbMiddle && thumbMiddle->height > 0) {
        // Rounded down as well: length 25 with a top of 4 and pieces of 4 gives 5 pieces and
        // leaves 1 pixel. The bottom piece is aligned to the thumb's end and drawn last, covering
        // that remainder.
        const int pieces = (g - thumbTopHeight) / thumbMiddle->height;
        for (int k = 0; k < pieces; ++k) DrawBitmap(0, t + thumbTopHeight + k * thumbMiddle->height, thumbMiddle, true);
    }
    if (thumbBottom) DrawBitmap(0, t + g - thumbBottom->height, thumbBottom, true);
}
