/*
 * Tests five solid shapes built from quads, primitive kinds 61, 64, 66, 69 and 90, in two separate
 * halves: OnProcess, which steps the fields of a RingBand once a tick, and Draw, which turns those
 * fields into faces and returns their number. A test switches bands on, writes the fields it
 * needs, and then steps or draws, so the drawing tests do not depend on the stepping. Expected
 * corners are given in world space and projected for the comparison. The last fixture places one
 * of each shape in a single frame and compares it with a golden picture.
 */
#include "actor/CGameActor.h"
#include "PrimFrameFixture.h"
#include "PrimTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using tal::test::ExpectScreenVertex;
using tal::test::PrimTest;

class QuadSolidTest : public PrimTest {
protected:
    // A primitive of the kind with its first bands on, stepped and drawn by the test.
    CEffectPrim* Bands(int kind, int bandCount = 1) {
        // Alpha 200 is 0xC8, the top byte of most colours expected below. Tests of fading set
        // their own start value afterwards.
        CEffectPrim* prim = PrimTest::Bands(kind, bandCount);
        for (int i = 0; i < bandCount; ++i) prim->bands[i].alpha = 200;
        return prim;
    }

    // The id and the angle are set before the actor is registered, so the world never holds it
    // half filled. It is entered both as an object and as an actor. The returned pointer lets a
    // test turn the actor between ticks.
    CGameActor* AddActor(uint32_t id, float facing) {
        auto* actor = new CGameActor();
        actor->SetGid(id);
        actor->angle = facing;
        world.AddObject(actor);
        world.AddActor(actor);
        return actor;
    }

    // Reads the first vertex alone, as the stand for the whole face.
    static uint8_t Alpha(const PrimFace& face) { return static_cast<uint8_t>(face.vertices[0].diffuse >> 24); }
};

// ---- Kind 61: shield dome --------------------------------------------------------

TEST_F(QuadSolidTest, ShieldFacesTheActorThenSpinsInTurnMode) {
    CGameActor* actor = AddActor(4000123, 30.0f);
    owner->masterGid = 4000123;
    owner->angle = 200.0f;  // not read while the actor is there
    struct Case {
        uint8_t mode;
        int16_t afterTwo;
    };
    // (int)(30 + 270) = 300; turn mode 1 then adds 10 a tick; others follow the actor.
    for (const Case& c : {Case{1, 310}, Case{0, 10}}) {
        SCOPED_TRACE(int(c.mode));
        actor->angle = 30.0f;
        CEffectPrim* prim = Bands(61);
        prim->bands[0].reached[0] = c.mode;
        prim->OnProcess();
        EXPECT_EQ(prim->bands[0].startAngle, 300);
        // Turning the actor between the two ticks separates the modes. Mode 1 took the angle once
        // and goes on from 300 to 310, while mode 0 reads it again: 100 + 270 = 370, folded to 10.
        actor->angle = 100.0f;
        prim->OnProcess();
        EXPECT_EQ(prim->bands[0].startAngle, c.afterTwo);
    }
    // Without its actor the shield takes the effect's facing.
    owner->masterGid = 0;
    CEffectPrim* prim = Bands(61);
    prim->OnProcess();
    // The owner's 200 plus 270 is 470, which folds to 110.
    EXPECT_EQ(prim->bands[0].startAngle, 110);
}

TEST_F(QuadSolidTest, ShieldFadesInToAtMost119AndOutWhileTheOuterShellGrows) {
    CEffectPrim* prim = Bands(61);
    RingBand& band = prim->bands[0];
    band.alpha = 10;
    // From 10 the alpha passes 30, 50, 70 and 90 and stops at 110, because the test for below 100
    // comes before the step. The highest possible end is therefore 99 + 20 = 119.
    for (int tick = 1; tick <= 26; ++tick) prim->OnProcess();
    EXPECT_EQ(band.alpha, 110);  // +20 while below 100
    EXPECT_EQ(band.heights[0], 0.0f);
    // From tick 27 the alpha loses 6 a tick, leaving 26 after fourteen ticks, and heights[0] gains
    // 0.1 a tick. The next twenty ticks would take the alpha far below zero, so it has to be held
    // at 0.
    for (int tick = 27; tick <= 40; ++tick) prim->OnProcess();
    EXPECT_EQ(band.alpha, 110 - 6 * 14);
    EXPECT_NEAR(band.heights[0], 1.4f, 1e-4f);
    for (int tick = 41; tick <= 60; ++tick) prim->OnProcess();
    EXPECT_EQ(band.alpha, 0);
}

