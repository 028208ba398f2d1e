// Kinds 10 to 13 and 18: the spiral wall's pieces through the trail, the
// ring trail's discs, the cylinder's closing top, the steps that never end,
// and the face budget.
#include "3dlib/TrigTables.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "PrimFrameFixture.h"
#include "PrimTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using tal::test::ExpectScreenVertex;

using WallKindsTest = tal::test::PrimTest;

// Each tick lays one piece of 36 degrees that climbs one unit, y being negative upward. Segment 0
// is the newest piece, and each piece takes two faces, so 50 pieces make 100 and faces[98] begins
// the oldest.
TEST_F(WallKindsTest, SpiralWallPiecesGoRoundAndUp) {
    CEffectPrim* prim = Launch(10);
    prim->paramFloat12 = 36.0f;
    prim->paramFloat14 = 10.0f;
    prim->heightSpeed = -1.0f;
    prim->scale = 5.0f;
    prim->segmentCount = 50;
    prim->lifeTime = 1000;
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(prim->OnProcess());
    EXPECT_FLOAT_EQ(prim->direction, 1800.0f);  // five full turns
    ASSERT_EQ(Draw(*prim), 100);
    // The newest piece (segment 0) is the 50th: from 1764 to 1800 degrees, 49 units up.
    const Vector3 o{owner->pos[0], owner->pos[1] - 49.0f, owner->pos[2]};
    // The piece starts where the one before it ended, 49 turns of 36 degrees on, and ends one step
    // further and one unit higher. The upper corners lie scale = 5 above the lower ones.
    const Vector3 a = o + Vector3(GetSin(1764) * 10.0f, 0, -GetCos(1764) * 10.0f);
    const Vector3 b = o + Vector3(GetSin(1800) * 10.0f, -1.0f, -GetCos(1800) * 10.0f);
    const PrimFace& f = prim->faces[0];
    ExpectScreenVertex(f.vertices[0], view, a, 0, 1);
    ExpectScreenVertex(f.vertices[1], view, b, 1, 1);
    ExpectScreenVertex(f.vertices[2], view, a + Vector3(0, -5, 0), 0, 0);
    ExpectScreenVertex(prim->faces[1].vertices[0], view, b + Vector3(0, -5, 0), 1, 0);
    // The oldest pieces are faded by the trail.
    EXPECT_LT(prim->faces[98].vertices[0].diffuse >> 24, prim->faces[0].vertices[0].diffuse >> 24);
}

// With flag 0x1 the width in scale takes up the whole radius in paramFloat14, which closes the
// ring into a disc. The 20 faces are ten steps of one ring at two faces a step.
TEST_F(WallKindsTest, RingTrailDrawsDiscsWithTheDiscFlag) {
    CEffectPrim* prim = Launch(12);
    prim->paramFloat15 = 2.0f;
    prim->paramFloat4 = 1.0f;
    prim->motionFlags = 0x1;
    ASSERT_TRUE(prim->OnProcess());
    EXPECT_FLOAT_EQ(prim->scale, prim->paramFloat14);
    ASSERT_EQ(Draw(*prim), 20);
    // The inner radius is 0: both inner corners sit on the centre.
    const TLVertex& a = prim->faces[0].vertices[0];
    const TLVertex& b = prim->faces[0].vertices[1];
    EXPECT_FLOAT_EQ(a.x, b.x);
    EXPECT_FLOAT_EQ(a.y, b.y);
    // Without the flag the ring is no wider than paramFloat4.
    prim->motionFlags = 0;
    ASSERT_TRUE(prim->OnProcess());
    EXPECT_FLOAT_EQ(prim->scale, 1.0f);
}

