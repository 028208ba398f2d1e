/*
 * Exercises the band-based shape kinds 37, 38, 43, 44, 48 and 54 in three layers. The process
 * tests call OnProcess directly, one call per tick, and read the RingBand fields it changes. Most
 * render tests skip the ticks, write those fields by hand and check the faces that Draw builds
 * under an identity view. The frame test at the end compares one of each shape with a golden
 * picture. The kinds give the same band fields different meanings: heights[0] is a base size for
 * the box, a target id for the beam and a variant for the wall.
 */
#include "3dlib/CTexture.h"
#include "3dlib/TrigTables.h"
#include "3dlib/renderer/CRenderer.h"
#include "actor/CGameActor.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "PrimFrameFixture.h"
#include "PrimTestFixture.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

class ShapeProcessTest : public tal::test::PrimTest {
protected:
    void SetUp() override {
        PrimTest::SetUp();
        owner->pos[0] = 10.0f;
        owner->pos[1] = -2.0f;
        owner->pos[2] = 20.0f;
    }
    void TearDown() override {
        // The player pointer is dropped before the base fixture tears down. The account id sits in
        // the global game state and would carry over to later tests.
        world.player = nullptr;
        PrimTest::TearDown();
        GetGameState().m_identity.accountId = 0;
    }

    CGameActor* AddActor(uint32_t id, const Vector3& at) {
        auto* actor = new CGameActor();
        actor->SetGid(id);
        actor->pos[0] = at.x;
        actor->pos[1] = at.y;
        actor->pos[2] = at.z;
        // The actor goes into both lists: the beam looks its target up among the actors, so
        // AddObject alone would not let it be found by id.
        world.AddObject(actor);
        world.AddActor(actor);
        return actor;
    }
};

TEST_F(ShapeProcessTest, GlowBoxGrowsAndRisesToItsPeakAtTick90) {
    auto* prim = Bands(37);
    RingBand& band = prim->bands[0];
    band.amplitude = 40.0f;
    band.heights[0] = 1.0f;
    band.heights[1] = 2.0f;
    band.alpha = 200;  // stays lit past tick 120
    float peak = 0.0f;
    int peakTick = 0;
    // The two base sizes gain 0.005 a tick, 0.6 over the 120 ticks. The strict comparison below
    // keeps the first tick at which the highest value appears.
    for (int tick = 1; tick <= 120; ++tick) {
        prim->OnProcess();
        if (band.heights[2] > peak) {
            peak = band.heights[2];
            peakTick = tick;
        }
    }
    EXPECT_EQ(peakTick, 90);
    EXPECT_NEAR(peak, 40.0f, 1e-4f);
    EXPECT_NEAR(band.heights[0], 1.0f + 120 * 0.005f, 1e-4f);
    EXPECT_NEAR(band.heights[1], 2.0f + 120 * 0.005f, 1e-4f);
}

TEST_F(ShapeProcessTest, GlowBoxFadesAndSwitchesOffOnlyAfterTick30) {
    struct Case {
        int16_t startAlpha;
        int offTick;
    };
    // +9 a tick up to tick 9, then -1 a tick: from 0 it is dark at tick 90;
    // a box already dark at tick 10 stays on until tick 31.
    for (const Case& c : {Case{0, 90}, Case{-81, 31}}) {
        auto* prim = Bands(37);
        RingBand& band = prim->bands[0];
        band.alpha = c.startAlpha;
        int off = 0;
        // From 0, alpha reaches 81 at tick 9 and then loses 1 a tick, so it is 0 after 81 more
        // ticks, at tick 90. From -81 it is already 0 at tick 9 and is held there; without that
        // hold it would be -22 by tick 31. If the box never goes off, off stays 0 and the
        // comparison fails.
        for (int tick = 1; tick <= 200 && !off; ++tick) {
            prim->OnProcess();
            if (!band.enabled) off = tick;
        }
        EXPECT_EQ(off, c.offTick) << c.startAlpha;
        EXPECT_EQ(band.alpha, 0) << c.startAlpha;
    }
}

