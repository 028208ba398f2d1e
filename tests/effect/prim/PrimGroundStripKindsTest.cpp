/*
 * Checks the flat ground strips of kinds 55 and 56: how alpha, travel and speed change from tick
 * to tick, and which faces, colours and blends result. Most tests build one strip with Strip(),
 * step it through OnProcess() or write its band fields directly, then read the corners a draw
 * leaves in the primitive's faces. The view there is the identity matrix, so expected corners
 * follow from plain positions. The last two tests go further, through the world's own ticks and
 * then a whole frame compared with a golden.
 */
#include "PrimFrameFixture.h"
#include "PrimTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using tal::test::PrimTest;
using tal::test::QueuedFace;

constexpr int kSlash = 55;
constexpr int kStreak = 56;

class GroundStripTest : public PrimTest {
protected:
    void SetUp() override {
        PrimTest::SetUp();
        // With an identity view the eye sits at the origin, so a strip of half length 100 lying
        // along z spans depths 300 to 500.
        owner->pos[0] = 0.0f;
        owner->pos[1] = 50.0f;
        owner->pos[2] = 400.0f;
    }

    // A strip of the kind in band 0, lying along +z (heading 90), 20 units to
    // the side of the centre line, 10 wide, on a line of half length 100.
    CEffectPrim* Strip(int kind, uint8_t type = 0) {
        CEffectPrim* prim = Launch(kind);
        prim->lifeTime = 100000;
        RingBand& band = prim->bands[0];
        band.enabled = 1;
        // Half the width: with the offset of 20, the strip covers x 15 to 25.
        band.amplitude = 5.0f;
        band.heights[0] = 20.0f;
        band.tilt = 90;
        band.size = 100.0f;
        band.reached[0] = type;
        return prim;
    }

    int DrawStraight(CEffectPrim& prim) { return Draw(prim, kIdentityMatrix); }
};

TEST_F(GroundStripTest, SlashFadesInHoldsAndFadesOutAtItsOwnersPlace) {
    CEffectPrim* prim = Strip(kSlash);
    // The second strip is a copy that differs only in its switch, so only the switch can explain
    // why it stays at zero.
    prim->bands[1] = prim->bands[0];
    prim->bands[1].enabled = 0;
    const RingBand& band = prim->bands[0];
    struct Step {
        int tick;
        int16_t alpha;
    };
    // The tick carries over between steps, so the listed ticks must rise. Alpha gains 4 a tick up
    // to 80, holds through tick 50, then loses 2 a tick: tick 89 gives 80 - 39 * 2 = 2.
    int tick = 0;
    for (const Step& s : {Step{1, 4}, Step{2, 8}, Step{20, 80}, Step{21, 80}, Step{50, 80}, Step{51, 78},
                          Step{89, 2}, Step{90, 0}, Step{200, 0}}) {
        for (; tick < s.tick; ++tick) ASSERT_TRUE(prim->OnProcess());
        EXPECT_EQ(band.alpha, s.alpha) << s.tick;
    }
    EXPECT_EQ(band.ticks, 200);
    // A strip switched off is not stepped.
    EXPECT_EQ(prim->bands[1].ticks, 0);
    EXPECT_EQ(prim->bands[1].alpha, 0);
    // It stays switched on with nothing to show.
    EXPECT_EQ(band.enabled, 1);
    EXPECT_EQ(prim->Pos(), Vector3(0.0f, 50.0f, 400.0f));
}

