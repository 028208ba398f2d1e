// The ring, wall and glow kinds: textured rings, columns and upright quads
// launched around the owner, mostly on frame 0.
#include "3dlib/CTexture.h"
#include "SkillEffectStage.h"
#include "SkillFrameFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace ring_wall_test {

using tal::test::SkillEffectStage;

std::string TextureName(const CEffectPrim* prim) {
    return prim->textures && prim->textureCount > 0 && prim->textures[0] ? prim->textures[0]->name : "";
}

std::vector<int> Kinds(const std::vector<CEffectPrim*>& prims) {
    std::vector<int> kinds;
    for (const CEffectPrim* prim : prims) kinds.push_back(prim->kind);
    return kinds;
}

class RingWallGlowKindsTest : public SkillEffectStage {};

struct FrameZeroCase {
    const char* label;
    std::function<void(CTalEffect&)> run;
    std::vector<int> kinds;
    std::vector<std::string> textures;
    std::vector<std::string> sounds;
};

// The members that launch on frame 0 only: what they launch, and that a
// later frame adds nothing.
TEST_F(RingWallGlowKindsTest, FrameZeroMembersLaunchTheirPiecesOnce) {
    const std::string blue = "effect\\ring_blue.tga";
    const std::string green = "effect\\magic_green.tga";
    const std::string violet = "effect\\magic_violet.tga";
    const FrameZeroCase cases[] = {
        // "effect\대폭발.tga" in the client's code page.
        {"GreatExplosion", [](CTalEffect& e) { e.ProcessGreatExplosion(); }, {14},
         {"effect\\\xB4\xEB\xC6\xF8\xB9\xDF.tga"}, {}},
        {"GreenWall", [](CTalEffect& e) { e.ProcessGreenWall(); }, {15, 15, 15, 15}, {green, green, green, green}, {}},
        {"VioletWall", [](CTalEffect& e) { e.ProcessVioletWall(); }, {15, 15, 15, 15},
         {violet, violet, violet, violet}, {}},
        {"Curse", [](CTalEffect& e) { e.ProcessCurse(); }, {15}, {"effect\\curse.bmp"}, {}},
        {"RingSpin", [](CTalEffect& e) { e.ProcessRingSpin(); }, {13, 13}, {blue, blue}, {}},
        {"FireIvy", [](CTalEffect& e) { e.ProcessFireIvy(); }, {15}, {"effect\\fire_ivy.bmp"},
         {"effect\\wizard_fire_ivy.wav"}},
        {"TripleRing 0", [](CTalEffect& e) { e.ProcessTripleRing(0); }, {13, 13, 13},
         {"effect\\magic_red.tga", "effect\\magic_red.tga", "effect\\magic_red.tga"}, {}},
        {"TripleRing 1", [](CTalEffect& e) { e.ProcessTripleRing(1); }, {13, 13, 13},
         {"effect\\ring_white.tga", "effect\\ring_white.tga", "effect\\ring_white.tga"}, {}},
        {"Detecting 5", [](CTalEffect& e) { e.ProcessDetecting(5); }, {15}, {"effect\\fashasha.tga"},
         {"effect\\ANALYZE.wav"}},
    };
    for (const FrameZeroCase& c : cases) {
        SCOPED_TRACE(c.label);
        host.played.clear();
        CTalEffect* effect = Make(1);
        for (int frame = 0; frame < 12; ++frame) {
            effect->frameCounter = frame;
            c.run(*effect);
        }
        const std::vector<CEffectPrim*> prims = Prims(effect);
        EXPECT_EQ(Kinds(prims), c.kinds);
        std::vector<std::string> textures;
        for (const CEffectPrim* prim : prims) textures.push_back(TextureName(prim));
        EXPECT_EQ(textures, c.textures);
        EXPECT_EQ(Waves(), c.sounds);
    }
}

