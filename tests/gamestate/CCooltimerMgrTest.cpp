/*
 * Checks the round timers drawn as triangle fans over icons. BuildFan brings a clock to the
 * current time, works out which eighth of the turn its hand is in, lays out the vertices and
 * queues the clock: growing clocks for the status display, shrinking ones for the windows.
 * Submitting passes a queue on to the renderer and empties it. Queued fans are drawn from the
 * clocks themselves, so a clock must outlive its place in the queue. A fake clock source lets the
 * tests choose every time.
 */
#include "gamestate/CCooltimerMgr.h"

#include "3dlib/CTexMgr.h"
#include "3dlib/renderer/CRenderer.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <list>

namespace {

// A global, because the clock source is a plain function and cannot carry state of its own.
uint32_t g_fakeNow = 0;
uint32_t FakeNow() { return g_fakeNow; }

class CooltimerFanTest : public ::testing::Test {
protected:
    void SetUp() override {
        tal::platform::SetClockSource(&FakeNow);
        g_fakeNow = 50000;
        g_renderer = &renderer;
    }
    // The manager is shared by all tests, so its clocks and queues are emptied here. The renderer
    // pointer and the clock source are reset too, since the renderer belongs to the fixture and is
    // about to be destroyed.
    void TearDown() override {
        g_renderer = nullptr;
        CCooltimerMgr::GetInstance().Clear();
        tal::platform::SetClockSource(nullptr);
    }
    CRenderer renderer{nullptr, nullptr};
};

TEST_F(CooltimerFanTest, AGrowingClockFillsClockwiseThenRestartsOrangeForItsLastMinute) {
    CCooltimer clock(0, 100, 200, 300000, g_fakeNow, 0, 1);
    CCooltimerMgr& mgr = CCooltimerMgr::GetInstance();
    mgr.BuildFan(0, 0, 16, 16, clock);
    EXPECT_EQ(clock.colour, CCooltimer::kGrowingColour);
    EXPECT_EQ(clock.vertexCount, 3);
    // The hand stands at twelve o'clock: the only triangle is empty.
    EXPECT_FLOAT_EQ(clock.vertices[2].x, 100.0f);
    EXPECT_FLOAT_EQ(clock.vertices[2].y, 200.0f - 16.0f);
    EXPECT_FLOAT_EQ(clock.vertices[0].x, 100.0f) << "the centre is moved to the clock's place";

    // A growing clock shows three vertices for each eighth begun, so octant 2 gives 3 x 3 = 9. At
    // 120 degrees the hand is 30 degrees past three o'clock: it meets the right edge at x 116,
    // below the centre because y grows downwards.
    g_fakeNow += 100000;  // a third of the turn: 120 degrees, octant 2
    mgr.BuildFan(0, 0, 16, 16, clock);
    EXPECT_EQ(clock.vertexCount, 9);
    EXPECT_FLOAT_EQ(clock.vertices[8].x, 116.0f);
    EXPECT_NEAR(clock.vertices[8].y, 200.0f + 16.0f * std::tan(30.0 * M_PI / 180.0), 1e-3);

    g_fakeNow += 140000;  // 60,000 ms left: an empty orange clock of one minute
    mgr.BuildFan(0, 0, 16, 16, clock);
    EXPECT_EQ(clock.colour, CCooltimer::kLastMinuteColour);
    // The clock's own total is rewritten, so from here on the hand makes one full turn in the last
    // 60 seconds.
    EXPECT_EQ(clock.total, 60000);
    EXPECT_EQ(clock.vertexCount, 3);
    EXPECT_EQ(clock.vertices[0].diffuse, CCooltimer::kLastMinuteColour);
    // Each of the three builds queued the clock once more; repeats are not merged.
    EXPECT_EQ(mgr.QueuedStatusClocks(), 3u);
}

// With 10 seconds in all, 50 of the final minute's 60 count as gone, which puts the hand at 300
// degrees.
TEST_F(CooltimerFanTest, AShortClockStartsOrangeAtFiveSixthsOfTheTurn) {
    CCooltimer clock(0, 40, 40, 10000, g_fakeNow, 0, 1);
    CCooltimerMgr::GetInstance().BuildFan(0, 0, 16, 16, clock);
    EXPECT_EQ(clock.colour, CCooltimer::kLastMinuteColour);
    EXPECT_EQ(clock.vertexCount, 21);  // 300 degrees: octant 6
    EXPECT_FLOAT_EQ(clock.vertices[20].x, 40.0f - 16.0f);
    EXPECT_NEAR(clock.vertices[20].y, 40.0f - 16.0f * std::tan(30.0 * M_PI / 180.0), 1e-3);
}

TEST_F(CooltimerFanTest, AShrinkingClockAtAQuarterCoversThreeQuartersAndIsNotQueued) {
    CCooltimer clock(0, 10, 10, 8000, g_fakeNow - 2000, 0, 0);
    CCooltimerMgr& mgr = CCooltimerMgr::GetInstance();
    mgr.BuildFan(0, 0, 12, 12, clock);
    EXPECT_EQ(clock.colour, CCooltimer::kShrinkingColour);
    // A shrinking clock loses three vertices with each full eighth: a quarter gone is octant 2, so
    // 24 - 3 x 2 = 18 remain.
    EXPECT_EQ(clock.vertexCount, 18);
    // With y at 10 and no limit given, the clock is not drawn, and its fan stays around the centre
    // passed in instead of moving to its place.
    EXPECT_FLOAT_EQ(clock.vertices[17].x, 12.0f);
    EXPECT_NEAR(clock.vertices[17].y, 0.0f, 1e-4);
    EXPECT_EQ(mgr.QueuedStatusClocks(), 0u);
}

TEST_F(CooltimerFanTest, ClocksThatCannotShowAreNeitherUpdatedNorQueued) {
    CCooltimerMgr& mgr = CCooltimerMgr::GetInstance();
    // An x of zero counts as not placed yet. The clock keeps its initial vertex count and blank
    // colours, which shows that the build left it alone.
    CCooltimer unplaced(0, 0, 50, 8000, g_fakeNow, 0, 1);
    mgr.BuildFan(0, 0, 16, 16, unplaced);
    EXPECT_EQ(unplaced.vertexCount, CCooltimer::kVertexCount);
    EXPECT_EQ(unplaced.vertices[0].diffuse, 0u);
    CCooltimer empty(0, 50, 50, 0, g_fakeNow, 0, 1);
    mgr.BuildFan(0, 0, 16, 16, empty);
    EXPECT_EQ(empty.vertexCount, CCooltimer::kVertexCount);
    // Garbage times stay inside the eight octants.
    CCooltimer wild(0, 50, 50, -1, 0xFFFFFFFFu, 0x7FFFFFFF, 1);
    mgr.BuildFan(0, 0, 16, 16, wild);
    EXPECT_LE(wild.octant, 7u);
    // Just the last clock was queued; the unplaced one and the one with no duration were not.
    EXPECT_EQ(mgr.QueuedStatusClocks(), 1u);
}

TEST_F(CooltimerFanTest, SubmittingOrDiscardingEmptiesTheQueue) {
    CCooltimerMgr& mgr = CCooltimerMgr::GetInstance();
    CCooltimer clock(0, 30, 30, 90000, g_fakeNow, 0, 1);
    mgr.BuildFan(0, 0, 16, 16, clock);
    mgr.DiscardStatusClocks();
    EXPECT_EQ(mgr.QueuedStatusClocks(), 0u);
    mgr.BuildFan(0, 0, 16, 16, clock);
    const size_t before = renderer.ListSize(CRenderer::ChooseList(CCooltimerMgr::kFanFlags, 1));
    mgr.SubmitStatusClocks();
    EXPECT_EQ(mgr.QueuedStatusClocks(), 0u);
    // One more entry, not two: the discarded fan never reaches the renderer.
    EXPECT_EQ(renderer.ListSize(CRenderer::ChooseList(CCooltimerMgr::kFanFlags, 1)), before + 1);
}

// Where the hand stands for each eighth of the turn, relative to the
// fan's centre (half size 12): the triangles drawn, the vertex that moves
// and the colour.
struct FanCase {
    const char* name;
    int32_t growing;
    int32_t total;
    // Milliseconds since the clock started.
    uint32_t gone;
    uint32_t octant;
    int vertexCount;
    // The last vertex in use, where the hand meets the edge of the square.
    int movingVertex;
    float handX, handY;
    uint32_t colour;
};

TEST_F(CooltimerFanTest, TheHandOfEachOctantStandsOnItsEdge) {
    constexpr float kT = 4.970563f;  // 12 x tan 22.5
    constexpr uint32_t kDark = CCooltimer::kShrinkingColour, kLight = CCooltimer::kGrowingColour;
    constexpr uint32_t kOrange = CCooltimer::kLastMinuteColour;
    // The octant is the time gone times 8 over the total, cut to a whole number, and the hand runs
    // along the edge of the square. Five eighths of 8000 ms is 225 degrees: octant 5, 24 - 15 = 9
    // vertices, hand in the lower left corner at (-12, 12). A shrinking clock that has run out
    // stays at the start of octant 7 and keeps one triangle.
    const FanCase cases[] = {
        {"dark, just started", 0, 8000, 0, 0, 24, 23, 0.0f, -12.0f, kDark},
        {"dark, an eighth of an eighth", 0, 8000, 500, 0, 24, 23, kT, -12.0f, kDark},
        {"dark, an eighth", 0, 8000, 1000, 1, 21, 20, 12.0f, -12.0f, kDark},
        {"dark, a quarter: triangles 0 to 5", 0, 8000, 2000, 2, 18, 17, 12.0f, 0.0f, kDark},
        {"dark, three eighths", 0, 8000, 3000, 3, 15, 14, 12.0f, 12.0f, kDark},
        {"dark, five eighths", 0, 8000, 5000, 5, 9, 8, -12.0f, 12.0f, kDark},
        {"dark, in the seventh eighth", 0, 8000, 6500, 6, 6, 5, -12.0f, -kT, kDark},
        {"dark, in the last eighth", 0, 8000, 7500, 7, 3, 2, kT - 12.0f, -12.0f, kDark},
        {"dark, run out: the start of the last eighth", 0, 8000, 8000, 7, 3, 2, -12.0f, -12.0f, kDark},
        {"light, in the first eighth", 1, 600000, 37500, 0, 3, 2, kT, -12.0f, kLight},
        {"light, a quarter", 1, 600000, 150000, 2, 9, 8, 12.0f, 0.0f, kLight},
        {"light, in the fourth eighth", 1, 600000, 262500, 3, 12, 11, 12.0f - kT, 12.0f, kLight},
        {"light, in the seventh eighth", 1, 600000, 487500, 6, 21, 20, -12.0f, -kT, kLight},
        {"light, the last minute starts over", 1, 300000, 240000, 0, 3, 2, 0.0f, -12.0f, kOrange},
        {"light, 10 s: orange at 300 degrees", 1, 10000, 0, 6, 21, 20, -12.0f, -6.928203f, kOrange},
    };
    CCooltimerMgr& mgr = CCooltimerMgr::GetInstance();
    for (const FanCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The start time may wrap below zero: 50000 - 487500 does. Unsigned subtraction from the
        // current time still gives 487500.
        CCooltimer clock(0, 40, 40, c.total, g_fakeNow - c.gone, 0, c.growing);
        // The limit of 100 lies above y 40, so the dark clocks are queued and can be counted
        // below.
        mgr.BuildFan(0, 0, 12, 12, clock, 100, 0, 0);
        EXPECT_EQ(clock.octant, c.octant);
        EXPECT_EQ(clock.vertexCount, c.vertexCount);
        EXPECT_EQ(clock.colour, c.colour);
        const TLVertex& centre = clock.vertices[0];
        const TLVertex& hand = clock.vertices[c.movingVertex];
        EXPECT_NEAR(hand.x - centre.x, c.handX, 1e-3);
        EXPECT_NEAR(hand.y - centre.y, c.handY, 1e-3);
        EXPECT_EQ(hand.diffuse, c.colour);
        EXPECT_FLOAT_EQ(centre.z, 0.000001f);
    }
    EXPECT_EQ(mgr.QueuedWindowClocks(), 9u) << "every dark clock above the limit";
    EXPECT_EQ(mgr.QueuedStatusClocks(), 6u);
}

TEST_F(CooltimerFanTest, DarkClocksAreQueuedForTheWindowsAtTheirSlotBelowTheLimit) {
    CCooltimerMgr& mgr = CCooltimerMgr::GetInstance();
    // A slot at (16, 37) of a bar standing at (200, 300): the fan covers the
    // 24 x 24 cell from the slot's corner.
    CCooltimer shown(4, 16, 37, 8000, g_fakeNow - 2000, 0, 0);
    // The centre is the window's corner plus the slot plus half the cell: 200 + 16 + 12 = 228 and
    // 300 + 37 + 12 = 349. The limit of 70 is above the slot's y of 37.
    mgr.BuildFan(0, 0, 12, 12, shown, 2 * 33 + 4, 200, 300);
    ASSERT_EQ(mgr.QueuedWindowClocks(), 1u);
    EXPECT_FLOAT_EQ(shown.vertices[0].x, 228.0f);
    EXPECT_FLOAT_EQ(shown.vertices[0].y, 349.0f);
    EXPECT_FLOAT_EQ(shown.vertices[4].x, 216.0f) << "left edge of the cell";
    EXPECT_FLOAT_EQ(shown.vertices[4].y, 337.0f) << "top edge of the cell";

    // A row past the limit, and any y from 6 when no limit is given, is
    // brought to now but not drawn.
    struct Limit {
        int y, yLimit;
        size_t queued;
    };
    std::list<CCooltimer> clocks;  // a queued fan is drawn from its clock: they outlive the queue
    // The limit itself is excluded: y 69 is drawn under a limit of 70, but y 70 is not. A limit of
    // 0 stands for 6, so y 5 is drawn and y 6 is not.
    for (const Limit& l : {Limit{70, 70, 0}, Limit{69, 70, 1}, Limit{6, 0, 0}, Limit{5, 0, 1}}) {
        SCOPED_TRACE(l.y);
        mgr.windowClocks.clear();
        CCooltimer& clock = clocks.emplace_back(0, 16, l.y, 8000, g_fakeNow - 2000, 0, 0);
        mgr.BuildFan(0, 0, 12, 12, clock, l.yLimit, 0, 0);
        EXPECT_EQ(clock.vertexCount, 18) << "updated either way";
        EXPECT_EQ(mgr.QueuedWindowClocks(), l.queued);
    }

    const int list = CRenderer::ChooseList(CCooltimerMgr::kFanFlags, 1);
    const size_t before = renderer.ListSize(list);
    mgr.SubmitWindowClocks();
    EXPECT_EQ(mgr.QueuedWindowClocks(), 0u);
    EXPECT_EQ(renderer.ListSize(list), before + 1);
}

TEST_F(CooltimerFanTest, AddingATimerReplacesTheOldClockWithAFreshOne) {
    CCooltimerMgr& mgr = CCooltimerMgr::GetInstance();
    // 250 of the 300 seconds count as gone already, so 50 are left and the first build turns the
    // clock orange.
    mgr.AddTimer(7, 300000, g_fakeNow, 250000);
    CCooltimer* clock = mgr.FindTimer(7);
    ASSERT_NE(clock, nullptr);
    // A clock at zero would be skipped by BuildFan, so it needs a place first.
    clock->x = clock->y = 50;
    mgr.BuildFan(0, 0, 16, 16, *clock);
    EXPECT_EQ(clock->colour, CCooltimer::kLastMinuteColour);
    EXPECT_EQ(clock->edgesMade, 0xFF);
    mgr.AddTimer(7, 300000, g_fakeNow, 0);
    // The pointer has to be looked up again, because AddTimer replaced the clock it referred to.
    clock = mgr.FindTimer(7);
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->colour, CCooltimer::kGrowingColour);
    // The old clock had all eight bits set after its build. The new one must start with none, or
    // it would take over edges laid out for its predecessor.
    EXPECT_EQ(clock->edgesMade, 0);
    EXPECT_EQ(mgr.Count(), 1u);
}

