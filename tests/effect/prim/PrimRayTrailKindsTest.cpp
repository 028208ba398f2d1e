/*
 * Checks nine kinds of primitive in two ways: Step advances a primitive and the tests read its
 * band fields, while Draw turns hand-set band fields into faces whose count, colour, blend and
 * position are compared. Shape puts the primitive straight ahead of an identity view, so Unproject
 * can turn screen vertices back into world points and the expected numbers stay readable. Draw
 * tests set their fields after Shape, which has already given band 0 an alpha and a tick count.
 * Near the end, one test takes all nine kinds through the world and a frame, and another compares
 * a scene of eight of them with a golden image.
 */
#include "3dlib/CTexture.h"
#include "3dlib/TrigTables.h"
#include "actor/CGameActor.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "PrimFrameFixture.h"
#include "PrimTestFixture.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

namespace {

// The owner stands at three different non-zero coordinates, so a swapped or dropped axis shows up
// where a test compares Pos with the owner's place.
class RayTrailTest : public tal::test::PrimTest {
protected:
    // The base runs first because owner is dereferenced right after it.
    void SetUp() override {
        PrimTest::SetUp();
        owner->pos[0] = 10.0f;
        owner->pos[1] = -2.0f;
        owner->pos[2] = 20.0f;
    }
    // The wings test points world.player at an actor it also adds to the world, so the pointer is
    // cleared before the base takes its set-up down.
    void TearDown() override {
        world.player = nullptr;
        PrimTest::TearDown();
    }

    // A shape 400 units ahead of a camera that looks along +z, drawn through the identity view.
    CEffectPrim* Shape(int kind) {
        CEffectPrim* prim = Bands(kind);
        prim->pos[0] = 0.0f;
        prim->pos[1] = 0.0f;
        prim->pos[2] = 400.0f;
        // 200 is 0xC8, the top byte of the colours expected by the draw tests that leave alpha
        // alone.
        prim->bands[0].alpha = 200;
        prim->bands[0].ticks = 1;
        return prim;
    }
    // Hides the base overload and fixes the view, so world and view coordinates are the same. The
    // result is the number of faces drawn, which tests assert before they read faces.
    int Draw(CEffectPrim& prim) { return PrimTest::Draw(prim, kIdentityMatrix); }