struct DetectingCase {
    uint8_t variant;
    const char* sound;  // null: silent
    int red, green, blue;
    int switchFrame, fadeOutFrame;
};

// The variant picks the sound, the colour and the timing; variants 0 to 3
// stay white, and 1, 3, 6, 7 and 8 are silent.
TEST_F(RingWallGlowKindsTest, DetectingVariantPicksSoundColourAndTiming) {
    const DetectingCase cases[] = {
        {0, "effect\\hunter_detecting.wav", 255, 255, 255, 17, 40},
        {1, nullptr, 255, 255, 255, 17, 40},
        {2, "effect\\priest_benedictio.wav", 255, 255, 255, 17, 40},
        {3, nullptr, 255, 255, 255, 10, 30},
        {4, "effect\\cru_grand cross.wav", 255, 140, 140, 17, 40},
        {5, "effect\\ANALYZE.wav", 210, 250, 210, 17, 40},
        {6, nullptr, 10, 10, 10, 10, 30},
        {7, nullptr, 250, 210, 140, 17, 40},
        {8, nullptr, 140, 255, 140, 17, 40},
    };
    for (const DetectingCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.variant));
        host.played.clear();
        CTalEffect* effect = Make(119);
        effect->ProcessDetecting(c.variant);
        EXPECT_EQ(Waves(), c.sound ? std::vector<std::string>{c.sound} : std::vector<std::string>{});
        const std::vector<CEffectPrim*> prims = Prims(effect, 15);
        ASSERT_EQ(prims.size(), 1u);
        EXPECT_EQ(prims[0]->red, c.red);
        EXPECT_EQ(prims[0]->green, c.green);
        EXPECT_EQ(prims[0]->blue, c.blue);
        EXPECT_EQ(prims[0]->switchFrame, c.switchFrame);
        EXPECT_EQ(prims[0]->fadeOutFrame, c.fadeOutFrame);
        EXPECT_EQ(prims[0]->lifeTime, 57);
        EXPECT_FLOAT_EQ(prims[0]->base.y, -5.0f);
    }
}

// The boxes turn with the owner's heading 180 - facing (340 for a facing of
// 200): quads across the heading at +-d along the third row of the turn,
// quads along it at +-d along the first.
TEST_F(RingWallGlowKindsTest, WallBoxesTurnWithTheOwnerHeading) {
    owner->angle = 200.0f;
    struct BoxCase {
        const char* label;
        std::function<void(CTalEffect&)> run;
        float acrossDistance, alongDistance;
        int effectLife;  // 0: unchanged
    };
    const BoxCase cases[] = {
        {"GreenWall", [](CTalEffect& e) { e.ProcessGreenWall(); }, 2.5f, 2.5f, 9999},
        {"VioletWall", [](CTalEffect& e) { e.ProcessVioletWall(); }, 5.0f, 5.0f, 9999},
        {"GlassWall", [](CTalEffect& e) { e.ProcessGlassWall(); }, 2.6f, 3.0f, 0},
    };
    const float s = GetSin(340), c = GetCos(340);
    for (const BoxCase& box : cases) {
        SCOPED_TRACE(box.label);
        CTalEffect* effect = Make(137);
        effect->lifeTime = 120;
        box.run(*effect);
        EXPECT_EQ(effect->lifeTime, box.effectLife ? box.effectLife : 120);
        const std::vector<CEffectPrim*> quads = Prims(effect, 15);
        ASSERT_EQ(quads.size(), 4u);
        const float d[4] = {box.acrossDistance, box.alongDistance, -box.acrossDistance, -box.alongDistance};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const bool across = i % 2 == 0;
            EXPECT_FLOAT_EQ(quads[i]->direction, across ? 430.0f : 340.0f);
            // Y rotation rows: row 0 = (cos, 0, -sin), row 2 = (sin, 0, cos).
            const float x = across ? d[i] * s : d[i] * c;
            const float z = across ? d[i] * c : -d[i] * s;
            EXPECT_NEAR(quads[i]->base.x, x, 1e-4f);
            EXPECT_NEAR(quads[i]->base.z, z, 1e-4f);
            EXPECT_EQ(quads[i]->motionFlags, 0x28u);
            EXPECT_EQ(quads[i]->period, 50);
        }
    }
}

