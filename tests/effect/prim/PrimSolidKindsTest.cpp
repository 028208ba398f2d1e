// Kinds 9, 14 to 17, 20 and 22: the recorded faces of the pyramid, the
// flying quad's motion, switch, landing, arrival and colour cycle, the
// sphere's face budget, and the kinds that draw nothing.
#include "3dlib/TrigTables.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "PrimFrameFixture.h"
#include "PrimTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using SolidKindsTest = tal::test::PrimTest;

// The world point p as the face vertex v should show it.
void ExpectSolidVertex(const TLVertex& v, const Matrix& view, const Vector3& p, float u, float tv, uint32_t colour) {
    // The shared helper is given neither depth nor colour, so rhw is compared here with what
    // MakeScreenVertex yields for the same point, and the colour must match bit for bit.
    tal::test::ExpectScreenVertex(v, view, p, u, tv);
    TLVertex expected;
    MakeScreenVertex(expected, view, p);
    EXPECT_NEAR(v.rhw, expected.rhw, 1e-6f);
    EXPECT_EQ(v.diffuse, colour);
}

// Face k takes its base edge from corners[k] and puts the apex between the two ends, six units
// along +z. The texture runs on from face to face: face 1 spans u 0.2 to 0.4, so the four faces
// use 0 to 0.8, with v 1 on the base and 0 at the apex.
TEST_F(SolidKindsTest, PyramidFacesRunFromEachBaseCornerOverTheApex) {
    CEffectPrim* prim = Launch(9);
    prim->pos[0] = 10.0f;
    prim->pos[2] = 20.0f;
    prim->scale = 4.0f;
    prim->height = 6.0f;
    prim->packedColor = 0x80112233u;
    ASSERT_EQ(Draw(*prim), 4);
    const Vector3 at{10.0f, 0.0f, 20.0f};
    const Vector3 apex = at + Vector3(0, 0, 6);
    // The edges do not form one continuous loop: faces 0 and 1 both start from (-4, -4).
    // Reordering a pair would break the match with u, which grows from the pair's first corner to
    // its second.
    const Vector3 corners[4][2] = {{{-4, -4, 0}, {4, -4, 0}},
                                   {{-4, -4, 0}, {-4, 4, 0}},
                                   {{-4, 4, 0}, {4, 4, 0}},
                                   {{4, 4, 0}, {4, -4, 0}}};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const PrimFace& f = prim->faces[k];
        ExpectSolidVertex(f.vertices[0], view, at + corners[k][0], 0.2f * k, 1.0f, 0x80112233u);
        ExpectSolidVertex(f.vertices[1], view, apex, 0.2f * k, 0.0f, 0x80112233u);
        ExpectSolidVertex(f.vertices[2], view, at + corners[k][1], 0.2f * (k + 1), 1.0f, 0x80112233u);
        EXPECT_EQ(f.texture, texture1x1);
    }
}

// Pins absolute numbers, because the test above takes its expectation from MakeScreenVertex and
// would follow a change made there. The rhw values are the reciprocals of 220 and 226: the base at
// z 20 and the apex at z 26, each 200 further on from the camera. The apex has y 0 and so lands on
// row 240, half of 480.
TEST_F(SolidKindsTest, PyramidFaceKeepsItsRecordedScreenNumbers) {
    CEffectPrim* prim = Launch(9);
    prim->pos[0] = 10.0f;
    prim->pos[2] = 20.0f;
    prim->scale = 4.0f;
    prim->height = 6.0f;
    ASSERT_EQ(Draw(*prim), 4);
    // Face 2: (-4, 4, 0), the apex (0, 0, 6), (4, 4, 0) from (10, 0, 20), 640 x 480.
    const float recorded[3][4] = {{369.7177f, 273.1451f, 0.9609518f, 1.0f / 220.0f},
                                  {400.6629f, 240.0000f, 0.9621666f, 1.0f / 226.0f},
                                  {436.0079f, 273.1451f, 0.9609518f, 1.0f / 220.0f}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TLVertex& v = prim->faces[2].vertices[i];
        EXPECT_NEAR(v.x, recorded[i][0], 0.01f);
        EXPECT_NEAR(v.y, recorded[i][1], 0.01f);
        EXPECT_NEAR(v.z, recorded[i][2], 1e-5f);
        EXPECT_NEAR(v.rhw, recorded[i][3], 1e-7f);
    }
}

