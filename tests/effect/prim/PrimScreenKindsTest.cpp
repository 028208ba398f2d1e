/*
 * Checks primitive kinds 0 to 4 against expected field values, face counts, screen positions and
 * colours. A test launches a primitive, sets its fields, steps it with ticks and then reads the
 * fields or the faces queued by a rendered frame. The status icon cases also depend on global
 * state: a fixed clock, the active status list, the cooltimer manager and the view tint flag, all
 * reset after each test. The last test draws four kinds into one image and compares it with a
 * golden picture.
 */
#include "PrimFrameFixture.h"
#include "PrimTestFixture.h"

#include "gamestate/ActiveStatusList.h"
#include "gamestate/CCooltimerMgr.h"
#include "platform/Clock.h"
#include "world/WorldDrawFlags.h"

#include <cmath>
#include <limits>

namespace {

using tal::test::PrimTest;
using tal::test::QueuedFace;

uint32_t g_screenNow = 0;
uint32_t ScreenTestNow() { return g_screenNow; }

class PrimScreenKinds : public PrimTest {
protected:
    static constexpr int32_t kShownStatus = 37;

    void SetUp() override {
        PrimTest::SetUp();
        g_screenNow = 900000;  // the no-end mark 999999 lies ahead
        tal::platform::SetClockSource(&ScreenTestNow);
        owner->screenPointX = 20.0f;
        owner->screenPointY = 30.0f;
    }
    // The statuses, timers, tint flag and clock source are global, so values left behind would
    // change the result of the next test.
    void TearDown() override {
        GetActiveStatuses().clear();
        CCooltimerMgr::GetInstance().Clear();
        ViewTintFlag = 0;
        tal::platform::SetClockSource(nullptr);
        PrimTest::TearDown();
    }

    // A status icon of the shown status, 16 x 16, at (100, 50) from the screen point.
    CEffectPrim* StatusIcon() {
        // The icon reuses band fields: enabled holds the mode and startAngle the status id. Width
        // and height count from the centre, so 8 gives the 16 pixel side.
        CEffectPrim* prim = Launch(0);
        prim->bands[0].enabled = static_cast<uint8_t>(CEffectPrim::kModeStatusIcon);
        prim->bands[0].startAngle = kShownStatus;
        prim->base = {100.0f, 50.0f, 0.0f};
        prim->width = prim->height = 8.0f;
        return prim;
    }

