// Casting circles and letter rings: the begin-spell sound and the circle
// pair of frame 0, the asura's lifetime floor, the two letter waves of
// frames 1 and 21, and one drawn frame.
#include "SkillEffectStage.h"
#include "SkillFrameFixture.h"
#include "support/GoldenImage.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace letter_test {

using tal::test::SkillEffectStage;

// Lists the primitive's texture names in slot order. A null slot becomes an empty string rather
// than being skipped, so the list keeps its length and positions; a null texture array gives an
// empty list.
std::vector<std::string> TextureNames(const CEffectPrim* prim) {
    std::vector<std::string> names;
    for (int i = 0; i < prim->textureCount && prim->textures; ++i)
        names.push_back(prim->textures[i] ? prim->textures[i]->name : "");
    return names;
}

class LetterRingTest : public SkillEffectStage {};

// Frame 0 only: the sound where called for (blue from above), then two
// kind-30 circles, the brighter (alpha base 45) first.
TEST_F(LetterRingTest, CirclePairs) {
    struct Case {
        const char* label;
        std::function<void(CTalEffect&)> run;
        bool sounds;
        float dy;
        const char* bright;
        const char* dim;
        int style;
    };
    const Case cases[] = {
        {"cast", [](CTalEffect& e) { e.ProcessCastCircle("effect\\ring_red.tga"); }, true, 0.0f,
         "effect\\ring_red.tga", "effect\\ring_red.tga", 3},
        {"blue", [](CTalEffect& e) { e.ProcessBlueCastCircle(); }, true, -100.0f, "effect\\ring_blue.tga",
         "effect\\ring_blue.tga", 5},
        {"black 0", [](CTalEffect& e) { e.ProcessBlackCastCircle(0); }, true, 0.0f, "effect\\ring_black.tga",
         "effect\\ring_black.tga", 6},
        {"black 2", [](CTalEffect& e) { e.ProcessBlackCastCircle(2); }, false, 0.0f, "effect\\ring_black.tga",
         "effect\\ring_black.tga", 6},
        {"white yellow", [](CTalEffect& e) { e.ProcessWhiteYellowCircle(); }, false, 0.0f,
         "effect\\ring_white.tga", "effect\\ring_yellow.tga", 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The host is shared by all cases, so its record is emptied here; otherwise the count of
        // one sound below would include the sounds of the cases before.
        host.played.clear();
        CTalEffect* effect = Make(342);
        // The owner moves after the effect is made, so the expected dx of 35 shows that the sound
        // is placed where the owner stands when the circle is cast. Line x goes back to 10 after
        // the run, ready for the next case.
        owner->pos[0] = 35.0f;
        // Frames 1 to 5 are run as well because they must add nothing: one more sound or ring from
        // any of them breaks the counts below.
        for (int frame = 0; frame < 6; ++frame) {
            effect->frameCounter = frame;
            c.run(*effect);
        }
        owner->pos[0] = 10.0f;
        if (c.sounds) {
            ASSERT_EQ(host.played.size(), 1u);
            EXPECT_EQ(host.played[0].name, "effect\\EF_BeginSpell.wav");
            EXPECT_FLOAT_EQ(host.played[0].dx, 35.0f);
            EXPECT_FLOAT_EQ(host.played[0].dy, c.dy);
        } else {
            EXPECT_TRUE(host.played.empty());
        }
        // Asked for without a kind, so two pieces in all also rules out a stray piece of some
        // other kind.
        const std::vector<CEffectPrim*> rings = Prims(effect);
        ASSERT_EQ(rings.size(), 2u);
        EXPECT_EQ(rings[0]->kind, 30);
        EXPECT_EQ(rings[1]->kind, 30);
        EXPECT_EQ(TextureNames(rings[0]), std::vector<std::string>{c.bright});
        EXPECT_EQ(TextureNames(rings[1]), std::vector<std::string>{c.dim});
        EXPECT_EQ(rings[0]->bands[0].tag, c.style);
        // Only the order of the two strengths is fixed here, not their values. The brighter circle
        // has to be the first one launched, since the texture checks above rely on that order too.
        EXPECT_GT(rings[0]->bands[3].alpha, rings[1]->bands[3].alpha);
    }
}

// The asura lives at least 350 frames, raised before its letters launch so
// that both waves live as long; the waves of frames 1 and 21 hold three
// letters each, their layers waiting 20 frames apart.
TEST_F(LetterRingTest, AsuraWaves) {
    // A layer's height is height0 plus heightStep times its index, so variant 0 gives 6, 18 and 30
    // and variant 1 gives 8, 24 and 40. The first wave uses these values negated, the second as
    // they are.
    struct Case {
        uint8_t variant;
        std::vector<std::string> first, second;
        float radius;
        int style;
        float height0, heightStep;
    };
    const Case cases[] = {
        {0, {"effect\\asura3.tga", "effect\\asura2.tga", "effect\\asura1.tga"},
         {"effect\\asura4.tga", "effect\\asura5.tga", "effect\\asura6.tga"}, 18.0f, 0, 6.0f, 12.0f},
        {1, {"effect\\asura13.tga", "effect\\asura12.tga", "effect\\asura11.tga"},
         {"effect\\asura14.tga", "effect\\asura15.tga", "effect\\asura16.tga"}, 24.0f, 3, 8.0f, 16.0f},
    };
    for (const Case& c : cases) {
        // The cast makes the trace print a number; a uint8_t would be streamed as a character.
        SCOPED_TRACE(static_cast<int>(c.variant));
        host.played.clear();
        CTalEffect* effect = Make(328);
        // Starts below the floor of 350, so the raise can be seen. The last block of this test
        // covers the other side with a lifetime of 900.
        effect->lifeTime = 100;
        // The run goes past frame 21 so that a third wave, or a second sound, would show up in the
        // counts.
        for (int frame = 0; frame < 30; ++frame) {
            effect->frameCounter = frame;
            effect->ProcessAsura(c.variant);
        }
        EXPECT_EQ(effect->lifeTime, 350);
        EXPECT_EQ(Waves(), std::vector<std::string>{"effect\\EF_BeginSpell.wav"});
        EXPECT_EQ(Prims(effect, 30).size(), 2u);
        const std::vector<CEffectPrim*> waves = Prims(effect, 68);
        ASSERT_EQ(waves.size(), 2u);
        EXPECT_EQ(TextureNames(waves[0]), c.first);
        EXPECT_EQ(TextureNames(waves[1]), c.second);
        // Negative ticks are frames still to wait. The first wave, launched on frame 1, starts
        // with its last slot and the second, launched on frame 21, with its first. At one tick a
        // frame the letters begin on frames 1, 21, 41, 61, 81 and 101, which is the order of the
        // picture numbers, 1 to 6 or 11 to 16.
        const int frames[2][3] = {{-40, -20, 0}, {-40, -60, -80}};
        for (int w = 0; w < 2; ++w) {
            const CEffectPrim& p = *waves[static_cast<size_t>(w)];
            EXPECT_EQ(p.lifeTime, 350);
            EXPECT_EQ(p.renderFlags, 5);
            // A primitive has four bands and a wave here has three letters, so the fourth must be
            // switched off.
            EXPECT_EQ(p.bands[3].enabled, 0);
            for (int i = 0; i < 3; ++i) {
                const RingBand& band = p.bands[i];
                EXPECT_EQ(band.enabled, 1);
                EXPECT_EQ(band.ticks, frames[w][i]);
                EXPECT_EQ(band.reached[0], i);
                EXPECT_EQ(band.reached[4], c.style);
                EXPECT_FLOAT_EQ(band.size, c.radius);
                const float height = c.height0 + c.heightStep * static_cast<float>(i);
                // For variant 0 and i = 2 the height is 6 + 12 * 2 = 30, expected as -30 in the
                // first wave and 30 in the second.
                EXPECT_FLOAT_EQ(band.heights[0], w == 0 ? -height : height);
            }
        }
    }
    // A long table lifetime stays.
    CTalEffect* effect = Make(510);
    effect->lifeTime = 900;
    effect->ProcessAsura(1);
    EXPECT_EQ(effect->lifeTime, 900);
}

// The soul letters: four per wave on frames 1 and 21, no sound and no circle.
TEST_F(LetterRingTest, SoulLetterWaves) {
    CTalEffect* effect = Make(503);
    effect->lifeTime = 200;
    for (int frame = 0; frame < 30; ++frame) {
        effect->frameCounter = frame;
        effect->ProcessSoulLetters(7);
    }
    EXPECT_TRUE(host.played.empty());
    const std::vector<CEffectPrim*> waves = Prims(effect);
    ASSERT_EQ(waves.size(), 2u);
    // The slots hold the letters backwards: read from the last slot to the first, the two waves
    // spell soul and link.
    EXPECT_EQ(TextureNames(waves[0]), (std::vector<std::string>{"effect\\soul_l.tga", "effect\\soul_u.tga",
                                                                "effect\\soul_o.tga", "effect\\soul_s.tga"}));
    EXPECT_EQ(TextureNames(waves[1]), (std::vector<std::string>{"effect\\soul_k.tga", "effect\\soul_n.tga",
                                                                "effect\\soul_i.tga", "effect\\soul_l.tga"}));
    // Within a wave each later slot waits 20 frames less: -60, -40, -20, 0 and then -120, -100,
    // -80, -60. With launches on frames 1 and 21 the last slot of the first wave starts on frame 1
    // and the others follow every 20 frames, up to frame 141 for the k.
    const int frames[2] = {-60, -120};
    const float heights[2][4] = {{-4.0f, -10.0f, -16.0f, -22.0f}, {22.0f, 16.0f, 10.0f, 4.0f}};
    for (int w = 0; w < 2; ++w)
        for (int i = 0; i < 4; ++i) {
            const RingBand& band = waves[static_cast<size_t>(w)]->bands[i];
            EXPECT_EQ(band.ticks, frames[w] + 20 * i);
            EXPECT_FLOAT_EQ(band.heights[0], heights[w][i]);
            EXPECT_FLOAT_EQ(band.size, 5.0f);
            EXPECT_EQ(band.reached[4], 2);
            // The waves take the effect's lifetime of 200 unchanged; the floor of 350 belongs to
            // the asura alone.
            EXPECT_EQ(waves[static_cast<size_t>(w)]->lifeTime, 200);
        }
}

// Without a world nothing launches and nothing breaks; a null texture name
// still gives circles.
TEST_F(LetterRingTest, NoWorldAndNoTextureName) {
    CTalEffect* effect = Make(328);
    // The world is taken away only after the effect exists, so it is the launching calls that meet
    // the null, not Make.
    host.world = nullptr;
    // These are the frames on which the circles and the two letter waves would launch; any other
    // frame would prove nothing.
    for (int frame : {0, 1, 21}) {
        effect->frameCounter = frame;
        effect->ProcessAsura(0);
        effect->ProcessSoulLetters(0);
        effect->ProcessCastCircle("effect\\ring_red.tga");
    }
    host.world = &world;
    EXPECT_TRUE(effect->Children().empty());
    CTalEffect* unnamed = Make(342);
    unnamed->ProcessCastCircle(nullptr);
    EXPECT_EQ(Prims(unnamed, 30).size(), 2u);
}

using LetterRingFrame = tal::test::SkillFrameTest;

// The asura: white circles on the ground and the first dark letters
// rising, on a light ground so that the letters show.
TEST_F(LetterRingFrame, AsuraLettersRiseInsideTheCircles) {
    // The alpha depends on v alone: full at v = 0, about 102 at v = 0.5 and zero from about 0.83
    // outwards. The shift binds tighter than the bitwise or, so the alpha lands in the top byte
    // above the colour.
    WritePicture("effect\\ring_white.tga", 32, [](float, float v) {
        const float band = std::max(0.0f, 1.0f - std::fabs(v) * 1.2f);
        return static_cast<uint32_t>(255.0f * band) << 24 | 0xF0F0FFu;
    });
    const uint32_t colours[3] = {0xFF4040u, 0x40FF40u, 0x4080FFu};
    for (int i = 0; i < 3; ++i) {
        const uint32_t rgb = colours[i];
        WritePicture("effect\\asura" + std::to_string(i + 1) + ".tga", 32, [rgb](float u, float v) {
            const float d = std::hypot(u, v);
            const bool stroke = (d > 0.55f && d < 0.8f) || (std::fabs(u) < 0.12f && std::fabs(v) < 0.8f);
            // Outside the stroke the alpha is zero but the colour stays, so that blending between
            // neighbouring texels does not darken the letter's edge.
            return (stroke ? 0xFF000000u : 0u) | rgb;
        });
    }
    AimCamera(0.0f, -30.0f, 300.0f, {0.0f, -30.0f, 0.0f});
    CTalEffect* effect = Make(328);
    // Frame 45 lies just past the start of the third letter on frame 41, and before the second
    // wave, whose first letter waits until frame 61. That is why only the pictures asura1 to
    // asura3 are written. Each frame launches first and steps the pieces afterwards.
    for (int frame = 0; frame <= 45; ++frame) {
        effect->frameCounter = frame;
        effect->ProcessAsura(0);
        StepPieces(effect);
    }
    EXPECT_TRUE(tal::test::MatchesGolden(DrawWorld(0xFF8898A8), "skill_letter_ring", 3, 24));
}

}  // namespace letter_test