TEST_F(SolidKindsTest, EveryFrameCrossQuadsStepInFramesWithoutTicks) {
    CEffectPrim* still = Launch(16);
    CEffectPrim* everyFrame = Launch(16);
    // The mode is stored in the enabled byte of the first band. Two frames without a logic tick
    // then give counter 2 and, at speed 1, two units of z, while the quad without the mode stays
    // where it was launched.
    everyFrame->bands[0].enabled = static_cast<uint8_t>(CEffectPrim::kModeEveryFrame);
    for (CEffectPrim* prim : {still, everyFrame}) prim->speed = 1.0f;
    world.OnProcessWithoutTicks();
    world.OnProcessWithoutTicks();
    EXPECT_EQ(still->counter, 0);
    EXPECT_EQ(everyFrame->counter, 2);
    EXPECT_FLOAT_EQ(everyFrame->pos[2], owner->pos[2] + 2.0f);
    EXPECT_FLOAT_EQ(still->pos[2], owner->pos[2]);
}

TEST_F(SolidKindsTest, BluePyramidIsOpaqueBlueAndAdditive) {
    CEffectPrim* prim = Launch(117);
    // The value 3 in this byte gives the blue faces; packedColor is not set here.
    prim->bands[0].reached[0] = 3;
    prim->scale = 4.0f;
    prim->height = 6.0f;
    ASSERT_EQ(Draw(*prim), 4);
    const uint32_t c = prim->faces[0].vertices[0].diffuse;
    EXPECT_EQ(c >> 24, 0xFFu);
    // Red and green are held to the range 40 to 50 instead of one value, while alpha and blue are
    // exact.
    EXPECT_GE((c >> 16) & 0xFF, 40u);
    EXPECT_LE((c >> 16) & 0xFF, 50u);
    EXPECT_GE((c >> 8) & 0xFF, 40u);
    EXPECT_LE((c >> 8) & 0xFF, 50u);
    EXPECT_EQ(c & 0xFF, 255u);
    // Source alpha with a destination factor of one adds the face to what is behind it, and the
    // alpha of 255 adds it at full strength.
    EXPECT_EQ(prim->faces[0].srcBlend, kPrimBlendSrcAlpha);
    EXPECT_EQ(prim->faces[0].destBlend, kPrimBlendOne);
}

TEST_F(SolidKindsTest, PyramidMovesAlongItsForwardAxisAndStopsAtItsStopFrame) {
    CEffectPrim* prim = Launch(9);
    prim->speed = 2.0f;
    prim->motionFlags = 0x1;
    prim->stopFrame = 2;
    // Five ticks are two more than the stop frame lets through, and those two must add nothing.
    // The stop frame itself still moves, so three moves of 2 make 6.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(prim->OnProcess());
    // Forward is +z: moved on ticks 0, 1 and 2, then stopped.
    EXPECT_FLOAT_EQ(prim->pos[2], owner->pos[2] + 6.0f);
    EXPECT_EQ(prim->speed, 0.0f);
}

