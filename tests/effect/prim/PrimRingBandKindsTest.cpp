/*
 * Checks two kinds of banded ring effect, 23, whose walls rise to a cap, and 24, whose walls
 * pulse, through their band state and the faces they queue. The tests fill a RingBand by hand,
 * tick, render, and compare vertices, colours and face counts with worked numbers.
 * LaunchTickRender does this in one call, while Launch and Tick serve where a band is changed or
 * watched between ticks. Ticks, alpha, angle and heights carry over from tick to tick, so the
 * expected values depend on the tick count. A second fixture compares a drawn frame with a stored
 * image.
 */
#include "PrimFrameFixture.h"
#include "PrimTestFixture.h"

#include <algorithm>
#include <cstring>

namespace {

using tal::test::PrimTest;
using tal::test::QueuedFace;

class PrimRingBandKinds : public PrimTest {
protected:
    // A closed upright ring of radius 50 and peak height 20 in band b.
    static void Ring(CEffectPrim& p, int b, int16_t startAngle = 0) {
        // Alpha is left as launched, so a test that draws kind 24 without ticking has to set it
        // itself.
        RingBand& band = p.bands[b];
        band.enabled = 1;
        band.arc = 360;
        band.size = 50.0f;
        band.amplitude = 20.0f;
        band.tilt = 90;
        band.startAngle = startAngle;
    }

    // Runs a world point through the renderer's own ProjectVertex with the fixture's view, so that
    // expected and queued vertices share one projection.
    TLVertex Projected(float x, float y, float z) const {
        const float p[3] = {x, y, z};
        TLVertex out;
        renderer.ProjectVertex(p, view, &out);
        return out;
    }

