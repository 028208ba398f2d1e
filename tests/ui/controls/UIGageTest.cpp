#include "3dlib/CDCBitmap.h"
#include "support/CanvasPixels.h"
#include "ui/controls/UIBarGraph.h"
#include "ui/controls/UIPcGage.h"
#include "resource/CResMgr.h"
#include "support/ChromeFixtures.h"
#include "support/ImageWriters.h"
#include "support/TempDir.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using tal::test::GdiColor;

// The width of the run of one colour from (1, y).
int RunWidth(const UIWindow& w, int y, uint32_t colour) {
    int n = 0;
    while (1 + n < w.width && GdiColor(w, 1 + n, y) == colour) ++n;
    return n;
}

// A dark track picture of the given name and width, and bar pieces in one
// colour (0xC02020 as the gauges read it back), nine rows high.
void WriteFlatGaugePictures(tal::test::TempDir& dir, const std::string& track, int trackWidth) {
    const std::string basic = std::string("data/texture/") + tal::test::kUiDiskFolder + "basic_interface/";
    const auto flat = [](int w, int h, uint32_t argb) {
        return tal::test::WriteBmp24(w, h, std::vector<uint32_t>(static_cast<size_t>(w * h), argb));
    };
    CResMgr::GetInstance().UnloadAll();
    dir.Write(basic + track, flat(trackWidth, 9, 0xFF101010));
    for (const char* colour : {"red", "blue"}) {
        dir.Write(basic + "gze" + colour + "_left.bmp", flat(4, 9, 0xFF2020C0));
        dir.Write(basic + "gze" + colour + "_mid.bmp", flat(1, 9, 0xFF2020C0));
        dir.Write(basic + "gze" + colour + "_right.bmp", flat(4, 9, 0xFF2020C0));
    }
}

class UIGageTest : public ::testing::Test {
protected:
    void SetUp() override { UIWindowMgr::ResetInstance(); }
    void TearDown() override { UIWindowMgr::ResetInstance(); }
};

TEST_F(UIGageTest, OneBarFillsByIntegerPercentAndTurnsLowBelow25) {
    const struct {
        int current, maximum;
        uint32_t colour;
        int filled;
    } cases[] = {
        {1, 200, 0x444444, 0},      // 100 / 200 is 0 in integers: nothing filled
        {25, 100, 0x25EA16, 13},    // 60 x 25 / 100 - 2
        {24, 100, 0x1616EA, 12},    // 14.4 - 2 truncated
        {100, 100, 0x25EA16, 58},
        {5, 0, 0x444444, 0},        // no maximum
        {3000000, 3000000, 0x25EA16, 58},
    };
    for (const auto& c : cases) {
        UIPcGage gauge;
        gauge.Create(60, 5);
        gauge.SetValue(c.current, c.maximum);
        gauge.OnDraw();
        EXPECT_EQ(GdiColor(gauge, 0, 0), 0x9B1914u) << c.current;
        EXPECT_EQ(GdiColor(gauge, 1, 1), c.filled ? c.colour : 0x444444u) << c.current;
        if (c.filled) {
            EXPECT_EQ(RunWidth(gauge, 2, c.colour), c.filled) << c.current;
        }
    }
}

TEST_F(UIGageTest, TwoBarsShowTheSecondValueBelow) {
    UIPcGage gauge;
    gauge.Create(60, 9);
    gauge.SetMode(1);
    gauge.SetValue(50, 100);
    gauge.SetValue2(100, 100);
    gauge.OnDraw();
    EXPECT_EQ(RunWidth(gauge, 1, 0x25EA16), 28);
    EXPECT_EQ(RunWidth(gauge, 5, 0xDB651D), 58);
    EXPECT_EQ(GdiColor(gauge, 30, 4), 0x9B1914u);  // the frame row between the bars
}

TEST_F(UIGageTest, PlayerGaugeReadsThroughItsPointers) {
    int32_t hp = 150, hpMax = 100, sp = 0, spMax = 0;
    UIPlayerGage gauge;
    gauge.Create(60, 9);
    gauge.ClearDC(0x123456);
    gauge.SetSources(&hp, &hpMax);
    gauge.OnDraw();  // second pair missing: the old picture stays
    EXPECT_EQ(GdiColor(gauge, 1, 1), 0x123456u);
    gauge.SetSources2(&sp, &spMax);
    gauge.OnDraw();
    EXPECT_EQ(RunWidth(gauge, 1, 0x25EA16), 58) << "above its maximum: full";
    EXPECT_EQ(GdiColor(gauge, 1, 5), 0x444444u) << "maximum 0 and current 0: empty";
}

TEST_F(UIGageTest, MonsterAndCastBars) {
    UIMonsterGage monster;
    monster.Create(60, 5);
    monster.SetValue(20, 100);
    monster.OnDraw();
    EXPECT_EQ(RunWidth(monster, 1, 0x00FFFF), 11);  // 58 x 20 %: low colour
    EXPECT_FALSE(monster.IsHitTestable());

    UIRechargeGage cast;
    cast.Create(60, 6);
    cast.SetProgress(500, 1000);
    cast.OnDraw();
    EXPECT_EQ(RunWidth(cast, 1, 0x25EA16), 28);
    cast.SetProgress(0, 0);
    cast.OnDraw();
    EXPECT_EQ(GdiColor(cast, 1, 1), 0x444444u);
}