// heights[0] carries the target's id as a float. These ids stay exact because they lie below 2^24
// = 16777216, beyond which a float skips whole numbers. Both beam ends sit 8 lower in y than their
// actor's value: -3 becomes -11 for the player, -1 becomes -9 for the other actor and -2 becomes
// -10 for the owner.
TEST_F(ShapeProcessTest, TubeBeamFindsTheOtherActorOrThePlayer) {
    GetGameState().m_identity.accountId = 2000001;
    // The player is not in the actor list: only the account id finds it.
    auto* player = new CGameActor();
    player->pos[0] = 1.0f;
    player->pos[1] = -3.0f;
    player->pos[2] = 5.0f;
    world.AddObject(player);
    world.player = player;
    AddActor(3000002, {40.0f, -1.0f, 60.0f});
    struct Case {
        float id;
        Vector3 end;
    };
    for (const Case& c : {Case{2000001.0f, {1.0f, -11.0f, 5.0f}}, Case{3000002.0f, {40.0f, -9.0f, 60.0f}}}) {
        auto* prim = Bands(38);
        prim->bands[0].heights[0] = c.id;
        prim->OnProcess();
        EXPECT_EQ(prim->bands[0].enabled, 1);
        EXPECT_EQ(prim->bands[0].points[3], c.end);
        EXPECT_EQ(prim->bands[0].points[1], Vector3(10.0f, -10.0f, 20.0f));
    }
}

TEST_F(ShapeProcessTest, TubeBeamSwitchesOffForGoodWhenItsTargetIsGone) {
    // No actor has the id 0, -5 or 77, and 5.0e9 does not fit in 32 bits. Converting -5 or 5.0e9
    // from float to a 32-bit unsigned integer is undefined in C++, so the range has to be tested
    // before the conversion.
    for (float id : {0.0f, -5.0f, 77.0f, 5.0e9f}) {
        auto* prim = Bands(38);
        prim->bands[0].heights[0] = id;
        prim->bands[0].alpha = 90;
        prim->OnProcess();
        EXPECT_EQ(prim->bands[0].enabled, 0) << id;
        EXPECT_EQ(prim->bands[0].alpha, 0) << id;
    }
    CGameActor* target = AddActor(55, {});
    auto* prim = Bands(38);
    prim->bands[0].heights[0] = 55.0f;
    prim->OnProcess();
    ASSERT_EQ(prim->bands[0].enabled, 1);
    world.RemoveObject(target);
    prim->OnProcess();
    EXPECT_EQ(prim->bands[0].enabled, 0);
    // A new actor with the same id must not revive the beam: once off, the band stays off.
    AddActor(55, {});
    prim->OnProcess();
    EXPECT_EQ(prim->bands[0].enabled, 0);
}

TEST_F(ShapeProcessTest, OrbitSquareTurnsByStyle) {
    struct Case {
        uint8_t style;
        int16_t angleAfter10;
        float tumbleAfter10;
        int16_t alphaAfter10;
    };
    // Style 2 gains 3 a tick in both angles; the other two only tumble, by 5 a tick. Size grows by
    // heights[0] a tick: 10 * 0.5 = 5.
    for (const Case& c : {Case{2, 30, 30.0f, 250}, Case{0, 0, 50.0f, 150}, Case{5, 0, 50.0f, 250}}) {
        auto* prim = Bands(43);
        RingBand& band = prim->bands[0];
        band.reached[0] = c.style;
        band.heights[0] = 0.5f;
        prim->OnProcess();
        for (int tick = 2; tick <= 10; ++tick) prim->OnProcess();
        EXPECT_EQ(band.startAngle, c.angleAfter10) << int(c.style);
        EXPECT_FLOAT_EQ(band.heights[2], c.tumbleAfter10) << int(c.style);
        EXPECT_EQ(band.alpha, c.alphaAfter10) << int(c.style);
        EXPECT_FLOAT_EQ(band.size, 5.0f);
    }
}

