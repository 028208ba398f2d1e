/*
 * Checks two kinds that carry an animated sprite: 84, which circles a centre while it bobs, and
 * 85, which climbs from a start point. SetUp writes a small sprite to the temporary directory
 * first, because the helpers load it into each primitive they launch. Circling and Rising then
 * fill band 0 with the parameters, and the tests either call OnProcess directly to follow single
 * steps or use Tick where lifetime or drawing matters. The last test compares a whole frame of
 * both kinds with a golden picture.
 */
#include "3dlib/TrigTables.h"
#include "3dlib/renderer/CRenderer.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "PrimFixtureFiles.h"
#include "PrimFrameFixture.h"
#include "PrimTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kFigure = "fx\\circling_figure";

// Seven actions of one frame each over one 8 x 8 image anchored at its foot;
// action 6 is the mirror of the others, as a figure turned the other way.
void WriteFigure(const tal::test::TempDir& dir, const std::string& image) {
    tal::test::PrimSpritePair pair = tal::test::OneClipSprite(7, 1, {}, image);
    // Action 6 differs from the others by its mirrored clip alone, so a figure that turns round
    // shows up in the picture although all actions share one image.
    pair.actions[6][0][0].mirrored = true;
    tal::test::WritePrimSprite(dir, kFigure, pair);
}

class CirclingTest : public tal::test::PrimTest {
protected:
    void SetUp() override {
        PrimTest::SetUp();
        WriteFigure(dir, "fx_checker.tga");
        owner->pos[0] = 10.0f;
        owner->pos[1] = -2.0f;
        owner->pos[2] = 20.0f;
        // The owner has to outlast the longest runs here, which take thousands of ticks.
        owner->lifeTime = 100000;
    }

    // A kind 84 as its launcher sets it: radius 16, bob 4, around centre.
    CEffectPrim* Circling(int variant, int speed, float alphaLimit, const Vector3& centre = {}) {
        // Variant and speed travel as bytes, and the speed is read back as signed, so -3 is stored
        // as 253. heights[1] holds the alpha the fade-in stops at.
        CEffectPrim* prim = Sprites(84);
        RingBand& band = prim->bands[0];
        band.size = 16.0f;
        band.amplitude = 4.0f;
        band.points[0] = centre;
        band.heights[1] = alphaLimit;
        band.reached[0] = static_cast<uint8_t>(speed);
        band.reached[2] = static_cast<uint8_t>(variant);
        prim->scale = 1.5f;
        prim->alpha = 0.0f;
        prim->animDelay = 2;
        return prim;
    }

    // A kind 85 as its launcher sets it, starting at the point.
    CEffectPrim* Rising(int mode, int stagger, const Vector3& start = {}) {
        // reached[0] chooses the fade and the frame timing and reached[1] the stagger; a negative
        // mode is kept as a signed byte, as with kind 84.
        CEffectPrim* prim = Sprites(85);
        RingBand& band = prim->bands[0];
        band.points[0] = start;
        band.reached[0] = static_cast<uint8_t>(mode);
        band.reached[1] = static_cast<uint8_t>(stagger);
        prim->alpha = 0.0f;
        prim->curMotion = 0;
        return prim;
    }

    // The alpha after each tick, from tick 1.
    static std::vector<float> Alphas(CEffectPrim& prim, int ticks) {
        // The first element belongs to tick 1, so the callers subtract 1 from a tick to find its
        // alpha.
        std::vector<float> alphas;
        for (int tick = 1; tick <= ticks; ++tick) {
            EXPECT_TRUE(prim.OnProcess());
            alphas.push_back(prim.alpha);
        }
        return alphas;
    }

