// Facing sprites, ground sprites, ghosts and bats, and spark particles: what
// each launches on which frames, the action chosen by the screen direction,
// the points the ground sprites hold, the ghosts' and bats' drop heights,
// the spark flights and colours, and one drawn frame.
#include "ActWriter.h"
#include "SkillEffectStage.h"
#include "SkillFrameFixture.h"
#include "SprWriter.h"
#include "kinds/ShapeSprite.h"
#include "resource/CResMgr.h"
#include "support/DiskPath.h"
#include "support/GoldenImage.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace facing_test {

using tal::test::SkillEffectStage;

bool FacingDisc(float u, float v) { return u * u + v * v < 0.6f; }

class FacingSpriteTest : public SkillEffectStage {
protected:
    void SetUp() override {
        SkillEffectStage::SetUp();
        CResMgr::GetInstance().UnloadAll();
        camera.longitude = 0.0f;
    }
    void TearDown() override {
        SkillEffectStage::TearDown();
        CResMgr::GetInstance().UnloadAll();
    }
    // A sprite pair named in UTF-8, as the disk keeps it.
    void WriteSprite(const std::string& utf8Stem) {
        const std::string path = tal::test::DiskPath("data/sprite/" + utf8Stem);
        tal::test::WriteShapeSprite(dir, path, 1, 20, FacingDisc);
    }
    // Found only when the effect named the file of the stem.
    static bool Names(const CEffectPrim& prim, const std::string& lowerAsciiTail) {
        const std::string spr = prim.GetSprName() ? prim.GetSprName() : "";
        const std::string act = prim.GetActName() ? prim.GetActName() : "";
        auto ends = [](const std::string& s, const std::string& tail) {
            return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
        };
        return ends(spr, lowerAsciiTail + ".spr") && ends(act, lowerAsciiTail + ".act");
    }
    tal::test::TempDir dir{true};
};

// One kind-46 sprite on frame 0 only, its look by variant; variant 0 alone
// sounds.
TEST_F(FacingSpriteTest, FacingSpriteByVariant) {
    struct Case {
        int id;
        uint8_t variant;
        const char* sprite;
        int animDelay;
        float size;
        int loopAnim;
        bool sounds;
    };
    const Case cases[] = {
        {267, 0, "이팩트\\침투경_", 2, 2.5f, 1, true},
        {607, 1, "이팩트\\wink", 6, 1.0f, 0, false},
        {606, 2, "이팩트\\fvoice", 6, 1.0f, 0, false},
        {723, 12, "이팩트\\헌드레드스피어", 6, 1.0f, 0, false},
    };
    for (const Case& c : cases) WriteSprite(c.sprite);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        host.played.clear();
        CTalEffect* effect = Make(c.id);
        effect->lifeTime = 45;
        effect->targetPoint = {1.0f, -2.0f, 3.0f};
        for (int frame = 0; frame < 4; ++frame) {
            effect->frameCounter = frame;
            effect->ProcessFacingSprite(c.variant);
        }
        const std::vector<CEffectPrim*> sprites = Prims(effect);
        ASSERT_EQ(sprites.size(), 1u);
        const CEffectPrim& p = *sprites[0];
        EXPECT_EQ(p.kind, 46);
        EXPECT_EQ(p.lifeTime, 45);
        EXPECT_NE(p.GetSprName(), nullptr);
        EXPECT_NE(p.GetActName(), nullptr);
        EXPECT_EQ(p.animDelay, c.animDelay);
        EXPECT_FLOAT_EQ(p.scale, c.size);
        EXPECT_EQ(p.loopAnim, c.loopAnim);
        EXPECT_NE(p.renderFlags & 0x200, 0);
        EXPECT_EQ(p.bands[0].points[2], (Vector3{1.0f, -2.0f, 3.0f}));
        EXPECT_EQ(p.bands[0].enabled, 1);
        EXPECT_EQ(p.bands[1].enabled + p.bands[2].enabled + p.bands[3].enabled, 0);
        if (c.sounds) {
            ASSERT_EQ(host.played.size(), 1u);
            EXPECT_EQ(host.played[0].name, "effect\\mon_\xc4\xa7\xc5\xf5\xb0\xe6.wav");  // effect\mon_침투경.wav
        } else {
            EXPECT_TRUE(host.played.empty());
        }
    }
}

// A quarter turn of the view moves the sprite to the neighbouring action,
// round the cycle 2, 1, 0, 3.
TEST_F(FacingSpriteTest, FacingSpriteActionFollowsTheView) {
    struct Case {
        float longitude;
        int action;
    };
    const Case cases[] = {{0.0f, 2}, {90.0f, 1}, {180.0f, 0}, {270.0f, 3}, {-30.0f, 3}, {359.0f, 3}, {45.0f, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.longitude);
        camera.longitude = c.longitude;
        CTalEffect* effect = Make(607);
        effect->targetPoint = {owner->pos[0] - 10.0f, 0.0f, owner->pos[2]};
        effect->ProcessFacingSprite(1);
        ASSERT_EQ(Prims(effect).size(), 1u);
        EXPECT_EQ(Prims(effect)[0]->curAction, c.action);
        EXPECT_EQ(Prims(effect)[0]->motionType, 1);
    }
}