// The 90 faces are 45 tiles: fifteen places with three shells each, stored shell by shell within a
// place. The middle place is number 7, so its tiles begin at 21.
TEST_F(QuadSolidTest, ShieldTilesAgainstRecordedNumbers) {
    CEffectPrim* prim = Bands(61);
    RingBand& band = prim->bands[0];
    band.startAngle = 90;
    band.amplitude = 20.0f;
    band.heights[0] = 1.0f;
    ASSERT_EQ(Draw(*prim), 90);
    // Draw itself writes band.size as it goes from row to row, so afterwards it holds the last
    // row's value and not the 3 that applies to the tiles checked here.
    EXPECT_EQ(band.size, 2.0f);  // the last row's half-size
    // Middle row (latitude 0, half-size 3), middle column (theta 90, lambda 0):
    // T = (1, 0, 0), U = (0, 1, 0); tiles 21, 22, 23 are shells 1, 2 and 3.
    struct Tile {
        int index;
        Vector3 centre;
        uint32_t diffuse;
        int32_t destBlend;
        CTexture* texture;
    };
    const Tile tiles[] = {{21, {0.0f, -22.0f, 20.0f}, 0xC8CDFFCDu, kPrimBlendOne, texture1x1},
                          {22, {0.0f, -20.0f, 20.2f}, 0xC89BFF9Bu, kPrimBlendOne, texture1x1},
                          {23, {0.0f, -20.0f, 21.4f}, 0xC8E1FFE1u, kPrimBlendInvSrcAlpha, texture8x8}};
    for (const Tile& t : tiles) {
        SCOPED_TRACE(t.index);
        const PrimFace& first = prim->faces[2 * t.index];
        const PrimFace& second = prim->faces[2 * t.index + 1];
        // The corners run +T+U, -T+U, -T-U and +T-U from the tile's centre, each 3 long, with u
        // rising from 0 on the +T side.
        ExpectScreenVertex(first.vertices[0], view, t.centre + Vector3{3.0f, 3.0f, 0.0f}, 0.0f, 1.0f);
        ExpectScreenVertex(first.vertices[1], view, t.centre + Vector3{-3.0f, 3.0f, 0.0f}, 1.0f, 1.0f);
        ExpectScreenVertex(first.vertices[2], view, t.centre + Vector3{-3.0f, -3.0f, 0.0f}, 1.0f, 0.0f);
        ExpectScreenVertex(second.vertices[0], view, t.centre + Vector3{3.0f, -3.0f, 0.0f}, 0.0f, 0.0f);
        EXPECT_EQ(first.vertices[0].diffuse, t.diffuse);
        EXPECT_EQ(first.destBlend, t.destBlend);
        EXPECT_EQ(first.texture, t.texture);
    }
}

TEST_F(QuadSolidTest, ShieldColourTypes) {
    struct Case {
        uint8_t type;
        uint32_t inner, outer;
        int32_t outerBlend;
    };
    for (const Case& c : {Case{3, 0xC8FF6400u, 0xC8FF6400u, kPrimBlendInvSrcAlpha},
                          Case{2, 0xC8FF9B00u, 0xC8FF9B00u, kPrimBlendInvSrcAlpha},
                          Case{4, 0xC8FF96FFu, 0xC8FF96FFu, kPrimBlendInvSrcAlpha},
                          Case{5, 0xC86464FFu, 0xC86464FFu, kPrimBlendOne}}) {
        SCOPED_TRACE(int(c.type));
        CEffectPrim* prim = Bands(61);
        prim->bands[0].reached[0] = c.type;
        ASSERT_EQ(Draw(*prim), 90);
        // Face 0 belongs to tile 0, the first shell, and face 4 to tile 2, the third shell. Type 5
        // is the one in this table whose outer shell keeps the additive destination blend.
        EXPECT_EQ(prim->faces[0].vertices[0].diffuse, c.inner);
        EXPECT_EQ(prim->faces[4].vertices[0].diffuse, c.outer);
        EXPECT_EQ(prim->faces[4].destBlend, c.outerBlend);
    }
    // Four bands fill 360 faces, whatever their alpha.
    CEffectPrim* prim = Bands(61, 4);
    // A band with alpha 0 still takes its 90 faces, so the total stays at 4 * 90.
    prim->bands[2].alpha = 0;
    EXPECT_EQ(Draw(*prim), 360);
}

// ---- Kind 64: pulsing box --------------------------------------------------------

