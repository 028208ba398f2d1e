// The tip box window's guide marks (paths of points, gliding and blinking
// markers) and its tip list for a search text.
#include "ui/framework/UITestSupport.h"
#include "script/CTipBoxMgr.h"
#include "ui/windows/common/UITipboxWnd.h"

#include <limits>

namespace {

// The current tip's guide entries, as the tip script leaves them.
class FakeTips {
public:
    struct Guides {
        CTipBoxMgr& mgr;
        Guides& operator=(std::vector<CTipBoxMgr::lcMarker> entries) {
            mgr.m_currentTip.markers = std::move(entries);
            return *this;
        }
        void clear() { mgr.m_currentTip.markers.clear(); }
    };
    CTipBoxMgr mgr;
    Guides guides{mgr};
};

class ListingTipbox : public UITipboxWnd {
public:
    std::vector<std::pair<std::string, int32_t>> rows;
    int invalidated = 0;

protected:
    void ClearTipRows() override { rows.clear(); }
    void AddTipRow(const std::string& title, int32_t id) override { rows.emplace_back(title, id); }
    void InvalidateTipRows() override { ++invalidated; }
};

class UITipboxGuidesTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        tipbox.tips = &tips.mgr;
    }
    // One frame: the marks move, then the frame's time becomes the previous one.
    void Frame(uint32_t step) {
        clock.Advance(step);
        tipbox.AnimateGuides();
        tipbox.prevFrameTime = clock.Now();
    }
    FakeTips tips;
    ListingTipbox tipbox;
};

TEST_F(UITipboxGuidesTest, PathPoints) {
    const struct {
        float amount;
        std::vector<std::pair<float, float>> points;
    } cases[] = {
        {0.0f, {{10, 20}, {12, 24}, {14, 28}, {16, 32}, {18, 36}}},  // the default count; never the end point
        {2.9f, {{10, 20}, {15, 30}}},
        {-3.0f, {}},
        {std::numeric_limits<float>::quiet_NaN(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        tips.guides = {{6, 0, 10, 20, 20, 40, c.amount}};
        EXPECT_TRUE(tipbox.BuildGuides());
        std::vector<std::pair<float, float>> got;
        for (const auto& p : tipbox.pathPoints) {
            got.emplace_back(p.x, p.y);
            EXPECT_EQ(p.shown, 0);
        }
        EXPECT_EQ(got, c.points);
        EXPECT_TRUE(tipbox.markers.empty());
        EXPECT_EQ(tipbox.lastPathStep, clock.Now());
    }
    tips.guides = {{6, 0, 0, 0, 1, 1, 1e30f}};
    tipbox.BuildGuides();
    EXPECT_EQ(tipbox.pathPoints.size(), size_t(UITipboxWnd::kMaxPathPoints));
}

TEST_F(UITipboxGuidesTest, NoGuidesEmptiesTheLists) {
    tips.guides = {{6, 0, 0, 0, 10, 10, 0}, {1, 1, 0, 0, 10, 10, 1}};
    ASSERT_TRUE(tipbox.BuildGuides());
    tips.guides.clear();
    EXPECT_FALSE(tipbox.BuildGuides());
    EXPECT_TRUE(tipbox.pathPoints.empty());
    EXPECT_TRUE(tipbox.markers.empty());
}

TEST_F(UITipboxGuidesTest, MarkerGlidesAndRepeats) {
    tipbox.prevFrameTime = clock.Now();
    tips.guides = {{2, 0, 100, 50, 300, 50, 2.0f}};
    ASSERT_TRUE(tipbox.BuildGuides());
    const auto& m = tipbox.markers.at(0);
    EXPECT_EQ(m.kind, 2);
    EXPECT_EQ(m.visible, 1);
    EXPECT_FLOAT_EQ(m.curX, 100);
    Frame(500);  // a quarter of the way in 0.5 s of 2 s
    EXPECT_FLOAT_EQ(m.curX, 150);
    EXPECT_FLOAT_EQ(m.curY, 50);
    for (int i = 0; i < 3; ++i) Frame(500);
    EXPECT_FLOAT_EQ(m.curX, 300);
    Frame(500);  // 2 s after the start: back to where it began
    EXPECT_FLOAT_EQ(m.curX, 100);
    EXPECT_EQ(m.startTime, clock.Now() - 500);
    EXPECT_EQ(tipbox.AnimateGuides(), 1);
}

TEST_F(UITipboxGuidesTest, StillMarkerOnlyBlinks) {
    tips.guides = {{3, 1, 40, 40, 40, 40, 1.0f}, {3, 0, 60, 60, 60, 60, 1.0f}};
    tipbox.prevFrameTime = clock.Now();
    ASSERT_TRUE(tipbox.BuildGuides());
    const auto& blinking = tipbox.markers.at(0);
    const auto& steady = tipbox.markers.at(1);
    std::vector<int> seen;
    for (int i = 0; i < 8; ++i) {
        Frame(250);
        seen.push_back(blinking.visible);
        EXPECT_EQ(steady.visible, 1);
    }
    // The marks follow the previous frame's time: hidden once a second has
    // passed since the blink began, shown again half a second later.
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 1, 1, 0, 0, 1, 1}));
    Frame(250);
    EXPECT_EQ(blinking.visible, 0);
    EXPECT_FLOAT_EQ(blinking.curX, 40);
    EXPECT_FLOAT_EQ(blinking.curY, 40);
}

TEST_F(UITipboxGuidesTest, TipListTitlesUpToTheMark) {
    tips.mgr.AddTip(4, "Frost paths#mossgate", 1, "");
    tips.mgr.AddTip(9, "#hidden moss", 1, "");
    tips.mgr.AddTip(12, "Lantern moss care", 1, "");
    tips.mgr.AddTip(15, "Unlisted moss", 0, "");
    tipbox.FillTipList("moss");
    EXPECT_EQ(tipbox.rows,
              (std::vector<std::pair<std::string, int32_t>>{{"Frost paths", 4}, {"Lantern moss care", 12}}));
    EXPECT_EQ(tipbox.invalidated, 1);
    tipbox.FillTipList("zz");
    EXPECT_TRUE(tipbox.rows.empty());
}

}  // namespace