// The ground sprites hold the point where the effect began, below or above
// it by their own amount, and stay there when the owner walks on.
TEST_F(FacingSpriteTest, GroundSpritesHoldTheStartingPoint) {
    struct Case {
        void (CTalEffect::*run)();
        const char* sprite;
        float lowered;
        float size;
        float alpha;
    };
    const Case cases[] = {
        {&CTalEffect::ProcessDemonstration, "이팩트\\데몬스트레이션", 1.0f, 1.2f, 200.0f},
        {&CTalEffect::ProcessRingSprite, "이팩트\\ring", 5.0f, 1.5f, 250.0f},
    };
    for (const Case& c : cases) WriteSprite(c.sprite);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        owner->pos[0] = 10.0f;
        owner->pos[1] = -3.0f;
        CTalEffect* effect = Make(302);
        owner->pos[0] = 40.0f;
        for (int frame = 0; frame < 3; ++frame) {
            effect->frameCounter = frame;
            (effect->*c.run)();
            if (frame == 0) owner->pos[0] = 70.0f;
        }
        EXPECT_FLOAT_EQ(effect->pos[0], 40.0f);
        ASSERT_EQ(Prims(effect).size(), 1u);
        const CEffectPrim& p = *Prims(effect)[0];
        EXPECT_EQ(p.kind, 51);
        EXPECT_EQ(p.bands[0].points[2], (Vector3{40.0f, -3.0f - c.lowered, 20.0f}));
        EXPECT_FLOAT_EQ(p.scale, c.size);
        EXPECT_FLOAT_EQ(p.alpha, c.alpha);
        EXPECT_EQ(p.animDelay, 4);
        EXPECT_EQ(p.motionType, 0);
        EXPECT_NE(p.GetSprName(), nullptr);
    }
}

// Ten ghosts or bats, one a frame; each starts lower than the one before,
// the first bat of variant 2 from high above.
TEST_F(FacingSpriteTest, GhostsAndBatsDropFromTheirHeights) {
    WriteSprite("이팩트\\유령");
    WriteSprite("이팩트\\박쥐");
    struct Case {
        int id;
        uint8_t variant;
        std::vector<float> heights;  // frames 0, 1 and 9
        int style;
        const char* sprite;
    };
    const Case cases[] = {
        {358, 0, {30.0f, 27.0f, 3.0f}, 1, "\xc0\xaf\xb7\xc9"},  // 유령
        {359, 1, {30.0f, 27.0f, 3.0f}, 1, "\xb9\xda\xc1\xe3"},  // 박쥐
        {360, 2, {250.0f, 27.0f, 3.0f}, 2, "\xb9\xda\xc1\xe3"},  // 박쥐
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CTalEffect* effect = Make(c.id);
        for (int frame = 0; frame < 14; ++frame) {
            effect->frameCounter = frame;
            effect->ProcessGhostBats(c.variant);
        }
        const std::vector<CEffectPrim*> bats = Prims(effect, 84);
        ASSERT_EQ(bats.size(), 10u);
        EXPECT_EQ(Prims(effect).size(), 10u);
        EXPECT_FLOAT_EQ(bats[0]->bands[0].heights[1], c.heights[0]);
        EXPECT_FLOAT_EQ(bats[1]->bands[0].heights[1], c.heights[1]);
        EXPECT_FLOAT_EQ(bats[9]->bands[0].heights[1], c.heights[2]);
        EXPECT_EQ(bats[0]->bands[0].reached[0], c.style);
        EXPECT_EQ(bats[0]->bands[0].reached[2], c.variant);
        EXPECT_TRUE(Names(*bats[0], c.sprite));
    }
}

// Three sparks on frame 0, rolled -90, 0 and 90, flying away from the target
// over 60 frames; their reach is the distance to the halfway point.
TEST_F(FacingSpriteTest, ParticleSparksFlyAwayFromTheTarget) {
    CTalEffect* effect = Make(378);
    // The target lies 30 units towards -x: the sparks face +x.
    effect->targetPoint = {owner->pos[0] - 30.0f, 0.0f, owner->pos[2]};
    for (int frame = 0; frame < 5; ++frame) {
        effect->frameCounter = frame;
        effect->ProcessParticleSparks();
    }
    const std::vector<CEffectPrim*> sparks = Prims(effect);
    ASSERT_EQ(sparks.size(), 3u);
    const float rolls[3] = {-90.0f, 0.0f, 90.0f};
    for (int i = 0; i < 3; ++i) {
        const CEffectPrim& p = *sparks[static_cast<size_t>(i)];
        EXPECT_EQ(p.kind, 8);
        EXPECT_EQ(p.lifeTime, 60);
        EXPECT_FLOAT_EQ(p.spin, rolls[i]);
        EXPECT_EQ(p.base, (Vector3{-30.0f, -10.0f, 0.0f}));
        EXPECT_FLOAT_EQ(p.paramFloat14, 15.0f);
        EXPECT_FLOAT_EQ(p.speed, 0.5f);
        EXPECT_FLOAT_EQ(p.angle, 90.0f);
        EXPECT_FLOAT_EQ(p.direction, -90.0f);
        EXPECT_EQ(p.segmentCount, 7);
        EXPECT_EQ(p.blue, 255);
        EXPECT_TRUE(p.red >= 160 && p.red <= 240 && p.green >= 160 && p.green <= 240);
    }
}