    // The sprite quads queued this frame (four vertices each).
    std::vector<const RPFace*> SpriteQuads() const {
        std::vector<const RPFace*> quads;
        // A sprite can be queued in a plain list or in a keyed one, so both are searched in each
        // list slot. The vertex count tells quads from triangles.
        for (int list = 0; list < CRenderer::kListCount; ++list) {
            for (const RPFace* rp : renderer.FaceList(list))
                if (rp->vertexCount == 4) quads.push_back(rp);
            for (const KeyedRP& keyed : renderer.KeyedList(list))
                if (keyed.rp->vertexCount == 4) quads.push_back(keyed.rp);
        }
        return quads;
    }

private:
    CEffectPrim* Sprites(int kind) {
        CEffectPrim* prim = Launch(kind);
        tal::test::UsePrimSprite(*prim, kFigure);
        // The long lifetime leaves the end of a primitive to the tests that set a shorter one.
        prim->lifeTime = 100000;
        prim->bands[0].enabled = 1;
        return prim;
    }
};

// ---- Kind 84: circling sprite -----------------------------------------------------

TEST_F(CirclingTest, CirclingFadesInToItsLimitWithinTheFirst250Ticks) {
    struct Case {
        float limit;
        int reachedAt;
        float start;
    };
    // A reachedAt of 0 marks a limit that is never met and skips the two checks around that tick.
    for (const Case& c : {Case{30.0f, 30, 0.0f}, Case{250.0f, 250, 0.0f}, Case{400.0f, 0, 0.0f}}) {
        auto* prim = Circling(0, 1, c.limit);
        const std::vector<float> alphas = Alphas(*prim, 400);
        if (c.reachedAt) {
            EXPECT_FLOAT_EQ(alphas[static_cast<size_t>(c.reachedAt - 2)], c.limit - 1.0f) << c.limit;
            EXPECT_FLOAT_EQ(alphas[static_cast<size_t>(c.reachedAt - 1)], c.limit) << c.limit;
        }
        // Past tick 250 the fade-in stops whatever the alpha.
        EXPECT_FLOAT_EQ(alphas[399], std::min(c.limit, 250.0f)) << c.limit;
    }
}

// The circle advances by the speed, 2 degrees a tick, and the bob by a fixed 3 degrees. Tick 20
// thus stands at 40 degrees on the circle and 60 in the bob.
TEST_F(CirclingTest, CirclingCirclesItsCentreAndBobs) {
    auto* prim = Circling(0, 2, 30.0f, {100.0f, -5.0f, 50.0f});
    for (int tick = 1; tick <= 20; ++tick) {
        ASSERT_TRUE(prim->OnProcess());
        const RingBand& band = prim->bands[0];
        EXPECT_EQ(band.startAngle, 2 * tick);
        EXPECT_EQ(band.tilt, 3 * tick);
        const Vector3 expected{100.0f + GetCos(2 * tick) * 16.0f, -5.0f + GetSin(3 * tick) * 4.0f,
                               50.0f + GetSin(2 * tick) * 16.0f};
        EXPECT_EQ(band.points[2], expected) << tick;
        // The place is held in the band, the offset, the position and the trail segment. All four
        // have to agree within the same tick, or the sprite is drawn behind its own movement.
        EXPECT_EQ(prim->offset, expected) << tick;
        EXPECT_EQ(prim->Pos(), expected) << tick;
        // The one trail segment carries the sprite at its place.
        EXPECT_EQ(prim->segments[0].pos, expected) << tick;
    }
}

TEST_F(CirclingTest, CirclingGhostTurnsByTheSideOfTheCircleAsTheCameraSeesIt) {
    struct Case {
        float longitude;
        int16_t angle;
        int action;
    };
    // The step adds the speed of 1 before it reads the angle.
    for (const Case& c : {Case{0.0f, -1, 0}, Case{0.0f, 178, 0}, Case{0.0f, 179, 6}, Case{0.0f, 358, 6},
                          Case{90.0f, 88, 0}, Case{90.0f, 89, 6}, Case{-30.0f, 208, 0}, Case{-30.0f, 209, 6}}) {
        host.UseCamera(c.longitude, -45.0f);
        auto* prim = Circling(0, 1, 30.0f);
        // A start of -1 becomes 0 on the first step, which tests the very first angle of the
        // circle.
        prim->bands[0].startAngle = c.angle;
        ASSERT_TRUE(prim->OnProcess());
        EXPECT_EQ(prim->curAction, c.action) << c.longitude << " " << c.angle;
    }
}