TEST(CooltimerMgrInstance, StartUpMakesOneManagerOnly) {
    // An earlier test may have left a manager behind, which would make the first creation fail.
    CCooltimerMgr::DestroyInstance();
    EXPECT_TRUE(CCooltimerMgr::CreateInstance());
    EXPECT_FALSE(CCooltimerMgr::CreateInstance());
    CCooltimerMgr::DestroyInstance();
    EXPECT_TRUE(CCooltimerMgr::CreateInstance());
    CCooltimerMgr::DestroyInstance();
}

}  // namespace

namespace {

// A clock built frame after frame keeps the fan it laid out and moves only
// the hand; whatever changes between frames, its vertices must match those
// of a clock laid out afresh.
TEST_F(CooltimerFanTest, AClockBuiltEveryFrameMatchesOneLaidOutAfresh) {
    struct Frame {
        const char* name;
        uint32_t step;  // ms since the previous frame
        int windowX, windowY;
    };
    // The steps add up to 0, 400, 1600, 1610, 10610 and 10610 ms, so the 8-second dark clock
    // passes into octant 1 and later runs out. The window moves once, which forces the kept fan to
    // move as a whole.
    const Frame frames[] = {
        {"first build", 0, 200, 300},   {"the hand moves", 400, 200, 300}, {"the next octant", 1200, 200, 300},
        {"the window moves", 10, 260, 310}, {"run out", 9000, 260, 310},   {"nothing changes", 0, 260, 310},
    };
    CCooltimerMgr& mgr = CCooltimerMgr::GetInstance();
    std::list<CCooltimer> kept;  // queued fans are drawn from their clocks
    CCooltimer& dark = kept.emplace_back(4, 16, 4, 8000, g_fakeNow, 0, 0);
    // 130 of its 200 seconds are gone at the start. After 10610 ms more, 59390 are left, so the
    // clock turns orange on the way.
    CCooltimer& light = kept.emplace_back(9, 300, 40, 200000, g_fakeNow, 130000, 1);
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.name);
        g_fakeNow += f.step;
        for (CCooltimer* clock : {&dark, &light}) {
            CCooltimer& fresh = kept.emplace_back(*clock);
            // Clearing laidOut makes the copy do a full layout, while the original may reuse the
            // one from the frame before.
            fresh.laidOut = {};
            mgr.BuildFan(0, 0, 12, 12, *clock, 70, f.windowX, f.windowY);
            mgr.BuildFan(0, 0, 12, 12, fresh, 70, f.windowX, f.windowY);
            ASSERT_EQ(clock->vertexCount, fresh.vertexCount);
            EXPECT_EQ(clock->colour, fresh.colour);
            // Every vertex is compared, also those beyond the count in use, since a later frame
            // may build on them.
            for (int i = 0; i < CCooltimer::kVertexCount; ++i) {
                EXPECT_FLOAT_EQ(clock->vertices[i].x, fresh.vertices[i].x) << i;
                EXPECT_FLOAT_EQ(clock->vertices[i].y, fresh.vertices[i].y) << i;
                EXPECT_EQ(clock->vertices[i].diffuse, fresh.vertices[i].diffuse) << i;
            }
        }
    }
    EXPECT_EQ(light.colour, CCooltimer::kLastMinuteColour) << "the light clock crossed into its last minute";
    // The queues refer to clocks in the local list, so they are emptied before that list is
    // destroyed.
    mgr.windowClocks.clear();
    mgr.statusClocks.clear();
}