// Width and height are half extents: 3 gives z from -3 to 3 and 5 gives y from -5 to 5. Face 0
// holds three corners and the first vertex of face 1 is the fourth. Since +y points down, v0
// belongs to the upper edge.
TEST_F(SolidKindsTest, FlyingQuadFacesSpanItsWidthAndHeightInItsRotation) {
    CEffectPrim* prim = Launch(15);
    prim->width = 3.0f;
    prim->height = 5.0f;
    prim->v0 = 0.25f;
    prim->v1 = 0.75f;
    prim->packedColor = 0xFF0000FFu;
    ASSERT_EQ(Draw(*prim), 2);
    const Vector3 at = prim->Pos();
    ExpectSolidVertex(prim->faces[0].vertices[0], view, at + Vector3(0, -5, 3), 0, 0.25f, 0xFF0000FFu);
    ExpectSolidVertex(prim->faces[0].vertices[1], view, at + Vector3(0, -5, -3), 1, 0.25f, 0xFF0000FFu);
    ExpectSolidVertex(prim->faces[0].vertices[2], view, at + Vector3(0, 5, 3), 0, 0.75f, 0xFF0000FFu);
    ExpectSolidVertex(prim->faces[1].vertices[0], view, at + Vector3(0, 5, -3), 1, 0.75f, 0xFF0000FFu);
    // Standing on its bottom edge: twice as tall above the position.
    prim->motionFlags = 0x80;
    // The quad keeps its full size of 10 and is shifted up by one half extent: y runs from -10 to
    // 0 where it ran from -5 to 5.
    ASSERT_EQ(Draw(*prim), 2);
    ExpectSolidVertex(prim->faces[0].vertices[0], view, at + Vector3(0, -10, 3), 0, 0.25f, 0xFF0000FFu);
    ExpectSolidVertex(prim->faces[0].vertices[2], view, at + Vector3(0, 0, 3), 0, 0.75f, 0xFF0000FFu);
}

TEST_F(SolidKindsTest, SwitchFrameAppliesTheSetSwitchValuesOnceAndClearsThem) {
    CEffectPrim* prim = Launch(15);
    prim->switchFrame = 1;
    prim->switchSpeed = 4.0f;
    // 0.0001 is the marker for a switch value that is not set, so this velocity must not be
    // applied.
    prim->switchVelocity = {0.0001f, 0.0001f, 0.0001f};
    prim->widthSpeed = 1.0f;
    // The first tick runs at counter 0 and the second at counter 1, which is the switch frame.
    ASSERT_TRUE(prim->OnProcess());
    EXPECT_EQ(prim->switched, 0);
    ASSERT_TRUE(prim->OnProcess());
    EXPECT_EQ(prim->switched, 1);
    EXPECT_FLOAT_EQ(prim->speed, 4.0f);
    EXPECT_FLOAT_EQ(prim->widthSpeed, 1.0f);  // its switch value was not set
    // An applied value goes back to the marker, so it reads as not set from then on.
    EXPECT_FLOAT_EQ(prim->switchSpeed, 0.0001f);
    EXPECT_FLOAT_EQ(prim->switchExtra.x, 0.0001f);
}

TEST_F(SolidKindsTest, HeightStopsGrowingOnceAboveItsCap) {
    for (int kind : {15, 16}) {
        SCOPED_TRACE(kind);
        CEffectPrim* prim = Launch(kind);
        prim->heightSpeed = 4.0f;
        prim->maxHeight = 10.0f;
        // The cap is a threshold and not a clamp: in steps of 4 the height passes 10 by reaching
        // 12, its speed is zeroed, and the remaining ticks leave it at 12 instead of pulling it
        // back to 10.
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(prim->OnProcess());
        EXPECT_FLOAT_EQ(prim->height, 12.0f);
        EXPECT_EQ(prim->heightSpeed, 0.0f);
    }
}

TEST_F(SolidKindsTest, QuadFlyingToTheTargetEndsThereBeforeMoving) {
    CEffectPrim* prim = Launch(15);
    prim->motionFlags = 0x400;
    owner->targetPoint = {owner->pos[0] + 2.0f, 0.0f, owner->pos[2]};
    const Vector3 before = prim->Pos();
    // One move at speed 50 would carry the quad far past a target 2 units away. The unchanged
    // position therefore shows that arrival is tested before the move, and the false return ends
    // the primitive in that same call.
    prim->speed = 50.0f;
    EXPECT_FALSE(prim->OnProcess());
    EXPECT_EQ(prim->arrived, 1);
    EXPECT_EQ(prim->Pos(), before);
}