    // The world point a screen vertex shows at depth 1/rhw (identity view).
    static Vector3 Unproject(const TLVertex& v) {
        // Two reference points at depth 1 go through the same projection as the shapes: the first
        // gives the screen centre, the second the pixels per unit on each axis. No screen size or
        // field of view has to be repeated here.
        TLVertex origin;
        MakeScreenVertex(origin, kIdentityMatrix, {0.0f, 0.0f, 1.0f});
        TLVertex unit;
        MakeScreenVertex(unit, kIdentityMatrix, {1.0f, -1.0f, 1.0f});
        // rhw is the reciprocal of depth, so 0.0025 means 400 units. A vertex at x 342.79 with
        // that rhw, 22.79 right of the centre at 320, comes back as x = 5.
        const float z = 1.0f / v.rhw;
        return {(v.x - origin.x) / (unit.x - origin.x) * z, -(v.y - origin.y) / (unit.y - origin.y) * z, z};
    }
};

// ---- Kind 70: bouncing trail ------------------------------------------------------

TEST_F(RayTrailTest, BounceTrailHopsEightDegreesATickIntoItsHistory) {
    CEffectPrim* prim = Bands(70);
    RingBand& band = prim->bands[0];
    band.alpha = 200;
    // 23 ticks are the fewest that cross a landing: 22 x 8 = 176 is still the first hop, 23 x 8 =
    // 184 becomes angle 4 with one hop counted.
    Step(*prim, 23);
    EXPECT_FLOAT_EQ(band.heights[0], 4.0f);
    EXPECT_EQ(band.reached[0], 1);
    // The history moves after the hop: entries 0 and 1 both hold the newest angle, entry 20 tick 4's.
    EXPECT_FLOAT_EQ(band.heights[1], 4.0f);
    EXPECT_EQ(band.reached[1], 1);
    EXPECT_FLOAT_EQ(band.heights[2], 176.0f);
    EXPECT_EQ(band.reached[2], 0);
    EXPECT_FLOAT_EQ(band.heights[20], 32.0f);
    EXPECT_EQ(band.alpha, 200);
    Step(*prim, 13);  // tick 36: fading by 5
    EXPECT_EQ(band.alpha, 195);
}

// The distances form a geometric series: 20, then 20 x 0.7 = 14, and so on. After 60 hops the sum
// has settled at 20 / (1 - 0.7) = 66.6667, the last case. Heights are negative because up is -y.
TEST_F(RayTrailTest, BounceTrailHopsShrinkBySevenTenths) {
    struct Case {
        float angle;
        uint8_t hops;
        float along, height;  // from the start point
    };
    // size 10: the first hop lands 20 away, the second 14 further; a hop's top is 1.5 x its half length.
    for (const Case& c : {Case{0.0f, 0, 0.0f, 0.0f}, Case{180.0f, 0, 20.0f, 0.0f}, Case{90.0f, 0, 10.0f, -15.0f},
                          Case{180.0f, 1, 34.0f, 0.0f}, Case{90.0f, 1, 27.0f, -10.5f},
                          Case{0.0f, 60, 66.6667f, 0.0f}}) {
        CEffectPrim* prim = Shape(70);
        RingBand& band = prim->bands[0];
        band.alpha = 5;  // segment 0 only
        band.size = 10.0f;
        band.amplitude = 0.0f;  // the tube shrinks to its path
        band.tilt = 0;
        band.points[0] = {-40.0f, 0.0f, 400.0f};
        band.heights[0] = c.angle;
        band.reached[0] = c.hops;
        // The older entries stay at 0 in each case, so entry 0 alone decides where the checked
        // vertex lies.
        for (int k = 1; k < 21; ++k) band.heights[k] = 0.0f;
        // One segment makes six faces. Stopping here on a wrong count keeps the vertex checks from
        // reading a face this draw did not write.
        ASSERT_EQ(Draw(*prim), 6) << c.angle;
        // Segment 0 runs from history entry 0 (a) toward entry 1.
        const Vector3 at = Unproject(prim->faces[0].vertices[0]);
        EXPECT_NEAR(at.x, -40.0f + c.along, 0.01f) << c.angle << " " << int(c.hops);
        EXPECT_NEAR(at.y, c.height, 0.01f) << c.angle << " " << int(c.hops);
    }
}

TEST_F(RayTrailTest, BounceTrailSegmentsFadeByFiveAndTakeTheirColourMode) {
    struct Case {
        int16_t tag;
        uint32_t first, third;  // segments 0 and 2
    };
    // The top byte is the alpha: 12 for segment 0 and 12 - 2 x 5 = 2 for segment 2. Over those two
    // segments the weaker channels rise by 14, as from 0x3C to 0x4A, so the tail turns paler.
    for (const Case& c : {Case{2, 0x0CFF3C3Cu, 0x02FF4A4Au}, Case{8, 0x0C0A0AFFu, 0x021818FFu},
                          Case{0, 0x0CFFC80Au, 0x02FFC818u}}) {
        CEffectPrim* prim = Shape(70);
        RingBand& band = prim->bands[0];
        // The segments get 12, 7 and 2; a fourth would fall to -3 and is not drawn.
        band.alpha = 12;  // segments 0, 1 and 2
        band.tag = c.tag;
        band.size = 10.0f;
        band.amplitude = 2.0f;
        band.points[0] = {0.0f, 0.0f, 400.0f};
        // The angles run from 170 down to 10, so the whole history lies within one hop.
        for (int k = 0; k < 21; ++k) band.heights[k] = 170.0f - 8.0f * k;
        ASSERT_EQ(Draw(*prim), 18) << c.tag;
        EXPECT_EQ(prim->faces[0].vertices[0].diffuse, c.first) << c.tag;
        // At six faces a segment, segment 2 begins at face 12.
        EXPECT_EQ(prim->faces[12].vertices[0].diffuse, c.third) << c.tag;
        EXPECT_EQ(prim->faces[0].destBlend, 2);
    }
}

// ---- Kind 75: radial fins -----------------------------------------------------------

TEST_F(RayTrailTest, RadialFinsFadeOutAndSwitchOffOnceTheyPassTheirRadius) {
    CEffectPrim* prim = Bands(75);
    RingBand& band = prim->bands[0];
    band.heights[0] = 10.0f;
    band.ticks = 10;  // past the fade-in
    band.alpha = 10;
    std::vector<int> alphas;
    for (int tick = 1; tick <= 6; ++tick) {
        Step(*prim);
        alphas.push_back(band.alpha);
        // Alpha reaches 0 on the fifth tick with the band still enabled; it goes off one tick
        // later.
        EXPECT_EQ(band.enabled, tick < 6 ? 1 : 0) << tick;
    }
    EXPECT_EQ(alphas, (std::vector<int>{8, 6, 4, 2, 0, 0}));
    // The primitive has taken the owner's place as set in SetUp.
    EXPECT_EQ(prim->Pos(), Vector3(10.0f, -2.0f, 20.0f));
}

TEST_F(RayTrailTest, RadialFinsGrowBySpeedClass) {
    struct Case {
        uint8_t speedClass;
        float size, startHeight, height;
        int16_t alpha;
    };
    // Eight ticks: slow fins grow by 1 and 0.2 (while below 2) and brighten 5 ticks, fast ones by 2 and 0.4
    // (while below 4) and 7.
    for (const Case& c : {Case{1, 8.0f, 1.9f, 2.1f, 25}, Case{0, 16.0f, 3.9f, 4.3f, 35}}) {
        CEffectPrim* prim = Bands(75);
        RingBand& band = prim->bands[0];
        band.reached[0] = c.speedClass;
        band.amplitude = c.startHeight;
        Step(*prim, 8);
        EXPECT_FLOAT_EQ(band.size, c.size);
        // The limit is tested before the growth is added, so the height may end above it: 1.9
        // takes one step to 2.1 and then stops, and 3.9 ends at 4.3.
        EXPECT_NEAR(band.amplitude, c.height, 1e-5f);
        // 25 in five ticks and 35 in seven both come to 5 a tick from zero.
        EXPECT_EQ(band.alpha, c.alpha);
    }
}

TEST_F(RayTrailTest, RecordedFacesOfRadialFins) {
    CEffectPrim* prim = Shape(75);
    RingBand& band = prim->bands[0];
    // 90 is 0x5A and divides evenly by three, so the side fins' expected alpha is exactly 30, or
    // 0x1E.
    band.alpha = 90;
    band.heights[0] = 5.0f;
    band.size = 20.0f;
    band.amplitude = 10.0f;
    band.startAngle = 0;
    // Three fins of two faces each; the centre fin takes faces 2 and 3, with a side fin before and
    // after it.
    ASSERT_EQ(Draw(*prim), 6);
    struct Expected {
        float x, y, rhw;
    };
    // Fin 1 (the centre fin at 0 degrees): a (5, 0), b (25, 0), c (25, -10), then d (5, -2), c, a.
    const Expected centre[2][3] = {
        {{342.7873f, 240.0f, 0.0025f}, {433.9363f, 240.0f, 0.0025f}, {433.9363f, 194.4255f, 0.0025f}},
        {{342.7873f, 230.8851f, 0.0025f}, {433.9363f, 194.4255f, 0.0025f}, {342.7873f, 240.0f, 0.0025f}},
    };
    for (int f = 0; f < 2; ++f) {
        for (int i = 0; i < 3; ++i) {
            const TLVertex& v = prim->faces[2 + f].vertices[i];
            EXPECT_NEAR(v.x, centre[f][i].x, 0.01f) << f << i;
            EXPECT_NEAR(v.y, centre[f][i].y, 0.01f) << f << i;
            EXPECT_NEAR(v.rhw, centre[f][i].rhw, 1e-7f) << f << i;
            EXPECT_EQ(v.diffuse, 0x5AFFFFFFu);
        }
        EXPECT_EQ(prim->faces[2 + f].srcBlend, 5);
        EXPECT_EQ(prim->faces[2 + f].destBlend, 2);
    }
    // The side fins at a third of the alpha, a degree either side.
    EXPECT_EQ(prim->faces[0].vertices[0].diffuse, 0x1EFFFFFFu);
    EXPECT_EQ(prim->faces[4].vertices[0].diffuse, 0x1EFFFFFFu);
    // Vertex 2 of a fin's first face is its outer top corner. Here it rises 4 units, against 10 on
    // the centre fin.
    EXPECT_NEAR(Unproject(prim->faces[4].vertices[2]).y, -4.0f, 0.01f);
}

// ---- Kind 76: wings -------------------------------------------------------------------

TEST_F(RayTrailTest, WingsFaceAwayFromThePlayersFacingAndBeat) {
    auto* player = new CGameActor();
    player->angle = 30.0f;
    world.AddObject(player);
    world.player = player;
    CEffectPrim* prim = Bands(76, 4);
    // Set on band 1 alone, while the loop below expects the same height of -26 for all four bands.
    prim->bands[1].tag = 215;
    Step(*prim);
    for (int k = 0; k < 4; ++k) {
        const RingBand& band = prim->bands[k];
        // Even and odd bands stand 90 degrees apart, 45 either side of 120, for a player facing
        // 30.
        EXPECT_EQ(band.startAngle, k % 2 == 0 ? 165 : 75) << k;
        EXPECT_EQ(band.tilt, 1) << k;
        // The beat is a sine of the tilt, truncated: at 1 degree 20.35 becomes 20.
        EXPECT_EQ(band.arc, static_cast<int>(GetSin(1) * 20.0f + 20.0f)) << k;
        EXPECT_FLOAT_EQ(band.heights[0], -9.0f - 100.0f * 0.17f) << k;
    }
    // Tilt gains a degree a tick. 90 ticks in all bring the sine to 1 and the arc to 40; 180 more
    // bring it to -1 and the arc to 0.
    Step(*prim, 89);
    EXPECT_EQ(prim->bands[0].arc, 40);
    Step(*prim, 180);
    EXPECT_EQ(prim->bands[0].arc, 0);
    EXPECT_EQ(prim->Pos(), Vector3(10.0f, -2.0f, 20.0f));
}

TEST_F(RayTrailTest, WingFeathersFadeTowardTheFirstOfEachFan) {
    CEffectPrim* prim = Shape(76);
    // Shape readies band 0 only, so the second band has to be switched on by hand.
    prim->bands[1].enabled = 1;
    prim->bands[0].alpha = 200;
    prim->bands[1].alpha = 100;
    for (int k = 0; k < 2; ++k) {
        prim->bands[k].amplitude = 10.0f;
        prim->bands[k].size = 3.0f;
    }
    // Each band draws two fans of five feathers at two faces a feather, 20 faces in all, so band 1
    // starts at face 20.
    ASSERT_EQ(Draw(*prim), 40);
    // 200 x 0.7, truncated at every step: 140, 98, 68, 47.
    const uint32_t fan0[5] = {47, 68, 98, 140, 200};
    // Truncating at every step matters here: 100, 70, 49, then 34.3 becomes 34 and 34 x 0.7 = 23.8
    // becomes 23.
    const uint32_t fan1[5] = {23, 34, 49, 70, 100};
    for (int j = 0; j < 10; ++j) {
        // The fifth feather of each fan is the brightest and has its own colour and destination
        // blend.
        const uint32_t colour = j % 5 == 4 ? 0xCDCDFFu : 0x6969FFu;
        EXPECT_EQ(prim->faces[2 * j].vertices[0].diffuse, fan0[j % 5] << 24 | colour) << j;
        EXPECT_EQ(prim->faces[20 + 2 * j].vertices[0].diffuse, fan1[j % 5] << 24 | colour) << j;
        EXPECT_EQ(prim->faces[2 * j].destBlend, j % 5 == 4 ? 6 : 2) << j;
    }
}

// ---- Kind 78: tumbling squares ------------------------------------------------------------

TEST_F(RayTrailTest, FallingSquaresStartAtMostThreeTimesAndStayDarkAfter) {
    CEffectPrim* prim = Bands(78);
    RingBand& band = prim->bands[0];
    band.size = 4.0f;
    band.points[0] = {0.0f, -60.0f, 0.0f};
    int restarts = 0;
    int lastTicks = 0;
    for (int tick = 1; tick <= 2000; ++tick) {
        Step(*prim);
        // A tick count that drops marks a new start. The new place is random, so the test checks
        // ranges instead of exact points.
        if (band.ticks < lastTicks) {
            ++restarts;
            EXPECT_GE(band.points[0].x, -50.0f);
            EXPECT_LE(band.points[0].x, 50.0f);
            // The extra 4 equals the band's size and leaves room for movement in the tick that
            // restarts the square.
            EXPECT_LE(band.points[0].y, -110.0f + 4.0f);
            EXPECT_GE(band.points[0].y, -159.0f);
        }
        lastTicks = band.ticks;
        EXPECT_LE(band.alpha, 250);
    }
    // The first start does not show as a drop, since lastTicks begins at 0; two restarts therefore
    // mean three starts.
    EXPECT_EQ(restarts, 2);
    EXPECT_EQ(band.alpha, 0);
    EXPECT_GE(band.arc, 3);
}

// ---- Kind 79: scrolling column --------------------------------------------------------------

class ScrollColumnTest : public RayTrailTest {
protected:
    CEffectPrim* Column(uint8_t look) {
        CEffectPrim* prim = Shape(79);
        // Three textures, told apart by their pointers.
        delete[] prim->textures;
        // The pointers tell slot 1 from the others, but slots 0 and 2 share texture1x1 and cannot
        // be told apart. The array comes from new[] because the one it replaces is freed with
        // delete[].
        prim->textures = new CTexture*[3]{texture1x1, texture8x8, texture1x1};
        prim->textureCount = 3;
        RingBand& band = prim->bands[0];
        band.amplitude = 20.0f;
        band.size = 10.0f;
        band.reached[1] = look;
        // Six heights bound five cells, and at two faces a cell a full column draws ten.
        for (int i = 0; i < 6; ++i) band.heights[i] = 10.0f * i;
        return prim;
    }
};

TEST_F(ScrollColumnTest, ScrollsTwoUnitsATickAndAdvancesTheTexturesEveryCycle) {
    CEffectPrim* prim = Column(0);
    RingBand& band = prim->bands[0];
    band.ticks = 3;
    ASSERT_EQ(Draw(*prim), 10);
    // Cell 1's second edge (b of its first face) sits at e - 20, e = 3 x 2.
    EXPECT_NEAR(Unproject(prim->faces[2].vertices[1]).y, 6.0f - 20.0f, 0.01f);
    // One step takes ticks from 3 to 4, so e goes from 6 to 8 and the edge moves by the two units
    // expected. The 40 used below is a full cycle's scroll: 20 ticks x 2 units.
    Step(*prim);
    ASSERT_EQ(Draw(*prim), 10);
    EXPECT_NEAR(Unproject(prim->faces[2].vertices[1]).y, 8.0f - 20.0f, 0.01f);
    // Cell 0 starts part-way: v0 = e / 40.
    EXPECT_FLOAT_EQ(prim->faces[0].vertices[2].tv, 0.2f);
    std::vector<int> firstCellTexture;
    // The phase is ticks / 20, wrapped at three textures. The pairs 19, 20 and 39, 40 sit on
    // either side of a change, and 60 / 20 = 3 wraps to 0.
    for (int ticks : {0, 19, 20, 39, 40, 60}) {
        band.ticks = ticks;
        ASSERT_EQ(Draw(*prim), 10);
        firstCellTexture.push_back(prim->faces[0].texture == texture8x8 ? 1 : 0);
    }
    // Phases 0, 0, 1, 1, 2, 0: only phase 1 shows texture 1 in cell 0.
    EXPECT_EQ(firstCellTexture, (std::vector<int>{0, 0, 1, 1, 0, 0}));
}

TEST_F(ScrollColumnTest, ReversedColumnsDrawEveryCellWhateverThePhase) {
    struct Case {
        uint8_t look;
        uint32_t colour;
        int32_t destBlend;
    };
    for (const Case& c : {Case{1, 0x3737FFu, 2}, Case{10, 0xFF37FFu, 2}, Case{3, 0xFFFFFFu, 6}}) {
        CEffectPrim* prim = Column(c.look);
        // One tick count from each phase: 1, 25 and 45 divided by the cycle of 20 give 0, 1 and 2.
        for (int ticks : {1, 25, 45}) {
            prim->bands[0].ticks = ticks;
            ASSERT_EQ(Draw(*prim), 10) << int(c.look) << " " << ticks;
            // The mask drops the alpha byte, so only the colour chosen by the look is compared.
            EXPECT_EQ(prim->faces[0].vertices[0].diffuse & 0xFFFFFFu, c.colour);
            EXPECT_EQ(prim->faces[0].destBlend, c.destBlend);
        }
    }
}

TEST_F(ScrollColumnTest, ACycleOfOneTickOrLessShowsOneCell) {
    for (float cycle : {1.0f, 0.0f, -20.0f, std::nanf(""), 3e38f}) {
        CEffectPrim* prim = Column(0);
        prim->bands[0].amplitude = cycle;
        prim->bands[0].ticks = 7;
        // NaN equals nothing, so it lands on the two-face side with 1, 0 and -20. The huge cycle
        // is the one value here that still draws all five cells.
        EXPECT_EQ(Draw(*prim), cycle == 3e38f ? 10 : 2) << cycle;
    }
}

// ---- Kind 81: swinging rays ------------------------------------------------------------

TEST_F(RayTrailTest, SwingingRaysReachFromTheBaseToTwiceTheirSize) {
    struct Case {
        int16_t swing;
        float reach;
    };
    // The reach is size x (1 + sin(swing)): 30 x 0 at 270 degrees, 30 x 1 at 0 and 30 x 2 at 90.
    for (const Case& c : {Case{270, 0.0f}, Case{0, 30.0f}, Case{90, 60.0f}}) {
        CEffectPrim* prim = Shape(81);
        RingBand& band = prim->bands[0];
        band.size = 30.0f;
        band.arc = c.swing;
        band.tilt = 0;
        band.startAngle = 0;
        band.heights[3] = 5.0f;
        band.heights[0] = 255.0f;
        // Colour values keep their low byte and are not clamped: 300 - 256 = 44, or 0x2C, the
        // green byte of the expected colour.
        band.heights[1] = 300.0f;  // low byte 44
        ASSERT_EQ(Draw(*prim), 4) << c.swing;
        // b is the tip, a the base's end at +x.
        const Vector3 tip = Unproject(prim->faces[0].vertices[1]);
        EXPECT_NEAR(tip.x, c.reach, 0.01f) << c.swing;
        EXPECT_NEAR(tip.y, -5.0f, 0.01f) << c.swing;
        EXPECT_EQ(prim->faces[0].vertices[0].diffuse, 0xC8FF2C00u);
    }
}

TEST_F(RayTrailTest, SwingingRaysTurnGrowAndFadeLate) {
    CEffectPrim* prim = Bands(81);
    RingBand& band = prim->bands[0];
    band.amplitude = 7.5f;
    band.arc = 355;
    band.size = 9.9f;
    band.alpha = 3;
    Step(*prim);
    EXPECT_EQ(band.arc, 2);  // (int)(355 + 7.5) - 360
    EXPECT_FLOAT_EQ(band.size, 9.9f * 1.02f);
    Step(*prim);
    // The size is tested before it grows: 9.9 takes one step to 10.098, past the limit, and then
    // stays there.
    EXPECT_FLOAT_EQ(band.size, 9.9f * 1.02f);
    // Jumping the counter reaches the late fade without hundreds of steps. Five ticks are more
    // than an alpha this small needs, so the check also shows that it stops at 0.
    band.ticks = 500;
    Step(*prim, 5);
    EXPECT_EQ(band.alpha, 0);
    // After the wrap to 2, six more turns of 7.5 add at most 45, so turning back by 50 goes below
    // zero and tests the wrap at the other end.
    band.amplitude = -50.0f;
    Step(*prim);
    EXPECT_GE(band.arc, 0);
    EXPECT_LT(band.arc, 360);
}

// ---- Kinds 86 and 92: sparks -----------------------------------------------------------------

TEST_F(RayTrailTest, GroundSparkAimsAtItsOffsetWithinItsSpread) {
    struct Case {
        uint8_t spread;
        int most;
    };
    // The angle is random within the spread, so 40 fresh primitives are stepped once each. The
    // bound catches a spread that is too wide, and the count of distinct angles one that is stuck.
    for (const Case& c : {Case{1, 5}, Case{0, 15}}) {
        std::set<int> seen;
        for (int i = 0; i < 40; ++i) {
            CEffectPrim* prim = Bands(86);
            RingBand& band = prim->bands[0];
            band.reached[1] = c.spread;
            // The distance moved in the first tick, which is why the point is expected at the
            // cosine and sine of the angle times 2.
            band.heights[1] = 2.0f;
            // From (10, 20) toward +z: 90 degrees.
            prim->offset = {10.0f, 0.0f, 120.0f};
            Step(*prim);
            // 90 plus or minus 15 stays far from 0 and 360, so a plain difference is enough.
            const int off = band.startAngle - 90;
            EXPECT_LE(std::abs(off), c.most);
            seen.insert(off);
            EXPECT_NEAR(band.points[0].x, GetCos(band.startAngle) * 2.0f, 1e-5f);
            EXPECT_NEAR(band.points[0].z, GetSin(band.startAngle) * 2.0f, 1e-5f);
        }
        EXPECT_GT(seen.size(), 3u);
    }
}

TEST_F(RayTrailTest, SparksSpeedUpFadeAndStopWhereTheySwitchOff) {
    for (int kind : {86, 92}) {
        CEffectPrim* prim = Bands(kind);
        RingBand& band = prim->bands[0];
        band.startAngle = 0;
        prim->offset = {10.0f, 0.0f, -100.0f};  // straight back: 270
        band.heights[1] = 1.0f;
        Step(*prim);
        // Kind 92 keeps the angle it was given, although the offset points to 270; kind 86 turns
        // to its offset, as the test above shows.
        if (kind == 92) {
            EXPECT_EQ(band.startAngle, 0);
        }
        // The first tick does not brighten, so ten ticks give 9 x 10 = 90 and nine speed-ups of
        // 2%.
        Step(*prim, 9);  // nine brightening ticks
        EXPECT_EQ(band.alpha, 90) << kind;
        EXPECT_NEAR(band.heights[1], std::pow(1.02f, 9.0f), 1e-4f) << kind;
        int off = 0;
        // Ten ticks have already run, so counting from 11 makes off the tick since launch. It
        // stays 0 if the band never goes out, and the check below then fails.
        for (int tick = 11; tick < 100 && !off; ++tick) {
            Step(*prim);
            if (!band.enabled) off = tick;
        }
        EXPECT_EQ(off, 29) << kind;
        const Vector3 last = band.points[0];
        // The band is off by now, so further ticks must leave its point exactly where it was.
        Step(*prim, 5);
        EXPECT_EQ(band.points[0], last) << kind;
    }
}

TEST_F(RayTrailTest, SparkColoursAndTheAnimatedFourTextures) {
    struct Case {
        uint8_t look;
        int32_t ticks;
        uint32_t colour;
        int texture;
    };
    for (const Case& c : {Case{2, 30, 0xC800FF00u, 0}, Case{0, 30, 0xC8C8C8FFu, 0}, Case{1, 0, 0xC8CDCDFFu, 0},
                          Case{1, 6, 0xC8CDCDFFu, 1}, Case{1, 29, 0xC8CDCDFFu, 0}}) {
        CEffectPrim* prim = Shape(92);
        delete[] prim->textures;
        // Only slot 1 holds texture8x8, so a 0 in the table's last column means any slot but that
        // one.
        prim->textures = new CTexture*[4]{texture1x1, texture8x8, texture1x1, texture1x1};
        prim->textureCount = 4;
        RingBand& band = prim->bands[0];
        band.reached[1] = c.look;
        band.ticks = c.ticks;
        band.size = 5.0f;
        band.points[0] = {0.0f, 0.0f, 400.0f};
        ASSERT_EQ(Draw(*prim), 2) << int(c.look);
        EXPECT_EQ(prim->faces[0].vertices[0].diffuse, c.colour) << int(c.look);
        EXPECT_EQ(prim->faces[0].texture == texture8x8 ? 1 : 0, c.texture) << int(c.look) << " " << c.ticks;
        EXPECT_EQ(prim->faces[0].destBlend, 6);
        // A flat square at the spark's height, its corners size away.
        const Vector3 corner = Unproject(prim->faces[0].vertices[0]);
        EXPECT_NEAR(corner.y, 0.0f, 0.01f);
        // The distance is measured in the ground plane, which leaves the square's turn open and
        // fixes only how far its corner lies from the centre.
        EXPECT_NEAR(std::hypot(corner.x, corner.z - 400.0f), 5.0f, 0.01f);
    }
}

// ---- Kind 89: ray bundle ------------------------------------------------------------------------

TEST_F(RayTrailTest, RayBundleStylesFlareAndFade) {
    struct Case {
        float style;
        int16_t peak;     // at tick 10
        int16_t atTick20;
        float sizeAt20;
    };
    // Sizes grow in two ways from 1: styles 2 and 3 add 3 a tick, 1 + 20 x 3 = 61, while style 0
    // multiplies by 1.15 a tick and reaches about 16.4.
    for (const Case& c : {Case{2.0f, 100, 73, 61.0f}, Case{3.0f, 60, 51, 61.0f},
                          Case{0.0f, 200, 80, std::pow(1.15f, 20.0f)}}) {
        CEffectPrim* prim = Bands(89);
        RingBand& band = prim->bands[0];
        band.heights[4] = c.style;
        band.size = 1.0f;
        Step(*prim, 10);
        EXPECT_EQ(band.alpha, c.peak) << c.style;
        Step(*prim, 10);
        EXPECT_EQ(band.alpha, c.atTick20) << c.style;
        EXPECT_NEAR(band.size, c.sizeAt20, 1e-3f) << c.style;
    }
}

TEST_F(RayTrailTest, RayBundleStylesDrawTwoWedges) {
    struct Case {
        float style;
        uint32_t inner, outer;
        int32_t outerDest;
        bool inFront;
    };
    for (const Case& c : {Case{2.0f, 0x0000FA, 0xFAFA00, 2, false}, Case{5.0f, 0x323232, 0xFAFAFA, 6, false},
                          Case{6.0f, 0x0000FF, 0x3232FF, 2, true}, Case{9.0f, 0x00FAFA, 0xFA0000, 2, false}}) {
        CEffectPrim* prim = Shape(89);
        RingBand& band = prim->bands[0];
        band.heights[4] = c.style;
        band.size = 50.0f;
        band.tilt = 0;
        // Faces 0 and 1 form the inner wedge, 2 and 3 the outer one.
        ASSERT_EQ(Draw(*prim), 4) << c.style;
        EXPECT_EQ(prim->faces[0].vertices[0].diffuse, 0xC8000000u | c.inner) << c.style;
        EXPECT_EQ(prim->faces[2].vertices[0].diffuse, 0xC8000000u | c.outer) << c.style;
        EXPECT_EQ(prim->faces[2].destBlend, c.outerDest) << c.style;
        for (int f = 0; f < 4; ++f) EXPECT_EQ(prim->faces[f].vertices[2].rhw == 1.0f, c.inFront) << c.style;
        // These corners carry rhw 1, which Unproject would read as depth 1, so their width in z
        // cannot be compared.
        if (c.inFront) continue;
        // The outer wedge opens wider than the inner one: its far corners lie further apart in z.
        const float innerWidth = Unproject(prim->faces[0].vertices[2]).z - Unproject(prim->faces[1].vertices[0]).z;
        const float outerWidth = Unproject(prim->faces[2].vertices[2]).z - Unproject(prim->faces[3].vertices[0]).z;
        // The wedges' common length cancels out and leaves the ratio of the sines: about 2.0 for
        // style 2 and about 2.5 for styles 5 and 9.
        const float ratio = c.style == 2.0f ? GetSin(2) / GetSin(1) : GetSin(5) / GetSin(2);
        EXPECT_NEAR(outerWidth / innerWidth, ratio, 1e-2f) << c.style;
    }
}

TEST_F(RayTrailTest, KindsStepsInTheWorldAndDrawInTheFrame) {
    for (int kind : {70, 75, 76, 78, 79, 81, 86, 89, 92}) {
        CEffectPrim* prim = nullptr;
        const auto faces = LaunchTickRender(
            kind, 3,
            [](CEffectPrim& p) {
                // One set of values has to serve all nine kinds, so it fills the alpha, size,
                // heights and point that one or another of them needs to show a face after three
                // ticks.
                p.bands[0].enabled = 1;
                p.bands[0].alpha = 100;
                p.bands[0].size = 10.0f;
                p.bands[0].amplitude = 5.0f;
                p.bands[0].heights[0] = 20.0f;
                p.bands[0].heights[1] = 30.0f;
                p.bands[0].points[0] = {0.0f, -20.0f, 0.0f};
            },
            &prim);
        EXPECT_FALSE(faces.empty()) << kind;
        EXPECT_GE(prim->bands[0].ticks, 3) << kind;
    }
}

// ---- A whole frame --------------------------------------------------------------------------------

class RayTrailFrameTest : public tal::test::PrimFrameTest {
protected:
    RayTrailFrameTest()
        : PrimFrameTest({.width = 256,
                         .height = 192,
                         .background = 0xFF1C2430,
                         .texture = tal::test::PrimFrameSetup::Texture::SideGlow,
                         .camera = true,
                         .eye = {0.0f, -250.0f, -800.0f},
                         .target = {0.0f, -30.0f, 0.0f}}) {}

