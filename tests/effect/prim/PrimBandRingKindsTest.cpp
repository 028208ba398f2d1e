#include "PrimFrameFixture.h"
#include "PrimTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using tal::test::ExpectScreenVertex;
using tal::test::PrimTest;
using tal::test::QueuedFace;

class BandRingTest : public PrimTest {
protected:
    // A primitive of the kind with its first band on, stepped and drawn by the test.
    CEffectPrim* Band(int kind, int16_t arc, float size = 50.0f) {
        CEffectPrim* prim = Launch(kind);
        prim->lifeTime = 100000;
        prim->scale = 0.0f;
        RingBand& band = prim->bands[0];
        band.enabled = 1;
        band.alpha = 180;
        band.arc = arc;
        band.size = size;
        band.startAngle = 0;
        band.tilt = 0;
        for (float& h : band.heights) h = 5.0f;
        return prim;
    }

    static bool SameVertex(const TLVertex& a, const TLVertex& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.rhw == b.rhw;
    }
};

// ---- Process steps -------------------------------------------------------------

TEST_F(BandRingTest, CrownOpensByMode) {
    struct Case {
        int16_t mode;
        int16_t arcAt100;
        float sizeAt100;
        int16_t alphaAt100;
        int16_t alphaAt1500;
    };
    // Fade-in to tick 11: mode 2 by one a tick, the others by ten up to 250.
    // Mode 2 fades by one from tick 51 and grows from tick 13; mode 1 fades by
    // two and grows from tick 21; after tick 1400 all but mode 3 lose three more.
    for (const Case& c : {Case{2, 180, 10.0f + 88 * 0.1f, 11 - 50, 0}, Case{1, 120, 10.0f + 80 * 0.1f, 110 - 160, 0},
                          Case{3, 120, 10.0f, 110, 110}, Case{0, 120, 10.0f, 110, 110 - 3 * 100}}) {
        SCOPED_TRACE(c.mode);
        CEffectPrim* prim = Band(62, 90, 10.0f);
        RingBand& band = prim->bands[0];
        band.alpha = 0;
        band.tag = c.mode;
        band.startAngle = 358;
        for (int tick = 1; tick <= 100; ++tick) prim->OnProcess();
        EXPECT_EQ(band.arc, c.arcAt100);
        EXPECT_NEAR(band.size, c.sizeAt100, 1e-3f);
        EXPECT_EQ(band.alpha, std::max<int>(c.alphaAt100, 0));
        EXPECT_EQ(band.startAngle, (358 + 500) % 360);
        for (int tick = 101; tick <= 1500; ++tick) prim->OnProcess();
        EXPECT_EQ(band.alpha, std::max<int>(c.alphaAt1500, 0));
    }
}

TEST_F(BandRingTest, FlashIsGoneThreeTicksAfterTick8AndSwitchesOff) {
    for (const auto& [tag, peak] : {std::pair{0, 80}, std::pair{1, 40}}) {
        SCOPED_TRACE(tag);
        CEffectPrim* prim = Band(73, 360);
        RingBand& band = prim->bands[0];
        band.alpha = 0;
        band.tag = static_cast<int16_t>(tag);
        band.tilt = -20;
        band.startAngle = 400;
        for (int tick = 1; tick <= 8; ++tick) prim->OnProcess();
        EXPECT_EQ(band.alpha, peak);
        EXPECT_EQ(band.tilt, 0);
        EXPECT_EQ(band.startAngle, 40);
        prim->OnProcess();
        EXPECT_EQ(band.alpha, peak - 30);
        const int offTick = tag == 0 ? 11 : 10;
        for (int tick = 10; tick < offTick; ++tick) prim->OnProcess();
        EXPECT_EQ(band.enabled, 1);
        prim->OnProcess();
        EXPECT_EQ(band.enabled, 0);
        EXPECT_EQ(band.alpha, 0);
        EXPECT_EQ(Draw(*prim), 0);
    }
}

TEST_F(BandRingTest, SoftRingFadesInOverTenTicksAndFollowsTheOwner) {
    CEffectPrim* prim = Band(74, 180);
    prim->bands[0].alpha = 95;
    owner->pos[0] = 12.0f;
    owner->pos[2] = -7.0f;
    for (int tick = 1; tick <= 20; ++tick) prim->OnProcess();
    EXPECT_EQ(prim->bands[0].alpha, 100);
    EXPECT_EQ(prim->bands[0].ticks, 20);
    EXPECT_EQ(prim->Pos(), Vector3(12.0f, 0.0f, -7.0f));
}