TEST_F(SolidKindsTest, LandingQuadGetsTwentyFiveMoreTicksAndStops) {
    CEffectPrim* prim = Launch(15);
    prim->lifeTime = 200;
    prim->motionFlags = 0x4;
    // Base and velocity give y -3 + 2 = -1 on the first tick and 1 on the second. Positive y lies
    // below the ground, so the second tick is the one that lands.
    prim->base = {0.0f, -3.0f, 0.0f};
    prim->velocity = {0.0f, 2.0f, 0.0f};
    prim->motionFlags |= 0x100;
    prim->speed = 1.0f;
    ASSERT_TRUE(prim->OnProcess());  // y -1: above the ground
    EXPECT_EQ(owner->landed, 0);
    ASSERT_TRUE(prim->OnProcess());  // y 1: under it
    EXPECT_EQ(owner->landed, 1);
    // Landing sets the counter to 200 - 25 = 175, and the same tick then adds its usual one.
    EXPECT_EQ(prim->counter, 200 - 25 + 1);
    EXPECT_EQ(prim->speed, 0.0f);
    // With the flag left on, each later tick under the ground could set the counter back to 175
    // and the quad would not run out.
    EXPECT_EQ(prim->motionFlags & 0x4, 0u);
}

TEST_F(SolidKindsTest, ColourCycleHoldsAtTheTopForItsHoldLength) {
    CEffectPrim* prim = Launch(16);
    prim->motionFlags = 0x800;
    // Red starts at 254, the top of the cycle's range, so the hold begins at once and lasts for
    // the 10 in paramInt4. Nine ticks leave green alone; the tenth adds its 3 and takes red past
    // the top to 0.
    prim->red = 254;
    prim->green = 10;
    prim->redSpeed = 1;
    prim->greenSpeed = 3;
    prim->paramInt4 = 10;
    prim->lifeTime = 1000;
    for (int i = 0; i < 9; ++i) ASSERT_TRUE(prim->OnProcess());
    EXPECT_EQ(prim->green, 10);
    ASSERT_TRUE(prim->OnProcess());
    EXPECT_EQ(prim->green, 13);
    EXPECT_EQ(prim->red, 0);  // 255 wraps within 0..254
}

TEST_F(SolidKindsTest, ColourChannelsWrapOrClampWithoutTheCycle) {
    CEffectPrim* prim = Launch(15);
    prim->red = 250;
    prim->green = 250;
    prim->blue = 3;
    // Red and green get the same sum, 250 + 10 = 260, to show their different rules: red starts
    // again at 0 while green stops at 255.
    prim->redSpeed = 10;
    prim->greenSpeed = 10;
    // The most negative step there is: 3 plus this value still fits in 32 bits, and blue has to
    // stop at 0.
    prim->blueSpeed = std::numeric_limits<int32_t>::min();
    ASSERT_TRUE(prim->OnProcess());
    EXPECT_EQ(prim->red, 0);
    EXPECT_EQ(prim->green, 255);
    EXPECT_EQ(prim->blue, 0);
}

TEST_F(SolidKindsTest, TurningWithTheCameraTakesTheLatitudeInDegrees) {
    CEffectPrim* prim = Launch(22);
    prim->motionFlags = 0x200;
    prim->angle = 30.0f;
    ASSERT_TRUE(prim->OnProcess());
    Matrix expected;
    // The -45 is not set on the primitive but comes from the camera, while the 30 is its own
    // angle. The turn about z comes before the turn about y, and swapping them would give another
    // matrix.
    expected.MakeZRotation(GetRadian(-45));
    expected.AppendYRotation(GetRadian(30));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(prim->rotation.m[r][c], expected.m[r][c], 1e-6f);
}