    // Readies band 0 only and returns a reference into the new primitive, so callers set the shape
    // fields directly and may replace the alpha and tick count given here.
    RingBand& AddBand(int kind, const Vector3& at, int textures = 1) {
        CEffectPrim& prim = Add(kind, at, textures);
        prim.bands[0].enabled = 1;
        prim.bands[0].alpha = 220;
        prim.bands[0].ticks = 12;
        return prim.bands[0];
    }
};

TEST_F(RayTrailFrameTest, OneOfEachKindDrawsAsTheGolden) {
    RingBand& trail = AddBand(70, {});
    trail.size = 35.0f;
    trail.amplitude = 4.0f;
    trail.tilt = 20;
    trail.points[0] = {-170.0f, 0.0f, 20.0f};
    for (int k = 0; k < 21; ++k) {
        // Entry 0 is tick 40: 320 degrees, or angle 140 after one hop. Entry 20 is tick 20: 160
        // degrees with no hop yet. The landing falls between entries 17 (184) and 18 (176), so the
        // picture shows the trail across a bounce.
        const int back = 40 - k;  // eight degrees a tick, 40 ticks in
        trail.heights[k] = static_cast<float>(8 * back % 180);
        trail.reached[k] = static_cast<uint8_t>(8 * back / 180);
    }

    RingBand& fins = AddBand(75, {-60.0f, 0.0f, -80.0f});
    fins.heights[0] = 8.0f;
    fins.size = 40.0f;
    fins.amplitude = 20.0f;
    fins.startAngle = 200;

    // Uses Add because two bands need filling and AddBand readies just the first; the wings get
    // mirrored angles, 45 degrees either side of 90.
    CEffectPrim& wings = Add(76, {0.0f, 0.0f, 60.0f});
    for (int k = 0; k < 2; ++k) {
        RingBand& wing = wings.bands[k];
        wing.enabled = 1;
        wing.alpha = 230;
        wing.amplitude = 45.0f;
        wing.size = 8.0f;
        wing.heights[0] = -40.0f;
        wing.tilt = 60;
        wing.arc = 30;
        wing.startAngle = static_cast<int16_t>(k == 0 ? 135 : 45);
    }

    RingBand& square = AddBand(78, {60.0f, 0.0f, -60.0f});
    square.amplitude = 18.0f;
    square.tilt = 50;
    square.startAngle = 20;
    square.points[0] = {0.0f, -50.0f, 0.0f};
    square.heights[0] = 255.0f;
    square.heights[1] = 180.0f;
    square.heights[2] = 60.0f;

    RingBand& column = AddBand(79, {110.0f, 0.0f, 60.0f}, 3);
    column.amplitude = 20.0f;
    column.size = 24.0f;
    column.reached[1] = 1;
    // Replaces AddBand's 12 and stops the column 13 ticks into its first cycle of 20.
    column.ticks = 13;
    for (int i = 0; i < 6; ++i) column.heights[i] = 14.0f * static_cast<float>(i);

    RingBand& beams = AddBand(81, {-120.0f, 0.0f, -100.0f});
    beams.size = 45.0f;
    beams.alpha = 255;
    beams.arc = 60;
    beams.tilt = 40;
    beams.startAngle = 300;
    // For this kind the first heights are colour bytes, as the swinging ray test above shows, not
    // lengths.
    beams.heights[0] = 255.0f;
    beams.heights[1] = 220.0f;
    beams.heights[2] = 90.0f;

    // Left at the origin; points[0] places the spark within the scene instead.
    RingBand& spark = AddBand(86, {});
    spark.reached[1] = 2;
    spark.size = 14.0f;
    spark.startAngle = 30;
    spark.points[0] = {20.0f, 0.0f, -140.0f};

    RingBand& rays = AddBand(89, {100.0f, 0.0f, -120.0f});
    rays.heights[4] = 4.0f;
    rays.heights[0] = -10.0f;
    rays.size = 90.0f;
    rays.startAngle = 250;
    rays.tilt = 20;
    // Comes last, once all the shapes are in place. They share one image, so changing a value
    // above means a new golden.
    ExpectGolden("prim_raytrail");
}

}  // namespace