// The octant is found by comparing the angle with the octants' bounds: it
// must be the eighth that truncating angle / 45 gives, right at each bound too.
TEST_F(CooltimerFanTest, TheOctantIsTheTruncatedEighthAtEveryBound) {
    CCooltimerMgr& mgr = CCooltimerMgr::GetInstance();
    // 7777 and 999 do not divide by eight, so their bounds fall between whole milliseconds and the
    // truncation is put to the test.
    for (const int32_t total : {8000, 7777, 999, 600000, 86400000}) {
        for (uint64_t eighth = 1; eighth <= 8; ++eighth) {
            const auto bound = static_cast<uint32_t>(static_cast<uint64_t>(total) * eighth / 8);
            // Two milliseconds either side of each bound: with 8000 ms, 999 gone is still octant 0
            // and 1000 is octant 1. The last eighth goes past the end, where the octant must stay
            // at 7.
            for (uint32_t gone = bound - 2; gone <= bound + 2; ++gone) {
                // A dark clock at y 40 is brought to now but not queued.
                CCooltimer clock(0, 40, 40, total, g_fakeNow - gone, 0, 0);
                mgr.BuildFan(0, 0, 12, 12, clock);
                const float angle = static_cast<float>(gone) / static_cast<float>(total) * 360.0f;
                const uint32_t expected = angle < 315.0f ? static_cast<uint32_t>(angle / 45.0f) : 7u;
                EXPECT_EQ(clock.octant, expected) << total << " ms, " << gone << " gone";
                EXPECT_EQ(clock.vertexCount, 24 - 3 * static_cast<int32_t>(expected));
            }
        }
    }
    EXPECT_EQ(mgr.QueuedWindowClocks(), 0u);
}

