// The hit kinds: a front ring, lens flares and sprite sparks on frame 0,
// with the screen anchor kept on the owner by four of them.
#include "3dlib/CTexture.h"
#include "SkillEffectStage.h"
#include "SkillFrameFixture.h"
#include "kinds/ShapeSprite.h"
#include "resource/CResMgr.h"
#include "support/TempDir.h"

#include <algorithm>
#include <functional>
#include <string>

namespace hit_test {

using tal::test::SkillEffectStage;

std::vector<int> Kinds(const std::vector<CEffectPrim*>& prims) {
    std::vector<int> kinds;
    for (const CEffectPrim* prim : prims) kinds.push_back(prim->kind);
    return kinds;
}

std::string TextureName(const CEffectPrim* prim) {
    return prim->textures && prim->textureCount > 0 && prim->textures[0] ? prim->textures[0]->name : "";
}

std::vector<int> Repeat(std::vector<int> head, int kind, int count) {
    head.insert(head.end(), static_cast<size_t>(count), kind);
    return head;
}

bool HitDisc(float u, float v) { return u * u + v * v <= 0.8f; }

class HitKindsTest : public SkillEffectStage {
protected:
    // The spark sprite, so that the sparks keep its name.
    void SetUp() override {
        SkillEffectStage::SetUp();
        CResMgr::GetInstance().UnloadAll();
        tal::test::WriteShapeSprite(dir, "data/sprite/이팩트/particle1", 1, 20, HitDisc, 0, 8);
    }
    void TearDown() override {
        SkillEffectStage::TearDown();
        CResMgr::GetInstance().UnloadAll();
    }