TEST_F(QuadSolidTest, PulseBoxHeightFadeAndBlueCycle) {
    CEffectPrim* prim = Bands(64);
    RingBand& band = prim->bands[0];
    band.tag = -1;  // fades from its first tick
    band.amplitude = 40.0f;
    band.heights[3] = 4.0f;
    band.heights[5] = 199.0f;
    prim->OnProcess();
    EXPECT_EQ(band.alpha, 198);
    // The height is 26 plus a sine wave whose size is the amplitude above 26, here 40 - 26 = 14.
    // While the box is still rising, the whole is scaled by the sine of the tick, so it grows out
    // of the ground.
    EXPECT_NEAR(band.heights[2], (26.0f + 14.0f * GetSin(1)) * GetSin(1), 1e-4f);
    EXPECT_EQ(band.heights[5], 200.0f);
    prim->OnProcess();
    // At either end the ramp spends one tick turning round: the value stays at 200 while the
    // direction flips, and the descent starts on the tick after.
    EXPECT_EQ(band.heights[5], 200.0f);
    EXPECT_EQ(band.heights[6], 1.0f);
    prim->OnProcess();
    EXPECT_EQ(band.heights[5], 199.0f);
    // Putting the ramp at its lower end avoids stepping through 199 ticks to see the same turn
    // there.
    band.heights[5] = 0.0f;
    prim->OnProcess();
    EXPECT_EQ(band.heights[5], 0.0f);
    EXPECT_EQ(band.heights[6], 0.0f);
    prim->OnProcess();
    EXPECT_EQ(band.heights[5], 1.0f);
    for (int tick = 6; tick <= 100; ++tick) prim->OnProcess();
    EXPECT_EQ(band.arc, 100);
    // By tick 100 the rise is over and its factor is 1; taking the sine of the tick any further
    // would shrink the box again. The alpha has lost 2 a tick, and 200 - 2 * 100 is exactly 0.
    EXPECT_NEAR(band.heights[2], 26.0f + 14.0f * GetSin(100), 1e-4f);
    EXPECT_EQ(band.alpha, 0);
}

TEST_F(QuadSolidTest, PulseBoxFacesAgainstRecordedNumbers) {
    CEffectPrim* prim = Bands(64);
    prim->pos[2] = 50.0f;
    RingBand& band = prim->bands[0];
    // heights[0] and heights[1] are the half sizes in x and z, heights[2] the height and
    // heights[3] the style. The quarter turn brings corner (10, 5) to (-5, 10).
    band.startAngle = 90;
    band.heights[0] = 10.0f;
    band.heights[1] = 5.0f;
    band.heights[2] = 20.0f;
    band.heights[3] = 1.0f;
    ASSERT_EQ(Draw(*prim), 8);
    // Turned a quarter: (x, z) -> (-z, x).
    const Vector3 corners[4] = {{-5.0f, -1.0f, 10.0f}, {5.0f, -1.0f, 10.0f}, {5.0f, -1.0f, -10.0f},
                                {-5.0f, -1.0f, -10.0f}};
    // Draw leaves the turned ground corners in band.points, relative to the primitive. The
    // position is added later, when the walls are built.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(band.points[i].x, corners[i].x, 1e-4f) << i;
        EXPECT_NEAR(band.points[i].z, corners[i].z, 1e-4f) << i;
    }
    const Vector3 at{0.0f, 0.0f, 50.0f};
    // Height runs toward negative y, so the top edge lies 20 below the ground edge in value. The
    // ground corners themselves sit at y = -1, not 0.
    const Vector3 up{0.0f, -20.0f, 0.0f};
    // The second wall: B2, B3, T3, then T2, T3, B2.
    const PrimFace& first = prim->faces[2];
    const PrimFace& second = prim->faces[3];
    ExpectScreenVertex(first.vertices[0], view, at + corners[1], 0.0f, 1.0f);
    ExpectScreenVertex(first.vertices[1], view, at + corners[2], 1.0f, 1.0f);
    ExpectScreenVertex(first.vertices[2], view, at + corners[2] + up, 1.0f, 0.0f);
    ExpectScreenVertex(second.vertices[0], view, at + corners[1] + up, 0.0f, 0.0f);
    EXPECT_EQ(first.vertices[0].diffuse, 0xC8EBFFEBu);
    EXPECT_EQ(first.destBlend, kPrimBlendInvSrcAlpha);
}

TEST_F(QuadSolidTest, PulseBoxStyles) {
    struct Case {
        float style;
        int16_t alpha;
        int faces;
        uint32_t diffuse;
        uint8_t diagonalAlpha;
    };
    // Style 2 adds two diagonal walls twice as opaque; style 4's blue is its base plus the ramp.
    for (const Case& c : {Case{0.0f, 200, 8, 0xC8FFFFFFu, 0}, Case{2.0f, 100, 12, 0x64505050u, 200},
                          Case{2.0f, 200, 12, 0xC8505050u, 255}, Case{4.0f, 200, 8, 0xC8FFFF6Eu, 0},
                          Case{3.0f, 200, 0, 0, 0}}) {
        SCOPED_TRACE(c.style);
        CEffectPrim* prim = Bands(64);
        RingBand& band = prim->bands[0];
        band.alpha = c.alpha;
        band.heights[0] = band.heights[1] = 10.0f;
        band.heights[3] = c.style;
        // For style 4 the blue is 60 + 50.5 = 110.5, cut to 110 or 0x6E. The same two fields are
        // set for the other styles, whose colours must not react to them.
        band.heights[4] = 60.0f;
        band.heights[5] = 50.5f;
        // Four walls make 8 faces and the two diagonals of style 2 add 4 more, from face 8 on.
        // Their doubled alpha is capped: 100 becomes 200, but 200 becomes 255 and not 400. Style 3
        // draws nothing, so there is no face to look at.
        ASSERT_EQ(Draw(*prim), c.faces);
        if (!c.faces) continue;
        EXPECT_EQ(prim->faces[0].vertices[0].diffuse, c.diffuse);
        if (c.faces == 12) {
            EXPECT_EQ(Alpha(prim->faces[8]), c.diagonalAlpha);
        }
    }
}

