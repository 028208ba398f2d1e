/*
 * Checks the swarm and flash kinds 27, 29, 35, 80 and 99 at three levels: the angle helper on its
 * own, the process step that moves particles, and the faces drawn from them. The step tests tick a
 * primitive and read back its band, where heights, reached and points carry the state from tick to
 * tick. Most render tests fill those same fields by hand and draw without ticking, so a failure
 * points to one half or the other. A golden frame of three kinds closes the file.
 */
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "effect/prim/PrimKindTable.h"
#include "PrimTestFixture.h"
#include "effect/prim/PrimBandMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

using ParticleProcess = tal::test::PrimStepTest<true>;

// A current angle below its target climbs by up, otherwise it falls by down, and the result is
// held within 0 to 359. Passing the target draws a new one on the far side: climbing to 13 gives 0
// to 12, and falling to 8 gives 352 to 359.
TEST(ParticleWanderPair, StepsTowardItsTargetAndDrawsANewOneOnceItPasses) {
    struct Case {
        float current, target, up, down;
        float expectCurrent;
        float targetLow, targetHigh;  // inclusive
    } cases[] = {
        {10.0f, 20.0f, 3.0f, 2.0f, 13.0f, 20.0f, 20.0f},
        {10.0f, 11.0f, 3.0f, 2.0f, 13.0f, 0.0f, 12.0f},      // passed: below the new current
        {358.0f, 400.0f, 3.0f, 2.0f, 359.0f, 400.0f, 400.0f}, // capped at 359
        {10.0f, 5.0f, 3.0f, 2.0f, 8.0f, 5.0f, 5.0f},
        {10.0f, 9.0f, 3.0f, 2.0f, 8.0f, 352.0f, 359.0f},     // passed downward: the far side
        {1.0f, 0.0f, 3.0f, 2.0f, 0.0f, 359.0f, 359.0f},      // at 0 the new target is 359
        {0.0f, 0.5f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // New targets are random, so each case runs twenty times to give a value outside its range
        // a chance to appear.
        for (int repeat = 0; repeat < 20; ++repeat) {
            // The helper changes both arguments through references, so each repeat needs fresh
            // copies.
            float current = c.current, target = c.target;
            tal::StepWanderPair(current, target, c.up, c.down);
            EXPECT_EQ(current, c.expectCurrent) << c.current << " -> " << c.target;
            EXPECT_GE(target, c.targetLow) << c.current << " -> " << c.target;
            EXPECT_LE(target, c.targetHigh) << c.current << " -> " << c.target;
            // Targets are whole degrees. The last case starts from 0.5, which passes only because
            // that target is replaced during the step.
            EXPECT_EQ(target, std::floor(target));
        }
    }
}

// Nothing is asserted about the results; every pairing only has to return. Converting a NaN or an
// out-of-range float to an integer is undefined in C++, so the helper has to deal with such values
// first.
TEST(ParticleWanderPair, SurvivesNonFiniteAndHugeAngles) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {nan, 1e30f, -1e30f, std::numeric_limits<float>::infinity()};
    for (float a : values)
        for (float b : values) {
            float current = a, target = b;
            tal::StepWanderPair(current, target, 3.0f, 2.0f);
        }
}