// Variant 1 ignores the side of the circle and swaps between actions 0 and 1 at random. At one
// chance in a thousand, 20000 ticks give about 20 swaps; the limits of 10 and 60 are wide because
// the count varies.
TEST_F(CirclingTest, CirclingBatsChangeActionOnlyNowAndThen) {
    auto* prim = Circling(1, 1, 30.0f);
    int changes = 0, last = prim->curAction;
    for (int tick = 1; tick <= 20000; ++tick) {
        ASSERT_TRUE(prim->OnProcess());
        ASSERT_TRUE(prim->curAction == 0 || prim->curAction == 1);
        changes += prim->curAction != last ? 1 : 0;
        last = prim->curAction;
    }
    // About one tick in a thousand either way.
    EXPECT_GT(changes, 10);
    EXPECT_LT(changes, 60);
}

// x follows the angle and z twice the angle, so the path crosses its centre at 90 and at 270
// degrees. 180 ticks at speed 2 make one full round.
TEST_F(CirclingTest, CirclingFigureEightRunsItsDepthAtTwiceTheAngle) {
    auto* prim = Circling(2, 2, 250.0f);
    for (int tick = 1; tick <= 180; ++tick) {
        ASSERT_TRUE(prim->OnProcess());
        const int a = (2 * tick) % 360;
        EXPECT_NEAR(prim->bands[0].points[2].x, GetCos(a) * 16.0f, 1e-5f) << tick;
        // The doubled angle can reach 716, so it is brought back into the circle before the table
        // lookup.
        EXPECT_NEAR(prim->bands[0].points[2].z, GetSin((2 * a) % 360) * 16.0f, 1e-5f) << tick;
    }
}

// The late phase begins at tick 2600. Variants 0 and 1 then widen their circle, speed up and lose
// 1 alpha every 15 ticks; variant 2 keeps its size and speed but loses 5.
TEST_F(CirclingTest, CirclingLatePhaseByVariant) {
    struct Case {
        int variant;
        int speed;
        int firstSpeedUp;  // 0: never
        float alphaLossPer15;
    };
    // The speed grows on ticks that divide evenly by 360 / speed. For speed 1 the first such tick
    // from 2600 on is 8 x 360 = 2880; for speed 2 it is 15 x 180 = 2700.
    for (const Case& c : {Case{0, 1, 2880, 1.0f}, Case{1, 1, 2880, 1.0f}, Case{1, 2, 2700, 1.0f},
                          Case{2, 2, 0, 5.0f}}) {
        auto* prim = Circling(c.variant, c.speed, 250.0f);
        RingBand& band = prim->bands[0];
        for (int tick = 1; tick <= 2599; ++tick) prim->OnProcess();
        EXPECT_FLOAT_EQ(band.size, 16.0f) << c.variant;
        ASSERT_FLOAT_EQ(prim->alpha, 250.0f) << c.variant;
        int speedUp = 0;
        for (int tick = 2600; tick <= 2999; ++tick) {
            prim->OnProcess();
            if (!speedUp && static_cast<int8_t>(band.reached[0]) != c.speed) speedUp = tick;
            // 2610 is 174 x 15, the first multiple of 15 in the late phase, so exactly one loss
            // has happened by then.
            if (tick == 2610) { EXPECT_FLOAT_EQ(prim->alpha, 250.0f - c.alphaLossPer15) << c.variant; }
        }
        EXPECT_EQ(speedUp, c.firstSpeedUp) << c.variant;
        // 400 late ticks: 26 losses (2610 .. 2985).
        EXPECT_NEAR(prim->alpha, 250.0f - 26 * c.alphaLossPer15, 1e-3f) << c.variant;
        // The radius is multiplied by 1.002 on each of the 400 late ticks, from 16 to about 35.6.
        // The tolerance is relative because rounding adds up over that many products.
        const float widened = c.variant < 2 ? 16.0f * std::pow(1.002f, 400.0f) : 16.0f;
        EXPECT_NEAR(band.size, widened, widened * 1e-4f) << c.variant;
    }
}

