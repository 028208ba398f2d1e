// The one-sprite kind by id, chimney smoke and falling petals: their set-up,
// placement, fading and ends, and one frame of all three.
#include "ActWriter.h"
#include "EffectKindFrame.h"
#include "KindLifeStage.h"
#include "SprWriter.h"
#include "3dlib/TrigTables.h"
#include "actor/CItem.h"
#include "effect/object/CSpriteParticle.h"
#include "effect/object/kinds/SpriteEffects.h"
#include "resource/CResMgr.h"
#include "support/DiskPath.h"
#include "support/TempDir.h"

#include <cmath>
#include <string>
#include <vector>

namespace sprite_kinds_test {

using tal::test::KindLifeStage;

// A sprite of `motions` motions, each one disc of the colour index, written
// as name.spr and name.act below data/sprite/ of the folder.
void WriteDiscSprite(tal::test::TempDir& dir, const std::string& name, int motions, int actions = 1,
                     uint16_t side = 16) {
    // One image is made per motion. Motion m shows image m, and each action repeats the same row
    // of motions, so a test can tell from the disc which motion is on screen.
    tal::tools::SprFile sprite;
    sprite.palette = tal::tools::SamplePalette(3);
    for (int m = 0; m < motions; ++m) {
        tal::tools::SprIndexedImage image;
        image.width = image.height = side;
        const float c = (side - 1) / 2.0f;
        // The radius grows with the motion up to the full half side. With side 16 and two motions
        // the centre is 7.5 and the radii are 5.625 and 7.5. The colour index 20 + 10 * m fits its
        // byte for up to 24 motions; pixels outside the disc get index 0.
        const float radius = c * (0.5f + 0.5f * static_cast<float>(m + 1) / static_cast<float>(motions));
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                image.indices.push_back(std::hypot(x - c, y - c) <= radius ? static_cast<uint8_t>(20 + 10 * m) : 0);
        sprite.indexed.push_back(image);
    }
    tal::tools::ActFile act;
    for (int a = 0; a < actions; ++a) {
        std::vector<tal::tools::ActMotionSpec> action;
        for (int m = 0; m < motions; ++m) {
            tal::tools::ActMotionSpec motion;
            tal::tools::ActClipSpec clip;
            clip.spriteIndex = m;
            motion.clips.push_back(clip);
            action.push_back(motion);
        }
        act.actions.push_back(action);
    }
    // The names come with the backslashes the effects use, and DiskPath turns them into the path
    // on disk. Both files share one stem, since a sprite needs its images and its actions.
    const std::string path = tal::test::DiskPath("data/sprite/" + name);
    dir.Write(path + ".spr", tal::tools::BuildSpr(sprite));
    dir.Write(path + ".act", tal::tools::BuildAct(act));
}

// The sprites are read from files and kept by the resource manager, so it is emptied on both sides
// of each test. Otherwise a sprite loaded by one test could turn up in another that counts on it
// being missing.
class SpriteKindTest : public KindLifeStage {
protected:
    void SetUp() override {
        KindLifeStage::SetUp();
        InitTrigTables();
        CResMgr::GetInstance().UnloadAll();
    }
    // The stage goes first, and the sprites its effects may still point to are unloaded after it.
    void TearDown() override {
        KindLifeStage::TearDown();
        CResMgr::GetInstance().UnloadAll();
    }
    // Each test has its own folder. Tests that write nothing into it depend on finding no sprite
    // there.
    tal::test::TempDir dir{true};
};

struct SpriteSetupCase {
    int32_t id;
    float frameDelay;
    int32_t playMode;
    int32_t renderFlags;
    float depthBias;
    float size;
    int32_t actionIndex;
};

// One row per id: the sprite's delay per motion, play mode, render flags, depth bias, size and
// action. Ids 1211, 1212 and 1213 share all of these except the action, which is 2, 0 and 1.
TEST_F(SpriteKindTest, EachIdSetsUpItsSpriteFromTheTable) {
    const SpriteSetupCase cases[] = {
        {990, 4, 0, 512, 0.0f, 1.5f, 0},        {1130, 8, 0, 257, 0.0003f, 1, 0},
        {1147, 8, 1, 512, 0.0003f, 1, 0},       {1151, 2, 0, 512, 0.0003f, 1, 0},
        {1160, 2, 0, 512, 0.0003f, 1, 0},       {1184, 2, 0, 512, 0.0f, 1, 0},
        {1192, 4, 0, 512, 0.0f, 1, 0},          {1211, 8, 0, 257, 0.0003f, 1, 2},
        {1212, 8, 0, 257, 0.0003f, 1, 0},       {1213, 8, 0, 257, 0.0003f, 1, 1},
        {1231, 4, 1, 257, 0.0f, 1, 0},          {1237, 4, 1, 257, 0.0003f, 1, 0},
        {1242, 4, 1, 257, 0.0003f, 1, 0},       {1419, 6, 0, 1, 0.0001f, 1, 0},
        {1619, 6, 0, 1, 0.0001f, 1, 0},
    };
    for (const SpriteSetupCase& c : cases) {
        SCOPED_TRACE(c.id);
        auto* effect = dynamic_cast<CSpriteEffect*>(Launch(c.id));
        ASSERT_NE(effect, nullptr);
        ASSERT_EQ(effect->sprites.size(), 1u);
        const CSpriteParticle* p = effect->sprites[0];
        EXPECT_EQ(p->frameDelay, c.frameDelay);
        EXPECT_EQ(p->playMode, c.playMode);
        EXPECT_EQ(p->renderFlags, c.renderFlags);
        EXPECT_FLOAT_EQ(p->depthBias, c.depthBias);
        EXPECT_EQ(p->size, c.size);
        EXPECT_EQ(p->actionIndex, c.actionIndex);
        EXPECT_EQ(p->alpha, 255);
        EXPECT_EQ(p->index, 1);
        EXPECT_TRUE(p->optionFlags & 0x200u);
        // The life of 100 is set for every id in the table, but it does not end them all: 990
        // leaves after its hundred ticks, while 1130 is still there after 300 as long as its owner
        // stays.
        EXPECT_EQ(effect->lifeTime, 100);
        Effects().ClearAll();
    }
    EXPECT_EQ(ParticlesOut(), 0u);
}

TEST_F(SpriteKindTest, SpritesLoadUnderTheirEffectFolderNames) {
    WriteDiscSprite(dir, "이팩트\\EF_IMMUNE_PROPERTY\\EF_IMMUNE_PROPERTY_TELEKINESIS", 2);
    WriteDiscSprite(dir, "이팩트\\black_bubble\\midium\\blackbubble_midium", 2);
    // Loading needs both halves, so spr and act are checked separately. A wrong folder name would
    // leave them null without stopping the effect from being launched.
    for (int32_t id : {1159, 1618}) {
        auto* effect = dynamic_cast<CSpriteEffect*>(Launch(id));
        ASSERT_NE(effect, nullptr);
        EXPECT_NE(effect->sprites[0]->spr, nullptr) << id;
        EXPECT_NE(effect->sprites[0]->act, nullptr) << id;
    }
}

struct SpriteLiftCase {
    int32_t id;
    bool withOwner;
    int32_t job;  // 13 rides: its effects sit 6 higher
    float lift;
};

// Up is negative y, so a lift is subtracted: 1130 with job 13 has 8 + 6 = 14 and ends at -2 - 14 =
// -16. Without an owner the job is not looked at and 8 remains. 990 has no lift, and the job adds
// nothing to it.
TEST_F(SpriteKindTest, TheSpriteRisesByItsLiftAboveTheEffect) {
    const SpriteLiftCase cases[] = {
        {1130, true, 0, 8},  {1130, true, 13, 14}, {1130, false, 0, 8}, {1147, true, 0, 10}, {1192, true, 0, 10},
        {1151, true, 0, 25}, {1155, true, 13, 31}, {1155, false, 0, 25}, {1212, true, 13, 14}, {990, true, 13, 0},
        {1419, true, 0, 0},
    };
    for (const SpriteLiftCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " job " << c.job << (c.withOwner ? "" : " alone"));
        owner->job = c.job;
        auto* effect = dynamic_cast<CSpriteEffect*>(Launch(c.id, c.withOwner ? kOwner : 0));
        ASSERT_NE(effect, nullptr);
        // The sprite is placed from the effect's own position during Process, so setting it
        // between launch and the step is enough. Three different values show that no axis is mixed
        // up.
        effect->position[0] = 7.0f;
        effect->position[1] = -2.0f;
        effect->position[2] = 9.0f;
        effect->Process();
        const CSpriteParticle* p = effect->sprites[0];
        EXPECT_EQ(p->age, 1);
        EXPECT_EQ(p->position[0], 7.0f);
        EXPECT_EQ(p->position[1], -2.0f - c.lift);
        EXPECT_EQ(p->position[2], 9.0f);
        Effects().ClearAll();
    }
}