// Two rings of three steps make six steps and 12 faces. U grows by 0.25 a step and goes on from
// 0.5 to 0.75 where the second ring starts, then wraps to 0 one step later.
TEST_F(WallKindsTest, RingTrailUContinuesAcrossSegmentsAndWraps) {
    CEffectPrim* prim = Launch(12);
    prim->paramFloat1 = 120.0f;  // three steps a ring
    prim->segmentCount = 2;
    prim->paramFloat14 = 5.0f;
    // The fields were changed after the launch, so they are copied into the trail's segments,
    // which the drawing reads.
    prim->CopyToSegments();
    ASSERT_EQ(Draw(*prim), 12);
    const float expected[6] = {0.0f, 0.25f, 0.5f, 0.75f, 0.0f, 0.25f};
    for (int step = 0; step < 6; ++step) EXPECT_FLOAT_EQ(prim->faces[2 * step].vertices[0].tu, expected[step]);
}

// A primitive draws at most 512 faces here. Steps of 0, below 0 or NaN would never complete a
// turn, so only the budget ends them. A step wider than a full turn, such as 361 or infinity,
// draws nothing, and 20 segments of ten steps need 20 * 10 * 2 = 400.
TEST_F(WallKindsTest, RingStepsStayWithinTheFaceRecords) {
    struct Case {
        int kind;
        float step;
        int segments;
        int faces;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 257 steps would need 514 faces, two more than the budget, so this is the coarsest whole
    // division that is cut off.
    const float tooFine = 360.0f / 257.0f;
    for (const Case& c : {Case{12, 36.0f, 20, 400}, Case{12, 0.0f, 1, 512}, Case{12, -5.0f, 3, 512},
                          Case{12, nan, 1, 512}, Case{12, 361.0f, 5, 0}, Case{13, 36.0f, 1, 20},
                          Case{13, tooFine, 1, 512}, Case{13, 0.0f, 1, 512}, Case{13, nan, 1, 512},
                          Case{13, std::numeric_limits<float>::infinity(), 1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.step);
        CEffectPrim* prim = Launch(c.kind);
        prim->paramFloat1 = c.step;
        prim->segmentCount = c.segments;
        prim->paramFloat4 = prim->paramFloat5 = prim->paramFloat14 = 6.0f;
        prim->CopyToSegments();
        EXPECT_EQ(Draw(*prim), c.faces);
    }
}

// paramFloat4 is the bottom radius and paramFloat5 the top one, with the top height = 8 units up,
// at negative y. U is the angle's share of a turn: 90 / 360 = 0.25 and 180 / 360 = 0.5.
TEST_F(WallKindsTest, CylinderFacesRunFromBottomToTop) {
    CEffectPrim* prim = Launch(13);
    prim->paramFloat1 = 90.0f;
    prim->paramFloat4 = 4.0f;
    prim->paramFloat5 = 2.0f;
    prim->height = 8.0f;
    ASSERT_EQ(Draw(*prim), 8);
    const Vector3 at = prim->Pos();
    const PrimFace& f = prim->faces[2];  // the second step: 90 to 180 degrees
    ExpectScreenVertex(f.vertices[0], view, at + Vector3(0, 0, 4), 0.25f, 1);
    ExpectScreenVertex(f.vertices[1], view, at + Vector3(0, -8, 2), 0.25f, 0);
    ExpectScreenVertex(f.vertices[2], view, at + Vector3(-4, 0, 0), 0.5f, 1);
}

// From frame 30 to a life of 40 there are 40 - 30 + 1 = 11 shares of 12 / 11 each. The top never
// quite closes, since the life ends with one share left.
TEST_F(WallKindsTest, CylinderTopClosesFromItsFadeOutFrame) {
    CEffectPrim* prim = Launch(13);
    prim->motionFlags = 0x1;
    prim->lifeTime = 40;
    prim->fadeOutFrame = 30;
    prim->paramFloat5 = 12.0f;
    prim->heightSpeed = 1.0f;
    prim->maxHeight = 5.0f;
    bool alive = true;
    // OnProcess is called directly and not through the world, so the primitive can still be read
    // after it has returned false.
    for (int i = 0; i <= 40 && alive; ++i) alive = prim->OnProcess();
    EXPECT_FALSE(alive);
    // Ten of its eleven shares are gone by the last tick.
    EXPECT_NEAR(prim->paramFloat5, 12.0f / 11.0f, 1e-4f);
    // Growing by 1 a tick would have gone far past 5; maxHeight holds it.
    EXPECT_FLOAT_EQ(prim->height, 5.0f);
}

TEST_F(WallKindsTest, CylinderMovesAlongItsAxis) {
    CEffectPrim* prim = Launch(13);
    prim->speed = 2.0f;
    ASSERT_TRUE(prim->OnProcess());
    ASSERT_TRUE(prim->OnProcess());
    EXPECT_FLOAT_EQ(prim->pos[1], owner->pos[1] - 4.0f);  // upward
}

// Four ticks turn it 4 * 10 = 40 degrees and widen paramFloat4 by 4 * 0.5 to 4. The values set in
// pitchSpeed and paramFloat13 must have no effect, which is why pitch and paramFloat12 are checked
// as unchanged.
TEST_F(WallKindsTest, SteadyCylinderStepsButNeverDraws) {
    CEffectPrim* prim = Launch(18);
    prim->pitchSpeed = 3.0f;
    prim->paramFloat12 = 10.0f;
    prim->paramFloat13 = 1.0f;
    prim->paramFloat6 = 0.5f;
    prim->paramFloat4 = 2.0f;
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(prim->OnProcess());
    EXPECT_FLOAT_EQ(prim->direction, 40.0f);
    EXPECT_EQ(prim->pitch, 0.0f);
    EXPECT_FLOAT_EQ(prim->paramFloat12, 10.0f);
    EXPECT_FLOAT_EQ(prim->paramFloat4, 4.0f);
    EXPECT_EQ(Draw(*prim), 0);
}

TEST_F(WallKindsTest, CylinderTurnsTwiceATick) {
    CEffectPrim* prim = Launch(13);
    prim->paramFloat12 = 10.0f;
    prim->paramFloat13 = 1.0f;
    ASSERT_TRUE(prim->OnProcess());
    // 22 is 2 * (10 + 1): the gain from paramFloat13 counts in both turns of the first tick. Kind
    // 18 with the same fields turns by 10.
    EXPECT_FLOAT_EQ(prim->direction, 22.0f);
}

class WallKindsFrame : public tal::test::PrimFrameTest {
protected:
    WallKindsFrame() : PrimFrameTest(tal::test::kTilesFrame) {}
};

// The spiral turns 40 * 24 = 960 degrees. One turn takes 15 ticks and climbs 15 units while the
// wall is 14 high, so a gap of one unit stays open between its turns.
TEST_F(WallKindsFrame, WallsDrawAsTheGolden) {
    // A spiral wall built over 40 ticks, a trail of flat rings widening as
    // they were laid, and a cone leaning back.
    CEffectPrim* spiral = LaunchAt(10, {-50.0f, 0.0f, 0.0f});
    spiral->paramFloat12 = 24.0f;
    spiral->paramFloat14 = 26.0f;
    spiral->heightSpeed = -1.0f;
    spiral->scale = 14.0f;
    spiral->segmentCount = 40;
    spiral->lifeTime = 1000;
    CEffectPrim* rings = LaunchAt(12, {40.0f, 0.0f, -20.0f});
    rings->segmentCount = 10;
    rings->paramFloat15 = 0.4f;
    rings->paramFloat4 = 6.0f;
    rings->speed = 3.0f;
    rings->lifeTime = 1000;
    CEffectPrim* cone = LaunchAt(13, {0.0f, 0.0f, -40.0f});
    cone->paramFloat1 = 30.0f;
    cone->paramFloat4 = 22.0f;
    cone->paramFloat5 = 6.0f;
    cone->pitch = -20.0f;
    cone->height = 40.0f;
    cone->lifeTime = 1000;
    // The trail kinds and the cone alike get their segments filled from the fields above before
    // the first tick.
    for (CEffectPrim* prim : {spiral, rings, cone}) prim->CopyToSegments();
    Tick(40);
    ExpectGolden("prim_wall");
}

}  // namespace