// A clock queues the header it keeps: whatever happened to the clock since
// it was last queued (the next octant, a restart, its end), the renderer
// gets the clock's vertices and count of this frame, as a fresh clock would
// give them.
TEST_F(CooltimerFanTest, TheQueuedHeaderFollowsItsClockFrameByFrame) {
    CCooltimerMgr& mgr = CCooltimerMgr::GetInstance();
    const int list = CRenderer::ChooseList(CCooltimerMgr::kFanFlags, 1);
    const uint32_t begun = g_fakeNow;
    std::list<CCooltimer> slots;  // queued fans are drawn from their clocks
    CCooltimer& dark = slots.emplace_back(2, 16, 4, 8000, begun, 0, 0);
    mgr.AddTimer(5, 200000, begun, 0);
    struct Step {
        const char* name;
        uint32_t at;        // ms after the start
        bool restartLight;  // the status is set again: a new clock from now
        int darkCount, lightCount;
    };
    // The light clock needs 200000 / 8 = 25000 ms per octant. Its restart at 25010 brings it back
    // to three vertices, and 25000 ms later, at 50010, it reaches six again. The dark clock needs
    // 1000 ms per octant and has run out by the fourth step.
    const Step steps[] = {
        {"first frame", 0, false, 24, 3},
        {"the hand moves within its octant", 400, false, 24, 3},
        {"the dark clock's next octant", 1000, false, 21, 3},
        {"the light clock's next octant", 25000, false, 3, 6},
        {"the dark clock has run out; the light one starts over", 25010, true, 3, 3},
        {"the light clock restarted reaches its next octant", 50010, false, 3, 6},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        g_fakeNow = begun + step.at;
        if (step.restartLight) mgr.AddTimer(5, 200000, g_fakeNow, 0);
        // Looked up in every step, because a restart puts a new clock in place of the old one.
        CCooltimer* light = mgr.FindTimer(5);
        ASSERT_NE(light, nullptr);
        light->x = light->y = 60;
        mgr.BeginFrame(g_fakeNow);
        // The dark clock is submitted first, so it comes first in the render list, and the table
        // of expected values below follows that order.
        mgr.BuildFan(0, 0, 12, 12, dark, 70, 100, 100);
        mgr.SubmitWindowClocks();
        mgr.BuildFan(0, 0, 16, 16, *light);
        mgr.SubmitStatusClocks();
        mgr.EndFrame();
        const auto& queued = renderer.KeyedList(list);
        ASSERT_EQ(queued.size(), 2u);
        const struct {
            CCooltimer* clock;
            int count;
            int rx, yLimit, windowXY;
        } shown[] = {{&dark, step.darkCount, 12, 70, 100}, {light, step.lightCount, 16, 0, 0}};
        for (size_t i = 0; i < 2; ++i) {
            const RPFace* rp = queued[i].rp;
            // The same pointer, not equal contents: the renderer must read the clock's own
            // vertices.
            EXPECT_EQ(rp->vertices, shown[i].clock->vertices) << i;
            EXPECT_EQ(rp->vertexCount, shown[i].count) << i;
            EXPECT_EQ(rp->texture, &DefaultTexture) << i;
            CCooltimer fresh = *shown[i].clock;
            fresh.laidOut = {};
            // The same arguments as in the frame above, so any difference comes from what the
            // clock kept between frames.
            mgr.BuildFan(0, 0, shown[i].rx, shown[i].rx, fresh, shown[i].yLimit, shown[i].windowXY, shown[i].windowXY);
            for (int v = 0; v < rp->vertexCount; ++v) {
                EXPECT_EQ(rp->vertices[v].x, fresh.vertices[v].x) << i << "," << v;
                EXPECT_EQ(rp->vertices[v].y, fresh.vertices[v].y) << i << "," << v;
                EXPECT_EQ(rp->vertices[v].diffuse, fresh.vertices[v].diffuse) << i << "," << v;
            }
        }
        // The fresh copies were queued too; they go with the frame.
        mgr.windowClocks.clear();
        mgr.statusClocks.clear();
        // Each step expects exactly two entries, so the list must not carry over to the next one.
        renderer.ClearRenderLists();
    }
}

TEST_F(CooltimerFanTest, AFrameBringsEveryFanToTheTimeItBeganWith) {
    CCooltimerMgr& mgr = CCooltimerMgr::GetInstance();
    CCooltimer first(0, 40, 40, 8000, g_fakeNow, 0, 0), second = first;
    // The frame's time is 1000 ms after the start, one eighth of 8000, while the clock source
    // moves on to 3000. Both fans must use the frame's time, or two clocks started together could
    // differ within one picture.
    mgr.BeginFrame(g_fakeNow + 1000);
    g_fakeNow += 3000;  // the system clock runs on while the frame draws
    mgr.BuildFan(0, 0, 12, 12, first);
    mgr.BuildFan(0, 0, 12, 12, second);
    EXPECT_EQ(first.octant, 1u) << "one eighth gone at the frame's time";
    EXPECT_EQ(second.octant, 1u);
    mgr.EndFrame();
    // With the frame ended, the 3000 ms of the clock source count: three eighths.
    mgr.BuildFan(0, 0, 12, 12, second);
    EXPECT_EQ(second.octant, 3u) << "outside a frame the clock is read";
    mgr.statusClocks.clear();
}

}  // namespace
