/*
 * Pins down how the flat squares of kinds 26, 28 and 39 move and how they are drawn. The first
 * group steps a primitive without drawing it and checks angles, tilts and sizes band by band. The
 * second launches a square into a world, renders it and reads the queued faces along with the
 * corners the draw leaves in the band's points. The last draws several squares unticked into one
 * picture and compares it with a stored golden.
 */
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "effect/prim/PrimKindTable.h"
#include "PrimTestFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using FlatSquareProcess = tal::test::PrimStepTest<false>;

// The square turns one degree a tick: 358 goes to 361 and wraps to 1 after three ticks, while
// variant 14 turns backwards, so 1 goes to -2 and wraps to 358. A full 360 backward ticks must
// land on 0 again, not on 360.
TEST_F(FlatSquareProcess, TurningSquareWrapsBothWaysAndFollowsTheOwner) {
    struct Case {
        float variant;
        int16_t from;
        int ticks;
        int16_t to;
    } cases[] = {{0.0f, 358, 3, 1}, {14.0f, 1, 3, 358}, {14.0f, 0, 360, 0}, {1.0f, 0, 90, 90}};
    for (const Case& c : cases) {
        auto prim = Make(26);
        prim->bands[0].heights[4] = c.variant;
        prim->bands[0].startAngle = c.from;
        owner.pos[0] = 7.0f;
        Tick(*prim, c.ticks);
        EXPECT_EQ(prim->bands[0].startAngle, c.to) << c.variant << " from " << c.from;
        EXPECT_EQ(prim->pos[0], 7.0f);
    }
}

// With one texture, a delay of one tick and no looping, the animation is over within the five
// steps. The kind's process function is called directly here, and its true result means that the
// primitive lives on.
TEST_F(FlatSquareProcess, TurningSquareKeepsLivingPastAnEndedAnimation) {
    auto prim = Make(26);
    prim->loopAnim = 0;
    prim->textureCount = 1;
    prim->animDelay = 1;
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(PrimKindTable::Find(26)->process(*prim));
}

// Tilt rises by 3 a tick, so 358 wraps to 1 at once, and 1 + 119 ticks add 360, which brings both
// bands back to where they began. Band 2 lies outside the pair that turns.
TEST_F(FlatSquareProcess, PulsingSquaresTurnBothBandsEvenDisabledWithAPeriodOf120) {
    auto prim = Make(28);
    prim->bands[0].enabled = 1;
    prim->bands[0].tilt = 10;
    prim->bands[1].tilt = 358;
    prim->bands[2].tilt = 5;
    Tick(*prim);
    EXPECT_EQ(prim->bands[0].tilt, 13);
    EXPECT_EQ(prim->bands[1].tilt, 1);
    EXPECT_EQ(prim->bands[2].tilt, 5);
    Tick(*prim, 119);
    EXPECT_EQ(prim->bands[0].tilt, 10);
    EXPECT_EQ(prim->bands[1].tilt, 358);
}

TEST_F(FlatSquareProcess, SquareVariants) {
    struct Case {
        float variant;
        int16_t startAngle;
        int16_t expectAngle, expectTilt;
        float expectSize;
    } cases[] = {
        {4.0f, 356, 2, 103, 10.0f},    // turns 6, pulses 3
        {10.0f, 200, 203, 100, 10.3f}, // past 180: grows
        {10.0f, 100, 103, 100, 9.7f},  // shrinks
        {11.0f, 10, 13, 100, 10.0f},   {12.0f, 10, 13, 100, 10.0f},
        {2.0f, 10, 10, 101, 10.0f},    {7.0f, 10, 10, 103, 10.0f},
    };
    for (const Case& c : cases) {
        auto prim = Make(39);
        for (int k = 0; k < 4; ++k) {
            RingBand& band = prim->bands[k];
            // Band 1 is off while bands 2 and 3 are on, so the loop at the end catches either
            // mistake: moving a disabled band, or moving one past the first two.
            band.enabled = k == 1 ? 0 : 1;
            band.heights[4] = c.variant;
            band.startAngle = c.startAngle;
            band.tilt = 100;
            band.size = 10.0f;
        }
        Tick(*prim);
        EXPECT_EQ(prim->bands[0].startAngle, c.expectAngle) << c.variant;
        EXPECT_EQ(prim->bands[0].tilt, c.expectTilt) << c.variant;
        EXPECT_FLOAT_EQ(prim->bands[0].size, c.expectSize) << c.variant;
        // a disabled band and the bands past 1 stay as they were
        for (int k = 1; k < 4; ++k) {
            EXPECT_EQ(prim->bands[k].startAngle, c.startAngle);
            EXPECT_EQ(prim->bands[k].tilt, 100);
        }
    }
}

}  // namespace

