// The particle spray kinds: sprite particles around the owner on fixed
// periods or chosen frames, with faint columns, rings and pictures.
#include "SkillEffectStage.h"
#include "SkillFrameFixture.h"
#include "kinds/ShapeSprite.h"
#include "resource/CResMgr.h"
#include "support/TempDir.h"

#include <cmath>
#include <functional>
#include <string>

namespace spray_test {

// The sprite resources as the primitives name them: "sprite\이팩트\..." in the
// client's code page (the files lie on the disk under UTF-8 names).
constexpr const char* kParticle1 = "sprite\\\xC0\xCC\xC6\xD1\xC6\xAE\\particle1.spr";
constexpr const char* kParticle2 = "sprite\\\xC0\xCC\xC6\xD1\xC6\xAE\\particle2.spr";
constexpr const char* kParticle3 = "sprite\\\xC0\xCC\xC6\xD1\xC6\xAE\\particle3.spr";
constexpr const char* kParticle6 = "sprite\\\xC0\xCC\xC6\xD1\xC6\xAE\\particle6.spr";
constexpr const char* kBlessingPicture = "sprite\\\xC0\xCC\xC6\xD1\xC6\xAE\\\xC3\xE0\xBA\xB9.spr";  // 축복
constexpr const char* kCoin = "sprite\\\xC0\xCC\xC6\xD1\xC6\xAE\\\xB5\xBF\xC0\xFC.spr";  // 동전

using tal::test::SkillEffectStage;

std::vector<int> Kinds(const std::vector<CEffectPrim*>& prims) {
    std::vector<int> kinds;
    for (const CEffectPrim* prim : prims) kinds.push_back(prim->kind);
    return kinds;
}

bool SprayDisc(float u, float v) { return u * u + v * v <= 0.8f; }

class ParticleSprayKindsTest : public SkillEffectStage {
protected:
    // The sprites the sprays name, so that the primitives keep them.
    void SetUp() override {
        SkillEffectStage::SetUp();
        CResMgr::GetInstance().UnloadAll();
        for (const char* stem : {"particle1", "particle2", "particle3", "particle6", "축복", "동전"})
            tal::test::WriteShapeSprite(dir, std::string("data/sprite/이팩트/") + stem, 1, 20, SprayDisc, 0, 8);
    }
    void TearDown() override {
        SkillEffectStage::TearDown();
        CResMgr::GetInstance().UnloadAll();
    }

    struct Run {
        std::vector<int> launchFrames;  // one entry per primitive of the kind
        std::vector<int> soundFrames;   // one entry per sound
    };
    // Runs the method on frames 0..last and notes the frames on which
    // primitives of the kind started and sounds played.
    Run RunFrames(CTalEffect* effect, const std::function<void(CTalEffect&)>& method, int kind, int last) {
        Run run;
        for (int frame = 0; frame <= last; ++frame) {
            const size_t prims = Prims(effect, kind).size();
            const size_t sounds = host.played.size();
            effect->frameCounter = frame;
            method(*effect);
            for (size_t i = prims; i < Prims(effect, kind).size(); ++i) run.launchFrames.push_back(frame);
            for (size_t i = sounds; i < host.played.size(); ++i) run.soundFrames.push_back(frame);
        }
        return run;
    }