TEST_F(SpriteKindTest, AnAuraWhoseOwnerLeftKeepsItsLastPosition) {
    auto* effect = dynamic_cast<CSpriteEffect*>(Launch(1211));
    ASSERT_NE(effect, nullptr);
    effect->Process();
    const float last[3] = {effect->sprites[0]->position[0], effect->sprites[0]->position[1],
                           effect->sprites[0]->position[2]};
    EXPECT_EQ(last[1], owner->pos[1] - 8.0f);
    RemoveOwner();
    // The effect is moved after its owner has gone, so a sprite that still followed it would be 30
    // off. It must stay where the last step with an owner had put it, and the effect reports its
    // end.
    effect->position[0] += 30.0f;
    effect->Process();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(effect->sprites[0]->position[i], last[i]);
    EXPECT_FALSE(effect->IsAlive());
}

TEST_F(SpriteKindTest, APlayOnceSpriteEndsAfterItsLastMotionWhateverItsOwnerDoes) {
    WriteDiscSprite(dir, "이팩트\\EF_POPCORN\\EF_POPCORN", 3);
    CEffect* effect = Launch(1147);
    ASSERT_NE(effect, nullptr);
    // Three motions of eight ticks each, then the end of the play.
    const int ticks = RunToEnd(effect, 200);
    EXPECT_GE(ticks, 24);
    EXPECT_LE(ticks, 34);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(ParticlesOut(), 0u);
}