namespace {

using tal::test::PrimTest;
using tal::test::QueuedFace;

// prim is the square of the latest Draw; the world holds it, so the pointer goes stale once the
// world's objects are cleared.
class FlatSquareRender : public PrimTest {
protected:
    // Two enabled bands of size 10 (band 0 at height -2, band 1 at -4),
    // drawn once without ticks.
    std::vector<QueuedFace> Draw(float scale, float variant = 0.0f, int16_t tilt = 0) {
        prim = Launch(26);
        prim->scale = scale;
        for (int k = 0; k < 2; ++k) {
            RingBand& band = prim->bands[k];
            band.enabled = 1;
            band.alpha = 200;
            band.size = 10.0f;
            band.tilt = tilt;
            // Differs from the fixed angles 0 and 23, so a corner shows which one the draw used.
            band.startAngle = 40;
            band.heights[0] = -2.0f * static_cast<float>(k + 1);
            band.heights[4] = variant;
        }
        prim->bands[2].size = 10.0f;  // not enabled: not drawn
        return RenderFrame();
    }
    CEffectPrim* prim = nullptr;
};

// Two bands of two triangles make 4 faces, and 8 means that each square is drawn twice. Alpha 200
// is the 0xC8 on top of each colour. Scale 4 leaves the angle to the variant: 4 keeps the band's
// own 40, 3 gives the fixed 23.
TEST_F(FlatSquareRender, ScaleChoosesColourBlendDepthAndAngle) {
    struct Case {
        float scale, variant;
        size_t faces;
        uint32_t diffuse;
        int32_t destBlend;
        bool front;
        int angleOfBand1;  // the corner stored in points[2]
    } cases[] = {
        {1.0f, 0.0f, 4, 0xC8FFFFFFu, 2, false, 23}, {101.0f, 0.0f, 8, 0xC8FF0000u, 2, false, 23},
        {100.0f, 0.0f, 8, 0xC8FFFFFFu, 2, false, 40}, {110.0f, 0.0f, 4, 0xC8FFFFFFu, 6, false, 40},
        {0.0f, 0.0f, 4, 0xC8FFFFFFu, 6, false, 40}, {113.0f, 0.0f, 4, 0xC80505FFu, 2, true, 40},
        {114.0f, 0.0f, 4, 0xC89B0505u, 2, true, 40}, {15.0f, 0.0f, 4, 0xC823FF23u, 2, false, 23},
        {4.0f, 4.0f, 4, 0xC8FFFFFFu, 2, false, 40}, {4.0f, 3.0f, 4, 0xC8FFFFFFu, 2, false, 23},
        {112.5f, 0.0f, 4, 0xC8FFFFFFu, 2, false, 40}, {10.0f, 0.0f, 4, 0xC8FFFFFFu, 2, false, 40},
    };
    for (const Case& c : cases) {
        const std::vector<QueuedFace> faces = Draw(c.scale, c.variant);
        ASSERT_EQ(faces.size(), c.faces) << c.scale;
        for (const QueuedFace& face : faces) {
            EXPECT_EQ(face.vertices[0].diffuse, c.diffuse) << c.scale;
            EXPECT_EQ(face.srcBlend, 5);
            EXPECT_EQ(face.destBlend, c.destBlend) << c.scale;
            EXPECT_EQ(face.texture, texture1x1);
            EXPECT_EQ(face.vertices[0].z == 1e-9f, c.front) << c.scale;
        }
        // at tilt 0 the half-diagonal is 0.9 of the size
        const Vector3 corner = prim->bands[1].points[2];
        EXPECT_NEAR(corner.x, GetCos(c.angleOfBand1) * 9.0f, 1e-5f) << c.scale;
        EXPECT_NEAR(corner.z, GetSin(c.angleOfBand1) * 9.0f, 1e-5f) << c.scale;
        EXPECT_EQ(corner.y, -4.0f);
        // Clears the square so that the next case counts only its own faces; prim must not be read
        // after this.
        world.ClearObjects();
    }
}

TEST_F(FlatSquareRender, CornersPulseWithTiltAndGoOutAroundTheSquare) {
    Draw(1.0f, 0.0f, 90);
    const RingBand& band = prim->bands[0];
    // a, b, c, d of the quad are the corners at f, f + 90, f + 180, f + 270
    const Vector3 expected[4] = {{0.0f, -2.0f, 10.0f}, {-10.0f, -2.0f, 0.0f}, {10.0f, -2.0f, 0.0f},
                                 {0.0f, -2.0f, -10.0f}};
    // points does not keep the order of the quad: it holds the corners at f + 90, f + 180, f and f
    // + 270. Scale 1 fixes f at 0 for band 0, so the start angle of 40 plays no part, and tilt 90
    // takes the half-diagonal from 9 to the full 10.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(band.points[i].x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(band.points[i].z, expected[i].z, 1e-4f) << i;
    }
}