TEST_F(GroundStripTest, SlashFacesAgainstRecordedNumbers) {
    CEffectPrim* prim = Strip(kSlash);
    // Tick 30 falls in the hold; its alpha of 80 is the 0x50 in the diffuse below.
    for (int i = 0; i < 30; ++i) prim->OnProcess();
    ASSERT_EQ(prim->bands[0].alpha, 80);
    ASSERT_EQ(DrawStraight(*prim), 2);
    struct Expected {
        float x, y, rhw, u, v;
    };
    // a (15, 50, 500) and d (25, 50, 500) at the far end, b and c 200 nearer.
    const Expected a{374.6894f, 422.2981f, 0.002f, 0.0f, 1.0f}, b{411.1491f, 543.8302f, 1.0f / 300.0f, 1.0f, 1.0f},
        c{471.9151f, 543.8302f, 1.0f / 300.0f, 1.0f, 0.0f}, d{411.1491f, 422.2981f, 0.002f, 0.0f, 0.0f};
    // The faces share the diagonal from a to c. Corners d and b land on the same screen x because
    // 25 / 500 and 15 / 300 are both 0.05.
    const Expected* corners[2][3] = {{&a, &b, &c}, {&d, &c, &a}};
    for (int f = 0; f < 2; ++f) {
        for (int i = 0; i < 3; ++i) {
            const TLVertex& v = prim->faces[f].vertices[i];
            EXPECT_NEAR(v.x, corners[f][i]->x, 0.01f) << f << i;
            EXPECT_NEAR(v.y, corners[f][i]->y, 0.01f) << f << i;
            // These values are near 0.002, so the 0.01 allowed for screen positions would accept
            // almost anything here.
            EXPECT_NEAR(v.rhw, corners[f][i]->rhw, 1e-7f) << f << i;
            EXPECT_FLOAT_EQ(v.tu, corners[f][i]->u) << f << i;
            EXPECT_FLOAT_EQ(v.tv, corners[f][i]->v) << f << i;
            EXPECT_EQ(v.diffuse, 0x50FFFFFFu) << f << i;
        }
        EXPECT_EQ(prim->faces[f].srcBlend, kPrimBlendSrcAlpha);
        EXPECT_EQ(prim->faces[f].destBlend, kPrimBlendInvSrcAlpha);
        EXPECT_EQ(prim->faces[f].texture, texture1x1);
    }
}

TEST_F(GroundStripTest, SlashesOnBothSidesAndEveryHeadingStayOnTheirLine) {
    struct Case {
        int16_t heading;
        float offset;
    };
    // The strip's centre lies `offset` to the right of the heading (heading - 90).
    for (const Case& c : {Case{0, 20.0f}, Case{90, -17.5f}, Case{200, 22.5f}, Case{-30, 15.0f}, Case{719, -20.0f}}) {
        CEffectPrim* prim = Strip(kSlash);
        RingBand& band = prim->bands[0];
        band.alpha = 100;
        band.tilt = c.heading;
        band.heights[0] = c.offset;
        // With no half width, the corners of each end fall together on the centre line, leaving
        // only heading and offset to measure.
        band.amplitude = 0.0f;
        ASSERT_EQ(DrawStraight(*prim), 2) << c.heading;
        // Headings may lie outside one turn: 719 points the same way as -1. At heading 90, along
        // is +z and side is +x.
        const float h = static_cast<float>(c.heading) * 3.14159265f / 180.0f;
        const Vector3 along{std::cos(h), 0.0f, std::sin(h)};
        const Vector3 side{std::sin(h), 0.0f, -std::cos(h)};
        const Vector3 at = prim->Pos();
        tal::test::ExpectScreenVertex(prim->faces[0].vertices[0], kIdentityMatrix, at + along * 100.0f + side * c.offset,
                                      0.0f, 1.0f);
        tal::test::ExpectScreenVertex(prim->faces[0].vertices[1], kIdentityMatrix,
                                      at + along * -100.0f + side * c.offset, 1.0f, 1.0f);
    }
}

TEST_F(GroundStripTest, StreakFlaresSpeedsUpAndFadesByItsType) {
    // Ten ticks of flare give 10 * 12 = 120 or 10 * 20 = 200, held to tick 20. The first fading
    // tick takes 4 from the low types (116) and 2 from the high ones (198). Types 3 and 13 are
    // stepped like the rest although they draw nothing.
    struct Case {
        uint8_t type;
        int16_t alphaAt10;
        float speedAt10;
        int16_t alphaAt21;
    };
    // Types 10 and up flare by 20 and speed up by 0.05 a tick; the others flare by 12.
    for (const Case& c : {Case{0, 120, 1.0f, 116}, Case{2, 120, 1.0f, 116}, Case{3, 120, 1.0f, 116},
                          Case{13, 200, 1.5f, 198}, Case{30, 200, 1.5f, 198}}) {
        CEffectPrim* prim = Strip(kStreak, c.type);
        RingBand& band = prim->bands[0];
        band.heights[3] = 1.0f;
        for (int i = 0; i < 10; ++i) prim->OnProcess();
        EXPECT_EQ(band.alpha, c.alphaAt10) << int(c.type);
        EXPECT_NEAR(band.heights[3], c.speedAt10, 1e-5f) << int(c.type);
        for (int i = 10; i < 20; ++i) prim->OnProcess();
        EXPECT_EQ(band.alpha, c.alphaAt10) << int(c.type);
        prim->OnProcess();
        EXPECT_EQ(band.alpha, c.alphaAt21) << int(c.type);
        for (int i = 21; i < 200; ++i) prim->OnProcess();
        EXPECT_EQ(band.alpha, 0) << int(c.type);
    }
}