// The ids end in different ways: by lifetime, with the owner, with a ground item, or with the last
// motion of their sprite. Each row isolates one of these.
struct SpriteEndCase {
    int32_t id;
    int ownerLeaves;  // tick, or -1
    int ends;         // ticks until the effect has left, -1 never within the run
};

TEST_F(SpriteKindTest, EachIdEndsByItsOwnRule) {
    const SpriteEndCase cases[] = {
        {990, -1, 101},   // its hundred ticks
        {1130, 40, 41},   // with its owner
        {1617, 40, 41},
        {1130, -1, -1},
        {1192, -1, 1},    // no ground item of the owner's id
        {1184, -1, 1},    // no sprite: nothing to wait for
        {1231, -1, 1},    // its sprite is missing: it never shows a last motion
    };
    for (const SpriteEndCase& c : cases) {
        SCOPED_TRACE(c.id);
        // A case in which the owner leaves takes the actor out of the world, so the next one needs
        // a new one before it launches.
        if (!owner) owner = AddActor(kOwner, 3.0f, 0.0f, 4.0f);
        CEffect* effect = Launch(c.id);
        ASSERT_NE(effect, nullptr);
        const int ticks = RunToEnd(effect, 300, c.ownerLeaves);
        // An exact match is demanded for -1, because a tolerance of 1 would also accept an effect
        // that left at once with 0. For real ends one tick either way is fine.
        EXPECT_NEAR(ticks, c.ends, c.ends < 0 ? 0 : 1);
        Effects().ClearAll();
        EXPECT_EQ(ParticlesOut(), 0u);
    }
}