    tal::test::TempDir dir{true};
};

std::vector<int> Multiples(int step, int last) {
    std::vector<int> frames;
    for (int frame = 0; frame <= last; frame += step) frames.push_back(frame);
    return frames;
}

struct SprayCase {
    const char* label;
    std::function<void(CTalEffect&)> run;
    bool minimal;
    std::vector<int> particleFrames;
    std::vector<std::string> sounds;
    std::vector<int> soundFrames;
    const char* sprite;
};

// The rising sprays: their periods, their sounds and the frames those play.
TEST_F(ParticleSprayKindsTest, RisingSpraysKeepTheirPeriodsAndSounds) {
    const std::string poison = "effect\\assasin_enchantpoison.wav";
    const SprayCase cases[] = {
        {"Detoxication", [](CTalEffect& e) { e.ProcessDetoxication(); }, false, Multiples(5, 45),
         {"effect\\EF_Detoxication.wav"}, {0}, kParticle2},
        {"Detoxication minimal", [](CTalEffect& e) { e.ProcessDetoxication(); }, true, Multiples(15, 45),
         {"effect\\EF_Detoxication.wav"}, {0}, kParticle2},
        {"EnchantPoison", [](CTalEffect& e) { e.ProcessEnchantPoison(); }, false, Multiples(3, 45),
         std::vector<std::string>(6, poison), {0, 5, 11, 18, 26, 40}, kParticle3},
        {"PoisonAttack 0", [](CTalEffect& e) { e.ProcessPoisonAttack(0); }, false, Multiples(5, 45),
         {poison, "effect\\EF_PoisonAttack.wav"}, {0, 0}, kParticle3},
        {"PoisonAttack 1", [](CTalEffect& e) { e.ProcessPoisonAttack(1); }, false, Multiples(9, 45), {}, {},
         kParticle3},
    };
    for (const SprayCase& c : cases) {
        SCOPED_TRACE(c.label);
        effectSwitch.minEffect = c.minimal;
        host.played.clear();
        CTalEffect* effect = Make(21);
        const Run run = RunFrames(effect, c.run, 5, 45);
        EXPECT_EQ(run.launchFrames, c.particleFrames);
        EXPECT_EQ(run.soundFrames, c.soundFrames);
        EXPECT_EQ(Waves(), c.sounds);
        for (const CEffectPrim* prim : Prims(effect, 5)) {
            EXPECT_STREQ(prim->GetSprName(), c.sprite);
            EXPECT_EQ(prim->lifeTime, 40);
            EXPECT_EQ(prim->fadeOutFrame, 32);
        }
    }
}

// A rising particle starts 2 to 7 units beside the owner, travels upward
// (turned 90 degrees about X) and slows to half its speed over its life.
TEST_F(ParticleSprayKindsTest, RisingParticleStartsBesideTheOwnerAndRises) {
    tal::SeedPrimRand(3);
    CTalEffect* effect = Make(125);
    for (int frame = 0; frame < 200; frame += 5) {
        effect->frameCounter = frame;
        effect->ProcessPoisonAttack(0);
    }
    const std::vector<CEffectPrim*> prims = Prims(effect, 5);
    ASSERT_EQ(prims.size(), 40u);
    for (const CEffectPrim* prim : prims) {
        const float r = std::hypot(prim->base.x, prim->base.z);
        EXPECT_GE(r, 2.0f - 1e-4f);
        EXPECT_LE(r, 7.0f + 1e-4f);
        EXPECT_NEAR(prim->matrix.m[1][2], 1.0f, 1e-5f);
        EXPECT_GE(prim->speed, 0.30f - 1e-6f);
        EXPECT_LE(prim->speed, 0.59f + 1e-6f);
        EXPECT_FLOAT_EQ(prim->speedAccel, prim->speed / 40.0f * -0.5f);
        EXPECT_GE(prim->scale, 0.40f - 1e-6f);
        EXPECT_LE(prim->scale, 0.89f + 1e-6f);
    }
}

// Variant 1 draws the same values as variant 0 but divides the size by 170.
TEST_F(ParticleSprayKindsTest, PoisonAttackVariantOneIsSmaller) {
    float sizes[2] = {};
    for (uint8_t variant = 0; variant < 2; ++variant) {
        tal::SeedPrimRand(21);
        CTalEffect* effect = Make(variant ? 772 : 20);
        effect->ProcessPoisonAttack(variant);
        ASSERT_EQ(Prims(effect, 5).size(), 1u);
        sizes[variant] = Prims(effect, 5)[0]->scale;
    }
    EXPECT_FLOAT_EQ(sizes[1], sizes[0] * 100.0f / 170.0f);
}

// Heal: a column and its sound on frame 0, the effect's life set to 100,
// circling particles every 9th frame; with the minimal option only the
// column. Heal rings: three columns and a particle on every even frame.
TEST_F(ParticleSprayKindsTest, HealColumnsAndCirclingParticles) {
    struct HealCase {
        const char* label;
        std::function<void(CTalEffect&)> run;
        bool minimal;
        size_t columns;
        std::vector<int> particleFrames;
        int particleLife;
        const char* sprite;
    };
    const HealCase cases[] = {
        {"Heal", [](CTalEffect& e) { e.ProcessHeal(); }, false, 1, Multiples(9, 99), 50, kParticle1},
        {"Heal minimal", [](CTalEffect& e) { e.ProcessHeal(); }, true, 1, {}, 50, ""},
        {"HealRings", [](CTalEffect& e) { e.ProcessHealRings(); }, false, 3, Multiples(2, 99), 30,
         kParticle2},
    };
    for (const HealCase& c : cases) {
        SCOPED_TRACE(c.label);
        effectSwitch.minEffect = c.minimal;
        host.played.clear();
        CTalEffect* effect = Make(7);
        const Run run = RunFrames(effect, c.run, 7, 99);
        EXPECT_EQ(effect->lifeTime, 100);
        EXPECT_EQ(Waves(), std::vector<std::string>{"_heal_effect.wav"});
        EXPECT_EQ(Prims(effect, 13).size(), c.columns);
        EXPECT_EQ(run.launchFrames, c.particleFrames);
        for (const CEffectPrim* prim : Prims(effect, 7)) {
            EXPECT_EQ(prim->lifeTime, c.particleLife);
            EXPECT_STREQ(prim->GetSprName(), c.sprite);
            // On a circle of radius 3 around the owner.
            EXPECT_NEAR(std::hypot(prim->base.x, prim->base.z), 3.0f, 1e-4f);
        }
    }
}

// The heal rings' columns widen, rise and brighten outward.
TEST_F(ParticleSprayKindsTest, HealRingsColumnsGrowOutward) {
    CTalEffect* effect = Make(14);
    effect->ProcessHealRings();
    const std::vector<CEffectPrim*> columns = Prims(effect, 13);
    ASSERT_EQ(columns.size(), 3u);
    const float radius[] = {2.5f, 3.5f, 4.5f}, height[] = {15.0f, 25.0f, 35.0f}, maxAlpha[] = {16.0f, 32.0f, 64.0f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(columns[i]->paramFloat5, radius[i]);
        EXPECT_FLOAT_EQ(columns[i]->height, height[i]);
        EXPECT_FLOAT_EQ(columns[i]->alphaMax, maxAlpha[i]);
        EXPECT_EQ(columns[i]->blue, 232);
        EXPECT_EQ(columns[i]->fadeOutFrame, 80);
    }
}

// The healing effects follow the owner on every call.
TEST_F(ParticleSprayKindsTest, HealFollowsTheOwner) {
    CTalEffect* effect = Make(7);
    effect->ProcessHeal();
    owner->pos[0] = -40.0f;
    owner->pos[2] = 75.0f;
    effect->frameCounter = 4;
    effect->ProcessHeal();
    EXPECT_FLOAT_EQ(effect->pos[0], -40.0f);
    EXPECT_FLOAT_EQ(effect->pos[2], 75.0f);
}

// Fifteen particles on frames 65..135; the first one cuts the table's
// lifetime of 999 down to 400, where the method answers false.
TEST_F(ParticleSprayKindsTest, AspersioEndsAtTheLifetimeItsParticlesSet) {
    CTalEffect* effect = Make(86);
    effect->lifeTime = 999;
    std::vector<int> falseFrames;
    Run run;
    for (int frame = 0; frame <= 420; ++frame) {
        const size_t prims = Prims(effect, 7).size();
        effect->frameCounter = frame;
        if (!effect->ProcessAspersio()) falseFrames.push_back(frame);
        if (Prims(effect, 7).size() > prims) run.launchFrames.push_back(frame);
        if (frame == 64) {
            EXPECT_EQ(effect->lifeTime, 999);
        }
    }
    std::vector<int> expected;
    for (int frame = 65; frame <= 135; frame += 5) expected.push_back(frame);
    EXPECT_EQ(run.launchFrames, expected);
    EXPECT_EQ(effect->lifeTime, 400);
    EXPECT_EQ(falseFrames, std::vector<int>{400});
    EXPECT_EQ(Waves(), std::vector<std::string>{"effect\\priest_aspersio.wav"});
}

// Blessing: the ring and sound on frame 0, four fading pictures on frames
// 0, 3, 6 and 9 (the last with alpha 146), and a particle every 4th frame.
TEST_F(ParticleSprayKindsTest, BlessingPicturesFadeAndParticlesKeepTheirPeriod) {
    CTalEffect* effect = Make(42);
    effect->lifeTime = 60;
    RunFrames(effect, [](CTalEffect& e) { e.ProcessBlessing(); }, 5, 40);
    std::vector<float> pictureAlphas;
    size_t particles = 0;
    for (const CEffectPrim* prim : Prims(effect, 5)) {
        if (std::string(prim->GetSprName()) == kBlessingPicture) {
            pictureAlphas.push_back(prim->alpha);
            EXPECT_EQ(prim->lifeTime, 60);
        } else {
            EXPECT_STREQ(prim->GetSprName(), kParticle6);
            EXPECT_EQ(prim->lifeTime, 80);
            ++particles;
        }
    }
    EXPECT_EQ(pictureAlphas, (std::vector<float>{200.0f, 182.0f, 164.0f, 146.0f}));
    EXPECT_EQ(particles, 11u);
    ASSERT_EQ(Prims(effect, 12).size(), 1u);
    EXPECT_EQ(Prims(effect, 12)[0]->fadeOutFrame, 30);
    EXPECT_EQ(Waves(), std::vector<std::string>{"effect\\EF_Blessing.wav"});
}

// Five coins on frame 20, none with the minimal option; the method answers
// true below frame 100.
TEST_F(ParticleSprayKindsTest, CoinShowerThrowsFiveCoinsUnlessMinimal) {
    for (const bool minimal : {false, true}) {
        SCOPED_TRACE(minimal);
        effectSwitch.minEffect = minimal;
        tal::SeedPrimRand(8);
        CTalEffect* effect = Make(10);
        std::vector<int> falseFrames;
        for (int frame = 0; frame <= 101; ++frame) {
            effect->frameCounter = frame;
            if (!effect->ProcessCoinShower()) falseFrames.push_back(frame);
        }
        EXPECT_EQ(falseFrames, (std::vector<int>{100, 101}));
        const std::vector<CEffectPrim*> coins = Prims(effect, 6);
        ASSERT_EQ(coins.size(), minimal ? 0u : 5u);
        for (const CEffectPrim* coin : coins) {
            EXPECT_EQ(static_cast<int>(coin->direction) % 30, 0);
            EXPECT_GE(coin->lifeTime, 40);
            EXPECT_LE(coin->lifeTime, 69);
            EXPECT_EQ(coin->paramInt3, 1);  // plays the bounce sound
            EXPECT_LT(coin->paramFloat2, 0.0f);  // thrown upward
            EXPECT_STREQ(coin->GetSprName(), kCoin);
        }
    }
}

// Single sparks: the floating one on every 130th frame, cutting its effect
// to 200 frames (two sparks); the drifting one on frame 0 with its keys.
TEST_F(ParticleSprayKindsTest, SingleSparksSetTheirEffectsLifetime) {
    CTalEffect* floating = Make(71);
    floating->lifeTime = 250;
    const Run run = RunFrames(floating, [](CTalEffect& e) { e.ProcessFloatingSpark(); }, 7, 199);
    EXPECT_EQ(run.launchFrames, (std::vector<int>{0, 130}));
    EXPECT_EQ(floating->lifeTime, 200);

    CTalEffect* drifting = Make(45);
    RunFrames(drifting, [](CTalEffect& e) { e.ProcessDriftingSpark(); }, 5, 20);
    const std::vector<CEffectPrim*> sparks = Prims(drifting, 5);
    ASSERT_EQ(sparks.size(), 1u);
    EXPECT_EQ(drifting->lifeTime, 140);
    EXPECT_EQ(sparks[0]->lifeTime, 140);
    EXPECT_EQ(sparks[0]->keyFrames, (std::vector<float>{40.0f, 100.0f}));
    EXPECT_EQ(sparks[0]->keyValues, (std::vector<float>{120.0f, 0.0f}));
    EXPECT_EQ(sparks[0]->keyAlphaMax, (std::vector<float>{200.0f, 80.0f}));
    EXPECT_EQ(sparks[0]->alphaKeysOn, 1);
}

// Without a world no piece launches, and every member copes.
TEST_F(ParticleSprayKindsTest, NoWorldLaunchesNothing) {
    CTalEffect* effect = Make(86);
    effect->lifeTime = 999;
    host.world = nullptr;
    for (int frame = 0; frame <= 140; ++frame) {
        effect->frameCounter = frame;
        effect->ProcessDetoxication();
        effect->ProcessEnchantPoison();
        effect->ProcessPoisonAttack(0);
        effect->ProcessHeal();
        effect->ProcessHealRings();
        effect->ProcessAspersio();
        effect->ProcessBlessing();
        effect->ProcessCoinShower();
        effect->ProcessFloatingSpark();
        effect->ProcessDriftingSpark();
    }
    host.world = &world;
    EXPECT_TRUE(effect->Children().empty());
    EXPECT_TRUE(Kinds(Prims(effect)).empty());
}


class ParticleSprayFrameTest : public tal::test::SkillFrameTest {};

// Heal thirty frames in: the faded-in column and the particles circling it.
TEST_F(ParticleSprayFrameTest, HealColumnWithCirclingParticles) {
    WritePicture("effect\\alpha_down.tga", 32, [](float, float v) {
        const auto a = static_cast<uint32_t>(255.0f * (1.0f - (v + 1.0f) / 2.0f));
        return a << 24 | 0x80E0FFu;
    });
    // Palette entry 36 is a warm white.
    tal::test::WriteShapeSprite(dir, "data/sprite/이팩트/particle1", 1, 36, SprayDisc, 0, 16);
    AimCamera(0.0f, -15.0f, 240.0f, {0.0f, -30.0f, 0.0f});
    CTalEffect* effect = Make(7);
    for (int frame = 0; frame < 30; ++frame) {
        effect->frameCounter = frame;
        effect->ProcessHeal();
        StepPieces(effect);
    }
    const tal::test::RgbImage image = DrawWorld();
    EXPECT_TRUE(tal::test::MatchesGolden(image, "skill_particle_spray", 3, 24));
}

}  // namespace spray_test