TEST_F(GroundStripTest, StreakWrapsBackToTheNearEnd) {
    // Travel wraps at 200, twice the half length, and keeps the remainder: 195 + 10 = 205 becomes
    // 5. Reaching 200 exactly already wraps to 0. Type 10 raises its speed before moving, so 195 +
    // 10.05 gives 5.05.
    struct Case {
        uint8_t type;
        float travel, speed, next;
    };
    for (const Case& c : {Case{0, 195.0f, 10.0f, 5.0f}, Case{10, 195.0f, 10.0f, 5.05f}, Case{0, 189.0f, 10.0f, 199.0f},
                          Case{1, 190.0f, 10.0f, 0.0f}}) {
        CEffectPrim* prim = Strip(kStreak, c.type);
        prim->bands[0].heights[1] = c.travel;
        prim->bands[0].heights[3] = c.speed;
        prim->OnProcess();
        EXPECT_NEAR(prim->bands[0].heights[1], c.next, 1e-4f) << c.travel;
    }
}

TEST_F(GroundStripTest, StreakLooksByType) {
    // The tens of the type choose the hue and the units dim the weaker channels: red and green are
    // 0xE1 = 225 for type 0 and 0xB9 = 185 for type 2. Types 3, 13 and 33 show that a unit of 3
    // draws nothing.
    struct Case {
        uint8_t type;
        uint32_t diffuse;  // 0: not drawn
        int32_t destBlend;
        bool inFront;
    };
    for (const Case& c :
         {Case{0, 0x64E1E1FFu, kPrimBlendInvSrcAlpha, false}, Case{2, 0x64B9B9FFu, kPrimBlendInvSrcAlpha, false},
          Case{11, 0x64FFFFCDu, kPrimBlendInvSrcAlpha, false}, Case{22, 0x64B9FFB9u, kPrimBlendInvSrcAlpha, false},
          Case{30, 0x646969FFu, kPrimBlendOne, true}, Case{32, 0x641919FFu, kPrimBlendOne, true}, Case{3, 0, 0, false},
          Case{13, 0, 0, false}, Case{33, 0, 0, false}, Case{255, 0, 0, false}}) {
        CEffectPrim* prim = Strip(kStreak, c.type);
        RingBand& band = prim->bands[0];
        band.alpha = 100;
        band.heights[1] = 50.0f;
        band.heights[2] = 40.0f;
        const int faces = DrawStraight(*prim);
        if (!c.diffuse) {
            EXPECT_EQ(faces, 0) << int(c.type);
            continue;
        }
        ASSERT_EQ(faces, 2) << int(c.type);
        const TLVertex& a = prim->faces[0].vertices[0];
        EXPECT_EQ(a.diffuse, c.diffuse) << int(c.type);
        EXPECT_EQ(prim->faces[0].destBlend, c.destBlend) << int(c.type);
        // A corner at depth 390 would have an rhw of 1 / 390; types 30 and 32 carry 1.0 instead,
        // so their positions are not compared below.
        EXPECT_EQ(a.rhw == 1.0f, c.inFront) << int(c.type);
        if (c.inFront) continue;
        // From travel - 100 = -50 to -50 + 40 = -10 along +z, 6 above the ground.
        const Vector3 at = prim->Pos();
        tal::test::ExpectScreenVertex(a, kIdentityMatrix, at + Vector3(15.0f, -6.0f, -10.0f), 0.0f, 1.0f);
        tal::test::ExpectScreenVertex(prim->faces[0].vertices[1], kIdentityMatrix, at + Vector3(15.0f, -6.0f, -50.0f),
                                      1.0f, 1.0f);
    }
}