// ---- Kind 66: pillar -------------------------------------------------------------

TEST_F(QuadSolidTest, PillarBandsOneAndThreeBreatheOverA720TickPeriod) {
    CEffectPrim* prim = Bands(66, 4);
    for (RingBand& band : prim->bands) {
        band.amplitude = 7.0f;
        band.heights[0] = 3.0f;
    }
    float low = 1e9f, high = -1e9f;
    int lowTick = 0, highTick = 0;
    for (int tick = 1; tick <= 720; ++tick) {
        prim->OnProcess();
        const float r = prim->bands[1].amplitude;
        // The strict comparisons record the first tick that reaches an extreme, even if the value
        // holds for several ticks.
        if (r > high) high = r, highTick = tick;
        if (r < low) low = r, lowTick = tick;
        EXPECT_EQ(prim->bands[3].amplitude, r);
    }
    EXPECT_NEAR(high, 3.5f, 1e-5f);
    EXPECT_NEAR(low, 2.5f, 1e-5f);
    EXPECT_EQ(highTick, 180);
    EXPECT_EQ(lowTick, 540);
    EXPECT_NEAR(prim->bands[1].amplitude, 3.0f, 1e-5f);
    EXPECT_EQ(prim->bands[0].amplitude, 7.0f);
    EXPECT_EQ(prim->bands[2].amplitude, 7.0f);
}

TEST_F(QuadSolidTest, PillarAlphaByColourType) {
    struct Case {
        uint8_t type;
        int16_t start;
        int16_t at40, at160;
    };
    // Types 11, 12 and 13 gain 1 a tick at first, with 255 as the ceiling: 250 stops there and
    // does not reach 290. Types 11 and 12 have lost 20 again by tick 160, type 13 holds, and type
    // 5 never changes. A start of -50 is raised to 0 on the first tick, which costs one step and
    // gives 39 instead of 40.
    for (const Case& c : {Case{13, 0, 40, 40}, Case{11, 0, 40, 20}, Case{12, 250, 255, 235}, Case{5, 70, 70, 70},
                          Case{11, -50, 39, 19}}) {
        SCOPED_TRACE(testing::Message() << int(c.type) << " " << c.start);
        CEffectPrim* prim = Bands(66);
        prim->bands[0].enabled = 200;  // a negative byte: never stepped
        // Bands(66) switches on the first band alone, so the band under test has to be enabled by
        // hand.
        prim->bands[1].enabled = 1;
        RingBand& band = prim->bands[1];
        band.reached[0] = c.type;
        band.alpha = c.start;
        for (int tick = 1; tick <= 40; ++tick) prim->OnProcess();
        EXPECT_EQ(band.alpha, c.at40);
        for (int tick = 41; tick <= 160; ++tick) prim->OnProcess();
        EXPECT_EQ(band.alpha, c.at160);
        EXPECT_EQ(prim->bands[0].ticks, 0);
    }
}

TEST_F(QuadSolidTest, PillarWallsBetweenItsWorldCentres) {
    CEffectPrim* prim = Bands(66);
    prim->pos[0] = 500.0f;  // world points: the position is not added
    RingBand& band = prim->bands[0];
    band.amplitude = 10.0f;
    band.startAngle = 0;
    band.reached[0] = 13;
    band.points[1] = {0.0f, -50.0f, 100.0f};
    band.points[3] = {0.0f, 0.0f, 100.0f};
    // Five walls of 72 degrees, two faces each. The pillar stands between the two world points:
    // points[1] carries the v = 1 edge and points[3] the v = 0 edge, and amplitude is the radius
    // around both.
    ASSERT_EQ(Draw(*prim), 10);
    const PrimFace& first = prim->faces[0];
    const Vector3 turned{10.0f * GetCos(72), 0.0f, 10.0f * GetSin(72)};
    ExpectScreenVertex(first.vertices[0], view, {10.0f, -50.0f, 100.0f}, 0.0f, 1.0f);
    ExpectScreenVertex(first.vertices[1], view, Vector3{0.0f, -50.0f, 100.0f} + turned, 1.0f, 1.0f);
    ExpectScreenVertex(first.vertices[2], view, Vector3{0.0f, 0.0f, 100.0f} + turned, 1.0f, 0.0f);
    EXPECT_EQ(first.vertices[0].diffuse, 0xC85050FFu);
    EXPECT_EQ(first.destBlend, kPrimBlendOne);
    // The last wall closes the pillar at 360 degrees.
    ExpectScreenVertex(prim->faces[8].vertices[1], view, {10.0f, -50.0f, 100.0f}, 1.0f, 1.0f);
}

