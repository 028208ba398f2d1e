// The frame windows' chrome: title bar, button bar, body, boxed panels, item
// frames and tab strips, tiled from the interface pictures into the canvas.
#include "resource/CBitmapRes.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIControlKit.h"
#include "ui/framework/UIFrameWnd.h"

#include <cstdio>
#include <string>

namespace {

// The macros are string literals that the compiler joins with the file name after them, so this
// works only in front of another literal.
#define TAL_BASIC TAL_UI_FOLDER "basic_interface\\"

constexpr const char* kTitleLeft = TAL_BASIC "titlebar_left.bmp";
constexpr const char* kTitleMid = TAL_BASIC "titlebar_mid.bmp";
constexpr const char* kTitleRight = TAL_BASIC "titlebar_right.bmp";
constexpr const char* kTitleFix = TAL_BASIC "titlebar_fix3.bmp";
constexpr const char* kSystemMark = TAL_BASIC "sys_base_off.bmp";
constexpr const char* kItemWinLeft = TAL_BASIC "itemwin_left.bmp";
constexpr const char* kItemWinRight = TAL_BASIC "itemwin_right.bmp";
constexpr const char* kItemWinMid = TAL_BASIC "itemwin_mid.bmp";
constexpr const char* kSysBoxPrefix = TAL_UI_FOLDER "sysbox_";
constexpr const char* kComparisonPrefix = TAL_BASIC "sysbox_comparison_";

constexpr int kTile = 14;
constexpr int kComparisonWindowId = 234;

// ceil(a / b) as the chrome counts tiles: truncating division, plus one for a
// remainder of either sign (a box a little smaller than its caps gets one).
int TileCount(int a, int b) {
    if (b <= 0) return 0;
    // With b 14, a 28 gives 2, 30 gives 2 + 1 = 3, -5 gives 0 + 1 = 1 and -20 gives -1 + 1 = 0.
    return a / b + (a % b != 0 ? 1 : 0);
}

CBitmapRes* Picture(const std::string& name) { return tal::ui::GetUiBitmap(name); }

// A missing picture measures 0, so the layout sums work without a null check at each use.
int WidthOf(const CBitmapRes* picture) { return picture ? picture->width : 0; }
int HeightOf(const CBitmapRes* picture) { return picture ? picture->height : 0; }

// In the names l and r are the left and right edges, u and d the top and bottom, and m the middle
// of an edge.
struct SysBoxPieces {
    CBitmapRes *lu, *mu, *ru, *lm, *rm, *ld, *md, *rd;
};

SysBoxPieces PiecesOf(const std::string& prefix) {
    return {Picture(prefix + "lu.bmp"), Picture(prefix + "mu.bmp"), Picture(prefix + "ru.bmp"),
            Picture(prefix + "lm.bmp"), Picture(prefix + "rm.bmp"), Picture(prefix + "ld.bmp"),
            Picture(prefix + "md.bmp"), Picture(prefix + "rd.bmp")};
}

// The frame of a box: top edge, top corners, side edges, bottom edge and
// corners, in that order. A piece placed from its own size is skipped when missing.
void DrawFrame(UIWindow& window, const SysBoxPieces& p, int bx, int by, int w, int h) {
    // Tiles step by 14 whatever the pieces measure, and the last one may run past the edge's end.
    // For w 100, 72 / 14 gives 6 tiles reaching bx + 98, into the right corner's place, which is
    // why the corners are drawn after the edges.
    const int n = TileCount(w - 2 * kTile, kTile), m = TileCount(h - 2 * kTile, kTile);
    for (int k = 0; k < n; ++k) window.DrawBitmap(bx + kTile + kTile * k, by, p.mu, false);
    window.DrawBitmap(bx, by, p.lu, false);
    if (p.ru) window.DrawBitmap(bx + w - p.ru->width, by, p.ru, false);
    for (int k = 0; k < m; ++k) {
        window.DrawBitmap(bx, by + kTile + kTile * k, p.lm, false);
        if (p.rm) window.DrawBitmap(bx + w - p.rm->width, by + kTile + kTile * k, p.rm, false);
    }
    if (p.md)
        for (int k = 0; k < n; ++k) window.DrawBitmap(bx + kTile + kTile * k, by + h - p.md->height, p.md, false);
    if (p.ld) window.DrawBitmap(bx, by + h - p.ld->height, p.ld, false);
    if (p.rd) window.DrawBitmap(bx + w - p.rd->width, by + h - p.rd->height, p.rd, false);
}

// The item windows' side columns, 8-pixel rows from y 17.
void DrawItemWinSides(UIFrameWnd& window) {
    CBitmapRes* left = Picture(kItemWinLeft);
    CBitmapRes* right = Picture(kItemWinRight);
    // The 46 pixels are the 17 above the columns and 29 below. At height 200, 154 / 8 gives 20
    // rows ending at y 177, 6 past the panel's lower end at 171.
    const int n = TileCount(window.height - 46, 8);
    for (int k = 0; k < n; ++k) {
        window.DrawBitmap(0, 17 + 8 * k, left, false);
        if (right) window.DrawBitmap(window.width - right->width, 17 + 8 * k, right, false);
    }
}

}  // namespace