TEST_F(GroundStripTest, OnlySwitchedOnStripsWithSomeAlphaAreDrawn) {
    for (int kind : {kSlash, kStreak}) {
        CEffectPrim* prim = Strip(kind);
        prim->bands[0].heights[2] = 40.0f;
        for (int b = 1; b < 4; ++b) prim->bands[b] = prim->bands[0];
        // One strip is two faces, so the expected count lets just one of the four through. Band 0
        // has no alpha and band 2 is off; band 1 with alpha 1 and band 3 with an enabled of 2 must
        // not both be drawn.
        prim->bands[0].alpha = 0;
        prim->bands[1].alpha = 1;
        prim->bands[2].alpha = 200;
        prim->bands[2].enabled = 0;
        prim->bands[3].alpha = 200;
        prim->bands[3].enabled = 2;
        EXPECT_EQ(DrawStraight(*prim), 2) << kind;
        // Without a texture nothing is drawn.
        prim->textureCount = 0;
        EXPECT_EQ(DrawStraight(*prim), 0) << kind;
    }
}

TEST_F(GroundStripTest, StripsSteppedByTheWorldAreDrawnInTheFrame) {
    for (int kind : {kSlash, kStreak}) {
        CEffectPrim* prim = nullptr;
        // The setup has to run before the ticks, since a band that is off is not stepped and its
        // alpha would stay 0.
        const std::vector<QueuedFace> faces = LaunchTickRender(
            kind, 15,
            [](CEffectPrim& p) {
                for (int b = 0; b < 4; ++b) {
                    RingBand& band = p.bands[b];
                    band.enabled = 1;
                    band.amplitude = 2.0f;
                    band.heights[0] = 15.0f + 2.5f * b;
                    band.heights[2] = 30.0f;
                    band.heights[3] = 2.0f;
                    band.size = 100.0f;
                    band.tilt = 45;
                }
            },
            &prim);
        EXPECT_EQ(faces.size(), 8u) << kind;
        EXPECT_EQ(prim->counter, 15) << kind;
        // After 15 ticks a slash is still rising, 15 * 4 = 60, while a streak has held 10 * 12 =
        // 120 since tick 10.
        EXPECT_EQ(prim->bands[3].alpha, kind == kSlash ? 60 : 120) << kind;
        world.ClearObjects();
    }
}

// ---- A whole frame -------------------------------------------------------------

class GroundStripFrame : public tal::test::PrimFrameTest {
protected:
    GroundStripFrame() : PrimFrameTest(tal::test::kTilesFrame) {}
};

TEST_F(GroundStripFrame, SlashesAndStreaksDrawAsTheGolden) {
    // Four slashes on one side of a heading toward the back left, at their brightest.
    CEffectPrim* slash = LaunchAt(kSlash, {-50.0f, 0.0f, 0.0f});
    slash->lifeTime = 1000;
    for (int b = 0; b < 4; ++b) {
        RingBand& band = slash->bands[b];
        band.enabled = 1;
        band.amplitude = 3.0f;
        band.heights[0] = 10.0f + 12.0f * b;
        band.size = 70.0f;
        band.tilt = 120;
    }
    for (int i = 0; i < 30; ++i) slash->OnProcess();
    // Streaks of four types sliding toward the back on the right.
    CEffectPrim* streaks = LaunchAt(kStreak, {70.0f, 0.0f, 0.0f});
    streaks->lifeTime = 1000;
    const uint8_t types[4] = {0, 12, 21, 31};
    for (int b = 0; b < 4; ++b) {
        RingBand& band = streaks->bands[b];
        band.enabled = 1;
        band.amplitude = 3.0f;
        band.heights[0] = -36.0f + 24.0f * b;
        // The starts are staggered. In 15 ticks the first streak travels 30, and the last, which
        // speeds up, reaches 75 + 36 = 111, so none wraps at 200.
        band.heights[1] = 25.0f * b;
        band.heights[2] = 70.0f;
        band.heights[3] = 2.0f;
        band.reached[0] = types[b];
        band.size = 100.0f;
        band.tilt = 90;
    }
    for (int i = 0; i < 15; ++i) streaks->OnProcess();
    ExpectGolden("prim_groundstrip");
}

}  // namespace