TEST_F(UIGageTest, FilledBarGraphShowsItsTextAtZero) {
    UIBarGraph2 bar;
    bar.Create(100, 16);
    bar.SetRatio(0);
    bar.OnDraw();
    EXPECT_EQ(GdiColor(bar, 0, 0), 0xFFFF00u);
    EXPECT_EQ(GdiColor(bar, 1, 1), 0x8E8E8Eu);
    bool textDrawn = false;
    for (int x = 0; x < 100 && !textDrawn; ++x)
        for (int y = 0; y < 16; ++y) textDrawn |= GdiColor(bar, x, y) == 0x00FFFF;
    EXPECT_TRUE(textDrawn);
    bar.vertical = 1;
    bar.SetRatio(50);
    bar.OnDraw();
    EXPECT_EQ(GdiColor(bar, 5, 7), 0x8E8E8Eu);
    EXPECT_EQ(GdiColor(bar, 5, 8), 0x8F4B2Au);
}

TEST_F(UIGageTest, PercentBalloonText) {
    const struct {
        int64_t current, maximum;
        const char* text;
    } cases[] = {
        {12345, 100000, "12.3 %"}, {0, 10, "0.0 %"}, {10, 10, "100.0 %"}, {11, 10, ""}, {0, 0, ""},
        {int64_t{5} << 40, int64_t{10} << 40, "50.0 %"},
    };
    for (const auto& c : cases) EXPECT_EQ(BarPercentText(c.current, c.maximum), c.text) << c.current;
}

TEST_F(UIGageTest, ChipBarDrawsNothingAboveItsMaximum) {
    int32_t current = 11, maximum = 10;
    UIBarGraph4 bar;
    bar.Create(40, 8);
    bar.ClearDC(0x010203);
    bar.SetValuePointers(&current, &maximum);
    bar.OnDraw();
    EXPECT_EQ(GdiColor(bar, 3, 3), 0x010203u);
    UIINT64BarGraph wide;
    wide.SetValue(1, 1, 0, 1);  // current above the maximum in the high words
    EXPECT_GT(wide.Current(), wide.Maximum());
}

// Negative values from the server keep the fill inside the bar: a ratio far
// above 1 once gave a width that did not fit an int, and no fill at all.
TEST_F(UIGageTest, ChipBarsOfNegativeValuesStayInsideTheirWidth) {
    tal::test::TempDir dir{true};
    CResMgr::GetInstance().UnloadAll();
    tal::test::WriteChromeFixtures(dir);  // the chip: a grey fill on black
    int32_t current = 10, maximum = 10;
    UIBarGraph4 bar;
    bar.Create(40, 8);
    bar.SetValuePointers(&current, &maximum);
    bar.OnDraw();
    const uint32_t fill = GdiColor(bar, 1, 3);
    const int full = RunWidth(bar, 3, fill);
    current = 5;
    bar.OnDraw();
    const int half = RunWidth(bar, 3, fill);
    ASSERT_GT(full, half);
    ASSERT_GT(half, 0);
    const struct {
        int32_t cur, max;
    } cases[] = {{INT32_MIN, -1}, {-1000000, -1}, {-10, -5}};
    for (const auto& c : cases) {
        current = 5;
        maximum = 10;
        bar.OnDraw();
        current = c.cur;
        maximum = c.max;
        bar.OnDraw();
        EXPECT_EQ(RunWidth(bar, 3, fill), full) << c.cur << " / " << c.max;
    }
    UIINT64BarGraph wide;
    wide.Create(40, 8);
    wide.SetValue(0, 0x80000000u, 0xFFFFFFFFu, 0xFFFFFFFFu);  // the lowest current over a maximum of -1
    wide.OnDraw();
    EXPECT_EQ(RunWidth(wide, 3, fill), full);
    CResMgr::GetInstance().UnloadAll();
}

// A value drawn over a shorter one leaves nothing of it, even where the track
// picture does not reach: at 0 HP the bar beside a narrow track was left
// blue, its old maximum under the new text.
TEST_F(UIGageTest, APlayerBarRedrawnLowerKeepsNothingOfTheHigherValue) {
    tal::test::TempDir dir{true};
    WriteFlatGaugePictures(dir, "gze_bg1.bmp", 40);
    int32_t cur = 65, max = 65;
    UIBarGraphPlayer bar;
    bar.Create(135, 9);
    bar.SetValuePointers(&cur, &max);
    bar.OnDraw();
    ASSERT_EQ(GdiColor(bar, 133, 4), 0xC02020u) << "the full bar's right end";
    cur = 0;
    bar.OnDraw();
    for (int x = 40; x < bar.width; ++x)
        for (int y = 0; y < bar.height; ++y) ASSERT_NE(GdiColor(bar, x, y), 0xC02020u) << x << "," << y;
    CResMgr::GetInstance().UnloadAll();
}

}  // namespace

namespace {

// A negative maximum from the server fills the bar at most, never millions
// of pieces.
TEST_F(UIGageTest, BitmapBarsStayInsideTheirWidth) {
    tal::test::TempDir dir{true};
    WriteFlatGaugePictures(dir, "gze_bg.bmp", 60);
    const struct {
        int32_t cur, max;
        int filled;  // columns of the bar colour on row 4, from x 1
    } cases[] = {
        {-1000000, -1, 59},
        {-5, -10, 29},
        {50, 100, 29},
        {0, 100, 0},
    };
    for (const auto& c : cases) {
        UIBarGraphHomun bar;
        bar.Create(60, 9);
        bar.SetValuePointers(&c.cur, &c.max);
        bar.OnDraw();
        EXPECT_LE(RunWidth(bar, 4, 0xC02020), c.filled) << c.cur << " / " << c.max;
    }
    CResMgr::GetInstance().UnloadAll();
}

}  // namespace