TEST_F(BandRingTest, SpinningRingTurnsByItsSpeed) {
    CEffectPrim* prim = Band(77, 360);
    RingBand& band = prim->bands[0];
    band.startAngle = 350;
    band.heights[1] = 7.5f;
    prim->OnProcess();
    EXPECT_EQ(band.startAngle, 357);  // (int)(350 + 7.5) = 357
    prim->OnProcess();
    EXPECT_EQ(band.startAngle, 4);
}

TEST_F(BandRingTest, WobblingRingTiltsByOneOrTwoAtRandomAndGrowsOnePercent) {
    CEffectPrim* prim = Band(91, 360, 20.0f);
    RingBand& band = prim->bands[0];
    band.alpha = 0;
    band.tilt = 300;
    std::set<int> steps;
    int tilt = 300;
    for (int tick = 1; tick <= 80; ++tick) {
        prim->OnProcess();
        const int step = (band.tilt - tilt + 360) % 360;
        steps.insert(step);
        tilt = band.tilt;
        if (tick == 25) {
            EXPECT_EQ(band.alpha, 50);
        }
    }
    EXPECT_EQ(steps, (std::set<int>{1, 2}));
    EXPECT_GE(band.tilt, 0);
    EXPECT_LT(band.tilt, 360);
    EXPECT_NEAR(band.size, 20.0f * std::pow(1.01f, 80.0f), 1e-2f);
    EXPECT_EQ(band.alpha, 50 - 2 * 10);
}

TEST_F(BandRingTest, RainbowBrightensTurnsFadesAndStandsStill) {
    CEffectPrim* prim = Band(93, 180);
    RingBand& band = prim->bands[0];
    band.alpha = 0;
    band.enabled = 7;  // any positive value
    for (int tick = 1; tick <= 180; ++tick) prim->OnProcess();
    EXPECT_EQ(band.alpha, 180);
    EXPECT_EQ(band.startAngle, 180);
    for (int tick = 181; tick <= 360; ++tick) prim->OnProcess();
    EXPECT_EQ(band.alpha, 0);
    EXPECT_EQ(band.startAngle, 0);
    for (int tick = 361; tick <= 400; ++tick) prim->OnProcess();
    EXPECT_EQ(band.alpha, 0);
    EXPECT_EQ(band.startAngle, 0);
    // Alpha stays within 0..250.
    band.ticks = 0;
    band.alpha = 32767;
    prim->OnProcess();
    EXPECT_EQ(band.alpha, 250);
}

// ---- Render steps --------------------------------------------------------------

TEST_F(BandRingTest, CrownFacesAgainstRecordedNumbers) {
    CEffectPrim* prim = Band(62, 100);
    prim->pos[0] = 10.0f;
    RingBand& band = prim->bands[0];
    band.amplitude = 10.0f;
    band.heights[1] = 8.0f;
    band.tilt = 30;
    // Step 4: 25 points at 0, 4, ..., 96, the index held at 20 from the 21st on.
    ASSERT_EQ(Draw(*prim), 48);
    // First quad: A = (50 cos c, -10, 50 sin c); B = A + L (cos 30 cos c, -sin 30, cos 30 sin c).
    const Vector3 at{10.0f, 0.0f, 0.0f};
    const Vector3 p1 = at + Vector3{50.0f, -10.0f, 0.0f};
    const Vector3 p2 = at + Vector3{49.87820f, -10.0f, 3.487824f};
    const Vector3 p3 = at + Vector3{56.78953f, -14.0f, 3.971114f};
    const Vector3 p4 = at + Vector3{54.33013f, -12.5f, 0.0f};
    const float u1 = 1.0f / 21.0f;
    const TLVertex* f0 = prim->faces[0].vertices;
    const TLVertex* f1 = prim->faces[1].vertices;
    ExpectScreenVertex(f0[0], view, p1, 0.0f, 1.0f);
    ExpectScreenVertex(f0[1], view, p2, u1, 1.0f);
    ExpectScreenVertex(f0[2], view, p3, u1, 0.0f);
    ExpectScreenVertex(f1[0], view, p4, 0.0f, 0.0f);
    ExpectScreenVertex(f1[1], view, p3, u1, 0.0f);
    ExpectScreenVertex(f1[2], view, p1, 0.0f, 1.0f);
    EXPECT_EQ(f0[0].diffuse, 0xB4FFFFFFu);
    EXPECT_EQ(prim->faces[0].texture, texture1x1);
    // Quads 20 to 24 keep segment 19.
    for (int q : {19, 20, 23}) {
        EXPECT_FLOAT_EQ(prim->faces[2 * q].vertices[0].tu, 19.0f / 21.0f) << q;
        EXPECT_FLOAT_EQ(prim->faces[2 * q].vertices[1].tu, 20.0f / 21.0f) << q;
    }
    // The last point, 96 degrees round, has the wall length of index 20.
    ExpectScreenVertex(prim->faces[46].vertices[2], view,
                       at + Vector3{-5.226423f, -10.0f, 49.72609f} + Vector3{-0.452622f, -2.5f, 4.306406f}, 20.0f / 21,
                       0.0f);
}