// The first face of kind 28 at (30, 0, 20) against numbers recorded once.
TEST_F(FlatSquareRender, RecordedFaces) {
    owner->pos[0] = 30.0f, owner->pos[2] = 20.0f;
    CEffectPrim* p = nullptr;
    const std::vector<QueuedFace> faces = LaunchTickRender(
        28, 10,
        [](CEffectPrim& q) {
            q.bands[0].enabled = 1;
            q.bands[0].alpha = 180;
            q.bands[0].size = 40.0f;
            q.bands[0].heights[0] = -5.0f;
        },
        &p);
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(p->bands[0].tilt, 30);
    // Only band 0 is on, which makes one quad of two triangles; the second ends on the first one's
    // last and first corners.
    const float expected[2][3][4] = {
        {{883.4670f, 198.5686f, 0.9609517f, 0.0045455f},
         {531.9747f, 204.6709f, 0.9676915f, 0.0038760f},
         {253.7098f, 198.5686f, 0.9609517f, 0.0045455f}},
        {{620.4911f, 189.9181f, 0.9513976f, 0.0054945f},
         {253.7098f, 198.5686f, 0.9609517f, 0.0045455f},
         {883.4670f, 198.5686f, 0.9609517f, 0.0045455f}},
    };
    for (int f = 0; f < 2; ++f)
        for (int i = 0; i < 3; ++i) {
            const TLVertex& v = faces[f].vertices[i];
            EXPECT_NEAR(v.x, expected[f][i][0], 1e-3f);
            EXPECT_NEAR(v.y, expected[f][i][1], 1e-3f);
            EXPECT_NEAR(v.z, expected[f][i][2], 1e-6f);
            EXPECT_NEAR(v.rhw, expected[f][i][3], 1e-7f);
            EXPECT_EQ(v.diffuse, 0xB4FFFFFFu);
        }
}

}  // namespace

#include "PrimFrameFixture.h"

namespace {

class FlatSquareFrame : public tal::test::PrimFrameTest {
protected:
    FlatSquareFrame() : PrimFrameTest(tal::test::kGlowOnGroundFrame) {}
};

TEST_F(FlatSquareFrame, SquaresOfSeveralScalesDrawAsTheGolden) {
    // Nothing is ticked, so the angles and tilts given here are the ones drawn. The second square
    // is 0.6 of the first, fainter (140 against 220) and 2 units higher; a size of 45 gives
    // squares of 45 and 27.
    auto square = [&](int kind, const Vector3& at, float scale, float size, int16_t startAngle, int16_t tilt) {
        CEffectPrim& prim = Add(kind, at);
        prim.scale = scale;
        for (int k = 0; k < 2; ++k) {
            RingBand& band = prim.bands[k];
            band.enabled = 1;
            band.alpha = static_cast<int16_t>(220 - 80 * k);
            band.size = size * (1.0f - 0.4f * static_cast<float>(k));
            band.startAngle = startAngle;
            band.tilt = tilt;
            band.heights[0] = -2.0f * static_cast<float>(k);
        }
        return &prim;
    };
    square(26, {-100.0f, 0.0f, 0.0f}, 1.0f, 45.0f, 0, 0);        // white, fixed angles 0 and 23
    square(28, {0.0f, 0.0f, 0.0f}, 101.0f, 50.0f, 0, 90);        // red, drawn twice
    square(39, {100.0f, 0.0f, 0.0f}, 113.0f, 40.0f, 30, 270);    // blue, in front, own angle
    square(26, {0.0f, 0.0f, 110.0f}, 110.0f, 60.0f, 45, 180);    // alpha blended, own angle
    square(26, {-20.0f, 0.0f, -110.0f}, 15.0f, 30.0f, 0, 0);     // green
    ExpectGolden("prim_flatsquare");
}

}  // namespace
