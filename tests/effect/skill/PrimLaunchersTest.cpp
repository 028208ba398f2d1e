// The shared launchers: the frames they launch on, the lifetimes they
// impose and the programme values that select what the primitive does.
#include "SkillEffectStage.h"
#include "SkillFrameFixture.h"
#include "support/GoldenImage.h"

#include <bit>
#include <cmath>
#include <memory>
#include <vector>

namespace launcher_test {

using tal::test::SkillEffectStage;

// Calls the shared primitive launchers directly on an effect and checks the fields they leave on
// the effect and on the new primitive. Most cases make an effect, set its lifetime, parameter or
// target, call one launcher and read the result back through Prims, so what is set before the call
// is what the launcher sees. A launcher acts on the frames it chooses, so tests about timing move
// frameCounter by hand. Primitives are stepped only where growth matters, which otherwise leaves
// the bands in their starting state. The last test draws a launched ring wall and compares it with
// a stored picture.
class PrimLaunchersTest : public SkillEffectStage {
protected:
    // The frames (of first..last) on which the call added primitives.
    template <class Run>
    std::vector<int> LaunchFrames(CTalEffect* e, int first, int last, Run run) {
        // Calls run once per frame and compares the number of primitives before and after. A frame
        // is listed once however many primitives it adds, and nothing is stepped here, so the
        // count isn't disturbed by primitives that end.
        std::vector<int> frames;
        for (int f = first; f <= last; ++f) {
            const size_t before = Prims(e).size();
            // The launchers decide from frameCounter whether to launch, so it has to be set before
            // the call.
            e->frameCounter = f;
            run(*e);
            if (Prims(e).size() != before) frames.push_back(f);
        }
        return frames;
    }
    static void Step(CEffectPrim* p, int ticks) {
        // Steps the primitive alone; the effect's own frameCounter doesn't move.
        for (int i = 0; i < ticks; ++i) p->OnProcess();
    }
};

TEST_F(PrimLaunchersTest, EveryLauncherFollowsTheOwnerAndLaunchesOnItsOwnFrames) {
    struct Case {
        const char* name;
        void (*run)(CTalEffect&);
        std::vector<int> frames;
        int kind;
    };
    // The wanted frames are exact. Launcher 23 adds a primitive on each frame it is called, 70 on
    // its first four frames, and 53 waits for frame 5 in style 10 and frame 10 in style 11. The
    // others launch on frame 0 only.
    const Case cases[] = {
        {"23", [](CTalEffect& e) { e.LaunchTexturePrim23("effect\\ring_blue.tga", 2); },
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 23},
        {"30", [](CTalEffect& e) { e.LaunchTexturePrim30(45, "effect\\ring_white.tga", 0); }, {0}, 30},
        {"89", [](CTalEffect& e) { e.LaunchTexturePrim89("effect\\alpha_center.tga", 1, 0); }, {0}, 89},
        {"64", [](CTalEffect& e) { e.LaunchPrim64("effect\\ring_red.tga", 0); }, {0}, 64},
        {"47", [](CTalEffect& e) { e.LaunchNotePrim47("effect\\zz.bmp", 1); }, {0}, 47},
        {"82", [](CTalEffect& e) { e.LaunchPrim82("effect\\thunder_center.bmp", 0); }, {0}, 82},
        {"53 style 0", [](CTalEffect& e) { e.LaunchTexturePrim53("effect\\coin_a.bmp", 0); }, {0}, 53},
        {"53 style 10", [](CTalEffect& e) { e.LaunchTexturePrim53("effect\\coin_a.bmp", 10); }, {5}, 53},
        {"53 style 11", [](CTalEffect& e) { e.LaunchTexturePrim53("effect\\coin_a.bmp", 11); }, {10}, 53},
        {"70", [](CTalEffect& e) { e.LaunchRayPrim70(0); }, {0, 1, 2, 3}, 70},
        {"29", [](CTalEffect& e) { e.LaunchGlowPrim29(1); }, {0}, 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTalEffect* e = Make(1);
        // 90 lies above the minimum lifetimes that some launchers impose, such as 70 for the ring
        // walls and 56 for the pulsing rings, so one expected lifetime fits all the cases.
        e->lifeTime = 90;
        // The target must lie away from the owner on the ground, because launcher 53 adds nothing
        // when the two points coincide.
        e->targetPoint = {40.0f, 0.0f, 20.0f};
        // The effect starts far from its owner, so finding it at x 12 afterwards proves that the
        // launcher moved it there.
        e->pos[0] = e->pos[2] = -99.0f;
        owner->pos[0] = 12.0f;
        EXPECT_EQ(LaunchFrames(e, 0, 12, c.run), c.frames);
        EXPECT_FLOAT_EQ(e->pos[0], 12.0f);
        for (const CEffectPrim* p : Prims(e)) {
            EXPECT_EQ(p->kind, c.kind);
            EXPECT_EQ(p->renderFlags, 5);
            EXPECT_EQ(p->lifeTime, 90);
            EXPECT_EQ(p->textureCount, 1);
        }
    }
}

TEST_F(PrimLaunchersTest, RingWallsLengthenShortEffectsAndStyleBangIsTheBrightVariant) {
    struct Case {
        int8_t style;
        int life;
        int kind;
        float mode;
        int lifeAfter;
    };
    // Lifetimes under 70 are raised to 70 and longer ones are kept: 30 becomes 70, while 70 and
    // 120 stay. Style '!' yields kind 25 with scale 0, whereas the numbered styles yield kind 23
    // with the style itself as the scale.
    const Case cases[] = {{2, 30, 23, 2.0f, 70}, {'!', 30, 25, 0.0f, 70}, {3, 120, 23, 3.0f, 120}, {0, 70, 23, 0.0f, 70}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        CTalEffect* e = Make(54);
        e->lifeTime = c.life;
        e->LaunchTexturePrim23("effect\\ring_blue.tga", c.style);
        EXPECT_EQ(e->lifeTime, c.lifeAfter);
        const auto walls = Prims(e, c.kind);
        ASSERT_EQ(walls.size(), 1u);
        EXPECT_FLOAT_EQ(walls[0]->scale, c.mode);
        // The primitive takes its lifetime from the effect after the raise. Copying it first would
        // leave 30 here in the two short cases.
        EXPECT_EQ(walls[0]->lifeTime, c.lifeAfter);
        // Band 3 is the column and bands 0 to 2 are the walls around it. The column spans the
        // whole circle, while the wall checked next leaves 45 degrees open.
        EXPECT_EQ(walls[0]->bands[3].arc, 360) << "the column is closed";
        EXPECT_EQ(walls[0]->bands[0].arc, 315);
        EXPECT_FLOAT_EQ(walls[0]->bands[3].amplitude, 250.0f);
    }
}

TEST_F(PrimLaunchersTest, RingWallStyle3AnimatesOnlyTheColumn) {
    struct Case {
        int8_t style;
        bool wallsRise;
    };
    for (const Case& c : {Case{3, false}, Case{2, true}}) {
        SCOPED_TRACE(c.style);
        CTalEffect* e = Make(172);
        e->LaunchTexturePrim23("effect\\ring_black.tga", c.style);
        CEffectPrim* p = Prims(e, 23).at(0);
        // Heights build up while the primitive is processed, so it needs some ticks before walls
        // and column can be told apart.
        Step(p, 30);
        float walls = 0.0f;
        // Summing absolute values keeps heights of opposite sign from cancelling, so a sum of zero
        // means that not one height in the three walls has moved.
        for (int layer = 0; layer < 3; ++layer)
            for (float h : p->bands[layer].heights) walls += std::fabs(h);
        float column = 0.0f;
        for (float h : p->bands[3].heights) column += std::fabs(h);
        // Style 3 must leave the walls at exactly zero, while style 2 must raise them. The column
        // has to grow in both.
        EXPECT_EQ(walls > 0.0f, c.wallsRise);
        EXPECT_GT(column, 0.0f);
    }
}

TEST_F(PrimLaunchersTest, PulsingRingsOfShortEffectsStartInvisibleAndStaggered) {
    struct Case {
        int life;
        int lifeAfter;
        bool staggered;
    };
    // Two limits meet here. A lifetime below 56 is raised to 56, and a resulting lifetime of up to
    // 60 gives the staggered start, so 60 and 61 sit on either side of the switch.
    const Case cases[] = {{30, 56, true}, {56, 56, true}, {60, 60, true}, {61, 61, false}, {200, 200, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.life);
        CTalEffect* e = Make(12);
        e->lifeTime = c.life;
        e->LaunchTexturePrim30(45, "effect\\ring_yellow.tga", 1);
        EXPECT_EQ(e->lifeTime, c.lifeAfter);
        const CEffectPrim* p = Prims(e, 30).at(0);
        for (int i = 0; i < 4; ++i) {
            // Unstaggered bands start at 180, 135, 90 and 45, the last being the alpha passed in.
            // Staggered ones start at 0 instead.
            EXPECT_EQ(p->bands[i].alpha, c.staggered ? 0 : 45 + 45 * (3 - i)) << i;
            // The staggered bands get ticks of 0, -5, -10 and -15, so each begins five ticks
            // behind the one before it.
            EXPECT_EQ(p->bands[i].ticks, c.staggered ? -5 * i : 0) << i;
        }
    }
}

TEST_F(PrimLaunchersTest, PulsingRingSizeAndHeightFollowTheStyle) {
    struct Case {
        int8_t style;
        float size;
        float firstHeight;
    };
    // Styles 9 and -3 have no entry of their own and fall back to size 5 and height 20. Style 43
    // changes only the size, style 2 only the height, and style 22 both.
    const Case cases[] = {{1, 8.0f, 20.0f},  {2, 5.0f, 25.0f},   {22, 26.0f, 15.0f},
                          {43, 43.0f, 20.0f}, {9, 5.0f, 20.0f}, {-3, 5.0f, 20.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        CTalEffect* e = Make(58);
        e->LaunchTexturePrim30(25, "effect\\ring_white.tga", c.style);
        const CEffectPrim* p = Prims(e, 30).at(0);
        EXPECT_FLOAT_EQ(p->scale, c.size);
        EXPECT_FLOAT_EQ(p->bands[0].amplitude, c.firstHeight);
        // The heights fall from the first band to the last by 3 in total, whatever the style:
        // style 22 goes from 15 to 12.
        EXPECT_FLOAT_EQ(p->bands[3].amplitude, c.firstHeight - 3.0f);
        // The tag keeps the style with its sign, so -3 must come back as -3 and not as 253.
        EXPECT_EQ(p->bands[2].tag, c.style);
    }
}

TEST_F(PrimLaunchersTest, StreaksWaitTwentyFourFramesExceptStyles2_3And6) {
    struct Case {
        int8_t style;
        int index;
        int wait;
        int tiltStep;
    };
    // Each index is above zero, since at index 0 the tilt would be the same for either step. Only
    // style 3 uses the narrow step of 7.
    const Case cases[] = {{0, 2, -24, 22}, {2, 1, 0, 22}, {3, 4, 0, 7}, {4, 3, -24, 22}, {6, 5, 0, 22}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        CTalEffect* e = Make(366);
        e->LaunchTexturePrim89("effect\\alpha_center.tga", c.index, c.style);
        const CEffectPrim* p = Prims(e, 89).at(0);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(p->bands[i].ticks, c.wait);
            // The four bands stand a quarter turn apart, shifted by the index. Index 2 with step
            // 22 gives 44, 134, 224 and 314. The sum isn't wrapped: index 5 in style 6 reaches 110
            // + 270 = 380.
            EXPECT_EQ(p->bands[i].tilt, c.index * c.tiltStep + 90 * i);
            EXPECT_FLOAT_EQ(p->bands[i].heights[0], -12.0f);
            // heights[4] isn't a height here but carries the style as a float, so code that treats
            // the whole array as heights would misread it.
            EXPECT_FLOAT_EQ(p->bands[i].heights[4], static_cast<float>(c.style));
        }
    }
}

TEST_F(PrimLaunchersTest, DiscSizeAndFadeFollowTheStyleAndUnknownStylesKeepTheDefaults) {
    struct Case {
        int8_t style;
        bool minimal;
        float size;
        int16_t alpha, fadeFrame;
    };
    // The minimal setting shrinks style 0 from 50 to 10 and leaves its alpha and fade frame alone.
    // Style 3 has a size but zero alpha and fade frame, and style 7, which has no entry, leaves
    // all three at zero.
    const Case cases[] = {{0, false, 50.0f, 30, 864}, {0, true, 10.0f, 30, 864}, {1, false, 16.0f, 120, 1880},
                          {2, false, 32.0f, 30, 29999}, {3, false, 16.0f, 0, 0},  {4, false, 16.0f, 120, 1880},
                          {7, false, 0.0f, 0, 0}};
    for (const Case& c : cases) {
        // An int8_t would be streamed as a character, so the style is widened to print as a
        // number.
        SCOPED_TRACE(testing::Message() << int{c.style} << (c.minimal ? " minimal" : ""));
        // Set for each case before the launch, because the size is already fixed when the launcher
        // returns.
        effectSwitch.minEffect = c.minimal;
        CTalEffect* e = Make(318);
        e->LaunchPrim64("effect\\ring_red.tga", c.style);
        const CEffectPrim* p = Prims(e, 64).at(0);
        EXPECT_FLOAT_EQ(p->bands[0].amplitude, c.size);
        EXPECT_EQ(p->bands[0].alpha, c.alpha);
        EXPECT_EQ(p->bands[0].tag, c.fadeFrame);
        EXPECT_EQ(p->bands[1].enabled, 0);
    }
    // The last case already leaves the switch off; this keeps it off for later tests even if a
    // minimal case is moved to the end.
    effectSwitch.minEffect = false;
}

TEST_F(PrimLaunchersTest, NotesFloatAboveTheEffectWithTheirStylesMode) {
    struct Case {
        int8_t style;
        float size;
        uint8_t mode;
        int activeLayers;
    };
    // Style 0 has no entry of its own and gets size 3 and mode 2. Style 2 is the only one here
    // that switches on all four layers.
    const Case cases[] = {{1, 5.0f, 2, 1}, {2, 3.0f, 2, 4}, {3, 3.0f, 3, 1}, {6, 8.0f, 4, 1},
                          {7, 3.0f, 7, 1}, {9, 1.5f, 9, 1}, {0, 3.0f, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        CTalEffect* e = Make(278);
        e->LaunchNotePrim47(c.style == 2 ? "" : "effect\\zz.bmp", c.style);
        const CEffectPrim* p = Prims(e, 47).at(0);
        EXPECT_FLOAT_EQ(p->bands[0].size, c.size);
        // The band stores the programme value in reached[2], a slot shared by several launchers,
        // so its meaning depends on the primitive's kind.
        EXPECT_EQ(p->bands[0].reached[2], c.mode);
        // The height is taken relative to the owner, with smaller y being higher up.
        EXPECT_FLOAT_EQ(p->bands[0].points[2].y, owner->pos[1] - 6.0f);
        EXPECT_FLOAT_EQ(p->bands[0].points[0].x, owner->pos[0]);
        int active = 0;
        // enabled holds 0 or 1, so the sum is the number of layers in use.
        for (const RingBand& b : p->bands) active += b.enabled;
        EXPECT_EQ(active, c.activeLayers);
    }
}

TEST_F(PrimLaunchersTest, GroundPicturesOfStyles10To18TakeTheirSizeFromThePositiveFirstParameter) {
    struct Case {
        int8_t style;
        float given;
        float size;
    };
    // A positive parameter is scaled by the style: 20 gives 14 in style 10, and 10 gives 12 in
    // style 12 and 9 in style 16. Zero or a negative value selects the style's fixed size instead,
    // such as 70 or 300. Style 17 takes the style 16 result times 0.85, so 10 gives 7.65. Style 2
    // lies outside the range and ignores its 50.
    const Case cases[] = {{10, 20.0f, 14.0f}, {10, 0.0f, 70.0f},  {11, -5.0f, 70.0f}, {12, 10.0f, 12.0f},
                          {13, 0.0f, 300.0f}, {14, 7.0f, 7.0f},   {15, 0.0f, 30.0f},  {16, 10.0f, 9.0f},
                          {17, 0.0f, 9.5f * 0.85f}, {17, 10.0f, 9.0f * 0.85f}, {18, 0.0f, 9.0f}, {2, 50.0f, 10.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.style} << " P " << c.given);
        CTalEffect* e = Make(681);
        // The parameter slot is an integer that carries the bits of a float. A plain conversion
        // would store 20 as the integer 20, which read back as a float is nearly zero.
        e->param[0] = std::bit_cast<int32_t>(c.given);
        e->LaunchPrim82("effect\\glow01.bmp", c.style);
        EXPECT_FLOAT_EQ(Prims(e, 82).at(0)->bands[0].size, c.size);
    }
}

TEST_F(PrimLaunchersTest, GroundPictureStylesSetTheirHeightModeAndProgramme) {
    struct Case {
        int8_t style;
        float baseHeight;
        uint8_t mode, programme;
        int16_t arc;  // -1: random
    };
    // Mode and programme are separate values. Styles 1 and 4 share both and differ only in arc,
    // while style 19 has mode 15 but programme 19.
    const Case cases[] = {{1, -30.0f, 0, 1, 120}, {4, -30.0f, 0, 1, 135},  {3, -30.0f, 3, 3, 155},
                          {21, -10.0f, 4, 21, 90}, {19, -30.0f, 15, 19, -1}, {22, -30.0f, 16, 22, 135},
                          {0, -10.0f, 2, 0, 135}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        CTalEffect* e = Make(523);
        e->LaunchPrim82("effect\\Tarot01.tga", c.style);
        const RingBand& b = Prims(e, 82).at(0)->bands[0];
        EXPECT_FLOAT_EQ(b.points[2].y, owner->pos[1] + c.baseHeight);
        EXPECT_EQ(b.reached[2], c.mode);
        EXPECT_EQ(b.reached[4], c.programme);
        // A random arc has no single value to compare with, so the marker skips the check.
        if (c.arc >= 0) {
            EXPECT_EQ(b.arc, c.arc);
        }
        // The picture starts invisible in each of these styles, whatever its programme.
        EXPECT_EQ(b.alpha, 0);
    }
}

TEST_F(PrimLaunchersTest, ThrownPictureFliesToTheTargetInWholeSteps) {
    CTalEffect* e = Make(298);
    // Effect and owner are both put at height 0, so the whole climb to the target is exactly -10.
    e->pos[1] = 0.0f;
    owner->pos[1] = 0.0f;
    // Offsets of 30 and 40 give a ground distance of exactly 50. The height difference doesn't
    // count towards it.
    e->targetPoint = {owner->pos[0] + 30.0f, -10.0f, owner->pos[2] + 40.0f};
    // The escapes spell the file name byte by byte. A hex escape swallows any hex digits after it,
    // so the character following one must not be such a digit.
    e->LaunchTexturePrim53("\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xba\xf3\xba\xb4.bmp", 0);  // 유저인터페이스\item\빈병.bmp
    const CEffectPrim* p = Prims(e, 53).at(0);
    const RingBand& b = p->bands[0];
    EXPECT_FLOAT_EQ(b.amplitude, 50.0f);
    EXPECT_FLOAT_EQ(b.heights[1], 2.0f);
    // The climb is spread over the ground distance: 2 / 50 * -10 is -0.4 per step.
    EXPECT_FLOAT_EQ(b.heights[2], 2.0f / 50.0f * -10.0f);
    // The count is one more than the whole steps that fit. 50 / 2 is 25, which only reaches the
    // target, so 26 are stored.
    EXPECT_EQ(b.reached[1], 26) << "26 steps of 2 pass 50";
    EXPECT_EQ(b.reached[2], 8);
    EXPECT_EQ(p->offset, e->targetPoint);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(p->bands[i].enabled, 1);

    CTalEffect* stars = Make(600);
    stars->targetPoint = {owner->pos[0], 0.0f, owner->pos[2] + 9.0f};
    stars->LaunchTexturePrim53("\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xba\xa3\xb3\xd1\xb3\xaa\xc0\xcc\xc7\xc1.bmp", 3);  // 유저인터페이스\item\베넘나이프.bmp
    const RingBand& s = Prims(stars, 53).at(0)->bands[0];
    EXPECT_FLOAT_EQ(s.heights[1], 3.0f);
    // Distance 9 in steps of 3 divides evenly, yet the extra step is still added: 3 + 1 = 4.
    EXPECT_EQ(s.reached[1], 4);
    EXPECT_EQ(s.arc, 330);
    EXPECT_EQ(s.reached[2], 15);
}

TEST_F(PrimLaunchersTest, ThrownPictureWithBothBottleStylesLaunchesTwiceFiveFramesApart) {
    CTalEffect* e = Make(539);
    e->targetPoint = {60.0f, 0.0f, 60.0f};
    // Both styles are called on each frame, as an effect would do, and each picks its own frame
    // out of them.
    const auto frames = LaunchFrames(e, 0, 20, [](CTalEffect& x) {
        x.LaunchTexturePrim53("\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xc8\xad\xbf\xb0\xba\xb4.bmp", 10);  // 유저인터페이스\item\화염병.bmp
        x.LaunchTexturePrim53("\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xbf\xb0\xbb\xea\xba\xb4.bmp", 11);  // 유저인터페이스\item\염산병.bmp
    });
    EXPECT_EQ(frames, (std::vector<int>{5, 10}));
    for (const CEffectPrim* p : Prims(e, 53)) {
        EXPECT_EQ(p->bands[0].reached[2], 9);
        EXPECT_EQ(p->bands[0].reached[3], 4);
    }
}

TEST_F(PrimLaunchersTest, ThrownPictureAtItsOwnGroundPointIsNotLaunched) {
    CTalEffect* e = Make(308);
    // Only the height differs, so the ground distance is zero. The climb per step is divided by
    // that distance, which leaves no usable flight.
    e->targetPoint = {owner->pos[0], -20.0f, owner->pos[2]};
    for (int8_t style : {0, 2, 3}) e->LaunchTexturePrim53("\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xb5\xb9.bmp", style);  // 유저인터페이스\item\돌.bmp
    EXPECT_TRUE(Prims(e).empty());
}

TEST_F(PrimLaunchersTest, RayLauncherHolds16RaysEachWithItsOwnDelay) {
    CTalEffect* e = Make(330);
    // Runs well past the launch frames, so rays added after frame 3 would push the count above
    // four.
    for (int f = 0; f <= 8; ++f) {
        e->frameCounter = f;
        e->LaunchRayPrim70(2);
    }
    const auto rays = Prims(e, 70);
    ASSERT_EQ(rays.size(), 4u);
    int layers = 0;
    for (const CEffectPrim* p : rays)
        for (const RingBand& b : p->bands) {
            // Each primitive carries four bands and each band is one ray, so four primitives make
            // the 16 rays counted below.
            layers += b.enabled;
            // Delay, alpha and size vary from ray to ray, so only their inclusive ranges are
            // checked.
            EXPECT_LE(b.ticks, 0);
            EXPECT_GE(b.ticks, -25);
            EXPECT_GE(b.alpha, 125);
            EXPECT_LE(b.alpha, 175);
            EXPECT_GE(b.size, 6.0f);
            EXPECT_LE(b.size, 13.0f);
            EXPECT_EQ(b.tag, 2);
        }
    EXPECT_EQ(layers, 16);
}

TEST_F(PrimLaunchersTest, GlowPointsRestartAnEndlessEffectFromTheRestartFrame) {
    CTalEffect* e = Make(202, 99999998);
    e->lifeTime = 300;
    e->LaunchGlowPrim29(0);
    // The launcher itself sets the effect back to frame 0 and replaces the lifetime of 300 with
    // the endless one.
    EXPECT_EQ(e->frameCounter, 0);
    EXPECT_EQ(e->lifeTime, CTalEffect::kEndless);
    ASSERT_EQ(Prims(e, 29).size(), 1u);
    // The primitive must be endless as well, so the effect's lifetime has to change before the
    // primitive copies it.
    EXPECT_EQ(Prims(e, 29)[0]->lifeTime, CTalEffect::kEndless);
    // An endless effect keeps calling its launcher, so a later frame must not add a second set of
    // points.
    e->frameCounter = 5;
    e->LaunchGlowPrim29(0);
    EXPECT_EQ(Prims(e, 29).size(), 1u);
}

TEST_F(PrimLaunchersTest, GlowPointStylesChooseLayersSizesHeightsAndMode) {
    struct Case {
        int8_t style;
        int activeLayers;
        float size;
        uint8_t mode;
    };
    // Style 12 has no entry of its own and gets four layers, size 2.4 and mode 0. Styles 7 and 8
    // share mode 15 and two layers but differ in size.
    const Case cases[] = {{0, 4, 0.8f, 0}, {1, 4, 2.4f, 1}, {3, 1, 3.2f, 11}, {4, 4, 2.4f, 14},
                          {6, 4, 2.4f, 16}, {7, 2, 0.8f, 15}, {8, 2, 2.4f, 15}, {12, 4, 2.4f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        CTalEffect* e = Make(692);
        e->LaunchGlowPrim29(c.style);
        const CEffectPrim* p = Prims(e, 29).at(0);
        int active = 0;
        for (const RingBand& b : p->bands) active += b.enabled;
        EXPECT_EQ(active, c.activeLayers);
        const RingBand& b = p->bands[0];
        EXPECT_FLOAT_EQ(b.size, c.size);
        EXPECT_EQ(b.reached[0], c.mode);
        if (c.style == 4) {
            // The four heights are 10 apart but aren't stored in index order: from -40 to -70 they
            // sit in points 2, 0, 3 and 1.
            EXPECT_FLOAT_EQ(b.points[2].y, -40.0f);
            EXPECT_FLOAT_EQ(b.points[0].y, -50.0f);
            EXPECT_FLOAT_EQ(b.points[3].y, -60.0f);
            EXPECT_FLOAT_EQ(b.points[1].y, -70.0f);
        }
        if (c.style == 7 || c.style == 8) {
            // As both styles share mode 15, reached[5] is what still tells them apart.
            EXPECT_EQ(b.reached[5], c.style);
        }
        for (const Vector3& point : b.points) {
            // Only styles 3 and 6 may scatter their points sideways. The limit of 17 either way
            // applies to them and holds trivially for the rest.
            if (c.style != 3 && c.style != 6) {
                EXPECT_EQ(point.x, 0.0f);
            }
            EXPECT_GE(point.x, -17.0f);
            EXPECT_LE(point.x, 17.0f);
        }
    }
}

// ---- Golden frame -------------------------------------------------------------------

class PrimLaunchersFrameTest : public tal::test::SkillFrameTest {};

TEST_F(PrimLaunchersFrameTest, RingWallsLeanOutOfTheirColumn) {
    WritePicture("effect\\ring_blue.tga", 16, [](float, float v) {
        // Maps v from -1..1 to 0..1. Squaring it makes the alpha fade faster towards one edge: v =
        // 0 gives 0.5, then 0.25, so an alpha of 63.
        const float a = (v + 1.0f) / 2.0f;
        return static_cast<uint32_t>(255.0f * a * a) << 24 | 0x60A0FFu;
    });
    AimCamera(0.0f, -20.0f, 150.0f, {0.0f, -25.0f, 0.0f});
    auto e = std::make_unique<CTalEffect>();
    // The effect is built by hand, so its owner must be set before the launch, which takes its
    // position from there.
    e->owner = owner;
    e->effectId = 54;
    // 120 is above the minimum of 70, so it isn't raised, and it outlasts the 45 ticks below, so
    // the walls are still there when the frame is drawn.
    e->lifeTime = 120;
    // Called once, outside the loop. Launcher 23 has no launch window of its own, so calling it on
    // each frame would pile up walls.
    e->LaunchTexturePrim23("effect\\ring_blue.tga", 2);
    for (int f = 0; f < 45; ++f) {
        e->frameCounter = f;
        Tick();
    }
    const tal::test::RgbImage frame = DrawWorld(0xFF141820);
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "skill_primlaunchers", 3, 24));
}

}  // namespace launcher_test