TEST_F(BandRingTest, ClosedCrownSnapsItsLastPointsOntoItsStart) {
    for (int16_t start : {0, 77, 359}) {
        SCOPED_TRACE(start);
        CEffectPrim* prim = Band(62, 360);
        prim->bands[0].startAngle = start;
        // Step 17: 22 points (0..357); the 21st and 22nd snap to the start.
        ASSERT_EQ(Draw(*prim), 42);
        EXPECT_TRUE(SameVertex(prim->faces[38].vertices[1], prim->faces[0].vertices[0]));
        EXPECT_TRUE(SameVertex(prim->faces[40].vertices[1], prim->faces[0].vertices[0]));
    }
}

TEST_F(BandRingTest, LayeredRingRunsTenTimesJoiningItsEndToItsStart) {
    CEffectPrim* prim = Band(74, 180);
    RingBand& band = prim->bands[0];
    for (int k = 0; k < 21; ++k) band.heights[k] = static_cast<float>(k);
    // Step 18: 11 points a run; the first run has 10 quads, every later one 11.
    ASSERT_EQ(Draw(*prim), 2 * (10 + 9 * 11));
    // The first quad of the second run goes from 180 degrees back to 0.
    const TLVertex* join = prim->faces[20].vertices;
    // The index runs on: this is point 11, with segment 10 and wall length 11.
    ExpectScreenVertex(join[0], view, {-50.0f, 0.0f, 0.0f}, 10.0f / 21, 1.0f);
    ExpectScreenVertex(join[1], view, {50.0f, 0.0f, 0.0f}, 11.0f / 21, 1.0f);
    ExpectScreenVertex(join[2], view, {61.0f, 0.0f, 0.0f}, 11.0f / 21, 0.0f);
    // The last quad has reached index 20 and stays at segment 19.
    EXPECT_FLOAT_EQ(prim->faces[216].vertices[0].tu, 19.0f / 21);
}

TEST_F(BandRingTest, TiltedRingStandsOnEdge) {
    CEffectPrim* prim = Band(77, 360);
    RingBand& band = prim->bands[0];
    band.amplitude = 4.0f;
    band.heights[0] = -30.0f;
    band.tilt = 90;
    // Turned a quarter about z, the ring stands upright in the y-z plane.
    ASSERT_EQ(Draw(*prim), 40);
    const TLVertex* f0 = prim->faces[0].vertices;
    ExpectScreenVertex(f0[0], view, {-4.0f, 20.0f, 0.0f}, 0.0f, 1.0f);
    ExpectScreenVertex(f0[1], view, {-4.0f, 20.0f + 50.0f * (GetCos(18) - 1.0f), 50.0f * GetSin(18)}, 1.0f / 21,
                       1.0f);
    ExpectScreenVertex(f0[2], view, {4.0f, 20.0f + 50.0f * (GetCos(18) - 1.0f), 50.0f * GetSin(18)}, 1.0f / 21, 0.0f);
    // Kind 91 draws with the same step.
    CEffectPrim* wobble = Band(91, 360);
    EXPECT_EQ(Draw(*wobble), 40);
}