    // Uses exact equality, because corners that only nearly meet would leave a crack. Colour and
    // texture coordinates are ignored.
    static bool SameVertex(const TLVertex& a, const TLVertex& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.rhw == b.rhw;
    }
};

TEST_F(PrimRingBandKinds, RaisedWallFacesAgainstRecordedNumbers) {
    CEffectPrim* prim = nullptr;
    // 90 ticks raise the walls fully; three degrees a tick turn the ring from 90 to 0.
    const std::vector<QueuedFace> faces = LaunchTickRender(
        23, 90,
        [](CEffectPrim& p) {
            Ring(p, 0, 90);
            p.lifeTime = 1000;
            p.scale = 0.0f;
        },
        &prim);
    ASSERT_EQ(faces.size(), 40u);
    // 90 + 90 * 3 = 360, which has to wrap to 0.
    EXPECT_EQ(prim->bands[0].startAngle, 0);
    EXPECT_EQ(prim->bands[0].alpha, 180);
    // Profile point 1 stands 20 sin 9 = 3.1287 high, 18 degrees round the ring.
    const TLVertex p1 = Projected(50.0f, 0.0f, 0.0f);
    // A step is 360 / 20 = 18 degrees, so x = 50 cos 18 = 47.5528 and z = 50 sin 18 = 15.4508. Up
    // is negative y.
    const TLVertex p2 = Projected(47.5528f, 0.0f, 15.4508f);
    const TLVertex p3 = Projected(47.5528f, -3.12869f, 15.4508f);
    const TLVertex p4 = Projected(50.0f, 0.0f, 0.0f);
    const TLVertex* first = faces[0].vertices;
    const TLVertex* second = faces[1].vertices;
    // The first triangle runs previous bottom, current bottom, current top; the second runs
    // previous top, current top, previous bottom. p4 equals p1 because the wall has no height at
    // point 0.
    const TLVertex* expected[6] = {&p1, &p2, &p3, &p4, &p3, &p1};
    for (int i = 0; i < 6; ++i) {
        const TLVertex& v = i < 3 ? first[i] : second[i - 3];
        EXPECT_NEAR(v.x, expected[i]->x, 1e-2) << i;
        EXPECT_NEAR(v.y, expected[i]->y, 1e-2) << i;
        EXPECT_NEAR(v.rhw, expected[i]->rhw, 1e-6) << i;
        // 0xB4 is the band's alpha of 180 in the top byte.
        EXPECT_EQ(v.diffuse, 0xB4FFFFFFu) << i;
    }
    const float u[6] = {0.0f, 1.0f / 21, 1.0f / 21, 0.0f, 1.0f / 21, 0.0f};
    const float v[6] = {1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    for (int i = 0; i < 6; ++i) {
        const TLVertex& x = i < 3 ? first[i] : second[i - 3];
        EXPECT_FLOAT_EQ(x.tu, u[i]) << i;
        EXPECT_FLOAT_EQ(x.tv, v[i]) << i;
    }
    EXPECT_EQ(faces[0].destBlend, kPrimBlendInvSrcAlpha);
    // The wall's middle (point 10) reaches the full amplitude.
    EXPECT_NEAR(prim->bands[0].heights[10], 20.0f, 1e-4);
    EXPECT_NEAR(prim->bands[0].heights[0], 0.0f, 1e-4);
}

TEST_F(PrimRingBandKinds, ClosedRingJoinsItsEndToItsStart) {
    for (int16_t start : {0, 123, 359}) {
        SCOPED_TRACE(start);
        // Seen: a ring of alpha 0 queues nothing.
        const std::vector<QueuedFace> faces = LaunchTickRender(24, 0, [&](CEffectPrim& p) {
            Ring(p, 0, start);
            p.bands[0].alpha = 120;
        });
        // With two faces a quad, the twentieth and last quad starts at faces[38].
        ASSERT_EQ(faces.size(), 40u);
        // The last quad's current bottom point is the first quad's previous one.
        EXPECT_TRUE(SameVertex(faces[38].vertices[1], faces[0].vertices[0]));
        world.ClearObjects();
    }
}

TEST_F(PrimRingBandKinds, WallsStayAtTheirCapOnceReached) {
    CEffectPrim* prim = Launch(23);
    Ring(*prim, 0);
    prim->lifeTime = 1000;
    Tick(90);
    // Holds the heights of points 0 to 20, the 21 corners of a 20-step ring, for a bitwise
    // comparison.
    float full[21];
    std::memcpy(full, prim->bands[0].heights, sizeof full);
    Tick(60);
    EXPECT_EQ(std::memcmp(full, prim->bands[0].heights, sizeof full), 0) << "no change after tick 90";
    prim->bands[0].amplitude = 10.0f;
    Tick();
    EXPECT_NEAR(prim->bands[0].heights[10], 10.0f, 1e-4) << "a lower cap clamps and marks the point";
    EXPECT_EQ(prim->bands[0].reached[10], 1);
    prim->bands[0].amplitude = 40.0f;
    Tick(5);
    EXPECT_NEAR(prim->bands[0].heights[10], 10.0f, 1e-4) << "a reached point is not recomputed";
}

TEST_F(PrimRingBandKinds, ScaleThreeAnimatesOnlyTheFourthBandButDrawsAll) {
    CEffectPrim* prim = nullptr;
    const std::vector<QueuedFace> faces = LaunchTickRender(
        23, 5,
        [](CEffectPrim& p) {
            Ring(p, 0);
            Ring(p, 3);
            p.scale = 3.0f;
        },
        &prim);
    EXPECT_EQ(prim->bands[0].ticks, 0);
    EXPECT_EQ(prim->bands[0].alpha, 0);
    EXPECT_EQ(prim->bands[3].ticks, 5);
    EXPECT_EQ(prim->bands[3].alpha, 40);
    EXPECT_EQ(prim->bands[3].startAngle, 0) << "band 3 does not turn";
    // Two bands of 40 faces. Band 0 still has alpha 0, so for kind 23 alpha does not decide
    // whether a band is queued.
    EXPECT_EQ(faces.size(), 80u);
}

TEST_F(PrimRingBandKinds, PulseAlphaRisesToAtMost80AndFadesAtTheEnd) {
    CEffectPrim* prim = Launch(24);
    Ring(*prim, 1);
    prim->lifeTime = 150;
    int highest = 0;
    for (int t = 0; t < 135; ++t) {
        Tick();
        // The peak is tracked on the way, since the fade has already lowered alpha when the loop
        // ends.
        highest = std::max<int>(highest, prim->bands[1].alpha);
    }
    EXPECT_EQ(highest, 80);
    // The fade covers ticks 130 to 135, which are six ticks, leaving 50.
    EXPECT_EQ(prim->bands[1].alpha, 80 - 5 * 6) << "five a tick from 20 ticks before the end";
    EXPECT_EQ(prim->bands[1].startAngle, 270) << "two degrees a tick";
    // Heights pulse about the profile by 30 percent.
    const float profile = 20.0f * GetSin(90);
    // Point 10 lies at 90 degrees of the profile, so the height must stay between 14 and 26, with
    // a little room for rounding.
    EXPECT_GE(prim->bands[1].heights[10], profile * 0.7f - 1e-3f);
    EXPECT_LE(prim->bands[1].heights[10], profile * 1.3f + 1e-3f);
}

TEST_F(PrimRingBandKinds, ShortOrBrokenArcsAndAnglesStayBounded) {
    struct Case {
        int16_t arc;
        size_t faces;
    };
    // An arc below 20 steps by one degree.
    const Case cases[] = {{10, 20}, {1, 2}, {0, 0}, {-5, 0}, {39, 78}, {32767, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arc);
        CEffectPrim* prim = nullptr;
        const std::vector<QueuedFace> faces = LaunchTickRender(
            23, 1,
            [&](CEffectPrim& p) {
                Ring(p, 0);
                p.bands[0].arc = c.arc;
                // Start angle and tilt lie far outside a full turn; after one tick the start angle
                // must be back in 0 to 359.
                p.bands[0].startAngle = -500;
                p.bands[0].tilt = 32000;
            },
            &prim);
        EXPECT_EQ(faces.size(), c.faces);
        EXPECT_GE(prim->bands[0].startAngle, 0);
        EXPECT_LT(prim->bands[0].startAngle, 360);
        world.ClearObjects();
    }
}

}  // namespace

namespace {

class PrimRingBandFrame : public tal::test::PrimFrameTest {
protected:
    void SetUp() override {
        // The base set-up runs first so that the camera values below are the ones that stay.
        PrimFrameTest::SetUp();
        // Looking a little down onto the ground.
        view.MakeXRotation(0.45f);
        view.m[3][1] = 10.0f;
        view.m[3][2] = 420.0f;
    }
};

TEST_F(PrimRingBandFrame, TwoRaisedWalls) {
    CEffectPrim* prim = Launch(23);
    prim->lifeTime = 1000;
    prim->scale = 0.0f;
    const float sizes[2] = {45.0f, 25.0f};
    // Band 0 is the wide, leaning wall (size 45, amplitude 30, tilt 60), and band 1 stands upright
    // inside it (25, 20, 90).
    for (int b = 0; b < 2; ++b) {
        RingBand& band = prim->bands[b];
        band.enabled = 1;
        band.arc = 360;
        band.size = sizes[b];
        band.amplitude = 30.0f - 10.0f * b;
        band.tilt = 60 + 30 * b;
    }
    Tick(90);
    const tal::test::RgbImage frame = DrawFrame();
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "prim_ringband", 3, 16));
}

}  // namespace