// Installs itself as the global host for as long as it lives and leaves none behind. Hosts must
// therefore not be nested, as the end of the inner one would also remove the outer one.
class MinEffectHost : public tal::GameStateHost {
public:
    explicit MinEffectHost(bool on) : on_(on) { tal::SetGameStateHost(this); }
    ~MinEffectHost() override { tal::SetGameStateHost(nullptr); }
    bool IsMinEffectOn() override { return on_; }

private:
    bool on_;
};

TEST_F(ShapeProcessTest, BladeBrightensSlowerWithMinimalEffects) {
    struct Case {
        bool minEffect;
        uint8_t lengthFactor;
        int16_t alphaAtTick20;
    };
    // Ticks 1..10 fade (not below 0), ticks 11..20 brighten.
    for (const Case& c : {Case{false, 24, 150}, Case{true, 24, 80}, Case{true, 16, 150}}) {
        MinEffectHost gameStateHost(c.minEffect);
        auto* prim = Bands(44);
        prim->bands[0].reached[1] = c.lengthFactor;
        // Ten brightening ticks add 15 each for 150, or 8 each for 80 when minimal effects are on
        // and the length factor is 24. A factor of 16 keeps the full rate. Without the stop at 0,
        // ten fading ticks of 5 would leave alpha at -50 and the first result at 100.
        for (int tick = 1; tick <= 20; ++tick) prim->OnProcess();
        EXPECT_EQ(prim->bands[0].alpha, c.alphaAtTick20);
        prim->OnProcess();
        EXPECT_EQ(prim->bands[0].alpha, c.alphaAtTick20 - 5);
    }
}

TEST_F(ShapeProcessTest, WallHeightSwingsBetween10And30WithItsVariantsPeriod) {
    struct Case {
        float variant;
        int period;
    };
    // Variant 1 turns the arc by 4 degrees a tick and closes the circle in 360 / 4 = 90 ticks; the
    // others take 2 degrees and 180 ticks. The height is 20 + 10 * sin(arc).
    for (const Case& c : {Case{1.0f, 90}, Case{2.0f, 180}, Case{0.0f, 180}}) {
        auto* prim = Bands(48);
        RingBand& band = prim->bands[0];
        band.heights[0] = c.variant;
        float low = 1e9f, high = -1e9f;
        float first = 0.0f;
        for (int tick = 1; tick <= c.period; ++tick) {
            prim->OnProcess();
            if (tick == 1) first = band.amplitude;
            low = std::min(low, band.amplitude);
            high = std::max(high, band.amplitude);
        }
        // Steps of 4 degrees pass 90 without landing on it: the nearest are 88 and 92, where the
        // height is about 29.994. The tolerance covers that gap and the matching one at 270.
        EXPECT_NEAR(low, 10.0f, 0.01f);
        EXPECT_NEAR(high, 30.0f, 0.01f);
        EXPECT_EQ(band.arc, 0);
        prim->OnProcess();
        EXPECT_FLOAT_EQ(band.amplitude, first);
        EXPECT_EQ(prim->Pos(), Vector3(10.0f, -2.0f, 20.0f));
    }
}

TEST_F(ShapeProcessTest, RaysFlareAndFade) {
    auto* prim = Bands(54);
    RingBand& band = prim->bands[0];
    // The checks fall on the ends of the phases: ten ticks up to 180, ten held there and twenty
    // down to 0.
    for (int tick = 1; tick <= 10; ++tick) prim->OnProcess();
    EXPECT_EQ(band.alpha, 180);
    for (int tick = 11; tick <= 20; ++tick) prim->OnProcess();
    EXPECT_EQ(band.alpha, 180);
    for (int tick = 21; tick <= 40; ++tick) prim->OnProcess();
    EXPECT_EQ(band.alpha, 0);
}

// ---- Render steps ------------------------------------------------------------