// ---- Kind 69: tube ---------------------------------------------------------------

TEST_F(QuadSolidTest, TubeAlphaByStyleAndItsFarCentre) {
    struct Case {
        float style;
        int16_t start;
        int16_t at5, at20, at30;
    };
    // Style 5 gains 8 a tick up to tick 20 and then loses 2; from 200 it meets the ceiling of 255
    // and so ends at 235. Style 2 gains 2 for five ticks and then loses 1, which takes a start of
    // 0 back to 0 and no lower. Style 0 gains 8 for five ticks and then loses 4: 100, 140, 80, 40.
    for (const Case& c : {Case{5.0f, 0, 40, 160, 140}, Case{5.0f, 200, 240, 255, 235}, Case{2.0f, 0, 10, 0, 0},
                          Case{2.0f, 100, 110, 95, 85}, Case{0.0f, 100, 140, 80, 40}}) {
        SCOPED_TRACE(testing::Message() << c.style << " " << c.start);
        CEffectPrim* prim = Bands(69);
        RingBand& band = prim->bands[0];
        band.heights[4] = c.style;
        band.alpha = c.start;
        band.size = 30.0f;
        band.startAngle = 90;
        band.points[0] = {1.0f, 2.0f, 3.0f};
        band.points[1] = {0.0f, -7.0f, 0.0f};
        for (int tick = 1; tick <= 5; ++tick) prim->OnProcess();
        EXPECT_EQ(band.alpha, c.at5);
        for (int tick = 6; tick <= 20; ++tick) prim->OnProcess();
        EXPECT_EQ(band.alpha, c.at20);
        for (int tick = 21; tick <= 30; ++tick) prim->OnProcess();
        EXPECT_EQ(band.alpha, c.at30);
        // The far centre lies band.size from the near one in the direction of startAngle. At 90
        // degrees that is along z, 3 + 30 = 33, with x equal to the near centre's. Its y is not
        // derived and keeps the value it was given.
        EXPECT_NEAR(band.points[1].x, 1.0f, 1e-4f);
        EXPECT_EQ(band.points[1].y, -7.0f);
        EXPECT_NEAR(band.points[1].z, 33.0f, 1e-4f);
    }
}

// The tube has two layers of five walls: faces 0 to 9 are the inner one and 10 to 19 the outer
// one. The inner radius is the amplitude of 4. The outer one is slightly wider at 4.25, or twice
// as wide in style 3.
TEST_F(QuadSolidTest, TubeLayersAndStyles) {
    struct Case {
        float style;
        float outerRadius;
        uint32_t inner, outer;
        bool inFront;
    };
    for (const Case& c : {Case{0.0f, 4.25f, 0xC8FFFF37u, 0xC8FFFFC8u, false},
                          Case{3.0f, 8.0f, 0xC8FF59B6u, 0xC8FF59B6u, false},
                          Case{4.0f, 4.25f, 0xC83737FFu, 0xC83737FFu, true}}) {
        SCOPED_TRACE(c.style);
        CEffectPrim* prim = Bands(69);
        RingBand& band = prim->bands[0];
        band.heights[4] = c.style;
        band.heights[0] = 5.0f;
        band.amplitude = 4.0f;
        band.startAngle = 0;  // the ring's plane holds the vertical and the z axis
        band.points[0] = {0.0f, 0.0f, 100.0f};
        band.points[1] = {60.0f, 0.0f, 100.0f};
        ASSERT_EQ(Draw(*prim), 20);
        EXPECT_EQ(prim->faces[0].vertices[0].diffuse, c.inner);
        EXPECT_EQ(prim->faces[0].destBlend, kPrimBlendInvSrcAlpha);
        EXPECT_EQ(prim->faces[10].vertices[0].diffuse, c.outer);
        EXPECT_EQ(prim->faces[10].destBlend, kPrimBlendOne);
        // An rhw of exactly 1 shows that the projected depth was replaced. Style 4 does this to
        // its outer layer, so that layer is not compared with projected corners and the case ends
        // here.
        EXPECT_EQ(prim->faces[10].vertices[0].rhw == 1.0f, c.inFront);
        if (c.inFront) continue;
        // g = 0 about the first centre: (0, -heights[0], A) from it.
        ExpectScreenVertex(prim->faces[0].vertices[0], view, {0.0f, -5.0f, 104.0f}, 0.0f, 1.0f);
        // heights[0] lifts the ring by 5, and at angle 0 the radius points along z. The third
        // corner below is one step of 72 degrees further round, at the far centre.
        ExpectScreenVertex(prim->faces[10].vertices[0], view, {0.0f, -5.0f, 100.0f + c.outerRadius}, 0.0f, 1.0f);
        ExpectScreenVertex(prim->faces[10].vertices[2], view,
                           {60.0f, GetSin(72) * c.outerRadius - 5.0f, 100.0f + GetCos(72) * c.outerRadius}, 1.0f,
                           0.0f);
    }
}