// The speed lives in a signed byte, so one step past 127 would turn it into -128 and send the
// sprite backwards. It has to stop at 127 and may never fall, whatever it started from.
TEST_F(CirclingTest, CirclingSpeedStopsAt127AndItsAngleStaysOnTheCircle) {
    struct Case {
        int speed;
    };
    // A launcher's speed of 0 or below would divide by 0 on its way up.
    for (const Case& c : {Case{1}, Case{0}, Case{-3}, Case{126}, Case{127}}) {
        auto* prim = Circling(0, c.speed, 30.0f);
        RingBand& band = prim->bands[0];
        int lastSpeed = c.speed;
        for (int tick = 1; tick <= 4000; ++tick) {
            ASSERT_TRUE(prim->OnProcess());
            // Read as signed, a wrapped speed appears as a negative number and fails the check
            // against the previous one.
            const int speed = static_cast<int8_t>(band.reached[0]);
            ASSERT_GE(speed, lastSpeed) << c.speed << " tick " << tick;
            ASSERT_LE(speed, 127) << c.speed << " tick " << tick;
            ASSERT_GE(band.startAngle, 0) << c.speed << " tick " << tick;
            ASSERT_LE(band.startAngle, 359) << c.speed << " tick " << tick;
            lastSpeed = speed;
        }
        // Starts of 1 and above get to 127 within 4000 ticks. The starts at 0 and -3 are held to
        // that value only after the further 2000.
        if (c.speed >= 1) { EXPECT_EQ(lastSpeed, 127) << c.speed; }
        // Long past where the byte would have turned negative, every start ends at 127.
        for (int tick = 0; tick < 2000; ++tick) prim->OnProcess();
        EXPECT_EQ(static_cast<int8_t>(band.reached[0]), 127) << c.speed;
        EXPECT_GE(band.startAngle, 0);
        EXPECT_LE(band.startAngle, 359);
    }
}