// Since each flip only changes the sign, three ticks tell an even number of flips from an odd one.
// Periods 0 and -5 must behave like 1; a remainder by 0 would be undefined.
TEST_F(SolidKindsTest, HeightSpeedReversesEveryPeriodAndAPeriodBelowOneMeansEveryTick) {
    struct Case {
        int32_t period;
        float after3;
    };
    // Counters 0, 1, 2: two flips with period 2, three with period 1.
    for (const Case& c : {Case{2, 1.0f}, Case{1, -1.0f}, Case{0, -1.0f}, Case{-5, -1.0f}}) {
        SCOPED_TRACE(c.period);
        CEffectPrim* prim = Launch(16);
        prim->motionFlags = 0x20;
        prim->period = c.period;
        prim->heightSpeed = 1.0f;
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(prim->OnProcess());
        EXPECT_FLOAT_EQ(prim->heightSpeed, c.after3);
    }
}

TEST_F(SolidKindsTest, TextureScrollStepsTheVRangeByTenths) {
    CEffectPrim* prim = Launch(15);
    prim->motionFlags = 0x2;
    // Under flag 0x2 this field is the scroll step, 0 to 9, and not a tick to stop at. Step 8
    // gives v0 0.8 with v1 one higher, the tick moves on to 9, and the next tick uses 9 and wraps
    // to 0.
    prim->stopFrame = 8;
    ASSERT_TRUE(prim->OnProcess());
    EXPECT_FLOAT_EQ(prim->v0, 0.8f);
    EXPECT_FLOAT_EQ(prim->v1, 1.8f);
    ASSERT_TRUE(prim->OnProcess());
    EXPECT_EQ(prim->stopFrame, 0);
    // The largest value has to wrap to 0 as well; adding one to it before testing the range would
    // overflow.
    prim->stopFrame = std::numeric_limits<int32_t>::max();
    ASSERT_TRUE(prim->OnProcess());
    EXPECT_EQ(prim->stopFrame, 0);
}

TEST_F(SolidKindsTest, SphereGridStaysInsideTheFaceRecords) {
    struct Case {
        float step;
        int faces;
    };
    // NaN compares false with everything, so a plain "below 16" test would let it through. It must
    // give the 16 degree grid like zero and negative steps: 11 x 22 cells of two faces, 484. At 15
    // degrees the grid would need 12 x 24 x 2 = 576 faces. A step of 400 leaves no whole band and
    // so no face.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 18 degrees: 10 bands of 20 cells; anything finer is raised to 16
    // degrees: 11 bands of 22 cells.
    for (const Case& c : {Case{18.0f, 400}, Case{16.0f, 484}, Case{1.0f, 484}, Case{0.0f, 484}, Case{-18.0f, 484},
                          Case{nan, 484}, Case{400.0f, 0}}) {
        SCOPED_TRACE(c.step);
        CEffectPrim* prim = Launch(14);
        prim->paramFloat1 = c.step;
        prim->paramFloat14 = 8.0f;
        EXPECT_EQ(Draw(*prim), c.faces);
    }
}

TEST_F(SolidKindsTest, SphereGrowsItsRadiusAndTurns) {
    CEffectPrim* prim = Launch(14);
    prim->paramFloat16 = 0.5f;
    prim->paramFloat12 = 10.0f;
    // The growth goes into the speed first and the speed then into the radius: 0.5 and 1.0 add up
    // to 1.5. The reverse order would give 0.5.
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(prim->OnProcess());
    EXPECT_FLOAT_EQ(prim->paramFloat15, 1.0f);
    EXPECT_FLOAT_EQ(prim->paramFloat14, 1.5f);
    EXPECT_FLOAT_EQ(prim->direction, 20.0f);
}