// The violet and glass walls fade in to 180 over six frames and out before
// their end; the green wall is drawn at once.
TEST_F(RingWallGlowKindsTest, WallFadesFollowTheirLifetimes) {
    struct FadeCase {
        const char* label;
        std::function<void(CTalEffect&)> run;
        int life;
        float alpha, alphaSpeed;
        int fadeOutFrame;
    };
    const FadeCase cases[] = {
        {"GreenWall", [](CTalEffect& e) { e.ProcessGreenWall(); }, 9999, 180.0f, 0.0f, 9964},
        {"VioletWall", [](CTalEffect& e) { e.ProcessVioletWall(); }, 9999, 0.0f, 30.0f, 9964},
        {"GlassWall", [](CTalEffect& e) { e.ProcessGlassWall(); }, 250, 0.0f, 30.0f, 244},
    };
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(c.label);
        CTalEffect* effect = Make(13);
        effect->lifeTime = 250;
        c.run(*effect);
        for (const CEffectPrim* quad : Prims(effect, 15)) {
            EXPECT_EQ(quad->lifeTime, c.life);
            EXPECT_FLOAT_EQ(quad->alpha, c.alpha);
            EXPECT_FLOAT_EQ(quad->alphaSpeed, c.alphaSpeed);
            EXPECT_EQ(quad->fadeOutFrame, c.fadeOutFrame);
        }
    }
}

// The glass wall sounds on frame 0 and answers false on the frame that
// reaches its lifetime.
TEST_F(RingWallGlowKindsTest, GlassWallEndsOnItsLifetime) {
    CTalEffect* effect = Make(13);
    effect->lifeTime = 40;
    std::vector<int> falseFrames;
    for (int frame = 0; frame <= 45; ++frame) {
        effect->frameCounter = frame;
        if (!effect->ProcessGlassWall()) falseFrames.push_back(frame);
    }
    EXPECT_EQ(falseFrames, std::vector<int>{40});
    EXPECT_EQ(Waves(), std::vector<std::string>{"effect\\EF_GlassWall.wav"});
    EXPECT_EQ(Prims(effect).size(), 4u);
}

// Frame 0: a blue ring and a flat yellow ring; frame 5: a second blue ring
// with 15 frames of life, turned 100 degrees further and alpha 205.
TEST_F(RingWallGlowKindsTest, RingSweepLaunchesOnFramesZeroAndFive) {
    owner->angle = 30.0f;
    CTalEffect* effect = Make(73);
    for (int frame = 0; frame <= 10; ++frame) {
        effect->frameCounter = frame;
        effect->ProcessRingSweep();
    }
    const std::vector<CEffectPrim*> prims = Prims(effect);
    ASSERT_EQ(Kinds(prims), (std::vector<int>{13, 12, 13}));
    EXPECT_EQ(prims[0]->lifeTime, 20);
    EXPECT_FLOAT_EQ(prims[0]->direction, 150.0f);
    EXPECT_FLOAT_EQ(prims[0]->alpha, 240.0f);
    EXPECT_EQ(prims[0]->fadeOutFrame, 10);
    EXPECT_EQ(prims[2]->lifeTime, 15);
    EXPECT_FLOAT_EQ(prims[2]->direction, 250.0f);
    EXPECT_FLOAT_EQ(prims[2]->alpha, 205.0f);
    EXPECT_EQ(prims[2]->fadeOutFrame, 8);
    EXPECT_EQ(TextureName(prims[1]), "effect\\ring_yellow.tga");
    EXPECT_EQ(prims[1]->renderFlags & 0x200, 0x200);
}

