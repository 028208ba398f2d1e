#include "gamestate/CCooltimerMgr.h"

#include "3dlib/renderer/CRenderer.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

uint32_t g_fakeNow = 0;
uint32_t FakeNow() { return g_fakeNow; }

class CooltimerFanTest : public ::testing::Test {
protected:
    void SetUp() override {
        tal::platform::SetClockSource(&FakeNow);
        g_fakeNow = 50000;
        g_renderer = &renderer;
    }
    void TearDown() override {
        g_renderer = nullptr;
        CCooltimerMgr::GetInstance().Clear();
        tal::platform::SetClockSource(nullptr);
    }
    CRenderer renderer{nullptr, nullptr};
};

TEST_F(CooltimerFanTest, AGrowingClockFillsClockwiseThenRestartsOrangeForItsLastMinute) {
    CCooltimer clock(100, 200, 0, 300000, g_fakeNow, 0, 1);
    CCooltimerMgr& mgr = CCooltimerMgr::GetInstance();
    mgr.BuildFan(0, 0, 16, 16, clock);
    EXPECT_EQ(clock.colour, CCooltimer::kGrowingColour);
    EXPECT_EQ(clock.vertexCount, 3);
    // The hand stands at twelve o'clock: the only triangle is empty.
    EXPECT_FLOAT_EQ(clock.vertices[2].x, 100.0f);
    EXPECT_FLOAT_EQ(clock.vertices[2].y, 200.0f - 16.0f);
    EXPECT_FLOAT_EQ(clock.vertices[0].x, 100.0f) << "the centre is moved to the clock's place";

    g_fakeNow += 100000;  // a third of the turn: 120 degrees, octant 2
    mgr.BuildFan(0, 0, 16, 16, clock);
    EXPECT_EQ(clock.vertexCount, 9);
    EXPECT_FLOAT_EQ(clock.vertices[8].x, 116.0f);
    EXPECT_NEAR(clock.vertices[8].y, 200.0f + 16.0f * std::tan(30.0 * M_PI / 180.0), 1e-3);

    g_fakeNow += 140000;  // 60,000 ms left: an empty orange clock of one minute
    mgr.BuildFan(0, 0, 16, 16, clock);
    EXPECT_EQ(clock.colour, CCooltimer::kLastMinuteColour);
    EXPECT_EQ(clock.total, 60000);
    EXPECT_EQ(clock.vertexCount, 3);
    EXPECT_EQ(clock.vertices[0].diffuse, CCooltimer::kLastMinuteColour);
    EXPECT_EQ(mgr.QueuedStatusClocks(), 3u);
}

TEST_F(CooltimerFanTest, AShortClockStartsOrangeAtFiveSixthsOfTheTurn) {
    CCooltimer clock(40, 40, 0, 10000, g_fakeNow, 0, 1);
    CCooltimerMgr::GetInstance().BuildFan(0, 0, 16, 16, clock);
    EXPECT_EQ(clock.colour, CCooltimer::kLastMinuteColour);
    EXPECT_EQ(clock.vertexCount, 21);  // 300 degrees: octant 6
    EXPECT_FLOAT_EQ(clock.vertices[20].x, 40.0f - 16.0f);
    EXPECT_NEAR(clock.vertices[20].y, 40.0f - 16.0f * std::tan(30.0 * M_PI / 180.0), 1e-3);
}

TEST_F(CooltimerFanTest, AShrinkingClockAtAQuarterCoversThreeQuartersAndIsNotQueued) {
    CCooltimer clock(10, 10, 0, 8000, g_fakeNow - 2000, 0, 0);
    CCooltimerMgr& mgr = CCooltimerMgr::GetInstance();
    mgr.BuildFan(0, 0, 12, 12, clock);
    EXPECT_EQ(clock.colour, CCooltimer::kShrinkingColour);
    EXPECT_EQ(clock.vertexCount, 18);
    EXPECT_FLOAT_EQ(clock.vertices[17].x, 12.0f);
    EXPECT_NEAR(clock.vertices[17].y, 0.0f, 1e-4);
    EXPECT_EQ(mgr.QueuedStatusClocks(), 0u);
}

TEST_F(CooltimerFanTest, ClocksThatCannotShowAreNeitherUpdatedNorQueued) {
    CCooltimerMgr& mgr = CCooltimerMgr::GetInstance();
    CCooltimer unplaced(0, 50, 0, 8000, g_fakeNow, 0, 1);
    mgr.BuildFan(0, 0, 16, 16, unplaced);
    EXPECT_EQ(unplaced.vertexCount, CCooltimer::kVertexCount);
    EXPECT_EQ(unplaced.vertices[0].diffuse, 0u);
    CCooltimer empty(50, 50, 0, 0, g_fakeNow, 0, 1);
    mgr.BuildFan(0, 0, 16, 16, empty);
    EXPECT_EQ(empty.vertexCount, CCooltimer::kVertexCount);
    // Garbage times stay inside the eight octants.
    CCooltimer wild(50, 50, 0, -1, 0xFFFFFFFFu, 0x7FFFFFFF, 1);
    mgr.BuildFan(0, 0, 16, 16, wild);
    EXPECT_LE(wild.octant, 7u);
    EXPECT_EQ(mgr.QueuedStatusClocks(), 1u);
}

TEST_F(CooltimerFanTest, SubmittingOrDiscardingEmptiesTheQueue) {
    CCooltimerMgr& mgr = CCooltimerMgr::GetInstance();
    CCooltimer clock(30, 30, 0, 90000, g_fakeNow, 0, 1);
    mgr.BuildFan(0, 0, 16, 16, clock);
    mgr.DiscardStatusClocks();
    EXPECT_EQ(mgr.QueuedStatusClocks(), 0u);
    mgr.BuildFan(0, 0, 16, 16, clock);
    const size_t before = renderer.ListSize(CRenderer::ChooseList(CCooltimerMgr::kFanFlags, 1));
    mgr.SubmitStatusClocks();
    EXPECT_EQ(mgr.QueuedStatusClocks(), 0u);
    EXPECT_EQ(renderer.ListSize(CRenderer::ChooseList(CCooltimerMgr::kFanFlags, 1)), before + 1);
}

}  // namespace