TEST_F(SolidKindsTest, SphereVerticesLieOnItsRadius) {
    CEffectPrim* prim = Launch(14);
    prim->paramFloat1 = 30.0f;
    prim->paramFloat14 = 8.0f;
    prim->direction = 45.0f;
    // A step of 30 degrees makes six bands of twelve cells with two faces each, 144 in all.
    ASSERT_EQ(Draw(*prim), 2 * 6 * 12);
    // The first cell starts at the south pole; its far column at latitude -60.
    const Vector3 at = prim->Pos();
    ExpectSolidVertex(prim->faces[0].vertices[0], view, at + Vector3(0, 8, 0), 0, 0, prim->packedColor);
    // At latitude -60 the ring has radius 4 and lies about 6.93 from the centre on the +y side,
    // which is down; hence the minus sign before the sine. The direction of 45 is the longitude of
    // the first column, and v is the share of the way from pole to pole.
    const float ring = GetCos(-60) * 8.0f;
    ExpectSolidVertex(prim->faces[0].vertices[1], view,
                      at + Vector3(ring * GetSin(45), -GetSin(-60) * 8.0f, ring * GetCos(45)), 0, 30.0f / 180.0f,
                      prim->packedColor);
}

TEST_F(SolidKindsTest, CrossQuadsDrawTwoPlanes) {
    CEffectPrim* prim = Launch(16);
    prim->width = 2.0f;
    prim->height = 3.0f;
    ASSERT_EQ(Draw(*prim), 4);
    const Vector3 at = prim->Pos();
    // Both planes contain the z axis, with the width as half extent along it. The height spreads
    // along x in faces 0 and 1 and along y in faces 2 and 3.
    ExpectSolidVertex(prim->faces[0].vertices[0], view, at + Vector3(-3, 0, 2), 0, 1, prim->packedColor);
    ExpectSolidVertex(prim->faces[2].vertices[0], view, at + Vector3(0, -3, 2), 0, 1, prim->packedColor);
    ExpectSolidVertex(prim->faces[3].vertices[0], view, at + Vector3(0, 3, -2), 1, 0, prim->packedColor);
}

TEST_F(SolidKindsTest, StreakFallsFiveUnitsATickAndDrawsOneThinFace) {
    CEffectPrim* prim = Launch(20);
    const float y = prim->pos[1];
    ASSERT_TRUE(prim->OnProcess());
    ASSERT_TRUE(prim->OnProcess());
    // Falling adds to y, because +y points down.
    EXPECT_FLOAT_EQ(prim->pos[1], y + 10.0f);
    ASSERT_EQ(Draw(*prim), 1);
    const PrimFace& f = prim->faces[0];
    EXPECT_EQ(f.vertices[0].diffuse, 0x9CFFFFFFu);
    EXPECT_EQ(f.vertices[1].diffuse, 0x9BFFFFFFu);
    // The second vertex is exactly one pixel to the right of the first, and the fixed rhw just
    // below 1 keeps perspective out of the face.
    EXPECT_FLOAT_EQ(f.vertices[1].x, f.vertices[0].x + 1.0f);
    EXPECT_FLOAT_EQ(f.vertices[2].rhw, 0.999999f);
    EXPECT_EQ(f.texture, nullptr);
}

TEST_F(SolidKindsTest, ScreenBillboardStandsOnTheProjectedPosition) {
    CEffectPrim* prim = Launch(22);
    prim->width = 2.0f;
    prim->height = 4.0f;
    ASSERT_EQ(Draw(*prim), 2);
    float sx = 0, sy = 0, rhw = 0;
    g_renderer->ProjectPoint(prim->pos, view, &sx, &sy, &rhw);
    // k converts world units to pixels at this depth. The width is a half extent but the height is
    // the full one: the lower edge sits at sy and the upper edge 4k above it.
    const float k = g_renderer->ProjectSize(rhw);
    const PrimFace& f = prim->faces[1];
    EXPECT_FLOAT_EQ(f.vertices[0].x, sx + 2.0f * k);
    EXPECT_FLOAT_EQ(f.vertices[0].y, sy);
    EXPECT_FLOAT_EQ(f.vertices[2].y, sy - 4.0f * k);
    // Depth and rhw are constants, so they do not follow the distance of the projected point.
    EXPECT_FLOAT_EQ(f.vertices[2].z, 0.8f);
    EXPECT_FLOAT_EQ(f.vertices[2].rhw, 1.0f);
}