TEST_F(ParticleProcess, OrbitSparksCircleAndOnlyParticlesAboveTheGroundWobble) {
    auto prim = Make(27);
    RingBand& band = prim->bands[0];
    // Slots 0 and 1 are one angle and its target, slots 2 and 3 another. Both targets lie far
    // ahead, so no random draw can disturb the exact expectations.
    band.heights[0] = 90.0f, band.heights[1] = 200.0f;  // steps to 91 without a new target
    band.heights[2] = 30.0f, band.heights[3] = 100.0f;  // steps to 31
    band.heights[4] = 0.0f;                              // points[2], on the ground
    band.heights[5] = 10.0f;                             // points[0], above it
    band.points[2].y = 0.0f;
    // Negative y is up, so this particle is above the ground and the one at y 0 is on it.
    band.points[0].y = -5.0f;
    owner.pos[2] = -3.0f;
    Tick(*prim);
    // One degree below 0 wraps to 359. The spin slots do not follow the point order: slot 4 drives
    // points[2] and slot 5 drives points[0].
    EXPECT_EQ(band.heights[4], 359.0f);
    EXPECT_EQ(band.heights[5], 9.0f);
    EXPECT_FLOAT_EQ(band.points[2].x, GetSin(359) * 20.0f);
    EXPECT_FLOAT_EQ(band.points[2].z, GetCos(359) * 20.0f);
    // The wobble is subtracted from the circle of radius 20, with the first wander angle (now 91)
    // used for x and the second (now 31) for z.
    EXPECT_FLOAT_EQ(band.points[0].x, GetSin(9) * 20.0f - 2.5f * GetSin(91));
    EXPECT_FLOAT_EQ(band.points[0].z, GetCos(9) * 20.0f - 2.5f * GetSin(31));
    EXPECT_EQ(band.points[0].y, -5.0f);
    EXPECT_EQ(prim->pos[2], -3.0f);
}

// At 2 units a tick, twenty ticks bring y from -40 to exactly 0, which is not yet past the ground.
// The next tick shows 2, and the one after restarts at -40 and moves within the same tick, hence
// -38.
TEST_F(ParticleProcess, FallingParticlesRestartAtForty) {
    auto prim = Make(29);
    RingBand& band = prim->bands[0];
    band.reached[0] = 14;
    band.amplitude = 2.0f;
    for (Vector3& p : band.points) p = {0.0f, -40.0f, 0.0f};
    Tick(*prim, 20);
    EXPECT_FLOAT_EQ(band.points[2].y, 0.0f);
    Tick(*prim);
    EXPECT_FLOAT_EQ(band.points[2].y, 2.0f);
    Tick(*prim);
    for (const Vector3& p : band.points) EXPECT_EQ(p, Vector3(0.0f, -38.0f, 0.0f));
}

// The particle has climbed beyond its range and starts again at a random depth. The accepted span
// of -1 to 98 fits a fresh 0 to 99 followed by one upward step of 1.
TEST_F(ParticleProcess, RisingParticlesRestartBelowTheGround) {
    auto prim = Make(29);
    RingBand& band = prim->bands[0];
    band.reached[0] = 3;
    band.amplitude = 1.0f;
    band.points[2] = {0.0f, -30.5f, 0.0f};
    Tick(*prim);
    EXPECT_EQ(band.points[2].x, 0.0f);
    EXPECT_GE(band.points[2].y, -1.0f);
    EXPECT_LE(band.points[2].y, 98.0f);
}

// Fade counters are stored from reached[1] on in the spin order, so reached[1] belongs to
// points[2] and reached[2] to points[0]. The point 20 away gains 5 a tick, or 23 * 5 = 115, and
// goes back to the centre on the next tick with its height kept. The one 3 away does not fade.
TEST_F(ParticleProcess, DriftingParticlesFadeOnceTenUnitsAway) {
    auto prim = Make(29);
    RingBand& band = prim->bands[0];
    band.reached[0] = 15;
    band.points[2] = {20.0f, -7.0f, 0.0f};
    band.points[0] = {0.0f, -7.0f, 3.0f};
    Tick(*prim);
    EXPECT_EQ(band.reached[1], 5);
    EXPECT_EQ(band.reached[2], 0);
    Tick(*prim, 22);
    EXPECT_EQ(band.reached[1], 115);
    Tick(*prim);
    EXPECT_EQ(band.reached[1], 0);
    EXPECT_EQ(band.points[2].x, 0.0f);
    EXPECT_EQ(band.points[2].z, 0.0f);
    EXPECT_EQ(band.points[2].y, -7.0f);
}