class ShapeRenderTest : public ShapeProcessTest {
protected:
    // A shape 400 units ahead of a camera that looks along +z.
    CEffectPrim* Shape(int kind) {
        auto* prim = Bands(kind);
        prim->pos[0] = 0.0f;
        prim->pos[1] = 0.0f;
        prim->pos[2] = 400.0f;
        // Alpha 200 is 0xC8, the top byte of the expected colours wherever a test does not set
        // another value.
        prim->bands[0].alpha = 200;
        prim->bands[0].tag = 0;
        prim->bands[1].tag = 90;
        return prim;
    }

    // This hides the base class's Draw, hence the qualified call. With an identity view the camera
    // sits at the origin and z is the depth, so rhw is 1 / z: 1 / 400 = 0.0025.
    int Draw(CEffectPrim& prim) { return PrimTest::Draw(prim, kIdentityMatrix); }
};

// The points count from the primitive's position, so P0 lies at depth 400 and P2 at 400 + 10 =
// 410. The same height of 20 therefore spans 91.14 pixels at the near end and 88.93 at the far
// end.
TEST_F(ShapeRenderTest, RecordedFacesOfAWall) {
    auto* prim = Shape(48);
    RingBand& band = prim->bands[0];
    band.heights[0] = 2.0f;
    band.amplitude = 20.0f;
    band.points[0] = {-30.0f, 0.0f, 0.0f};
    band.points[2] = {30.0f, 0.0f, 10.0f};
    ASSERT_EQ(Draw(*prim), 2);
    struct Expected {
        float x, y, rhw;
    };
    // a = (P0, ground), b = (P2, ground), c = (P2, top), then d, c, a.
    const Expected faces[2][3] = {
        {{183.2764f, 240.0f, 0.0025f}, {453.3829f, 240.0f, 0.00243902f}, {453.3829f, 151.0733f, 0.00243902f}},
        {{183.2764f, 148.8566f, 0.0025f}, {453.3829f, 151.0733f, 0.00243902f}, {183.2764f, 240.0f, 0.0025f}},
    };
    for (int f = 0; f < 2; ++f) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(prim->faces[f].vertices[i].x, faces[f][i].x, 0.01f) << f << i;
            EXPECT_NEAR(prim->faces[f].vertices[i].y, faces[f][i].y, 0.01f) << f << i;
            EXPECT_NEAR(prim->faces[f].vertices[i].rhw, faces[f][i].rhw, 1e-7f) << f << i;
            EXPECT_EQ(prim->faces[f].vertices[i].diffuse, 0xC89BFF9Bu);
        }
        EXPECT_EQ(prim->faces[f].srcBlend, 5);
        EXPECT_EQ(prim->faces[f].destBlend, 6);
        EXPECT_EQ(prim->faces[f].texture, texture1x1);
    }
}

TEST_F(ShapeRenderTest, WallSteppedByTheWorldIsDrawnInTheFrame) {
    CEffectPrim* prim = nullptr;
    const auto faces = LaunchTickRender(
        48, 3,
        [](CEffectPrim& p) {
            p.bands[0].enabled = 1;
            p.bands[0].alpha = 120;
            p.bands[0].heights[0] = 1.0f;
            p.bands[0].points[2] = {40.0f, 0.0f, 0.0f};
        },
        &prim);
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(prim->bands[0].arc, 12);
    EXPECT_FLOAT_EQ(prim->bands[0].amplitude, 20.0f + 10.0f * GetSin(12));
    EXPECT_EQ(faces[0].vertices[0].diffuse, 0x78FF9B9Bu);
    EXPECT_EQ(faces[0].destBlend, 6);
    // The top corner c stands the wall's height above the ground corner b.
    const float perUnit = renderer.scaleY / (kViewDistance + owner->pos[2]);
    EXPECT_NEAR(faces[0].vertices[1].y - faces[0].vertices[2].y, prim->bands[0].amplitude * perUnit, 0.01f);
}