TEST_F(BandRingTest, ArcsTooSmallForAStepStillEndWithOneDegreeSteps) {
    struct Case {
        int kind;
        int facesPerDegree;  // quads per degree of arc
        int facesExtra;
    };
    // 62 sweeps c < arc, the others c <= arc; 74 runs ten times and joins
    // each run to the last; 93 draws seven stripes of a quad per point.
    const Case cases[] = {{62, 2, -2}, {73, 2, 0}, {74, 20, 18}, {77, 2, 0}, {91, 2, 0}, {93, 14, 14}};
    for (const Case& c : cases) {
        for (int16_t arc = 0; arc <= 9; ++arc) {
            SCOPED_TRACE(testing::Message() << c.kind << " arc " << arc);
            CEffectPrim* prim = Band(c.kind, arc);
            const int expected = c.kind == 62 && arc == 0 ? 0 : c.facesPerDegree * arc + c.facesExtra;
            EXPECT_EQ(Draw(*prim), expected);
        }
    }
}

TEST_F(BandRingTest, HugeOrBrokenFieldsStayWithinTheFaces) {
    for (int kind : {62, 73, 74, 77, 91, 93}) {
        for (int16_t arc : {int16_t{32767}, int16_t{-32768}, int16_t{-1}, int16_t{360}}) {
            SCOPED_TRACE(testing::Message() << kind << " arc " << arc);
            CEffectPrim* prim = Band(kind, arc);
            for (RingBand& band : prim->bands) {
                band = prim->bands[0];
                band.startAngle = -32768;
                band.tilt = 32767;
                band.heights[1] = 1e30f;
            }
            prim->OnProcess();
            EXPECT_LE(Draw(*prim), CEffectPrim::kFaceLimit + 1);
            if (kind == 74) continue;  // it does not turn
            for (const RingBand& band : prim->bands) {
                EXPECT_GE(band.startAngle, 0);
                EXPECT_LT(band.startAngle, 360);
            }
        }
    }
}

TEST_F(BandRingTest, RainbowStripesInTheirColoursAdditive) {
    CEffectPrim* prim = Band(93, 180, 40.0f);
    prim->bands[0].alpha = 100;
    prim->bands[0].startAngle = 180;
    // Step 9: 21 quads a stripe, seven stripes.
    ASSERT_EQ(Draw(*prim), 7 * 21 * 2);
    const uint32_t colours[7] = {0x64FF0000u, 0x64FF7E00u, 0x64FFFF00u, 0x6400FF00u,
                                 0x640000FFu, 0x647332C8u, 0x64FF00FFu};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(prim->faces[42 * i].vertices[0].diffuse, colours[i]) << i;
        EXPECT_EQ(prim->faces[42 * i].destBlend, kPrimBlendOne) << i;
        // Each stripe starts its segments at 0.
        EXPECT_EQ(prim->faces[42 * i].vertices[0].tv, 0.0f) << i;
    }
    // The first quad of the outer stripe: p1 = p(1, 189), p3 = p(0.95, 180);
    // the arch point is (e R cos t cos b, 2 e R sin t, e R cos t sin b), b = 0.
    const TLVertex* f0 = prim->faces[0].vertices;
    ExpectScreenVertex(f0[0], view, {40.0f * GetCos(189), 80.0f * GetSin(189), 0.0f}, 1.0f, 0.0f);
    ExpectScreenVertex(f0[2], view, {-38.0f, 0.0f, 0.0f}, 0.0f, 1.0f / 21);
    // The last quad of the stripe is held at segment 20.
    EXPECT_FLOAT_EQ(prim->faces[40].vertices[1].tv, 1.0f);
}

// ---- The rainbow quad ----------------------------------------------------------

class RainbowQuadTest : public PrimTest {
protected:
    void SetUp() override {
        PrimTest::SetUp();
        prim = Launch(93);
        prim->pos[0] = 5.0f;
    }
    int Quad(int counter, int segment, bool alphaBlend = false) {
        prim->AddRainbowQuad(counter, segment, 0x1C8, 0, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}, {-10, -10, 0}, view,
                             alphaBlend, 0x11, 0x22, 0x33);
        return counter;
    }
    CEffectPrim* prim = nullptr;
};