TEST_F(SpriteKindTest, TheRandomOptionSpriteLivesWhileItsGroundItemLies) {
    auto* item = new CItem();
    // The gid of the item and the owner id given to Launch must be the same number; that is how
    // the effect finds its item.
    item->itemGid = 5150;
    world.AddObject(item);
    world.AddItem(item);
    CEffect* effect = Launch(1192, 5150);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(RunToEnd(effect, 50), -1);
    // Only the list of ground items is emptied. The item was also added as an object, so this
    // shows that the effect asks the item list.
    world.items.clear();
    EXPECT_NEAR(RunToEnd(effect, 50), 1, 1);
    EXPECT_EQ(ParticlesOut(), 0u);
}

TEST_F(SpriteKindTest, SmokeRestartsEachPuffEveryFiftyTicksAndFadesAtTheEnd) {
    WriteDiscSprite(dir, "이팩트\\굴뚝연기", 2);
    auto* smoke = dynamic_cast<CSmokeEffect*>(Launch(44));
    ASSERT_NE(smoke, nullptr);
    ASSERT_EQ(smoke->puffs.size(), 4u);
    // 150 ticks cover the first wait and two full lives of a puff: restarts fall on ticks 50 and
    // 100, and tick 149 is the last of the second life.
    for (int tick = 0; tick < 150; ++tick) {
        smoke->Process();
        for (const CSpriteParticle* p : smoke->puffs) {
            const int age = p->age - 1;  // the age this tick ran with
            SCOPED_TRACE(testing::Message() << "tick " << tick << " puff " << p->index);
            // Nothing to draw before the first restart.
            EXPECT_EQ(p->spr != nullptr, tick >= 50);
            EXPECT_EQ(age, tick < 50 ? tick : (tick - 50) % 50);
            // From age 35 on a puff loses 15 a tick: 255 - 15 = 240 there, and after 15 such steps
            // 255 - 225 = 30 at age 49. The next tick starts it again at full alpha.
            if (age == 35) {
                EXPECT_EQ(p->alpha, 240);
            }
            if (age == 49) {
                EXPECT_EQ(p->alpha, 30);
            }
            if (age == 0 && tick >= 50) {
                EXPECT_EQ(p->alpha, 255);
                EXPECT_EQ(p->size, 1.5f);
                // The field frameDelay is used as the puff's speed of rising, chosen anew at each
                // restart between 0.3 and 0.5.
                EXPECT_GE(p->frameDelay, 0.3f - 1e-6f);
                EXPECT_LE(p->frameDelay, 0.5f + 1e-6f);
            }
        }
        EXPECT_GE(smoke->visibleCount, 1);
        EXPECT_LE(smoke->visibleCount, 4);
    }
    // The last restart was at tick 100: 49 rises of its speed since.
    const CSpriteParticle* p = smoke->puffs[0];
    const float risen = std::sqrt(p->spriteVector[0] * p->spriteVector[0] + p->spriteVector[1] * p->spriteVector[1] +
                                  p->spriteVector[2] * p->spriteVector[2]);
    // The tick of the restart itself adds no distance, so ages 1 to 49 give 49 steps. The length
    // of the vector is measured because the way need not be straight up.
    EXPECT_NEAR(risen, p->frameDelay * 49.0f, 1e-3f);
    // The height in the matrix is the distance travelled less a fixed lift of 9, negative y being
    // up.
    EXPECT_EQ(p->localMatrix.m[3][1], p->spriteVector[1] - 9.0f);
}