TEST_F(CirclingTest, CirclingOffOnlyHoldsItsPlace) {
    auto* prim = Circling(0, 1, 30.0f);
    // Band state 2 is not the running state 1: the step still copies the offset to the position,
    // but neither counts the tick nor touches the alpha.
    prim->bands[0].enabled = 2;
    prim->offset = {1.0f, 2.0f, 3.0f};
    prim->OnProcess();
    EXPECT_EQ(prim->Pos(), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(prim->bands[0].ticks, 0);
    EXPECT_EQ(prim->alpha, 0.0f);
}

TEST_F(CirclingTest, CirclingAnimatesItsFramesButItsEndDoesNotEndIt) {
    auto* prim = Circling(0, 1, 30.0f);
    prim->loopAnim = 0;
    // With a delay of 1 and no looping, the one-frame animation ends almost at once. The primitive
    // lives on, as its lifetime and not its animation decides when it ends.
    prim->animDelay = 1;
    Tick(5);
    EXPECT_TRUE(Alive(prim));
    EXPECT_EQ(prim->curMotion, 1);  // one frame: past its end
}

// ---- Kind 85: rising sprite --------------------------------------------------------

TEST_F(CirclingTest, RisingAlphaByModeAndStagger) {
    struct Case {
        int mode, stagger;
        struct Point {
            int tick;
            float alpha;
        } points[4];
    };
    // Mode 11 multiplies its fade by nothing visible without a stagger: at stagger 0 it stays at
    // 0, and at 3 it climbs to 37. Modes 3 and 4 are read one tick before their end: 145 - 48 x 3
    // = 1. Mode -2 has no fade of its own and shows what any unlisted mode falls back to.
    for (const Case& c : {Case{2, 0, {{29, 145.0f}, {30, 145.0f}, {31, 142.0f}, {79, 0.0f}}},
                          Case{11, 0, {{10, 0.0f}, {49, 0.0f}, {80, 0.0f}, {200, 0.0f}}},
                          Case{11, 3, {{37, 37.0f}, {75, 37.0f}, {76, 34.0f}, {88, 0.0f}}},
                          Case{0, 0, {{49, 245.0f}, {100, 245.0f}, {101, 241.0f}, {162, 0.0f}}},
                          Case{1, 0, {{40, 200.0f}, {75, 200.0f}, {76, 194.0f}, {109, 0.0f}}},
                          Case{10, 0, {{25, 250.0f}, {26, 255.0f}, {101, 249.0f}, {143, 0.0f}}},
                          Case{-2, 0, {{49, 245.0f}, {75, 245.0f}, {76, 239.0f}, {200, 0.0f}}},
                          Case{3, 0, {{30, 145.0f}, {60, 145.0f}, {61, 142.0f}, {108, 1.0f}}},
                          Case{4, 0, {{30, 145.0f}, {70, 145.0f}, {71, 142.0f}, {118, 1.0f}}}}) {
        auto* prim = Rising(c.mode, c.stagger);
        const std::vector<float> alphas = Alphas(*prim, 200);
        for (const auto& point : c.points)
            EXPECT_FLOAT_EQ(alphas[static_cast<size_t>(point.tick - 1)], point.alpha)
                << c.mode << " " << c.stagger << " tick " << point.tick;
        // Its alpha reaches the sprite through the first segment's colour.
        EXPECT_EQ(prim->segments[0].packed >> 24, static_cast<uint32_t>(alphas[199]));
    }
}

TEST_F(CirclingTest, RisingFramesByMode) {
    struct Case {
        int mode;
        int firstStep, holdFrom, lastFrame;
    };
    // firstStep is the tick the frame first leaves 0, holdFrom the tick of its last change. Mode 0
    // steps every 3 ticks: 33 + 28 x 3 = 117 reaches frame 29. Mode 10 steps every 4: 32 + 14 x 4
    // = 88 reaches frame 15. Mode -1 never animates, hence the zeros.
    for (const Case& c : {Case{0, 33, 117, 29}, Case{4, 33, 117, 29}, Case{10, 32, 88, 15}, Case{11, 32, 88, 15},
                          Case{-1, 0, 0, 0}}) {
        auto* prim = Rising(c.mode, 0);
        int firstStep = 0, holdFrom = 0, last = 0;
        for (int tick = 1; tick <= 200; ++tick) {
            prim->OnProcess();
            if (!firstStep && prim->curMotion != 0) firstStep = tick;
            if (prim->curMotion != last) holdFrom = tick;
            last = prim->curMotion;
        }
        EXPECT_EQ(firstStep, c.firstStep) << c.mode;
        EXPECT_EQ(holdFrom, c.holdFrom) << c.mode;
        EXPECT_EQ(last, c.lastFrame) << c.mode;
        EXPECT_EQ(prim->curAction, 0) << c.mode;
    }
    // A launched frame past the end is brought back to it; one at the int's end does not overflow.
    for (int32_t launched : {100, 2147483647}) {
        auto* prim = Rising(0, 0);
        prim->curMotion = launched;
        // The next step is tick 33, on which mode 0 changes its frame. A frame at the largest int
        // must not be increased before it is limited, since signed overflow is undefined.
        prim->bands[0].ticks = 32;
        prim->OnProcess();
        EXPECT_EQ(prim->curMotion, 29) << launched;
    }
}

// It climbs 0.1 units a tick, from -40 to -50 after 100 ticks. Mode 2 is dark from tick 79 on, yet
// the primitive keeps moving and stays alive until its lifetime of 300 is over.
TEST_F(CirclingTest, RisingClimbsFromItsStartPointAndOutlivesItsFade) {
    auto* prim = Rising(2, 0, {5.0f, -40.0f, 7.0f});
    prim->lifeTime = 300;
    for (int tick = 1; tick <= 100; ++tick) {
        Tick();
        ASSERT_TRUE(Alive(prim));
    }
    const Vector3 expected{5.0f, -40.0f - 100 * 0.1f, 7.0f};
    EXPECT_NEAR(prim->pos[1], expected.y, 1e-3f);
    EXPECT_EQ(prim->bands[0].points[2], prim->bands[0].points[0]);
    EXPECT_EQ(prim->offset, prim->bands[0].points[0]);
    EXPECT_EQ(prim->segments[0].pos, prim->Pos());
    EXPECT_EQ(prim->alpha, 0.0f);
    // Only its lifetime ends it.
    Tick(200);
    EXPECT_TRUE(Alive(prim));
    Tick(1);
    EXPECT_FALSE(Alive(prim));
}

TEST_F(CirclingTest, RecordedQuadOfACirclingGhost) {
    auto* prim = Circling(0, 1, 200.0f, {0.0f, 0.0f, 0.0f});
    prim->CopyToSegments();
    Tick(40);
    RenderFrame();
    const std::vector<const RPFace*> quads = SpriteQuads();
    ASSERT_EQ(quads.size(), 1u);
    struct Expected {
        float x, y, rhw;
    };
    // At angle 40 on the circle, bob phase 120: top left, top right, bottom left, bottom right.
    const Expected corners[4] = {{419.3242f, 255.6694f, 0.00490985f},
                                 {434.1855f, 255.6694f, 0.00490985f},
                                 {419.3242f, 270.5307f, 0.00485546f},
                                 {434.1855f, 270.5307f, 0.00485546f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(quads[0]->vertices[i].x, corners[i].x, 0.01f) << i;
        EXPECT_NEAR(quads[0]->vertices[i].y, corners[i].y, 0.01f) << i;
        EXPECT_NEAR(quads[0]->vertices[i].rhw, corners[i].rhw, 1e-7f) << i;
        // After 40 ticks of fading in at 1 a tick the alpha is 40, or 0x28, still well below the
        // limit of 200.
        EXPECT_EQ(quads[0]->vertices[i].diffuse, 0x28FFFFFFu) << i;
    }
    EXPECT_EQ(quads[0]->texture, tal::test::SpriteImageTexture(*prim));
}

// ---- A whole frame ------------------------------------------------------------------

class CirclingFrameTest : public tal::test::PrimFrameTest {
protected:
    CirclingFrameTest()
        : PrimFrameTest({.width = 256,
                         .height = 192,
                         .background = 0xFF302028,
                         .texture = tal::test::PrimFrameSetup::Texture::FramedTiles,
                         .camera = true,
                         .eye = {0.0f, -120.0f, -160.0f},
                         .target = {0.0f, 0.0f, 40.0f}}) {}

    void SetUp() override {
        PrimFrameTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before anything is built on a half-made fixture.
        if (HasFatalFailure()) return;
        WriteFigure(dir, "fx_framed_tiles.tga");
        owner->lifeTime = 1000;
    }

    // Does for the frame fixture what the private helper does for the other one, since the two
    // fixtures have different bases. The sprite files must already be written when it runs.
    CEffectPrim* Figure(int kind) {
        CEffectPrim* prim = Launch(kind);
        tal::test::UsePrimSprite(*prim, kFigure);
        prim->lifeTime = 1000;
        prim->bands[0].enabled = 1;
        prim->alpha = 0.0f;
        return prim;
    }
};

TEST_F(CirclingFrameTest, GhostsOnTheirCircleAndARisingFigure) {
    // Ten ghosts, each one tick behind and fainter than the one before.
    for (int k = 0; k < 10; ++k) {
        CEffectPrim* ghost = Figure(84);
        RingBand& band = ghost->bands[0];
        band.size = 25.0f;
        band.amplitude = 4.0f;
        // The ghosts start 36 degrees apart and so cover the whole circle; after 120 ticks at
        // speed 1, ghost k stands at 36k + 120 degrees. Their alpha limits run from 120 down to
        // 30.
        band.startAngle = static_cast<int16_t>(36 * k);
        band.heights[1] = 120.0f - 10.0f * static_cast<float>(k);
        band.reached[0] = 1;
        band.points[0] = {-12.0f, 5.0f, 40.0f};
        ghost->scale = 4.0f;
    }
    CEffectPrim* angel = Figure(85);
    angel->bands[0].points[0] = {28.0f, 20.0f, 40.0f};
    angel->bands[0].reached[0] = 0;
    angel->scale = 6.0f;
    // 120 ticks are just enough for the first ghost to reach its limit of 120. The rising figure,
    // in mode 0, has reached its last frame at tick 117 and is already fading.
    Tick(120);
    ExpectGolden("prim_circlingsprite", 16);
}

}  // namespace
