// Magic circles, squares, fans and ground glows: which ids lay which pieces,
// the circle's look by style, the endless restarts and the glow colours.
#include "SkillEffectStage.h"
#include "SkillFrameFixture.h"
#include "support/GoldenImage.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>

namespace magic_circle_test {

using tal::test::SkillEffectStage;

class MagicCircleKindsTest : public SkillEffectStage {};

TEST_F(MagicCircleKindsTest, EachIdLaysItsPiecesOnItsFirstTick) {
    // One row is one id and one kind. An id that lays several kinds, such as 650 with two of kind
    // 26 and one of kind 28, has a row for each, and each row makes a new effect.
    struct Case {
        int id;
        int kind;
        size_t count;
    };
    const Case cases[] = {
        {650, 26, 2}, {650, 28, 1}, {651, 26, 2}, {651, 27, 10}, {695, 26, 1}, {695, 27, 10}, {687, 26, 3},
        {201, 28, 1}, {680, 28, 1}, {881, 28, 2}, {335, 72, 1}, {669, 172, 1}, {673, 172, 1}, {444, 75, 2},
        {408, 91, 5}, {346, 77, 5}, {394, 77, 5}, {435, 103, 1}, {796, 103, 1}, {262, 44, 20}, {266, 44, 24},
        {276, 44, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CTalEffect* e = Make(c.id, 0);
        e->lifeTime = 200;
        // Goes through the whole tick instead of calling a single Process method, so what is
        // tested is the choice of pieces by id.
        e->OnProcess();
        EXPECT_EQ(Prims(e, c.kind).size(), c.count);
    }
}

TEST_F(MagicCircleKindsTest, GroundCircleLookFollowsItsStyle) {
    // Among these rows, styles 1, 3 and 9 are the faint ones, with alpha 50 and a start angle of
    // 358; the others have 250 and 0. Parameter 0 sets the radius only for style 4 when it is
    // above zero: 55 gives radius 55 and 0 falls back to 40. Style 9 ignores its 70 and keeps 30.
    struct Case {
        int style;
        float param;
        float size, radius;
        int16_t alpha, startAngle;
    };
    const Case cases[] = {
        {0, 0.0f, 110.0f, 30.0f, 250, 0},   {1, 0.0f, 110.0f, 30.0f, 50, 358}, {2, 0.0f, 110.0f, 40.0f, 250, 0},
        {3, 0.0f, 110.0f, 40.0f, 50, 358},  {4, 55.0f, 111.0f, 55.0f, 250, 0}, {4, 0.0f, 111.0f, 40.0f, 250, 0},
        {14, -3.0f, 111.0f, 40.0f, 250, 0}, {5, 0.0f, 112.0f, 30.0f, 250, 0},  {9, 70.0f, 110.0f, 30.0f, 50, 358},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        CTalEffect* e = Make(687, 0);
        // The parameter slot is an integer that carries the bits of a float, so 55.0f has to go in
        // as 0x425C0000. A plain conversion would store the integer 55, which read back as a float
        // is almost zero.
        e->param[0] = std::bit_cast<int32_t>(c.param);
        e->ProcessGroundMagicCircle("effect\\mjin.tga", c.style);
        const auto circles = Prims(e, 26);
        ASSERT_EQ(circles.size(), 1u);
        const CEffectPrim* p = circles[0];
        EXPECT_EQ(p->scale, c.size);
        EXPECT_EQ(p->renderFlags, 5);
        EXPECT_EQ(p->bands[0].size, c.radius);
        EXPECT_EQ(p->bands[0].alpha, c.alpha);
        EXPECT_EQ(p->bands[0].startAngle, c.startAngle);
        // The style travels with the piece as a float in heights[4], so it is compared after
        // conversion.
        EXPECT_EQ(p->bands[0].heights[4], static_cast<float>(c.style));
        EXPECT_EQ(p->bands[1].enabled, 0);
        e->frameCounter = 1;
        e->ProcessGroundMagicCircle("effect\\mjin.tga", c.style);
        EXPECT_EQ(Prims(e, 26).size(), 1u) << "only frame 0 lays a circle";
    }
}

TEST_F(MagicCircleKindsTest, EndlessGlowsStartOverAndLayAFreshPiece) {
    struct Case {
        const char* label;
        int kind;
        std::function<void(CTalEffect&)> run;
    };
    const Case cases[] = {
        {"disc", 28, [](CTalEffect& e) { e.ProcessEndlessDisc("effect\\pikapika2.bmp", 3); }},
        {"poison", 72, [](CTalEffect& e) { e.ProcessPoisonGlow(0); }},
        {"tinted", 172, [](CTalEffect& e) { e.ProcessTintedGlow(1, 255, 0, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CTalEffect* e = Make(201, 0);
        // The same id serves all three rows because the methods are called directly; the id's own
        // dispatch plays no part.
        e->lifeTime = 500;
        c.run(*e);
        ASSERT_EQ(Prims(e, c.kind).size(), 1u);
        // The first piece is laid on frame 0 and takes the lifetime the effect has at that moment,
        // 500. The piece laid at the restart is told apart by this value.
        EXPECT_EQ(Prims(e, c.kind)[0]->lifeTime, 500);
        // 99999997 is the last frame before the restart, so the three calls here pin the threshold
        // from below: no piece may be added yet.
        for (int f : {1, 2, 99999997}) {
            e->frameCounter = f;
            c.run(*e);
        }
        EXPECT_EQ(Prims(e, c.kind).size(), 1u);
        // On this frame one call does everything: the counter returns to 0, the effect's lifetime
        // becomes kEndless and a new piece is laid. The lifetime has to change before the piece is
        // laid, as the second piece must carry kEndless and not 500.
        e->frameCounter = 99999998;
        c.run(*e);
        EXPECT_EQ(e->frameCounter, 0);
        EXPECT_EQ(e->lifeTime, CTalEffect::kEndless);
        ASSERT_EQ(Prims(e, c.kind).size(), 2u);
        EXPECT_EQ(Prims(e, c.kind)[1]->lifeTime, CTalEffect::kEndless);
    }
}

TEST_F(MagicCircleKindsTest, TintedGlowPacksItsColourAndSitsOnTheGround) {
    struct Case {
        int mode;
        uint8_t c1, c2, c3;
        uint32_t word;
    };
    // The first component goes into the lowest byte, the second 8 bits up and the third 16 bits
    // up. So 1, 2, 3 packs to 1 + 2 * 256 + 3 * 65536 = 0x030201, and a lone 255 in the third
    // place gives 16711680.
    const Case cases[] = {{1, 255, 0, 0, 255u}, {2, 0, 0, 255, 16711680u}, {2, 1, 2, 3, 0x030201u}};
    for (const Case& c : cases) {
        CTalEffect* e = Make(669, 0);
        e->ProcessTintedGlow(c.mode, c.c1, c.c2, c.c3);
        const auto glows = Prims(e, 172);
        ASSERT_EQ(glows.size(), 1u);
        EXPECT_EQ(glows[0]->packedColor, c.word);
        EXPECT_EQ(glows[0]->renderFlags, 513);
        EXPECT_EQ(glows[0]->bands[0].reached[10], c.mode);
        EXPECT_EQ(e->pos[1], owner->pos[1] - 9.0f);
    }
}

TEST_F(MagicCircleKindsTest, SquaresTurnTheirQuadsAQuarterApart) {
    // Made on frame 15 and never advanced, so three calls giving three squares shows that the
    // method itself has no frame condition.
    CTalEffect* blue = Make(590, 15);
    for (int i = 0; i < 3; ++i) blue->ProcessMagicBlueSquare(45);
    const auto squares = Prims(blue, 75);
    ASSERT_EQ(squares.size(), 3u) << "one square per call, whatever the frame";
    // With the base angle of 45 the four quads stand at 45, 135, 225 and 315 degrees.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(squares[0]->bands[i].startAngle, 45 + 90 * i);
    EXPECT_EQ(squares[0]->bands[0].amplitude, 1.5f);

    CTalEffect* green = Make(337, 0);
    // Unlike the blue square, the green one watches the frame, so it is called on both sides of
    // frame 5 and must still be laid once.
    for (int f = 0; f <= 10; ++f) {
        green->frameCounter = f;
        green->ProcessMagicGreenSquare(0);
    }
    ASSERT_EQ(Prims(green, 75).size(), 1u) << "frame 5 only";
    EXPECT_EQ(Prims(green, 75)[0]->scale, 9.0f);
}

TEST_F(MagicCircleKindsTest, StormColumnShapeByVariant) {
    struct Case {
        int variant;
        float height, radius, top;
        uint8_t done0, done5;
    };
    // Variants 2 and 6 share their shape and differ only in reached[5], 10 against 0; variant 10
    // has a shape of its own with a zero radius.
    const Case cases[] = {{10, 14.0f, 0.0f, 70.0f, 14, 1}, {2, 40.0f, 2.0f, 50.0f, 10, 10}, {6, 40.0f, 2.0f, 50.0f, 10, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        CTalEffect* e = Make(460, 0);
        e->ProcessStormColumn("effect\\storm2.tga", c.variant);
        ASSERT_EQ(Prims(e, 103).size(), 1u);
        const RingBand& band = Prims(e, 103)[0]->bands[0];
        EXPECT_EQ(band.amplitude, c.height);
        EXPECT_EQ(band.size, c.radius);
        EXPECT_EQ(band.heights[0], c.top);
        EXPECT_EQ(band.reached[0], c.done0);
        EXPECT_EQ(band.reached[5], c.done5);
        EXPECT_EQ(band.reached[4], c.variant);
    }
}

TEST_F(MagicCircleKindsTest, IvyFansSpreadTheirBladesFromTheBaseTilt) {
    // Both fans are laid by one effect and told apart by kind: 77 for the ivy and 91 for the fire.
    CTalEffect* e = Make(346, 0);
    e->ProcessIvyFan("effect\\blue_ivy.bmp", 18, 0);
    e->ProcessFireIvyFan("effect\\fire_ivy.bmp", 9, 0);
    ASSERT_EQ(Prims(e, 77).size(), 1u);
    ASSERT_EQ(Prims(e, 91).size(), 1u);
    const CEffectPrim* ivy = Prims(e, 77)[0];
    const CEffectPrim* fire = Prims(e, 91)[0];
    EXPECT_EQ(ivy->scale, 4.0f);
    for (int k = 0; k < 4; ++k) {
        // The third argument is the base tilt, and the blades follow in steps of 45: 18, 63, 108,
        // 153 for the ivy and 9, 54, 99, 144 for the fire.
        EXPECT_EQ(ivy->bands[k].tilt, 45 * k + 18);
        EXPECT_EQ(fire->bands[k].tilt, 45 * k + 9);
        EXPECT_EQ(ivy->bands[k].ticks, 0);
        // The ivy blades start together, while a fire blade may wait up to 19 frames and has an
        // arc from 180 to 270 degrees. Only the bounds are checked, because the exact values are
        // not fixed.
        EXPECT_LE(fire->bands[k].ticks, 0);
        EXPECT_GE(fire->bands[k].ticks, -19);
        EXPECT_GE(fire->bands[k].arc, 180);
        EXPECT_LE(fire->bands[k].arc, 270);
    }
}

// ---- Golden frame -------------------------------------------------------------------

using MagicCircleFrame = tal::test::SkillFrameTest;

// The two circles of id 650 and its disc, flat on the ground a moment in.
TEST_F(MagicCircleFrame, CirclesAndDiscLieAroundTheOwner) {
    const auto ring = [](uint32_t rgb) {
        // The inner function keeps its own copy of the colour, so it stays valid after ring has
        // returned.
        return [rgb](float u, float v) {
            const float d = std::hypot(u, v);
            // A ring around d = 0.75 that fades out a sixth to either side, plus a vertical bar of
            // strength 0.6. The sum can reach 1.6 where they cross.
            const float band = std::max(0.0f, 1.0f - std::fabs(d - 0.75f) * 6.0f) + (std::fabs(u) < 0.05f ? 0.6f : 0.0f);
            // The clamp to 1 is needed before the shift: 1.6 * 255 is 408, which does not fit in
            // eight bits, and the crossing would come out with alpha 152 instead of 255.
            return static_cast<uint32_t>(255.0f * std::min(1.0f, band)) << 24 | rgb;
        };
    };
    WritePicture("effect\\mjin2.tga", 64, ring(0x60A0FFu));
    WritePicture("effect\\mjin.tga", 64, ring(0xFFE080u));
    WritePicture("effect\\pikapika2.bmp", 32, [](float u, float v) { return Glow(0xFFFFFF, u, v, false); });
    AimCamera(0.0f, -50.0f, 160.0f, {0.0f, 0.0f, 0.0f});
    CTalEffect* e = Make(650);
    // The lifetime is well above the 12 steps below, so the pieces are still there when the
    // picture is drawn.
    e->lifeTime = 100;
    e->ProcessGroundMagicCircle("effect\\mjin2.tga", 0);
    e->ProcessGroundMagicCircle("effect\\mjin.tga", 1);
    e->ProcessPikaDisc("effect\\pikapika2.bmp");
    // Only the pieces are stepped. The effect's own methods are not called again, so the picture
    // holds just the three pieces launched above.
    for (int i = 0; i < 12; ++i) StepPieces(e);
    EXPECT_TRUE(tal::test::MatchesGolden(DrawWorld(), "skill_magic_circle", 3, 24));
}

}  // namespace magic_circle_test