// Bursts with their sound on frames 7 and 20; from frame 300 the method
// answers false.
TEST_F(RingWallGlowKindsTest, BlastBreakBurstsOnSevenAndTwentyAndEndsAt300) {
    CTalEffect* effect = Make(170);
    std::vector<int> falseFrames;
    for (int frame = 0; frame <= 302; ++frame) {
        effect->frameCounter = frame;
        if (!effect->ProcessBlastBreakBurst()) falseFrames.push_back(frame);
        if (frame == 7) {
            EXPECT_EQ(Kinds(Prims(effect)), (std::vector<int>{12, 14}));
        }
    }
    EXPECT_EQ(Kinds(Prims(effect)), (std::vector<int>{12, 14, 12, 14}));
    EXPECT_EQ(Waves(), std::vector<std::string>(2, "effect\\EF_BlastBreak.wav"));
    EXPECT_EQ(falseFrames, (std::vector<int>{300, 301, 302}));
}

// A spark every 5th frame, every 15th with the minimal-effects option; the
// flat ring and the column come on frame 0 either way.
TEST_F(RingWallGlowKindsTest, RingFountainSparkPeriodFollowsTheMinimalOption) {
    struct PeriodCase {
        bool minimal;
        std::vector<int> sparkFrames;
    };
    const PeriodCase cases[] = {{false, {0, 5, 10, 15, 20, 25, 30}}, {true, {0, 15, 30}}};
    for (const PeriodCase& c : cases) {
        SCOPED_TRACE(c.minimal);
        effectSwitch.minEffect = c.minimal;
        CTalEffect* effect = Make(9);
        effect->lifeTime = 90;
        std::vector<int> sparkFrames;
        for (int frame = 0; frame <= 32; ++frame) {
            const size_t before = Prims(effect, 16).size();
            effect->frameCounter = frame;
            effect->ProcessRingFountain();
            if (Prims(effect, 16).size() > before) sparkFrames.push_back(frame);
        }
        EXPECT_EQ(sparkFrames, c.sparkFrames);
        ASSERT_EQ(Prims(effect, 12).size(), 1u);
        ASSERT_EQ(Prims(effect, 13).size(), 1u);
        EXPECT_EQ(Prims(effect, 12)[0]->fadeOutFrame, 60);
    }
}

// Each spark starts 2 to 6 units from the owner, lying flat.
TEST_F(RingWallGlowKindsTest, RingFountainSparksStartNearTheOwner) {
    tal::SeedPrimRand(11);
    CTalEffect* effect = Make(9);
    for (int frame = 0; frame < 200; frame += 5) {
        effect->frameCounter = frame;
        effect->ProcessRingFountain();
    }
    for (const CEffectPrim* spark : Prims(effect, 16)) {
        const float r = std::hypot(spark->base.x, spark->base.z);
        EXPECT_GE(r, 2.0f - 1e-4f);
        EXPECT_LE(r, 6.0f + 1e-4f);
        EXPECT_NEAR(spark->matrix.m[1][2], 1.0f, 1e-5f);  // turned 90 degrees about X
        EXPECT_EQ(spark->bands[0].enabled, 0);
    }
}

// Three nested rings, radii k + 3 and k + 1.5, heights 27.5, 15.5 and 7.5.
TEST_F(RingWallGlowKindsTest, TripleRingNestsThreeRings) {
    CTalEffect* effect = Make(138);
    effect->ProcessTripleRing(0);
    const std::vector<CEffectPrim*> rings = Prims(effect, 13);
    ASSERT_EQ(rings.size(), 3u);
    const float heights[] = {27.5f, 15.5f, 7.5f};
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(rings[k]->paramFloat5, static_cast<float>(k) + 4.0f);
        EXPECT_FLOAT_EQ(rings[k]->paramFloat4, static_cast<float>(k) + 2.5f);
        EXPECT_FLOAT_EQ(rings[k]->height, heights[k]);
        EXPECT_FLOAT_EQ(rings[k]->alpha, 240.0f);
    }
}