TEST_F(SpriteKindTest, PetalsFadeOutLongBeforeTheScatterEnds) {
    auto* scatter = dynamic_cast<CScatterEffect*>(Launch(1002));
    ASSERT_NE(scatter, nullptr);
    ASSERT_EQ(scatter->petals.size(), 50u);
    for (const CSpriteParticle* p : scatter->petals) {
        EXPECT_EQ(p->alpha, 250);
        EXPECT_EQ(p->destBlend, 6);
        EXPECT_GE(p->size, 22.0f / 70.0f - 1e-6f);
        EXPECT_LE(p->size, 27.0f / 70.0f + 1e-6f);
        EXPECT_GE(p->iParam1, 0);
        EXPECT_LT(p->iParam1, 360);
    }
    EXPECT_EQ(scatter->lifeTime, 300);
    for (int tick = 1; tick <= 84; ++tick) {
        scatter->Process();
        // Alpha drops by 3 a tick: 250 - 3 * 83 = 1 at tick 83. The next step would give -2 and is
        // held at 0. From there to the end of the 300 ticks the petals are still counted but
        // cannot be seen.
        EXPECT_EQ(scatter->petals[7]->alpha, tick == 84 ? 0 : 250 - 3 * tick) << tick;
    }
    // Falling speed times the ticks, less the fixed lift of 40.
    const CSpriteParticle* p = scatter->petals[3];
    EXPECT_NEAR(p->localMatrix.m[3][1], p->frameDelay * 84.0f - 40.0f, 1e-3f);
    // Sideways each petal moves 0.2 a tick in its own direction, 16.8 after 84 ticks. The angle in
    // iParam1 sets where it goes but not how far.
    EXPECT_NEAR(std::hypot(p->spriteVector[0], p->spriteVector[2]), 0.2f * 84.0f, 0.05f);
    // Its three hundred ticks count from the manager's first tick.
    EXPECT_NEAR(RunToEnd(scatter, 400), 300, 2);
    EXPECT_EQ(ParticlesOut(), 0u);
}

// A ring-shaped sprite in a few colours for the frame below.
class SpriteKindFrameTest : public tal::test::EffectKindFrameTest {};

TEST_F(SpriteKindFrameTest, AnAuraSmokeAndPetalsShowTheirSprites) {
    WriteDiscSprite(dir, "이팩트\\bakuretsu_hadou\\bakuretsu_hadou", 4, 1, 48);
    WriteDiscSprite(dir, "이팩트\\굴뚝연기", 3, 1, 40);
    WriteDiscSprite(dir, "이팩트\\sakura01", 2, 1, 24);
    AimCamera(0.0f, -25.0f, 130.0f, {0.0f, -20.0f, 0.0f});

    CSpriteEffect aura;
    // The aura is the one effect here whose kind covers many ids, so its effectId has to be set
    // before Init picks the sprite. The others are complete by type.
    aura.effectId = 1130;
    aura.position[0] = -22.0f;
    aura.Init();
    CSmokeEffect smoke;
    smoke.position[0] = 18.0f;
    smoke.Init();
    CScatterEffect petals;
    petals.position[1] = 10.0f;
    petals.Init();
    for (int i = 0; i < 80; ++i) {
        aura.Process();
        smoke.Process();
        // Petals get only the last 12 of the 80 ticks and keep an alpha of 250 - 36 = 214; after
        // all 80 they would be down to 10. Smoke needs more than 50 ticks to show anything, and at
        // 80 its puffs are at age 29, before their fade.
        if (i >= 68) petals.Process();
    }
    // Process may leave any count from 1 to 4 here. Fixing it puts all four puffs into the picture
    // on every run.
    smoke.visibleCount = 4;
    // A missing sprite should fail here by name and not as a vague difference between two
    // pictures.
    ASSERT_NE(aura.sprites[0]->spr, nullptr);
    ASSERT_NE(petals.petals[0]->spr, nullptr);
    const tal::test::RgbImage frame = DrawFrame(
        [&] {
            aura.Render();
            smoke.Render();
            petals.Render();
        },
        0xFF101820);
    // No manager owns these effects, so their particles are given back by hand, after the frame
    // has been drawn.
    aura.ReleaseParticles();
    smoke.ReleaseParticles();
    petals.ReleaseParticles();
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "effect_sprite_smoke", 3, 24));
}

}  // namespace sprite_kinds_test