TEST_F(SolidKindsTest, KindSeventeenOnlyCountsDown) {
    CEffectPrim* prim = Launch(17);
    prim->lifeTime = 3;
    // A lifetime of 3 allows three ticks. The draw in between is made while the primitive is still
    // alive, so its zero faces come from the kind and not from the end of its life.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(prim->OnProcess());
    EXPECT_EQ(Draw(*prim), 0);
    EXPECT_FALSE(prim->OnProcess());
}

TEST_F(SolidKindsTest, MissingTextureDrawsNothing) {
    for (int kind : {9, 14, 15, 16, 22}) {
        SCOPED_TRACE(kind);
        CEffectPrim* prim = Launch(kind);
        prim->paramFloat1 = 18.0f;
        // Motion 5 points past an empty texture list. These kinds must then give no faces at all,
        // unlike the streak of kind 20, which draws with a null texture.
        prim->curMotion = 5;
        prim->textureCount = 0;
        EXPECT_EQ(Draw(*prim), 0);
    }
}

class SolidKindsFrame : public tal::test::PrimFrameTest {
protected:
    SolidKindsFrame() : PrimFrameTest(tal::test::kTilesFrame) {}
};

TEST_F(SolidKindsFrame, SolidsDrawAsTheGolden) {
    // A pyramid with its apex turned up, a sphere, a standing quad, crossed
    // quads, a falling streak and a screen-facing quad.
    CEffectPrim* pyramid = LaunchAt(9, {-55.0f, 0.0f, 0.0f});
    // The quarter turn about x brings the apex from +z to the -y side, which is up.
    pyramid->rotation.MakeXRotation(GetRadian(90));
    pyramid->scale = 14.0f;
    pyramid->height = 34.0f;
    // With its centre 22 above the ground and a radius of 20, the sphere clears the ground by 2.
    CEffectPrim* sphere = LaunchAt(14, {0.0f, -22.0f, 10.0f});
    sphere->paramFloat1 = 18.0f;
    sphere->paramFloat14 = 20.0f;
    sphere->direction = 30.0f;
    CEffectPrim* quad = LaunchAt(15, {52.0f, 0.0f, 0.0f});
    // Standing on its lower edge at y 0, the quad rises to twice its height of 16, to y -32.
    quad->motionFlags = 0x80;
    quad->rotation.MakeYRotation(GetRadian(60));
    quad->width = 12.0f;
    quad->height = 16.0f;
    quad->packedColor = 0xE0FFFFFFu;
    CEffectPrim* cross = LaunchAt(16, {-20.0f, -8.0f, -50.0f});
    // The crossed quads are turned through matrix, where the pyramid and the standing quad use
    // rotation.
    cross->matrix.MakeYRotation(GetRadian(30));
    cross->width = 10.0f;
    cross->height = 8.0f;
    CEffectPrim* streak = LaunchAt(20, {20.0f, -40.0f, -60.0f});
    // Nothing below touches the streak, so without this check a failed launch would show only as a
    // difference in the picture.
    ASSERT_NE(streak, nullptr);
    CEffectPrim* billboard = LaunchAt(22, {30.0f, -40.0f, 40.0f});
    billboard->width = 6.0f;
    billboard->height = 6.0f;
    billboard->packedColor = 0xFFFFFFFFu;
    ExpectGolden("prim_solid");
}

}  // namespace