int UIFrameWnd::DrawTitleBar(bool systemMark, const char* title, int w) {
    if (w == 0) w = width;
    CBitmapRes* left = Picture(kTitleLeft);
    DrawBitmap(0, 0, left, false);
    const int l = WidthOf(left);
    CBitmapRes* right = Picture(kTitleRight);
    const int r = WidthOf(right);
    DrawBitmap(w - r, 0, right, false);
    CBitmapRes* mid = Picture(kTitleMid);
    // The middle tile's height is both the answer and the base for the title's position, so a
    // change of picture moves the text too.
    const int h = HeightOf(mid);
    if (mid && mid->width > 0) {
        const int count = TileCount(w - r - l, mid->width);
        for (int k = 0; k < count; ++k) DrawBitmap(l + mid->width * k, 0, mid, false);
    }
    if (title && *title) {
        // The white copy goes first, one pixel right and down, so that the black text drawn over
        // it keeps a light edge.
        TextOut(19, h - 13, title, 0, 0, 12, 0xFFFFFF, false, false);
        TextOut(18, h - 14, title, 0, 0, 12, 0x000000, false, false);
    }
    if (systemMark) DrawBitmap(3, 3, Picture(kSystemMark), true);
    return h;
}

int UIFrameWnd::DrawButtonBar(int variant, int w, int rows) {
    if (w == 0) w = width;
    // Variant 0 has no number in its file names: the left piece is btnbar_left.bmp, and for
    // variant 2 it is btnbar_left2.bmp.
    auto name = [variant](const char* piece) {
        char text[96];
        if (variant != 0)
            std::snprintf(text, sizeof text, TAL_BASIC "btnbar_%s%d.bmp", piece, variant);
        else
            std::snprintf(text, sizeof text, TAL_BASIC "btnbar_%s.bmp", piece);
        return std::string(text);
    };
    CBitmapRes* left = Picture(name("left"));
    CBitmapRes* right = Picture(name("right"));
    CBitmapRes* mid = Picture(name("mid"));
    const int lw = WidthOf(left), step = HeightOf(left), rw = WidthOf(right);
    // Rows stack upwards from the window's bottom, and the left piece's height is the step for all
    // three pieces: at height 100 and step 20 the rows start at y 80 and 60.
    for (int k = 1; k <= rows; ++k) {
        if (left) DrawBitmap(0, height - k * step, left, false);
        if (right) DrawBitmap(w - rw, height - k * step, right, false);
    }
    if (!mid) return 0;
    if (mid->width > 0) {
        const int count = TileCount(w - rw - lw, mid->width);
        for (int k = 1; k <= rows; ++k)
            for (int i = 0; i < count; ++i) DrawBitmap(lw + mid->width * i, height - k * step, mid, false);
    }
    return mid->height;
}

void UIFrameWnd::DrawBody(int top, int w, const char* bitmapName) {
    // A named picture replaces the whole drawn body, and w is then ignored.
    if (bitmapName && *bitmapName) {
        DrawBitmap(0, top, Picture(bitmapName), false);
        return;
    }
    if (w == 0) w = width;
    const uint32_t a = GetColorChipGdi(14, 6);
    DrawRoundBoxFrame(0, top, w, height - top, a);
    FillBox(0, top, w, 5, a);
    const uint32_t b = GetColorChipGdi(2, 2);
    FillBox(1, top, w - 2, height - top - 2, b);
    // The fill above stops short of this row, which is inset one pixel more on each side so that
    // the frame's colour shows in the bottom corners.
    FillBox(2, height - 2, w - 4, 1, b);
}

void UIFrameWnd::DrawSysBox(int bx, int by, int w, int h) {
    if (w == 0) w = width;
    if (h == 0) h = height;
    DrawFrame(*this, PiecesOf(kSysBoxPrefix), bx, by, w, h);
    FillBox(bx + kTile, by + kTile, w - 2 * kTile, h - 2 * kTile, GetColorChipGdi(2, 2));
}

void UIFrameWnd::DrawSysBoxEx(const char* prefix, int bx, int by, int w, int h, bool tiled) {
    const std::string pre = prefix ? prefix : kSysBoxPrefix;
    if (w <= 0) w = width;
    if (h <= 0) h = height;
    if (tiled) {
        CBitmapRes* background = Picture(pre + "bg.bmp");
        // The background is laid before the frame because its last column and row may overrun the
        // inner area; the right and bottom pieces then cover the overrun. DrawSysBox can fill
        // after the frame, as its fill is exact.
        const int columns = TileCount(w - 2 * kTile, kTile), rows = TileCount(h - 2 * kTile, kTile);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                DrawBitmap(bx + kTile + kTile * c, by + kTile + kTile * r, background, false);
    } else {
        FillBox(bx + kTile, by + kTile, w - 2 * kTile, h - 2 * kTile, GetColorChipGdi(2, 2));
    }
    DrawFrame(*this, PiecesOf(pre), bx, by, w, h);
}