// ---- Kind 90: rising walls ---------------------------------------------------------

TEST_F(QuadSolidTest, RisingWallsSinkOnTheirStylesSchedule) {
    struct Case {
        float style;
        int16_t tag;
        int lastFull, firstFlat;
    };
    // Styles 0 and 1 begin to sink at ticks of their own and ignore the tag, here 100. Styles 15
    // and 25 begin at the tag. Sinking takes 90 ticks, except for style 25, which needs 18.
    for (const Case& c : {Case{0.0f, 100, 2415, 2505}, Case{1.0f, 100, 2383, 2473}, Case{15.0f, 1000, 1000, 1090},
                          Case{25.0f, 1000, 1000, 1018}}) {
        SCOPED_TRACE(c.style);
        CEffectPrim* prim = Bands(90);
        RingBand& band = prim->bands[0];
        band.heights[4] = c.style;
        band.tag = c.tag;
        band.amplitude = 30.0f;
        for (int tick = 1; tick <= c.lastFull; ++tick) {
            prim->OnProcess();
            // The rise follows the sine of the tick in degrees: at tick 30 that is half of 30, and
            // full height comes at tick 90.
            if (tick == 30) {
                EXPECT_NEAR(band.heights[2], 15.0f, 1e-4f);
            }
        }
        EXPECT_EQ(band.heights[2], 30.0f);
        // Both ends of the slope are pinned to the tick: the first tick after lastFull is already
        // lower, the one before firstFlat is still above the ground, and firstFlat itself is
        // exactly 0.
        prim->OnProcess();
        EXPECT_LT(band.heights[2], 30.0f);
        while (band.ticks < c.firstFlat - 1) prim->OnProcess();
        EXPECT_GT(band.heights[2], 0.0f);
        prim->OnProcess();
        EXPECT_EQ(band.heights[2], 0.0f);
    }
}

TEST_F(QuadSolidTest, RisingWallsSinkWhenTheOwnerMovesAfterTick200) {
    struct Case {
        float style;
        int16_t tag;
        int moveTick;
        int16_t tagAfter;
    };
    // Just the first case meets all the conditions: style 25, a move after tick 200 and a long
    // tag. The tag is then cut to the tick of the move. A move at tick 150, a tag of 1500 or style
    // 19 leaves it as it was.
    for (const Case& c : {Case{25.0f, 5000, 250, 250}, Case{25.0f, 5000, 150, 5000}, Case{25.0f, 1500, 250, 1500},
                          Case{19.0f, 5000, 250, 5000}}) {
        SCOPED_TRACE(testing::Message() << c.style << " " << c.tag << " " << c.moveTick);
        owner->pos[0] = 0.0f;
        CEffectPrim* prim = Bands(90);
        RingBand& band = prim->bands[0];
        band.heights[4] = c.style;
        band.tag = c.tag;
        band.amplitude = 30.0f;
        for (int tick = 1; tick <= 300; ++tick) {
            // The owner moves before the step, so the tick with this number is the one that
            // notices it. The primitive follows its owner whether or not the tag is cut.
            if (tick == c.moveTick) owner->pos[0] += 1.0f;
            prim->OnProcess();
        }
        EXPECT_EQ(band.tag, c.tagAfter);
        EXPECT_EQ(prim->pos[0], owner->pos[0]);
        // Sinking starts at the new tag of 250 and takes 18 ticks.
        if (c.tagAfter == 250) {
            EXPECT_EQ(band.heights[2], 0.0f);  // flat from tick 268
        }
    }
}

TEST_F(QuadSolidTest, RisingWallsCountToAtMost29000) {
    CEffectPrim* prim = Bands(90, 4);
    // One step reaches 29000 and the second must not pass it, which keeps a long-lived band's
    // counter from overflowing. A negative counter acts as a delay: it counts up, from -5 to -3
    // here, while the walls stay flat.
    for (RingBand& band : prim->bands) band.ticks = 28999;
    prim->bands[1].ticks = -5;
    prim->OnProcess();
    prim->OnProcess();
    EXPECT_EQ(prim->bands[0].ticks, 29000);
    EXPECT_EQ(prim->bands[1].ticks, -3);
    EXPECT_EQ(prim->bands[1].heights[2], 0.0f);  // not stepped while not counted up
}