// Three particles on each of frames 0 to 4 and none after; their colour by
// variant.
TEST_F(FacingSpriteTest, ParticleBurstStopsAfterFrameFour) {
    for (uint8_t variant : {0, 1, 2}) {
        SCOPED_TRACE(variant);
        CTalEffect* effect = Make(383);
        for (int frame = 0; frame < 12; ++frame) {
            effect->frameCounter = frame;
            effect->ProcessParticleBurst(variant);
            EXPECT_EQ(Prims(effect).size(), 3u * static_cast<size_t>(std::min(frame + 1, 5)));
        }
        for (const CEffectPrim* p : Prims(effect)) {
            EXPECT_EQ(p->kind, 8);
            EXPECT_FLOAT_EQ(p->paramFloat14, 0.0f);
            EXPECT_TRUE(p->scale >= 1.0f && p->scale <= 1.5f);
            if (variant == 0) {
                EXPECT_EQ(p->green, 255);
                EXPECT_TRUE(p->red >= 160 && p->red <= 240 && p->blue >= 160 && p->blue <= 240);
                continue;
            }
            EXPECT_TRUE(p->red == p->green && p->green == p->blue);
            if (variant == 1)
                EXPECT_TRUE(p->red >= 200 && p->red <= 254);
            else
                EXPECT_TRUE(p->red >= 20 && p->red <= 119);
        }
    }
}

// Without a world nothing launches and nothing breaks.
TEST_F(FacingSpriteTest, NoWorldLaunchesNothing) {
    CTalEffect* effect = Make(267);
    host.world = nullptr;
    effect->ProcessFacingSprite(0);
    effect->ProcessDemonstration();
    effect->ProcessRingSprite();
    effect->ProcessGhostBats(2);
    effect->ProcessParticleSparks();
    effect->ProcessParticleBurst(1);
    host.world = &world;
    EXPECT_TRUE(effect->Children().empty());
}

using FacingSpriteFrame = tal::test::SkillFrameTest;

// A sprite pair (UTF-8 name) centred on its anchor: one motion per action,
// each action's image picked by `inside` with the action number.
void WriteCentred(const tal::test::TempDir& dir, const std::string& utf8Stem, int actions, int side, uint8_t colour,
                  bool (*inside)(float u, float v, int action)) {
    tal::tools::SprFile sprite;
    sprite.palette = tal::tools::SamplePalette();
    tal::tools::ActFile act;
    const float half = static_cast<float>(side) / 2.0f;
    for (int a = 0; a < actions; ++a) {
        tal::tools::SprIndexedImage image;
        image.width = image.height = static_cast<uint16_t>(side);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                image.indices.push_back(inside((x + 0.5f - half) / half, (y + 0.5f - half) / half, a) ? colour : 0);
        sprite.indexed.push_back(image);
        tal::tools::ActMotionSpec motion;
        tal::tools::ActClipSpec clip;
        clip.spriteIndex = a;
        clip.x = clip.y = -side / 2;
        motion.clips = {clip};
        act.actions.push_back({motion});
    }
    const std::string path = tal::test::DiskPath("data/sprite/" + utf8Stem);
    dir.Write(path + ".spr", tal::tools::BuildSpr(sprite));
    dir.Write(path + ".act", tal::tools::BuildAct(act));
}

// The wink at its target point, drawn in the action of its screen quarter
// (an arrow per action), and three spark particles swinging out from the
// owner away from their target.
TEST_F(FacingSpriteFrame, FacingSpriteAndSparks) {
    WriteCentred(dir, "이팩트\\wink", 4, 48, 200, [](float u, float v, int action) {
        const float along = action % 2 == 0 ? u : v;
        const float across = action % 2 == 0 ? v : u;
        const float tip = action < 2 ? along : -along;
        return std::fabs(across) < 0.15f + 0.5f * std::max(0.0f, tip) && std::fabs(along) < 0.9f;
    });
    WriteCentred(dir, "이팩트\\particle1", 1, 16, 250, [](float u, float v, int) { return u * u + v * v < 0.8f; });
    AimCamera(0.0f, -30.0f, 220.0f, {0.0f, -15.0f, 0.0f});
    CTalEffect* facing = Make(607);
    facing->targetPoint = {-25.0f, -20.0f, 0.0f};
    facing->ProcessFacingSprite(1);
    CTalEffect* sparks = Make(378);
    sparks->targetPoint = {5.0f, 0.0f, 0.0f};
    sparks->ProcessParticleSparks();
    for (int i = 0; i < 8; ++i) {
        StepPieces(facing);
        StepPieces(sparks);
    }
    EXPECT_TRUE(tal::test::MatchesGolden(DrawWorld(), "skill_facing_sprite", 3, 24));
}

}  // namespace facing_test