    tal::test::TempDir dir{true};
};

struct HitCase {
    const char* label;
    std::function<void(CTalEffect&)> run;
    std::vector<int> kinds;
    const char* sound;  // null: silent
    bool anchored;
};

const HitCase kCases[] = {
    {"Hit", [](CTalEffect& e) { e.ProcessHit(); }, {13, 5, 5, 6, 6}, nullptr, false},
    {"HitDark", [](CTalEffect& e) { e.ProcessHitDark(); }, {13, 5, 5, 6, 6}, nullptr, false},
    {"Hit2", [](CTalEffect& e) { e.ProcessHit2(0); }, Repeat({}, 0, 8), "effect\\EF_hit2.wav", true},
    {"Hit3", [](CTalEffect& e) { e.ProcessHit3(); }, Repeat({13, 13}, 5, 8), "effect\\EF_hit3.wav", false},
    {"Hit4", [](CTalEffect& e) { e.ProcessHit4(); }, Repeat({13}, 5, 5), "effect\\EF_hit4.wav", true},
    {"Hit5", [](CTalEffect& e) { e.ProcessHit5(); }, {0, 0}, "effect\\EF_hit5.wav", true},
    {"Hit6", [](CTalEffect& e) { e.ProcessHit6(); }, {0, 0}, "effect\\EF_hit6.wav", true},
};

// Everything starts on frame 0 with its sound; later frames add nothing.
// The anchored members keep the effect's screen point on the owner on every
// call, so it follows an owner that walks on after frame 0.
TEST_F(HitKindsTest, FrameZeroLaunchesAndTheScreenAnchorFollowsTheOwner) {
    for (const HitCase& c : kCases) {
        SCOPED_TRACE(c.label);
        host.played.clear();
        owner->pos[0] = 10.0f;
        CTalEffect* effect = Make(1);
        for (int frame = 0; frame < 6; ++frame) {
            effect->frameCounter = frame;
            owner->pos[0] = 10.0f + 15.0f * static_cast<float>(frame);
            c.run(*effect);
        }
        EXPECT_EQ(Kinds(Prims(effect)), c.kinds);
        EXPECT_EQ(Waves(), c.sound ? std::vector<std::string>{c.sound} : std::vector<std::string>{});
        Vector3 screen;
        ASSERT_TRUE(CTalEffect::ProjectToScreen({owner->pos[0], owner->pos[1], owner->pos[2]}, screen));
        EXPECT_FLOAT_EQ(effect->screenPointX, c.anchored ? screen.x : 0.0f);
        EXPECT_FLOAT_EQ(effect->screenPointY, c.anchored ? screen.y : 0.0f);
    }
}

// With the minimal-effects option id 0 shows only its ring; the dark hit
// still throws its four sparks, drawn nearly black.
TEST_F(HitKindsTest, MinimalOptionLeavesHitWithItsRingOnly) {
    effectSwitch.minEffect = true;
    CTalEffect* plain = Make(0);
    plain->ProcessHit();
    EXPECT_EQ(Kinds(Prims(plain)), std::vector<int>{13});
    CTalEffect* dark = Make(180);
    dark->ProcessHitDark();
    EXPECT_EQ(Kinds(Prims(dark)), (std::vector<int>{13, 5, 5, 6, 6}));
    for (const CEffectPrim* spark : Prims(dark)) {
        if (spark->kind == 13) continue;
        EXPECT_EQ(spark->red, 20);
        EXPECT_EQ(spark->green, 20);
        EXPECT_EQ(spark->blue, 20);
        EXPECT_STREQ(spark->GetSprName(), "sprite\\\xC0\xCC\xC6\xD1\xC6\xAE\\particle1.spr");
        EXPECT_EQ(spark->segmentCount, 3);
    }
}

// A facing of 0 gives the heading 180: the ring faces it, the kind-5 sparks
// head between 140 and 219 degrees, the kind-6 ones between 320 and 399.
TEST_F(HitKindsTest, SparksHeadAroundTheFrontHeading) {
    owner->angle = 0.0f;
    int low5 = 999, high5 = -999, low6 = 999, high6 = -999;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        tal::SeedPrimRand(seed);
        CTalEffect* effect = Make(0);
        effect->ProcessHit();
        const std::vector<CEffectPrim*> prims = Prims(effect);
        ASSERT_EQ(prims.size(), 5u);
        EXPECT_FLOAT_EQ(prims[0]->direction, 180.0f);
        for (const CEffectPrim* spark : prims) {
            const int heading = static_cast<int>(spark->direction);
            if (spark->kind == 5) low5 = std::min(low5, heading), high5 = std::max(high5, heading);
            if (spark->kind == 6) low6 = std::min(low6, heading), high6 = std::max(high6, heading);
            if (spark->kind == 13) continue;
            EXPECT_GE(spark->pitch, -50.0f);
            EXPECT_LE(spark->pitch, 49.0f);
            EXPECT_LE(spark->lifeTime, 29);
        }
    }
    EXPECT_GE(low5, 140);
    EXPECT_LE(high5, 219);
    EXPECT_GE(low6, 320);
    EXPECT_LE(high6, 399);
    // Sixty draws reach close to both ends.
    EXPECT_LT(low5, 150);
    EXPECT_GT(high5, 209);
    EXPECT_LT(low6, 330);
    EXPECT_GT(high6, 389);
}

// Tint 1 turns the flares blue (red and green 120, blue kept); tint 0 keeps
// the primitive's white. Flares alternate two lens pictures and spread
// around eight headings 45 degrees apart.
TEST_F(HitKindsTest, Hit2TintAndFlareHeadings) {
    for (const uint8_t tint : {uint8_t{0}, uint8_t{1}}) {
        SCOPED_TRACE(static_cast<int>(tint));
        CTalEffect* effect = Make(tint ? 183 : 1);
        effect->ProcessHit2(tint);
        const std::vector<CEffectPrim*> flares = Prims(effect, 0);
        ASSERT_EQ(flares.size(), 8u);
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(flares[i]->red, tint ? 120 : 255);
            EXPECT_EQ(flares[i]->green, tint ? 120 : 255);
            EXPECT_EQ(flares[i]->blue, 255);
            EXPECT_EQ(TextureName(flares[i]), i % 2 ? "effect\\lens2.tga" : "effect\\lens1.tga");
            EXPECT_GE(flares[i]->direction, 45.0f * static_cast<float>(i) - 15.0f);
            EXPECT_LE(flares[i]->direction, 45.0f * static_cast<float>(i) + 14.0f);
            EXPECT_FLOAT_EQ(flares[i]->spin, flares[i]->direction);
            EXPECT_EQ(flares[i]->bands[0].enabled, 0);
        }
    }
}

