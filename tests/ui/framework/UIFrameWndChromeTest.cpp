// The frame windows' chrome against the fixture pictures: tile counts and
// places, chip colours, missing pieces, and one whole framed window against
// its golden image.
#include "3dlib/CDCBitmap.h"
#include "UITestSupport.h"
#include "resource/CResMgr.h"
#include "support/CanvasPixels.h"
#include "support/ChromeFixtures.h"
#include "support/GoldenImage.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"

#include <set>
#include <tuple>

namespace {

// A raw canvas pixel still at this value has had nothing drawn on it. It is compared with
// canvas->pixels directly because it carries the alpha byte, while the values read through Rgb
// have none.
constexpr uint32_t kColorKey = 0xFFFF00FF;

using tal::test::Rgb;
// Halves each channel in one shift. The mask drops the bit each channel hands down to the next:
// 0x0101FF shifts to 0x0080FF and masks to 0x00007F.
uint32_t Dark(uint32_t rgb) { return (rgb >> 1) & 0x7F7F7F; }  // a tile's first column
// Swaps red and blue, since a GDI colour keeps red in its low byte: 0x00112233 becomes 0x332211.
// Chip colours need this before they can be compared with what Rgb reads.
uint32_t GdiToRgb(uint32_t gdi) { return (gdi & 0xFF) << 16 | (gdi & 0xFF00) | (gdi >> 16 & 0xFF); }

// The x of every column in row y that starts a tile of the given base colour.
std::vector<int> TileStarts(const UIWindow& w, int y, uint32_t rgb) {
    // Only a tile's first column is dark, so each visible tile adds one x, in rising order. A tile
    // whose first column lies under another piece is not found.
    std::vector<int> xs;
    for (int x = 0; x < static_cast<int>(w.canvas->width); ++x)
        if (Rgb(w, x, y) == Dark(rgb)) xs.push_back(x);
    return xs;
}

class UIFrameWndChromeTest : public UITest {
protected:
    // The fixtures are written before the two caches are emptied, so the first lookup in a test
    // reads the pictures in dir and not ones kept from an earlier test.
    void SetUp() override {
        UITest::SetUp();
        tal::test::WriteChromeFixtures(dir);
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
    }
    // Empties the caches again so that no later test is handed these fixture pictures. The base
    // class is torn down last, the reverse of SetUp.
    void TearDown() override {
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        UITest::TearDown();
    }
    tal::test::TempDir dir{true};
};

TEST_F(UIFrameWndChromeTest, TitleBarTilesItsMiddleBetweenTheCaps) {
    const uint32_t mid = tal::test::TileColour("titlebar_mid.bmp");
    const uint32_t right = tal::test::TileColour("titlebar_right.bmp");
    struct Case {
        int width;
        std::vector<int> starts;
        bool rightCapShows;
    };
    // Both caps are 10 wide and a middle tile is 16, and a part tile counts as a whole one: 80 /
    // 16 gives 5, while 81 needs 6.
    const Case cases[] = {
        {100, {10, 26, 42, 58, 74}, true},       // 80 between the caps: five tiles ending at 90
        {101, {10, 26, 42, 58, 74, 90}, false},  // 81: a sixth tile covers the right cap
        {20, {}, true},                          // the caps touch: no middle tile
    };
    for (const Case& c : cases) {
        UIFrameWnd frame;
        frame.Create(c.width, 30);
        EXPECT_EQ(frame.DrawTitleBar(false, nullptr), 17) << c.width;
        EXPECT_EQ(TileStarts(frame, 5, mid), c.starts) << c.width;
        EXPECT_EQ(Rgb(frame, 0, 5), Dark(tal::test::TileColour("titlebar_left.bmp")));
        // The right cap's first column is at width - 10. At width 101 that is x = 91, inside the
        // tile that starts at 90, so the dark column cannot be seen.
        EXPECT_EQ(Rgb(frame, c.width - 10, 5) == Dark(right), c.rightCapShows) << c.width;
        // Row 20 is past the 17 rows of the bar but inside the window's 30.
        EXPECT_EQ(frame.canvas->pixels[20 * c.width], kColorKey) << "nothing below the bar";
    }
}

TEST_F(UIFrameWndChromeTest, TitleBarDrawsItsSystemMarkKeyedAndItsTitle) {
    UIFrameWnd frame;
    frame.Create(120, 17);
    frame.DrawTitleBar(true, "Mirelda");
    EXPECT_EQ(Rgb(frame, 8, 8), 0x102030u) << "the mark's inside";
    EXPECT_EQ(Rgb(frame, 3, 3), tal::test::TileColour("titlebar_left.bmp")) << "its keyed ring shows the bar";
    // The title is judged by its amounts of pure black and pure white, so the test needs both
    // colours in the text but does not depend on the exact shape of the glyphs.
    size_t black = 0, white = 0;
    for (int y = 0; y < 17; ++y)
        for (int x = 18; x < 80; ++x) {
            black += Rgb(frame, x, y) == 0;
            white += Rgb(frame, x, y) == 0xFFFFFF;
        }
    EXPECT_GT(black, 10u);
    EXPECT_GT(white, 10u);
}

TEST_F(UIFrameWndChromeTest, ButtonBarStacksItsRowsUpFromTheBottom) {
    UIFrameWnd frame;
    frame.Create(100, 80);
    // The return value is the height of one row, not of all the rows drawn: it is 21 for no rows
    // and for two alike.
    EXPECT_EQ(frame.DrawButtonBar(0, 0, 0), 21) << "no rows: nothing drawn, the height still answered";
    EXPECT_EQ(frame.canvas->pixels[79 * 100 + 50], kColorKey);
    EXPECT_EQ(frame.DrawButtonBar(0, 0, 2), 21);
    const uint32_t mid = tal::test::TileColour("btnbar_mid.bmp");
    // The left cap takes 12 columns, then the tiles follow every 16. Row 79 is the window's last,
    // so it belongs to the lowest bar row.
    EXPECT_EQ(TileStarts(frame, 79, mid), (std::vector<int>{12, 28, 44, 60, 76}));
    // A piece's top row has the 0x202020 bits set, so a match here proves that the piece starts
    // exactly at y = 59 and the one above it at 38. Column 1 is read because column 0 is the dark
    // one.
    EXPECT_EQ(Rgb(frame, 1, 80 - 21), tal::test::TileColour("btnbar_left.bmp") | 0x202020) << "row 1's top";
    EXPECT_EQ(Rgb(frame, 1, 80 - 42), tal::test::TileColour("btnbar_left.bmp") | 0x202020) << "row 2's top";
    EXPECT_EQ(frame.canvas->pixels[(80 - 43) * 100 + 50], kColorKey);
    EXPECT_EQ(frame.DrawButtonBar(2, 0, 1), 21) << "a variant takes its numbered pieces";
    // y = 70 lies in the lowest bar row, 59 to 79, so the variant has been drawn over the plain
    // pieces left there by the call before.
    EXPECT_EQ(Rgb(frame, 1, 70), tal::test::TileColour("btnbar_left2.bmp"));
    EXPECT_EQ(frame.DrawButtonBar(7, 0, 1), 0) << "a variant without pictures";
}

TEST_F(UIFrameWndChromeTest, SysBoxEdgeTileCounts) {
    const uint32_t mu = tal::test::TileColour("sysbox_mu.bmp"), lm = tal::test::TileColour("sysbox_lm.bmp");
    struct Case {
        int side;
        size_t edgeTiles;
    };
    // The counts fit (side - 28) / 14, cut toward zero, plus one for any remainder, where 28 is
    // two corners of 14. Side 57 gives 29 / 14 = 2 and one more, so 3; side 13 gives -1 and one
    // more, so 0.
    for (const Case c : {Case{28, 0}, Case{29, 1}, Case{13, 0}, Case{56, 2}, Case{57, 3}}) {
        UIFrameWnd frame;
        frame.Create(80, 80);
        frame.DrawSysBox(5, 5, c.side, c.side);
        std::set<int> topStarts, leftStarts;
        // Row 6 is the box's second row, which keeps clear of the lighter top row of the edge
        // tiles.
        for (int x = 0; x < 80; ++x)
            if (Rgb(frame, x, 6) == Dark(mu)) topStarts.insert(x);
        for (int y = 0; y < 80; ++y)
            if (Rgb(frame, 5, y) == Dark(lm)) leftStarts.insert(y);
        // A left edge tile's first column is dark from its top; count its tops.
        size_t leftTiles = 0;
        // Every row of a left tile is dark in column 5, so leftStarts holds whole tile heights.
        // Only a tile's top row is light in column 6, which leaves one hit for each tile.
        for (int y : leftStarts)
            if (Rgb(frame, 6, y) == (lm | 0x202020)) ++leftTiles;
        EXPECT_EQ(topStarts.size(), c.edgeTiles) << c.side;
        EXPECT_EQ(leftTiles, c.edgeTiles) << c.side;
        // The lower right corner ends flush with the box at each side length, even at 13, where
        // the box is smaller than one corner.
        EXPECT_EQ(Rgb(frame, 5 + c.side - 1, 5 + c.side - 1), tal::test::TileColour("sysbox_rd.bmp")) << c.side;
    }
    {
        // 20 x 20: one edge tile per side (the count rule), hidden under the
        // corners but for the part that reaches past the box.
        UIFrameWnd small;
        small.Create(80, 80);
        // Here (20 - 28) / 14 is 0 with a remainder, so one tile is drawn. It starts at 5 + 14 =
        // 19 and runs to 32, while the box ends at 24, so x = 26 shows the tile alone.
        small.DrawSysBox(5, 5, 20, 20);
        EXPECT_EQ(Rgb(small, 5 + 21, 6), tal::test::TileColour("sysbox_mu.bmp"));
        EXPECT_EQ(Rgb(small, 6, 5 + 21), tal::test::TileColour("sysbox_lm.bmp"));
    }
    UIFrameWnd frame;
    frame.Create(60, 60);
    // A width and height of 0 stand for the whole window.
    frame.DrawSysBox(0, 0, 0, 0);
    EXPECT_EQ(Rgb(frame, 30, 30), GdiToRgb(tal::test::ChipGdi(2, 2))) << "the inside in chip (2, 2)";
}

TEST_F(UIFrameWndChromeTest, SysBoxExTilesItsBackgroundOrFills) {
    UIFrameWnd frame;
    frame.Create(70, 70);
    // The background tiles start after the 14 pixel corner and repeat every 14, so dark columns
    // are expected at x = 14 and 28.
    frame.DrawSysBoxEx(nullptr, 0, 0, 0, 0, true);
    EXPECT_EQ(Rgb(frame, 14, 20), Dark(tal::test::TileColour("sysbox_bg.bmp")));
    EXPECT_EQ(Rgb(frame, 28, 20), Dark(tal::test::TileColour("sysbox_bg.bmp")));
    // Each call draws over the last one on the same canvas. The final flag chooses between the
    // colour given, which is in GDI order, and the usual chip (2, 2) inside.
    frame.DrawSysBoxFilled(nullptr, 0, 0, 0, 0, 0x00112233, true);
    EXPECT_EQ(Rgb(frame, 30, 30), 0x332211u);
    frame.DrawSysBoxFilled(nullptr, 0, 0, 0, 0, 0x00112233, false);
    EXPECT_EQ(Rgb(frame, 30, 30), GdiToRgb(tal::test::ChipGdi(2, 2)));
}

TEST_F(UIFrameWndChromeTest, MissingSizedPiecesAreSkipped) {
    // Spoils one corner picture on disk. The caches have to be emptied after this write, or a copy
    // loaded earlier could still be drawn.
    dir.Write(std::string("data/texture/") + tal::test::kUiDiskFolder + "sysbox_rd.bmp", std::string("not a picture"));
    CResMgr::GetInstance().UnloadAll();
    tal::ui::PurgeUiBitmaps();
    UIFrameWnd frame;
    frame.Create(40, 40);
    frame.DrawSysBox(0, 0, 0, 0);
    // The corner's place stays wholly untouched, so the fill of the inside does not reach it
    // either. The neighbouring corner is still drawn.
    EXPECT_EQ(frame.canvas->pixels[39 * 40 + 39], kColorKey);
    EXPECT_EQ(Rgb(frame, 1, 39), tal::test::TileColour("sysbox_ld.bmp"));
}

TEST_F(UIFrameWndChromeTest, TabStripColoursTheSelectedTab) {
    const uint32_t on = GdiToRgb(tal::test::ChipGdi(2, 2)), off = GdiToRgb(tal::test::ChipGdi(14, 6));
    // Tabs are numbered 0 to 5, so 6 and -1 must leave all six in the unselected colour.
    for (int selected : {0, 3, 5, 6, -1}) {
        UIFrameWnd frame;
        frame.Create(400, 50);
        frame.DrawTabStrip(selected);
        EXPECT_EQ(Rgb(frame, 0, 17), GdiToRgb(tal::test::ChipGdi(10, 2)));
        // Tabs start at x = 1 and repeat every 66. The probe is 10 pixels into each, so the last
        // one is read at 341.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(Rgb(frame, 1 + 66 * i + 10, 30), i == selected ? on : off) << selected;
    }
}

TEST_F(UIFrameWndChromeTest, ItemWindowRowsAndPanel) {
    UIFrameWnd frame;
    frame.Create(280, 200);
    EXPECT_EQ(frame.DrawItemWinSlotRow(0, 1), 0);
    EXPECT_EQ(frame.DrawItemWinSlotRow(3, 1), 64 + 49);
    // Slots are 42 apart from x = 72, which puts the third at 156. Rows are 49 apart from y = 64,
    // so row 1 starts at 113, the value the call returned.
    EXPECT_EQ(Rgb(frame, 72 + 2 * 42, 64 + 49), Dark(tal::test::TileColour("itemwin_mid.bmp")));
    frame.DrawItemWinFrame();
    EXPECT_EQ(Rgb(frame, 1, 18), tal::test::TileColour("itemwin_left.bmp"));
    EXPECT_EQ(Rgb(frame, 279, 18), tal::test::TileColour("itemwin_right.bmp"));
    // The panel's foot is made of the button bar's variant 2 pieces.
    EXPECT_EQ(Rgb(frame, 1, 199), tal::test::TileColour("btnbar_left2.bmp"));
}

TEST_F(UIFrameWndChromeTest, ColourChipCells) {
    for (const tal::test::ChipCell& cell : tal::test::ChipCells()) {
        int r = 0, g = 0, b = 0;
        GetColorChipColor(cell.column, cell.row, r, g, b);
        EXPECT_EQ(static_cast<uint32_t>(r << 16 | g << 8 | b), cell.rgb) << cell.column << "," << cell.row;
    }
    int r = 0, g = 0, b = 0;
    for (auto [c, row] : {std::pair{24, 2}, {-1, 0}, {0, 8}}) {
        GetColorChipColor(c, row, r, g, b);
        EXPECT_EQ((std::tuple{r, g, b}), (std::tuple{255, 0, 0})) << "outside the chip";
    }
}

TEST_F(UIFrameWndChromeTest, PicturesAreLookedUpOnceUntilTheResourcesGo) {
    const std::string name = std::string(tal::test::kUiGameFolder) + "sysbox_lu.bmp";
    CBitmapRes* first = tal::ui::GetUiBitmap(name);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(tal::ui::GetUiBitmap(name), first);
    const size_t cached = CResMgr::GetInstance().CachedCount();
    // Only the resources are dropped here, without PurgeUiBitmaps, so the lookup itself has to
    // notice that its remembered picture is gone.
    CResMgr::GetInstance().UnloadAll();
    EXPECT_NE(tal::ui::GetUiBitmap(name), nullptr) << "looked up again after the cache was emptied";
    EXPECT_GE(cached, 1u);
}

// One framed window as a game window draws it: title bar, tab strip, boxed
// panel and button bar.
TEST_F(UIFrameWndChromeTest, FramedWindowMatchesItsGolden) {
    UIFrameWnd frame;
    frame.Create(280, 200);
    frame.ClearToColorKey();
    // The body goes first because the later pieces are drawn over it. Its 17 matches the height
    // DrawTitleBar returns, so it begins where the title bar ends.
    frame.DrawBody(17, 0, nullptr);
    frame.DrawTitleBar(true, "Frostwick");
    frame.DrawTabStrip(2);
    frame.DrawSysBoxEx(nullptr, 10, 46, 120, 100, true);
    frame.DrawSysBox(140, 46, 130, 100);
    frame.DrawButtonBar(0, 0, 1);
    tal::test::RgbImage image;
    image.width = 280;
    image.height = 200;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 280; ++x) image.pixels.push_back(Rgb(frame, x, y));
    EXPECT_TRUE(tal::test::MatchesGolden(image, "frame_chrome", 2, 40));
}

}  // namespace