void UIFrameWnd::DrawSysBoxFilled(const char* prefix, int bx, int by, int w, int h, uint32_t colour,
                                  bool useColour) {
    if (w == 0) w = width;
    if (h == 0) h = height;
    DrawFrame(*this, PiecesOf(prefix ? prefix : kSysBoxPrefix), bx, by, w, h);
    // The separate flag leaves every colour value usable, 0 for black included; without it colour
    // is ignored and the standard fill is used.
    FillBox(bx + kTile, by + kTile, w - 2 * kTile, h - 2 * kTile, useColour ? colour : GetColorChipGdi(2, 2));
}

void UIFrameWnd::DrawComparisonSysBox(int bx, int by, int w, int h) {
    // Only the window with the comparison id gets the comparison pieces; any other caller gets the
    // standard box, with a tiled background either way.
    DrawSysBoxEx(windowId == kComparisonWindowId ? kComparisonPrefix : kSysBoxPrefix, bx, by, w, h, true);
}

void UIFrameWnd::DrawItemWinFrameNoBar() {
    DrawItemWinSides(*this);
    // Leaves 20 pixels on each side for the columns and ends 29 above the window's bottom.
    FillBox(20, 17, width - 40, height - 46, GetColorChipGdi(2, 2));
}

void UIFrameWnd::DrawItemWinFrame() {
    DrawItemWinSides(*this);
    // Drawn after the side columns, whose last 8-pixel row can reach into the bar's area.
    DrawButtonBar(2, width, 1);
    FillBox(20, 17, width - 40, height - 46, GetColorChipGdi(2, 2));
}

void UIFrameWnd::DrawItemWinMid(int bx, int by) { DrawBitmap(bx, by, Picture(kItemWinMid), false); }

int UIFrameWnd::DrawItemWinSlotRow(size_t entries, int row) {
    // Rows are 64 apart. Row 1 with 3 entries puts the leading piece at (40, 81) and the entry
    // pieces at x 72, 114 and 156 on y 113, which is also the answer. The leading piece is drawn
    // even when there are no entries.
    DrawItemWinMid(40, 64 * row + 17);
    if (entries == 0) return 0;
    for (size_t i = 0; i < entries; ++i) DrawItemWinMid(72 + 42 * static_cast<int>(i), 64 * row + 49);
    return 64 * row + 49;
}

// The panel's width comes from the window, not from bx: a window 280 wide gets a panel of 190. Its
// 60 pixels of height fit within one 64-pixel slot row.
void UIFrameWnd::FillItemWinPanel(int bx, int by) { FillBox(bx + 32, by + 2, width - 90, 60, GetColorChipGdi(6, 2)); }

void UIFrameWnd::DrawTabStrip(int selected) {
    FillBox(0, 17, width, 24, GetColorChipGdi(10, 2));
    const uint32_t on = GetColorChipGdi(2, 2), off = GetColorChipGdi(14, 6);
    // Tabs are 64 wide at a step of 66, which leaves 2 pixels of the strip between them; tab 2
    // starts at x 133. A selected value outside 0 to 5 leaves all six in the unselected colour.
    for (int i = 0; i < 6; ++i) FillBox(1 + 66 * i, 18, 64, 23, i == selected ? on : off);
}

// Uses the place and colours of a selected first tab in DrawTabStrip, so the two must change
// together.
void UIFrameWnd::DrawSingleTab() {
    FillBox(0, 17, width, 24, GetColorChipGdi(10, 2));
    FillBox(1, 18, 64, 23, GetColorChipGdi(2, 2));
}

void UIFrameWnd::MakeTextureTitleBar(bool systemMark, const char* title, bool withTitle) {
    AddTextureQuad(0, 0, kTitleFix, 0xFFFFFFFF, 0, 0);
    // Without a control kit or a title the bar and the system mark are still added, just without
    // text. Unlike DrawTitleBar, an empty title still makes its two text controls.
    if (UIControlKit* kit = GetControlKit(); kit && withTitle && title) {
        // A white copy one pixel down and right under the title: its shadow.
        if (UIWindow* shade = kit->NewStaticText(150, 20, title)) {
            kit->SetTextColour(shade, 255, 255, 255);
            shade->Move(17, 4);
            AddChild(shade);
        }
        if (UIWindow* text = kit->NewStaticText(150, 20, title)) {
            text->Move(16, 3);
            AddChild(text);
        }
    }
    if (systemMark) AddTextureQuad(3, 3, kSystemMark, 0xFFFFFFFF, 0, 0);
}

void UIFrameWnd::ClearToColorKey() { ClearDC(kColourKey); }

#undef TAL_BASIC