TEST_F(QuadSolidTest, RunningSegmentGoesRoundTheBoxAndTurnsItsCorners) {
    CEffectPrim* prim = Bands(90, 3);
    // The running segment lives in band 2. The first two bands are plain boxes and are switched
    // off so that faces[0] belongs to the segment.
    prim->bands[0].enabled = prim->bands[1].enabled = 0;
    RingBand& band = prim->bands[2];
    band.heights[0] = band.heights[1] = 10.0f;
    // Once round per 16 hx ticks: 80 is still on the way, 80.5 is 0.5.
    band.size = 0.0f;
    // The half sizes of 10 give a way round of 80, and the segment moves 0.5 a tick, so 160 ticks
    // bring it to exactly 80. It wraps only once it is past the end.
    for (int tick = 1; tick <= 160; ++tick) prim->OnProcess();
    EXPECT_NEAR(band.size, 80.0f, 1e-4f);
    prim->OnProcess();
    EXPECT_NEAR(band.size, 0.5f, 1e-4f);
    struct Case {
        float at;
        int faces;
        Vector3 from, to;  // the first wall's ground ends
    };
    // Sides of 20: the first from (10, 10) toward z = -10, then toward x = -10, ...
    for (const Case& c : {Case{15.0f, 4, {10.0f, -1.0f, -5.0f}, {10.0f, -1.0f, -10.0f}},
                          Case{45.0f, 2, {-10.0f, -1.0f, -5.0f}, {-10.0f, -1.0f, 3.0f}},
                          Case{75.0f, 4, {5.0f, -1.0f, 10.0f}, {10.0f, -1.0f, 10.0f}}}) {
        SCOPED_TRACE(c.at);
        band.size = c.at;
        band.heights[2] = 12.0f;
        // heights[2] is the wall's height and heights[3] the length of the segment. At 15, a
        // length of 8 leaves 5 on the first side and 3 round the corner, which takes a second wall
        // and so 4 faces. At 45 the segment starts 5 along the third side and fits on it, so 2
        // faces do.
        band.heights[3] = 8.0f;
        band.heights[4] = 0.0f;
        // Stepping has put the primitive at its owner's position; clearing it lets the corners be
        // written relative to the origin.
        prim->pos[0] = prim->pos[1] = prim->pos[2] = 0.0f;
        ASSERT_EQ(Draw(*prim), c.faces);
        const PrimFace& wall = prim->faces[0];
        ExpectScreenVertex(wall.vertices[0], view, c.from, 0.0f, 1.0f);
        ExpectScreenVertex(wall.vertices[1], view, c.to, 1.0f, 1.0f);
        ExpectScreenVertex(wall.vertices[2], view, c.to + Vector3{0.0f, -12.0f, 0.0f}, 1.0f, 0.0f);
        EXPECT_EQ(wall.vertices[0].diffuse, 0xC896FA96u);
    }
    // Past the corner the rest runs on along the next side.
    ExpectScreenVertex(prim->faces[2].vertices[0], view, {10.0f, -1.0f, 10.0f}, 0.0f, 1.0f);
    // This still looks at the last case. From 75, 5 units end the fourth side and the other 3 run
    // along the first, from z = 10 to 7, so the segment crosses the seam without a gap.
    ExpectScreenVertex(prim->faces[2].vertices[1], view, {10.0f, -1.0f, 7.0f}, 1.0f, 1.0f);
}

TEST_F(QuadSolidTest, RisingBoxesDrawFourWallsEach) {
    CEffectPrim* prim = Bands(90, 2);
    for (RingBand& band : prim->bands) {
        band.heights[0] = 8.0f;
        band.heights[1] = 4.0f;
        band.heights[2] = 10.0f;
        band.heights[4] = 12.0f;
    }
    // Two boxes of four walls with two faces each. The half sizes are 8 and 4, and a height of 10
    // above the ground line at y = -1 puts the top edge at -11.
    ASSERT_EQ(Draw(*prim), 16);
    EXPECT_EQ(prim->faces[0].vertices[0].diffuse, 0xC86464FAu);
    ExpectScreenVertex(prim->faces[0].vertices[0], view, {8.0f, -1.0f, 4.0f}, 0.0f, 1.0f);
    ExpectScreenVertex(prim->faces[0].vertices[2], view, {8.0f, -11.0f, -4.0f}, 1.0f, 0.0f);
}