// The first flash climbs by 25 a tick to 9 * 25 = 225, then falls by 12, so seventeen ticks leave
// 225 - 204 = 21. The next tick resets it and draws a new texture number, angle and height.
TEST_F(ParticleProcess, FlashClimbsNineTicksAndRestartsOnTheEighteenthOfItsFall) {
    for (int kind : {35, 99}) {
        auto prim = Make(kind);
        RingBand& band = prim->bands[0];
        band.heights[20] = 3.5f;
        Tick(*prim, 9);
        EXPECT_EQ(band.heights[1], 225.0f);
        EXPECT_EQ(band.ticks, 9);
        Tick(*prim, 17);
        EXPECT_EQ(band.heights[1], 21.0f);
        // No valid angle is this large, so finding less than 360 afterwards proves that the angle
        // was drawn again.
        band.heights[3] = 1000.0f;
        Tick(*prim);
        EXPECT_EQ(band.heights[0], 0.0f);
        EXPECT_EQ(band.heights[1], 0.0f);
        EXPECT_LT(band.heights[3], 360.0f);
        EXPECT_GE(band.heights[2], 0.0f);
        EXPECT_LT(band.heights[2], 5.0f);
        EXPECT_LE(band.points[2].y, -3.0f);
        EXPECT_GE(band.points[2].y, -10.0f);
        // without an actor of the effect the mount offset stays
        EXPECT_EQ(band.heights[20], 3.5f);
    }
}

}  // namespace

#include "actor/CGameActor.h"