TEST_F(ShapeRenderTest, QuadsPerBandOfEachShape) {
    struct Case {
        int kind;
        int faces;
    };
    // Box: four walls and the floor twice; beam: two tubes of ten quads;
    // rays: a core and a glow.
    for (const Case& c : {Case{37, 12}, Case{38, 40}, Case{43, 2}, Case{44, 2}, Case{48, 2}, Case{54, 4}}) {
        auto* prim = Shape(c.kind);
        prim->bands[0].size = 5.0f;
        prim->bands[0].amplitude = 3.0f;
        // Orbit centre and beam ends lie ahead of the camera.
        prim->bands[0].points[0] = prim->bands[0].points[1] = {0.0f, 0.0f, 400.0f};
        prim->bands[0].points[3] = {0.0f, 0.0f, 500.0f};
        // A quad counts as two faces: the box has 4 walls and 2 floor quads, so 12 faces, and the
        // beam 2 * 10 quads, so 40.
        EXPECT_EQ(Draw(*prim), c.faces) << c.kind;
        prim->bands[1] = prim->bands[0];
        prim->bands[1].tag = 90;
        const int perBand = c.kind == 38 ? 0 : c.faces;  // the beam has one band
        EXPECT_EQ(Draw(*prim), c.faces + perBand) << c.kind;
        // Each band is hidden in a different way, so a zero alpha and a cleared enabled are both
        // shown to suffice.
        prim->bands[0].alpha = 0;
        prim->bands[1].enabled = 0;
        EXPECT_EQ(Draw(*prim), 0) << c.kind;
    }
}

TEST_F(ShapeRenderTest, GlowBoxStoresItsBaseAndDrawsItsFloorAtHalfAlpha) {
    auto* prim = Shape(37);
    RingBand& band = prim->bands[0];
    band.heights[0] = 4.0f;
    band.heights[1] = 2.0f;
    band.heights[2] = 30.0f;
    band.startAngle = 90;
    // Draw writes the turned base corners back into the band. With e0 = 4 and e1 = 2, the turn by
    // 90 degrees puts the first corner at x = 2, z = 4 and the opposite one at the negative of
    // both.
    ASSERT_EQ(Draw(*prim), 12);
    // Rotated by 90 degrees: Q0 = (e1, -1, e0).
    EXPECT_NEAR(band.points[0].x, 2.0f, 1e-5f);
    EXPECT_NEAR(band.points[0].z, 4.0f, 1e-5f);
    EXPECT_NEAR(band.points[3].x, -2.0f, 1e-5f);
    EXPECT_NEAR(band.points[3].z, -4.0f, 1e-5f);
    EXPECT_EQ(band.points[1].y, -1.0f);
    for (int f = 0; f < 8; ++f) EXPECT_EQ(prim->faces[f].vertices[0].diffuse, 0xC8FFFFFFu) << f;
    for (int f = 8; f < 12; ++f) {
        EXPECT_EQ(prim->faces[f].vertices[0].diffuse, 0x64FFFFFFu) << f;
        EXPECT_EQ(prim->faces[f].destBlend, 2) << f;
    }
}

TEST_F(ShapeRenderTest, BeamsSecondTubeDoublesTheAlphaAndWrapsInTheColourByte) {
    struct Case {
        float variant;
        int16_t alpha;
        uint32_t inner, outer;
    };
    // The outer tube doubles the alpha and keeps the low byte: 100 becomes 200 = 0xC8, but 200
    // becomes 400 - 256 = 144 = 0x90. Variant 4 draws both tubes at half alpha instead, 200 / 2 =
    // 100 = 0x64.
    for (const Case& c : {Case{0.0f, 100, 0x64FFFF00u, 0xC80000FFu}, Case{0.0f, 200, 0xC8FFFF00u, 0x900000FFu},
                          Case{2.0f, 200, 0xC8006496u, 0x90FF3200u}, Case{4.0f, 200, 0x64323232u, 0x64323232u}}) {
        auto* prim = Shape(38);
        RingBand& band = prim->bands[0];
        band.heights[4] = c.variant;
        band.alpha = c.alpha;
        band.amplitude = 2.0f;
        band.ticks = 20;
        band.points[1] = {0.0f, 0.0f, 300.0f};
        band.points[3] = {50.0f, 0.0f, 400.0f};
        ASSERT_EQ(Draw(*prim), 40);
        EXPECT_EQ(prim->faces[0].vertices[0].diffuse, c.inner) << c.variant << " " << c.alpha;
        EXPECT_EQ(prim->faces[20].vertices[0].diffuse, c.outer) << c.variant << " " << c.alpha;
    }
}