// Feeds the five kinds extreme integers, huge floats and NaN, to show that stepping and drawing
// neither overrun the face array nor hang. The values sit at the ends of their types, where a
// plain increment would overflow.
TEST_F(QuadSolidTest, BrokenFieldsStayWithinTheFaces) {
    for (int kind : {61, 64, 66, 69, 90}) {
        SCOPED_TRACE(kind);
        CEffectPrim* prim = Bands(kind, 4);
        for (RingBand& band : prim->bands) {
            band.ticks = 2147483647;
            band.alpha = 32767;
            band.startAngle = -32768;
            band.arc = 32767;
            band.tag = -32768;
            band.amplitude = 3e38f;
            for (float& h : band.heights) h = std::nanf("");
            // This one field stays usable, since it is the style of kind 64, and 2 is the style
            // that draws the most faces in the test above.
            band.heights[3] = 2.0f;
            band.size = -3e38f;
        }
        for (int tick = 0; tick < 3; ++tick) prim->OnProcess();
        // Faces are added in pairs, so a quad that starts on the last permitted index ends one
        // above the limit.
        EXPECT_LE(Draw(*prim), CEffectPrim::kFaceLimit + 1);
    }
}

// ---- A whole frame -----------------------------------------------------------------

class QuadSolidFrameTest : public tal::test::PrimFrameTest {
protected:
    // The eye is above the scene, as negative y is up, and looks down at a point just over the
    // ground, so that the solids show their depth. The tiled texture makes a flipped or shifted
    // texture coordinate visible in the picture.
    QuadSolidFrameTest()
        : PrimFrameTest({.width = 256,
                         .height = 192,
                         .background = 0xFF203028,
                         .texture = tal::test::PrimFrameSetup::Texture::FramedTiles,
                         .camera = true,
                         .eye = {0.0f, -420.0f, -900.0f},
                         .target = {0.0f, -40.0f, 0.0f}}) {}

    // Band 0 launches a new primitive at the given place. Any other band is switched on in the
    // primitive added last, and the place is then ignored, so such a call must directly follow the
    // one for its own band 0.
    RingBand& AddBand(int kind, const Vector3& at, int band = 0) {
        CEffectPrim& prim = band == 0 ? Add(kind, at) : *prims.back();
        RingBand& b = prim.bands[band];
        b.enabled = 1;
        b.alpha = 220;
        return b;
    }
};

// The fields are written by hand as a few ticks of stepping might leave them, so the picture tests
// the drawing without the step schedules. The golden has to be renewed when any of these numbers
// changes.
TEST_F(QuadSolidFrameTest, OneOfEachSolidDrawsAsTheGolden) {
    RingBand& shield = AddBand(61, {-105.0f, -20.0f, -60.0f});
    shield.amplitude = 30.0f;
    shield.startAngle = 270;
    shield.reached[0] = 2;

    RingBand& box = AddBand(64, {-70.0f, 0.0f, -40.0f});
    box.heights[0] = 20.0f;
    box.heights[1] = 14.0f;
    box.heights[2] = 40.0f;
    box.heights[3] = 2.0f;
    box.startAngle = 30;
    // Style 2 doubles this for its diagonals, and 220 stays below the cap of 255.
    box.alpha = 110;

    // The position is left at the origin because the pillar is placed by its two world points.
    RingBand& pillar = AddBand(66, {});
    pillar.amplitude = 14.0f;
    pillar.startAngle = 10;
    pillar.points[1] = {10.0f, -90.0f, 60.0f};
    pillar.points[3] = {10.0f, 0.0f, 60.0f};

    RingBand& tube = AddBand(69, {});
    tube.amplitude = 6.0f;
    tube.heights[0] = 30.0f;
    tube.heights[4] = 3.0f;
    tube.alpha = 150;
    tube.startAngle = 330;
    tube.points[0] = {20.0f, 0.0f, -100.0f};
    // The far centre is worked out here as the tube's step would do it, 110 units from the near
    // one at 330 degrees, or about (115, 0, -155).
    tube.points[1] = {20.0f + 110.0f * GetCos(330), 0.0f, -100.0f + 110.0f * GetSin(330)};

    RingBand& walls = AddBand(90, {150.0f, 0.0f, 60.0f});
    walls.heights[0] = walls.heights[1] = 30.0f;
    walls.heights[2] = 35.0f;
    // The runner shares the primitive of the walls above, so it goes round the same box. With
    // sides of 60, a start at 50 and a length of 25, it covers the last 10 of the first side and
    // 15 of the next, so the picture includes the turn at a corner.
    RingBand& runner = AddBand(90, {}, 2);
    runner.heights[0] = runner.heights[1] = 30.0f;
    runner.heights[2] = 45.0f;
    runner.heights[3] = 25.0f;
    runner.heights[4] = 12.0f;
    runner.size = 50.0f;
    ExpectGolden("prim_quadsolid");
}

}  // namespace