TEST_F(RainbowQuadTest, TextureRunsAcrossTheStripeAndAlongTheArch) {
    struct Case {
        int segment;
        float va, vb;
    };
    for (const Case& c : {Case{0, 0.0f, 1.0f / 21}, Case{7, 7.0f / 21, 8.0f / 21}, Case{20, 20.0f / 21, 1.0f}}) {
        SCOPED_TRACE(c.segment);
        ASSERT_EQ(Quad(0, c.segment), 2);
        const Vector3 at{5.0f, 0.0f, 0.0f};
        // p1 (1, va), p2 (1, vb), p3 (0, vb); then p4 (0, va), p3, p1.
        ExpectScreenVertex(prim->faces[0].vertices[0], view, at + Vector3{10, -10, 0}, 1.0f, c.va);
        ExpectScreenVertex(prim->faces[0].vertices[1], view, at + Vector3{10, 10, 0}, 1.0f, c.vb);
        ExpectScreenVertex(prim->faces[0].vertices[2], view, at + Vector3{-10, 10, 0}, 0.0f, c.vb);
        ExpectScreenVertex(prim->faces[1].vertices[0], view, at + Vector3{-10, -10, 0}, 0.0f, c.va);
        ExpectScreenVertex(prim->faces[1].vertices[1], view, at + Vector3{-10, 10, 0}, 0.0f, c.vb);
        ExpectScreenVertex(prim->faces[1].vertices[2], view, at + Vector3{10, -10, 0}, 1.0f, c.va);
    }
    EXPECT_EQ(prim->faces[0].vertices[0].diffuse, 0xC8112233u);
    EXPECT_EQ(prim->faces[0].srcBlend, kPrimBlendSrcAlpha);
    EXPECT_EQ(prim->faces[0].texture, texture1x1);
}

TEST_F(RainbowQuadTest, BlendOverridesAndLimits) {
    renderer.ClearRenderLists();
    Quad(0, 0, false);
    EXPECT_EQ(prim->faces[0].destBlend, kPrimBlendOne);
    Quad(0, 0, true);
    EXPECT_EQ(prim->faces[0].destBlend, kPrimBlendInvSrcAlpha);
    owner->primDestBlendOverride = 1;
    owner->primGreenOverride = 0x99;
    Quad(0, 0, true);
    EXPECT_EQ(prim->faces[0].destBlend, 1);
    EXPECT_EQ(prim->faces[1].vertices[2].diffuse, 0xC8119933u);
    // It stops at 510 faces, and without a texture it draws nothing.
    EXPECT_EQ(Quad(510, 0), 510);
    EXPECT_EQ(Quad(509, 0), 511);
    EXPECT_EQ(Quad(-1, 0), -1);
    prim->textureCount = 0;
    EXPECT_EQ(Quad(0, 0), 0);
}

// ---- A whole frame -------------------------------------------------------------

class BandRingFrameTest : public tal::test::PrimFrameTest {
protected:
    BandRingFrameTest()
        : PrimFrameTest({.width = 256,
                         .height = 192,
                         .background = 0xFF182028,
                         .texture = tal::test::PrimFrameSetup::Texture::RoundGlow,
                         .camera = true,
                         .eye = {250.0f, -420.0f, -900.0f},
                         .target = {0.0f, -50.0f, 0.0f}}) {}

    RingBand& AddBand(int kind, const Vector3& at, int16_t arc, float size) {
        CEffectPrim& prim = Add(kind, at);
        prim.scale = 0.0f;
        RingBand& band = prim.bands[0];
        band.enabled = 1;
        band.alpha = 200;
        band.arc = arc;
        band.size = size;
        band.startAngle = 0;
        band.tilt = 0;
        return band;
    }
};

TEST_F(BandRingFrameTest, OneOfEachRingDrawsAsTheGolden) {
    RingBand& crown = AddBand(62, {-130.0f, 0.0f, 60.0f}, 360, 35.0f);
    crown.amplitude = 0.0f;
    crown.tilt = 50;
    for (int k = 0; k < 21; ++k) crown.heights[k] = 15.0f + static_cast<float>(k);

    RingBand& flash = AddBand(73, {-70.0f, 0.0f, -90.0f}, 360, 40.0f);
    flash.amplitude = 12.0f;
    flash.tilt = 10;

    RingBand& soft = AddBand(74, {70.0f, 0.0f, -90.0f}, 270, 30.0f);
    soft.alpha = 40;
    soft.tilt = 80;
    for (int k = 0; k < 21; ++k) soft.heights[k] = 1.5f * static_cast<float>(k);

    RingBand& edge = AddBand(77, {140.0f, 0.0f, 60.0f}, 360, 35.0f);
    edge.amplitude = 5.0f;
    edge.heights[0] = -40.0f;
    edge.tilt = 80;

    RingBand& arch = AddBand(93, {0.0f, 0.0f, 80.0f}, 180, 60.0f);
    arch.startAngle = 180;
    arch.tilt = 20;
    arch.alpha = 220;
    ExpectGolden("prim_bandring");
}

}  // namespace