TEST_F(ShapeRenderTest, BeamReachesItsTargetWithin15Ticks) {
    auto* prim = Shape(38);
    RingBand& band = prim->bands[0];
    band.amplitude = 0.0f;  // a thin line: every ring point is the axis point
    band.points[1] = {0.0f, 0.0f, 300.0f};
    band.points[3] = {0.0f, 0.0f, 600.0f};
    // The beam covers sin(6 * ticks) of its length: 5 ticks give sin(30) = 0.5 and depth 450, 15
    // give sin(90) = 1 and depth 600. The huge negative count must be reduced before it is
    // multiplied, as 6 times it overflows an int: -2147483647 % 360 is -127, and 6 * -127 = -762
    // is the same angle as 318.
    for (const auto& [ticks, reach] : {std::pair{0, 300.0f}, std::pair{5, 300.0f + 300.0f * 0.5f},
                                       std::pair{14, 300.0f + 300.0f * GetSin(84)}, std::pair{15, 600.0f},
                                       std::pair{-2147483647, 300.0f + 300.0f * GetSin(6 * (-2147483647 % 360))}}) {
        band.ticks = ticks;
        ASSERT_EQ(Draw(*prim), 40);
        // c = F_k: its depth tells how far the beam has come.
        EXPECT_NEAR(1.0f / prim->faces[0].vertices[2].rhw, reach, 0.01f) << ticks;
    }
}

TEST_F(ShapeRenderTest, OrbitSquareStylesAndDepth) {
    struct Case {
        uint8_t style;
        uint32_t diffuse;  // 0: not drawn
        bool inFront;
    };
    // Styles 2 and 6 share a colour and differ in depth: 6 and 7 are drawn with rhw 1, the other
    // visible styles with their projected depth. The style is a plain byte, so values without a
    // look, such as 8 and 200, must give no faces.
    for (const Case& c : {Case{0, 0xC86496FFu, false}, Case{2, 0xC8FA6464u, false}, Case{5, 0xC832FF32u, false},
                          Case{6, 0xC8FA6464u, true}, Case{7, 0xC80505FFu, true}, Case{8, 0, false},
                          Case{200, 0, false}}) {
        auto* prim = Shape(43);
        RingBand& band = prim->bands[0];
        band.reached[0] = c.style;
        band.heights[1] = 5.0f;
        band.points[0] = {0.0f, 0.0f, 400.0f};
        const int faces = Draw(*prim);
        if (!c.diffuse) {
            EXPECT_EQ(faces, 0) << int(c.style);
            continue;
        }
        ASSERT_EQ(faces, 2) << int(c.style);
        EXPECT_EQ(prim->faces[0].vertices[0].diffuse, c.diffuse) << int(c.style);
        EXPECT_EQ(prim->faces[0].vertices[0].rhw == 1.0f, c.inFront) << int(c.style);
    }
}