// Two flashes crossed at right angles, sized by the method's table.
TEST_F(HitKindsTest, Hit5AndHit6CrossTwoFlashes) {
    struct CrossCase {
        const char* label;
        std::function<void(CTalEffect&)> run;
        float widthLow, widthHigh, heightLow, heightHigh, heightSpeed;
    };
    const CrossCase cases[] = {
        {"Hit5", [](CTalEffect& e) { e.ProcessHit5(); }, 20, 24, 30, 39, 2.5f},
        {"Hit6", [](CTalEffect& e) { e.ProcessHit6(); }, 10, 14, 15, 19, 1.7f},
    };
    for (const CrossCase& c : cases) {
        SCOPED_TRACE(c.label);
        for (uint32_t seed = 1; seed <= 10; ++seed) {
            tal::SeedPrimRand(seed);
            CTalEffect* effect = Make(4);
            c.run(*effect);
            const std::vector<CEffectPrim*> flashes = Prims(effect, 0);
            ASSERT_EQ(flashes.size(), 2u);
            EXPECT_FLOAT_EQ(flashes[1]->spin - flashes[0]->spin, 90.0f);
            for (const CEffectPrim* flash : flashes) {
                EXPECT_GE(flash->width, c.widthLow);
                EXPECT_LE(flash->width, c.widthHigh);
                EXPECT_GE(flash->height, c.heightLow);
                EXPECT_LE(flash->height, c.heightHigh);
                EXPECT_FLOAT_EQ(flash->heightSpeed, c.heightSpeed);
                EXPECT_FLOAT_EQ(flash->widthSpeed, -flash->width / 17.0f);
                EXPECT_EQ(flash->fadeOutFrame, 9);
            }
        }
    }
}

// The shrinking sparks of ids 2 and 3 lose their whole size over their life.
TEST_F(HitKindsTest, Hit3AndHit4SparksShrinkAway) {
    struct SparkCase {
        const char* label;
        std::function<void(CTalEffect&)> run;
        float speedLow, speedHigh;
    };
    const SparkCase cases[] = {
        {"Hit3", [](CTalEffect& e) { e.ProcessHit3(); }, 0.80f, 1.99f},
        {"Hit4", [](CTalEffect& e) { e.ProcessHit4(); }, 0.60f, 1.49f},
    };
    for (const SparkCase& c : cases) {
        SCOPED_TRACE(c.label);
        CTalEffect* effect = Make(2);
        c.run(*effect);
        for (const CEffectPrim* spark : Prims(effect, 5)) {
            EXPECT_FLOAT_EQ(spark->paramFloat10, -spark->scale / static_cast<float>(spark->lifeTime));
            EXPECT_GE(spark->speed, c.speedLow - 1e-6f);
            EXPECT_LE(spark->speed, c.speedHigh + 1e-6f);
        }
    }
}

// Without a world no piece launches; the anchor and the sounds still work.
TEST_F(HitKindsTest, NoWorldLaunchesNothing) {
    CTalEffect* effect = Make(1);
    host.world = nullptr;
    effect->ProcessHit();
    effect->ProcessHitDark();
    effect->ProcessHit2(1);
    effect->ProcessHit3();
    effect->ProcessHit4();
    effect->ProcessHit5();
    effect->ProcessHit6();
    host.world = &world;
    EXPECT_TRUE(effect->Children().empty());
    EXPECT_EQ(host.played.size(), 5u);
}


class HitKindsFrameTest : public tal::test::SkillFrameTest {};

// Two lens flashes crossed on the owner's screen point, three frames in.
TEST_F(HitKindsFrameTest, CrossedFlashesOnTheOwner) {
    WritePicture("effect\\lens2.tga", 32, [](float u, float v) { return Glow(0xFFE0A0, u * 0.9f, v, true); });
    CTalEffect* effect = Make(4);
    for (int frame = 0; frame < 3; ++frame) {
        effect->frameCounter = frame;
        effect->ProcessHit5();
        StepPieces(effect);
    }
    const tal::test::RgbImage image = DrawWorld();
    EXPECT_TRUE(tal::test::MatchesGolden(image, "skill_hit", 3, 24));
}

}  // namespace hit_test