    size_t QueuedFans() const { return renderer.ListSize(CRenderer::ChooseList(CCooltimerMgr::kFanFlags, 1)); }
};

TEST_F(PrimScreenKinds, StatusIconCountsDownAndDrawsItsFanUnlessUnlimitedOrBlinded) {
    struct Case {
        const char* name;
        int32_t endTime;  // relative to now, or an absolute mark
        bool absolute;
        bool blinded;
        int32_t ticks;
        size_t fans;
    };
    // With now at 900000, the running status ends at 905500, and 5500 / 1000 is cut to 5. The
    // value 999 means no countdown and comes with no fan: for the no-end mark, for an end of 0 and
    // for an end already past. Blinding removes the fan but leaves the countdown at 5.
    const Case cases[] = {
        {"running", 5500, false, false, 5, 1},
        {"running, blinded", 5500, false, true, 5, 0},
        {"without end", kStatusNoEnd, true, false, 999, 0},
        {"end 0", 0, true, false, 999, 0},
        {"ended", -10, false, false, 999, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GetActiveStatuses().clear();
        const int32_t end = c.absolute ? c.endTime : static_cast<int32_t>(g_screenNow) + c.endTime;
        GetActiveStatuses().push_back({kShownStatus, end, 0, 8000, 5500});
        CCooltimerMgr::GetInstance().AddTimer(kShownStatus, 8000, g_screenNow, 2500);
        ViewTintFlag = c.blinded ? 1 : 0;
        CEffectPrim* prim = StatusIcon();
        Tick();
        EXPECT_EQ(prim->bands[0].ticks, c.ticks);
        const std::vector<QueuedFace> faces = RenderFrame();
        EXPECT_EQ(QueuedFans(), c.fans);
        EXPECT_EQ(CCooltimerMgr::GetInstance().QueuedStatusClocks(), 0u) << "built fans never wait past the icon";
        if (c.fans) {
            const CCooltimer* clock = CCooltimerMgr::GetInstance().FindTimer(kShownStatus);
            EXPECT_EQ(std::tuple(clock->x, clock->y), std::tuple(120, 80)) << "the fan is centred on the icon";
        }
        world.ClearObjects();
    }
}

TEST_F(PrimScreenKinds, StatusIconAlwaysDrawsItsFirstTexture) {
    CEffectPrim* prim = StatusIcon();
    // With a delay of one tick, three ticks would move an animation on, so curMotion staying 0
    // shows that the icon does not animate.
    prim->animDelay = 1;
    Tick(3);
    const std::vector<QueuedFace> faces = RenderFrame();
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(prim->curMotion, 0);
    EXPECT_EQ(faces[0].texture, texture1x1);
    EXPECT_EQ(faces[1].texture, texture1x1);
}

// The quarter turn swaps the extents: 5 either side in x and 10 in y. The corners also shift by
// half a pixel, so x runs from 120 - 5 - 0.5 = 114.5 to 124.5 and y from 80 - 10 - 0.5 = 69.5 to
// 89.5.
TEST_F(PrimScreenKinds, TurnedQuadFacesAgainstRecordedNumbers) {
    CEffectPrim* prim = nullptr;
    const std::vector<QueuedFace> faces = LaunchTickRender(
        0, 1,
        [](CEffectPrim& p) {
            p.base = {100.0f, 50.0f, 0.0f};
            p.width = 10.0f;
            p.height = 5.0f;
            p.spin = 90.0f;
            p.useRenderFlags = 1;
            p.renderFlags = 1;
        },
        &prim);
    ASSERT_EQ(faces.size(), 2u);
    // (x, y, u, v) of the six vertices; pos is (120, 80), the quad turned a quarter.
    const float expected[2][3][4] = {{{114.5f, 69.5f, 0, 1}, {124.5f, 69.5f, 0, 0}, {114.5f, 89.5f, 1, 1}},
                                     {{114.5f, 89.5f, 1, 1}, {124.5f, 69.5f, 0, 0}, {124.5f, 89.5f, 1, 0}}};
    for (int f = 0; f < 2; ++f)
        for (int i = 0; i < 3; ++i) {
            const TLVertex& v = faces[f].vertices[i];
            EXPECT_NEAR(v.x, expected[f][i][0], 1e-3) << f << "," << i;
            EXPECT_NEAR(v.y, expected[f][i][1], 1e-3) << f << "," << i;
            EXPECT_EQ(v.tu, expected[f][i][2]);
            EXPECT_EQ(v.tv, expected[f][i][3]);
            EXPECT_FLOAT_EQ(v.z, 0.000001f);
            EXPECT_FLOAT_EQ(v.rhw, 0.999999f);
            EXPECT_EQ(v.diffuse, prim->packedColor);
        }
}

TEST_F(PrimScreenKinds, RingStepsAreRaisedUntilTheRingFitsTheFaces) {
    struct Case {
        float step;
        size_t faces;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A ring segment takes two faces: 360 / 36 gives 10 segments and 20 faces. A step of 1 would
    // need 720, so it is raised until the ring fits in 512. Zero, negative and NaN steps end at
    // the same limit; NaN needs care because it fails both "less than" and "greater than" tests.
    // Steps beyond a full circle give no segment.
    const Case cases[] = {{36.0f, 20}, {90.0f, 8}, {1.0f, 512}, {0.0f, 512}, {-5.0f, 512}, {nan, 512}, {400.0f, 0},
                          {inf, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        const std::vector<QueuedFace> faces = LaunchTickRender(4, 1, [&](CEffectPrim& p) {
            p.paramFloat1 = c.step;
            p.paramFloat14 = 40.0f;
            p.paramFloat4 = 10.0f;
        });
        EXPECT_EQ(faces.size(), c.faces);
        world.ClearObjects();
    }
}

TEST_F(PrimScreenKinds, RingUTurnsOverEveryFourSteps) {
    CEffectPrim* prim = nullptr;
    const std::vector<QueuedFace> faces = LaunchTickRender(
        4, 1,
        [](CEffectPrim& p) {
            p.paramFloat14 = 40.0f;
            p.paramFloat4 = 10.0f;
        },
        &prim);
    ASSERT_EQ(faces.size(), 20u);
    EXPECT_FLOAT_EQ(prim->scale, 10.0f) << "thickness capped by paramFloat4";
    // Segment k starts at u = (k % 4) / 4, so the fifth one, k = 4, is back at 0. Two faces make a
    // segment, hence the index 2 * k.
    const float starts[] = {0.0f, 0.25f, 0.5f, 0.75f, 0.0f};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(faces[2 * k].vertices[0].tu, starts[k]) << k;
    // The first inner point lies at angle 0, radius 30, right of (20, 30).
    EXPECT_NEAR(faces[0].vertices[0].x, 50.0f, 1e-3);
    EXPECT_NEAR(faces[0].vertices[0].y, 30.0f, 1e-3);
}

// The height starts below zero, so the first tick restarts it at 0 and turns the speed from -3 to
// 3. Adding the acceleration gives 4, and the height becomes 0 + 4. The second tick has nothing to
// bounce: 4 + 1 = 5, then 4 + 5 = 9.
TEST_F(PrimScreenKinds, FanRebounds) {
    CEffectPrim* prim = Launch(3);
    prim->height = -2.0f;
    prim->heightSpeed = -3.0f;
    prim->heightAccel = 1.0f;
    Tick();
    EXPECT_FLOAT_EQ(prim->heightSpeed, 4.0f);
    EXPECT_FLOAT_EQ(prim->height, 4.0f);
    Tick();
    EXPECT_FLOAT_EQ(prim->heightSpeed, 5.0f);
    EXPECT_FLOAT_EQ(prim->height, 9.0f);
    const std::vector<QueuedFace> faces = RenderFrame();
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_FLOAT_EQ(faces[0].vertices[0].x, 20.0f);
}

TEST_F(PrimScreenKinds, KiteTipIsOpaqueWhite) {
    // Width and height are full extents here, unlike the quad's: 20 wide puts the side corners 10
    // from the centre, and 24 high puts the tip 12 below it. Vertex 1 of both faces is the tip,
    // which ignores the alpha of 100.
    const std::vector<QueuedFace> faces = LaunchTickRender(2, 1, [](CEffectPrim& p) {
        p.width = 20.0f;
        p.height = 24.0f;
        p.alpha = 100.0f;
    });
    ASSERT_EQ(faces.size(), 2u);
    for (const QueuedFace& face : faces) {
        EXPECT_EQ(face.vertices[1].diffuse, 0xFFFFFFFFu);
        EXPECT_NE(face.vertices[0].diffuse, 0xFFFFFFFFu);
        EXPECT_FLOAT_EQ(face.vertices[1].y, 30.0f + 12.0f);
    }
    EXPECT_FLOAT_EQ(faces[0].vertices[0].x, 20.0f - 10.0f);
    EXPECT_FLOAT_EQ(faces[1].vertices[0].x, 20.0f + 10.0f);
}

TEST_F(PrimScreenKinds, QuadKindsWithOneFrameAndNoLoopEndOnTheirFirstTick) {
    for (int kind : {0, 1, 2}) {
        CEffectPrim* prim = Launch(kind);
        prim->textureCount = 1;
        prim->loopAnim = 0;
        // The primitive is expected to be gone after this tick, so the pointer is only handed to
        // Alive and its fields are not read.
        Tick();
        EXPECT_FALSE(Alive(prim)) << kind;
    }
}

TEST_F(PrimScreenKinds, JitterWithoutAPeriodGetsOne) {
    for (int kind : {0, 2})
        for (int32_t stopFrame : {0, -3}) {
            CEffectPrim* prim = Launch(kind);
            prim->motionFlags = 0x8;
            prim->stopFrame = stopFrame;
            Tick();
            EXPECT_GE(prim->stopFrame, 10) << kind;
            EXPECT_LE(prim->stopFrame, 19) << kind;
            world.ClearObjects();
        }
}

TEST_F(PrimScreenKinds, SwitchValuesApplyOnTheirTickUnlessUnset) {
    CEffectPrim* prim = Launch(0);
    prim->switchFrame = 1;
    prim->switchWidthSpeed = 2.0f;
    prim->heightSpeed = 1.0f;
    // The switch takes effect on the second tick: width grows by 2 once, while height grows by 1
    // in both ticks.
    Tick(2);
    EXPECT_FLOAT_EQ(prim->width, 2.0f);
    EXPECT_FLOAT_EQ(prim->height, 2.0f) << "an unset switch value keeps the field";
}

TEST_F(PrimScreenKinds, AbsoluteQuadMovesAlongItsDirection) {
    CEffectPrim* prim = Launch(0);
    // This flag makes the base absolute: x starts at 300, not at 20 + 300. Direction 90 points
    // along +x, and three ticks at speed 2 add 6.
    prim->motionFlags = 0x4;
    prim->base = {300.0f, 200.0f, 0.0f};
    prim->direction = 90.0f;
    prim->speed = 2.0f;
    Tick(3);
    EXPECT_NEAR(prim->pos[0], 300.0f + 6.0f, 1e-3) << "the motion adds up in offset";
    EXPECT_NEAR(prim->pos[1], 200.0f, 1e-3);
}

}  // namespace

namespace {

using PrimScreenFrame = tal::test::PrimFrameTest;

TEST_F(PrimScreenFrame, QuadKiteFanAndRing) {
    CEffectPrim* quad = Launch(0);
    quad->base = {40.0f, 35.0f, 0.0f};
    quad->width = 18.0f;
    quad->height = 10.0f;
    quad->spin = 30.0f;
    CEffectPrim* kite = Launch(2);
    kite->base = {115.0f, 35.0f, 0.0f};
    kite->width = 36.0f;
    kite->height = 44.0f;
    kite->alpha = 160.0f;
    CEffectPrim* fan = Launch(3);
    fan->base = {40.0f, 105.0f, 0.0f};
    fan->height = 40.0f;
    fan->direction = 90.0f;
    fan->paramFloat1 = 35.0f;
    // Steps of 20 degrees give 18 segments, and the band reaches from radius 26 inwards by at most
    // 9.
    CEffectPrim* ring = Launch(4);
    ring->base = {115.0f, 88.0f, 0.0f};
    ring->paramFloat14 = 26.0f;
    ring->paramFloat4 = 9.0f;
    ring->paramFloat1 = 20.0f;
    Tick(1);
    const tal::test::RgbImage frame = DrawFrame();
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "prim_screen", 3, 16));
}

}  // namespace