TEST_F(ShapeRenderTest, RaysCoreAtHalfAlphaAndGlowAtFullAlphaTwiceAsWide) {
    auto* prim = Shape(54);
    RingBand& band = prim->bands[0];
    // An odd alpha shows the rounding: 201 / 2 is cut to 100 = 0x64 for the core, while the glow
    // keeps 201 = 0xC9.
    band.alpha = 201;
    band.size = 40.0f;
    band.tilt = 0;
    ASSERT_EQ(Draw(*prim), 4);
    EXPECT_EQ(prim->faces[0].vertices[0].diffuse, 0x64FFFFFFu);
    EXPECT_EQ(prim->faces[2].vertices[0].diffuse, 0xC98282FFu);
    // b and c of the two wedges: 3 and 5 degrees either side of the tilt.
    const float coreWidth = prim->faces[0].vertices[1].y - prim->faces[0].vertices[2].y;
    const float glowWidth = prim->faces[2].vertices[1].y - prim->faces[2].vertices[2].y;
    // The spread between b and c goes with the sine of the half angle, so the expected ratio is
    // about 0.0872 / 0.0523 = 1.67.
    EXPECT_NEAR(glowWidth / coreWidth, GetSin(5) / GetSin(3), 1e-3f);
    // A tilt near the end of the circle wraps.
    band.tilt = 358;
    ASSERT_EQ(Draw(*prim), 4);
}

// ---- A whole frame -------------------------------------------------------------

class ShapeFrameTest : public tal::test::PrimFrameTest {
protected:
    ShapeFrameTest()
        : PrimFrameTest({.width = 256,
                         .height = 192,
                         .background = 0xFF202830,
                         .texture = tal::test::PrimFrameSetup::Texture::SideGlow,
                         .camera = true,
                         .eye = {0.0f, -250.0f, -800.0f},
                         .target = {0.0f, -20.0f, 0.0f},
                         .viewLatitude = 108}) {}

    // Every shape's first band shows.
    CEffectPrim& AddShape(int kind, const Vector3& at) {
        CEffectPrim& prim = Add(kind, at);
        prim.bands[0].enabled = 1;
        prim.bands[0].alpha = 220;
        return prim;
    }
};

TEST_F(ShapeFrameTest, OneOfEachShapeDrawsAsTheGolden) {
    RingBand& box = AddShape(37, {-90.0f, 0.0f, 40.0f}).bands[0];
    box.heights[0] = 22.0f;
    box.heights[1] = 14.0f;
    box.heights[2] = 45.0f;
    box.startAngle = 20;

    // The beam's ends are world points, so its own place can stay at the origin. 30 ticks are past
    // the 15 it needs to reach full length, and alpha 90 doubles to 180 without wrapping.
    RingBand& beam = AddShape(38, {}).bands[0];
    beam.heights[4] = 2.0f;
    beam.alpha = 90;
    beam.amplitude = 3.0f;
    beam.ticks = 30;
    beam.points[1] = {-60.0f, -30.0f, -60.0f};
    beam.points[3] = {90.0f, -20.0f, -20.0f};

    CEffectPrim& orbit = AddShape(43, {});
    orbit.bands[0].reached[0] = 1;
    orbit.bands[0].heights[1] = 12.0f;
    orbit.bands[0].heights[2] = 30.0f;
    orbit.bands[0].size = 30.0f;
    orbit.bands[0].arc = 60;
    orbit.bands[0].tilt = 0;
    orbit.bands[0].points[0] = {0.0f, -40.0f, 60.0f};

    RingBand& blade = AddShape(44, {20.0f, -10.0f, 0.0f}).bands[0];
    blade.reached[0] = 2;
    blade.reached[1] = 16;
    blade.heights[1] = 2.5f;
    blade.size = 20.0f;
    blade.arc = 60;
    blade.tilt = 0;

    RingBand& wall = AddShape(48, {60.0f, 0.0f, 80.0f}).bands[0];
    wall.heights[0] = 1.0f;
    wall.amplitude = 30.0f;
    // The wall's ends count from its own position, unlike the beam's.
    wall.points[0] = {-30.0f, 0.0f, 0.0f};
    wall.points[2] = {40.0f, 0.0f, 10.0f};

    RingBand& rays = AddShape(54, {95.0f, -60.0f, -30.0f}).bands[0];
    rays.size = 45.0f;
    rays.tilt = 200;
    ExpectGolden("prim_shape");
}

}  // namespace