namespace {

using tal::test::PrimTest;
using tal::test::QueuedFace;

// Drawn without ticks: the view angles stay 0, so every particle's square
// lies flat and its y is the particle's own.
class ParticleRender : public PrimTest {
protected:
    // Places all four points of one band at the same spot, so every queued face should have the
    // same colour and one expected value covers the frame.
    CEffectPrim* Particles(int kind, float y) {
        CEffectPrim* prim = Launch(kind);
        RingBand& band = prim->bands[0];
        band.enabled = 1;
        band.size = 3.0f;
        for (Vector3& p : band.points) p = {0.0f, y, 0.0f};
        return prim;
    }
};

// Flashes sit lower on a mounted actor of the effect, and keep their offset
// while the effect has no actor.
struct StillRider : CGameActor {
    // Does nothing but report success, so the rider's job and id stay as the test set them.
    bool OnProcess() override { return true; }
};

TEST_F(ParticleRender, FlashesTakeTheMountOffsetOfTheEffectsActor) {
    auto* rider = new StillRider;
    world.AddObject(rider);
    world.AddActor(rider);
    rider->SetGid(4242);
    rider->job = 13;
    CEffectPrim* prim = Launch(35);
    prim->bands[0].enabled = 1;
    prim->bands[0].heights[20] = 1.5f;
    Tick();
    EXPECT_EQ(prim->bands[0].heights[20], 1.5f);
    // The effect finds its actor through this id. Before it is set the tick leaves the offset at
    // 1.5, and afterwards the tick overwrites it with the rider's value.
    owner->masterGid = 4242;
    Tick();
    EXPECT_EQ(prim->bands[0].heights[20], rider->GetMountEffectOffset());
    EXPECT_EQ(prim->bands[0].heights[20], 6.0f);
}

// A spark below the ground (positive y) gives no faces. On the ground alpha is 130, one unit up it
// is 150 and eleven units up 90. High above, alpha stays at 0 instead of wrapping, and the faces
// are still queued.
TEST_F(ParticleRender, OrbitSparksFadeWithHeight) {
    struct Case {
        float y;
        uint8_t variant;
        size_t faces;
        uint32_t diffuse;
    } cases[] = {
        {0.5f, 0, 0, 0},           {0.0f, 0, 8, 0x82FFFFFFu},   {-1.0f, 2, 8, 0x969BFF9Bu},
        {-11.0f, 0, 8, 0x5AFFFFFFu}, {-33.5f, 0, 8, 0x00FFFFFFu}, {-60.0f, 0, 8, 0x00FFFFFFu},
    };
    for (const Case& c : cases) {
        Particles(27, c.y)->bands[0].reached[1] = c.variant;
        const std::vector<QueuedFace> faces = RenderFrame();
        ASSERT_EQ(faces.size(), c.faces) << c.y;
        for (const QueuedFace& face : faces) {
            EXPECT_EQ(face.vertices[0].diffuse, c.diffuse) << c.y;
            EXPECT_EQ(face.destBlend, 2);
        }
        // Removes this case's primitive so that the next frame counts only its own faces.
        world.ClearObjects();
    }
}

// The style sets both colour and face count: style 0 queues four faces a particle, style 3 two,
// and style 11 only two for the whole band. Style 15 still draws at y 5, where styles 0 and 10 are
// already hidden at y 1. Its fade comes off twice, so 10 leaves 255 - 20 = 235.
TEST_F(ParticleRender, RisingParticlesByStyle) {
    struct Case {
        int kind;
        uint8_t style;
        float y;
        uint8_t fade, colour;
        size_t faces;
        uint32_t diffuse;
    } cases[] = {
        {29, 0, -10.0f, 0, 0, 16, 0xFAFFFFFFu},  {29, 0, -30.0f, 0, 0, 16, 0x00FFFFFFu},
        {80, 1, -10.0f, 0, 0, 16, 0xFA5050FFu},  {29, 3, -2.0f, 0, 0, 8, 0x32FFFF37u},
        {29, 3, -0.2f, 0, 0, 8, 0x14FFFF37u},    {29, 5, -10.0f, 0, 0, 8, 0x00467864u},
        {29, 11, -45.0f, 0, 0, 2, 0x7D9B9B9Bu},  {29, 14, -5.0f, 0, 0, 8, 0x4BFFFFFFu},
        {29, 14, -20.0f, 0, 0, 8, 0x64FFFFFFu},  {29, 14, -41.0f, 0, 0, 8, 0x00FFFFFFu},
        {29, 16, -5.0f, 0, 0, 8, 0x4B467864u},   {29, 15, 5.0f, 10, 7, 8, 0xEBFA4664u},
        {29, 15, 5.0f, 0, 8, 8, 0xFFFAFA0Au},    {29, 0, 1.0f, 0, 0, 0, 0},
        {29, 10, 1.0f, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        RingBand& band = Particles(c.kind, c.y)->bands[0];
        band.reached[0] = c.style;
        for (int i = 1; i <= 4; ++i) band.reached[i] = c.fade;
        band.reached[5] = c.colour;
        const std::vector<QueuedFace> faces = RenderFrame();
        ASSERT_EQ(faces.size(), c.faces) << int(c.style) << " at " << c.y;
        for (const QueuedFace& face : faces)
            EXPECT_EQ(face.vertices[0].diffuse, c.diffuse) << int(c.style) << " at " << c.y;
        world.ClearObjects();
    }
}

TEST_F(ParticleRender, FlashesShowByTheirSideAndTurnRedFromAMarkedBand) {
    CEffectPrim* prim = Launch(35);
    const float flashes[4][2] = {{100.0f, 0.0f}, {100.0f, 1.0f}, {10.0f, 1.0f}, {10.0f, 4.0f}};  // angle, texture
    for (int k = 0; k < 3; ++k) {
        RingBand& band = prim->bands[k];
        band.enabled = 1;
        band.size = 2.0f;
        band.heights[20] = 2.0f;
        // Only the middle band is marked, yet the third is expected red too, because the mark
        // carries on to the bands after it.
        band.reached[4] = k == 1 ? 1 : 0;
        for (int q = 0; q < 4; ++q) {
            // Each flash owns four consecutive slots; of these, +1 is its brightness, +2 its
            // texture number and +3 its angle.
            band.heights[4 * q + 1] = 225.0f;
            band.heights[4 * q + 2] = flashes[q][1];
            band.heights[4 * q + 3] = flashes[q][0];
        }
    }
    const std::vector<QueuedFace> faces = RenderFrame();
    // per band: texture 0 at 100 degrees and texture 1 at 10; texture 1 at
    // 100 faces away, and there is no texture 4
    ASSERT_EQ(faces.size(), 12u);
    for (size_t f = 0; f < faces.size(); ++f) {
        EXPECT_EQ(faces[f].vertices[0].diffuse, f < 4 ? 0xE16464FFu : 0xE1FF1414u) << f;
        EXPECT_EQ(faces[f].texture, f % 4 < 2 ? texture1x1 : texture8x8) << f;
    }
    // The first flash is stored in points[2], on a circle of twice the band's size: 2 * 2 = 4.
    const Vector3 flash = prim->bands[0].points[2];
    EXPECT_FLOAT_EQ(flash.x, GetCos(100) * 4.0f);
    EXPECT_FLOAT_EQ(flash.z, GetSin(100) * 4.0f);
    // pulled toward the camera, and lifted by the mount offset
    TLVertex plain;
    MakeScreenVertex(plain, view, flash + Vector3(GetCos(45) * 2.0f, -2.0f, GetSin(45) * 2.0f));
    // The small addition to rhw makes the flash count as nearer than its true position, while its
    // screen y is that of the unshifted point.
    EXPECT_FLOAT_EQ(faces[0].vertices[0].rhw, plain.rhw + 4.5e-5f);
    EXPECT_FLOAT_EQ(faces[0].vertices[0].y, plain.y);
}

}  // namespace

#include "PrimFrameFixture.h"

namespace {

class ParticleFrame : public tal::test::PrimFrameTest {
protected:
    ParticleFrame() : PrimFrameTest(tal::test::kGlowOnGroundFrame) {}
};

// No tick runs, so the picture depends only on the values set here and not on any random restart.
TEST_F(ParticleFrame, SwarmsDrawAsTheGolden) {
    // Orbit sparks: four particles on their circle at two heights, green.
    CEffectPrim& orbit = Add(27, {-100.0f, 0.0f, 0.0f});
    RingBand& sparks = orbit.bands[0];
    sparks.enabled = 1;
    sparks.size = 8.0f;
    sparks.reached[1] = 2;
    const float spins[4] = {10.0f, 100.0f, 190.0f, 280.0f};
    // Maps the spin order to the point order, the same 2, 0, 3, 1 that the process step uses.
    const int order[4] = {2, 0, 3, 1};
    for (int i = 0; i < 4; ++i) {
        const Vector3 p{GetSin(static_cast<int>(spins[i])) * 20.0f, i % 2 ? -10.0f : -25.0f,
                        GetCos(static_cast<int>(spins[i])) * 20.0f};
        sparks.points[order[i]] = p;
    }

    // Rising particles: blue style 1 in one band, drifting style 15 in another.
    CEffectPrim& rising = Add(29, {0.0f, 0.0f, 0.0f});
    RingBand& blue = rising.bands[0];
    blue.enabled = 1;
    blue.size = 7.0f;
    blue.reached[0] = 1;
    blue.points[0] = {-15.0f, -5.0f, 0.0f};
    blue.points[1] = {15.0f, -15.0f, 0.0f};
    blue.points[2] = {0.0f, -25.0f, 10.0f};
    blue.points[3] = {0.0f, -40.0f, -10.0f};
    RingBand& drift = rising.bands[1];
    drift.enabled = 1;
    drift.size = 6.0f;
    drift.reached[0] = 15;
    drift.reached[5] = 7;
    for (int i = 0; i < 4; ++i) {
        drift.points[i] = {-30.0f + 20.0f * static_cast<float>(i), -50.0f, 30.0f};
        // Fades of 0, 30, 60 and 90 give the four particles four different strengths in one
        // picture.
        drift.reached[1 + i] = static_cast<uint8_t>(30 * i);
    }

    // Flashes around their owner, one band blue, the next marked red.
    CEffectPrim& flashes = Add(35, {100.0f, 0.0f, 0.0f}, 5);
    for (int k = 0; k < 2; ++k) {
        RingBand& band = flashes.bands[k];
        band.enabled = 1;
        band.size = 9.0f - 3.0f * static_cast<float>(k);
        band.reached[4] = static_cast<uint8_t>(k);
        for (int q = 0; q < 4; ++q) {
            band.heights[4 * q + 1] = 230.0f - 40.0f * static_cast<float>(q);
            // Textures alternate between 0 and 1, and the second band starts with the other one,
            // so both appear in either colour.
            band.heights[4 * q + 2] = static_cast<float>((q + k) % 2);
            band.heights[4 * q + 3] = static_cast<float>(20 + 85 * q + 40 * k);
            band.points[order[q]].y = -10.0f - 8.0f * static_cast<float>(k);
        }
    }
    ExpectGolden("prim_particle");
}

}  // namespace