// The flame's rise is a whole-number division of 25 by its life (the
// effect's): it rises only in effects of at most 25 frames, and an effect
// without frames gives no rise instead of a division by zero.
TEST_F(RingWallGlowKindsTest, FireIvyRiseIsAWholeNumberPerFrame) {
    struct RiseCase {
        int effectLife;
        float rise;
    };
    const RiseCase cases[] = {{250, 0.0f}, {26, 0.0f}, {25, -1.0f}, {10, -2.0f}, {0, 0.0f}};
    for (const RiseCase& c : cases) {
        SCOPED_TRACE(c.effectLife);
        CTalEffect* effect = Make(118);
        effect->lifeTime = c.effectLife;
        effect->ProcessFireIvy();
        const std::vector<CEffectPrim*> flames = Prims(effect, 15);
        ASSERT_EQ(flames.size(), 1u);
        EXPECT_EQ(flames[0]->lifeTime, c.effectLife);
        EXPECT_FLOAT_EQ(flames[0]->velocity.y, c.rise);
        EXPECT_EQ(flames[0]->motionFlags, 0x100u);
    }
}

// An effect without frames gives the fountain's column no acceleration
// (not a division by zero).
TEST_F(RingWallGlowKindsTest, RingFountainWithoutFramesKeepsFiniteValues) {
    CTalEffect* effect = Make(9);
    effect->lifeTime = 0;
    effect->ProcessRingFountain();
    ASSERT_EQ(Prims(effect, 13).size(), 1u);
    EXPECT_FLOAT_EQ(Prims(effect, 13)[0]->heightAccel, 0.0f);
}

// Without a world no piece launches; every member copes on every frame.
TEST_F(RingWallGlowKindsTest, NoWorldLaunchesNothing) {
    CTalEffect* effect = Make(9);
    effect->lifeTime = 30;
    host.world = nullptr;
    for (int frame = 0; frame <= 30; ++frame) {
        effect->frameCounter = frame;
        for (uint8_t variant = 0; variant <= 8; ++variant) effect->ProcessDetecting(variant);
        effect->ProcessGreatExplosion();
        effect->ProcessGreenWall();
        effect->ProcessVioletWall();
        effect->ProcessGlassWall();
        effect->ProcessRingSweep();
        effect->ProcessBlastBreakBurst();
        effect->ProcessCurse();
        effect->ProcessRingFountain();
        effect->ProcessRingSpin();
        effect->ProcessFireIvy();
        effect->ProcessTripleRing(1);
    }
    host.world = &world;
    EXPECT_TRUE(effect->Children().empty());
    EXPECT_TRUE(Prims(effect).empty());
}


class RingWallGlowFrameTest : public tal::test::SkillFrameTest {};

// The green wall: four upright quads boxed around an owner facing 30
// degrees, twenty frames in.
TEST_F(RingWallGlowFrameTest, GreenWallBoxAroundTheOwner) {
    WritePicture("effect\\magic_green.tga", 32, [](float u, float v) {
        const float edge = std::max(std::fabs(u), std::fabs(v));
        const auto g = static_cast<uint32_t>(80.0f + 175.0f * edge * edge);
        return 0xFF000000u | (g / 4) << 16 | g << 8 | (g / 3);
    });
    owner->angle = 30.0f;
    AimCamera(20.0f, -25.0f, 110.0f, {0.0f, -4.0f, 0.0f});
    CTalEffect* effect = Make(137);
    for (int frame = 0; frame < 20; ++frame) {
        effect->frameCounter = frame;
        effect->ProcessGreenWall();
        StepPieces(effect);
    }
    const tal::test::RgbImage image = DrawWorld();
    EXPECT_TRUE(tal::test::MatchesGolden(image, "skill_ring_wall", 3, 24));
}

}  // namespace ring_wall_test
