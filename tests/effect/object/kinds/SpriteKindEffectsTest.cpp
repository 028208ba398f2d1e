// Meteors and carrots, the twisting root and the sprite-mable spirits.
#include "EffectKindFrame.h"
#include "KindLifeStage.h"
#include "ShapeSprite.h"
#include "effect/object/CSpriteParticle.h"
#include "effect/object/kinds/SpriteKindEffects.h"
#include "resource/CResMgr.h"
#include "support/TempDir.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace sprite_kind_test {

using tal::test::KindLifeStage;
using tal::test::WriteShapeSprite;

// "이팩트/" as the files lie on disk.
const std::string kSpriteKindFolder = "data/sprite/\xec\x9d\xb4\xed\x8c\xa9\xed\x8a\xb8/";
constexpr int kCarrotMotions = 16;  // 64 ticks at 4 a motion

// Both coordinates run from -1 to 1. The half width shrinks from about 0.48 at v = -0.9 to 0.05 at
// v = 1, which makes a wedge with its point at the v = 1 end.
bool CarrotShape(float u, float v) { return std::fabs(u) < 0.45f * (1.0f - v) * 0.5f + 0.05f && v > -0.9f; }
bool RockShape(float u, float v) { return std::hypot(u, v) < 0.8f; }
// A strip 0.3 wide that follows a sine wave along v, so its bends show which motion and which way
// up it is drawn.
bool RootShape(float u, float v) { return std::fabs(u - 0.3f * std::sin(v * 6.0f)) < 0.15f; }
bool SpiritShape(float u, float v) { return std::hypot(u, v + 0.2f) < 0.45f || (std::fabs(u) < 0.12f && v > 0.1f); }

// The "/mable" switch.
class MableHost : public tal::test::EffectSwitchHost {
public:
    // The answer is read from the field on each call, so a test can switch the option between two
    // frames.
    bool IsSpriteMableOn() override { return mable; }
    bool mable = false;
};

class SpriteKinds : public KindLifeStage {
protected:
    // The resource manager is emptied before the stage is set up and again after it is taken down,
    // so no sprite from another test is found in place of a file this one did or did not write.
    void SetUp() override {
        CResMgr::GetInstance().UnloadAll();
        KindLifeStage::SetUp();
    }
    void TearDown() override {
        KindLifeStage::TearDown();
        CResMgr::GetInstance().UnloadAll();
    }
    // Sixteen motions at 4 ticks each give every carrot and meteor a play of 64 ticks, which the
    // timing tests below count on.
    void WriteMeteorSprites() {
        WriteShapeSprite(dir, kSpriteKindFolder + "su_frenzycarrotbeat/su_frenzycarrotbeat", kCarrotMotions, 60,
                         &CarrotShape);
        WriteShapeSprite(dir, kSpriteKindFolder + "su_cn_meteor/su_cn_meteor", kCarrotMotions, 90, &RockShape);
    }
    // The parameter decides how many carrots fall, so the launch goes straight to the manager,
    // which takes it, with the owner's position as the place.
    CEffect* LaunchWith(int32_t id, int32_t param) {
        return Effects().LaunchEffect(static_cast<int32_t>(kOwner), id, owner->pos[0], owner->pos[1], owner->pos[2], 0,
                                      param, false);
    }

    tal::test::TempDir dir{true};
};

TEST_F(SpriteKinds, MeteorsAndCarrotsByIdAndParameter) {
    WriteMeteorSprites();
    // For the ids with many carrots the rows fit count = 2 * param + 4, with the delay between two
    // of them 104 / count in whole ticks: param 3 gives 10 carrots 10 apart, param -1 gives 2
    // carrots 52 apart. 1106 and 1112 have a single one.
    const struct {
        int32_t id, param;
        size_t count;
        int32_t delayStep;
        int32_t alpha;
        float spread;  // offsets within -spread..spread
    } cases[] = {
        {1111, 3, 10, -10, 255, 12.0f}, {1099, -1, 2, -52, 100, 2.0f}, {1099, 1, 6, -17, 100, 7.0f},
        {1111, 5, 14, -7, 255, 17.0f},  {1106, 3, 1, 0, 100, 0.0f},    {1112, -1, 1, 0, 255, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " param " << c.param);
        auto* meteor = dynamic_cast<CMeteorEffect*>(LaunchWith(c.id, c.param));
        ASSERT_NE(meteor, nullptr);
        ASSERT_EQ(meteor->particles.size(), c.count);
        EXPECT_EQ(meteor->hitFrame, 48);
        std::set<float> xs;
        for (size_t i = 0; i < c.count; ++i) {
            const CSpriteParticle* p = meteor->particles[i];
            // A carrot waits by starting at a negative age: with a step of -10 the fourth begins
            // at -30 and comes 30 ticks after the first.
            EXPECT_EQ(p->age, c.delayStep * static_cast<int32_t>(i));
            EXPECT_EQ(p->alpha, c.alpha);
            EXPECT_EQ(p->playMode, 1);
            EXPECT_EQ(p->optionFlags & 0x200u, 0x200u);
            EXPECT_EQ(p->frameDelay, 4.0f);
            EXPECT_LE(std::fabs(p->spriteVector[0]), c.spread);
            EXPECT_LE(std::fabs(p->spriteVector[2]), c.spread);
            EXPECT_EQ(p->spriteVector[1], 0.0f);
            ASSERT_NE(p->spr, nullptr);
            xs.insert(p->spriteVector[0]);
        }
        // The offsets are random, so small groups may happen to coincide. Ten or more have to show
        // at least four different places.
        if (c.count >= 10) {
            EXPECT_GT(xs.size(), 3u);  // scattered
        }
        Effects().ClearAll();
        Effects().FlushDeleted();
    }
    EXPECT_EQ(ParticlesOut(), 0u);
}

TEST_F(SpriteKinds, EveryCarrotShakesTheCameraOnceAtItsAgeFortyEightAndNotWhileWaiting) {
    WriteMeteorSprites();
    auto* meteor = dynamic_cast<CMeteorEffect*>(LaunchWith(1099, -1));  // two carrots: delays 0 and 52
    ASSERT_NE(meteor, nullptr);
    const CSpriteParticle* second = meteor->particles[1];
    std::vector<int> shakeTicks;
    int tick = 0;
    while (IsLive(meteor) && tick < 400) {
        // Messages pile up in the host, so a shake is noticed by comparing their number before and
        // after each tick.
        const size_t before = host.MessagesOf(122).size();
        Tick();
        ++tick;
        if (tick == 52) {
            // Still waiting: where it was made, not moved.
            EXPECT_EQ(second->age, 0);
            EXPECT_EQ(second->position[0], owner->pos[0]);
            EXPECT_EQ(second->position[2], owner->pos[2]);
        }
        if (host.MessagesOf(122).size() > before) shakeTicks.push_back(tick);
    }
    // The first tick runs with age 0, so age 48 falls on tick 49. The second carrot starts 52
    // ticks later and shakes on 101. A shake at a wrong age, or a repeated one, would change this
    // list.
    EXPECT_EQ(shakeTicks, (std::vector<int>{49, 101}));
    // Each plays its 16 motions once; the last ends 64 ticks after it began.
    EXPECT_GE(tick, 52 + 64);
    EXPECT_LE(tick, 52 + 64 + 2);
    EXPECT_EQ(ParticlesOut(), 0u);
}

TEST_F(SpriteKinds, AMeteorEndsEvenWhenItsSpriteIsMissingOrNeverDrawn) {
    // No files: each carrot has nothing to play once it has started.
    auto* bare = LaunchWith(1099, -1);
    ASSERT_NE(bare, nullptr);
    // With nothing to play a carrot is finished as soon as it has started. The second waits 52
    // ticks, so the whole effect ends on the 53rd.
    EXPECT_EQ(RunToEnd(bare, 400), 53);
    // Effects switched off: no frame draws it, its animation's time runs out.
    WriteMeteorSprites();
    // The end must not depend on drawing: with the switch off no frame advances the animation, and
    // the play time of 16 * 4 = 64 ticks has to end the carrot by itself.
    effectSwitch.on = false;
    auto* unseen = LaunchWith(1106, -1);
    ASSERT_NE(unseen, nullptr);
    const int ticks = RunToEnd(unseen, 400);
    EXPECT_GE(ticks, 64);
    EXPECT_LE(ticks, 72);
    EXPECT_EQ(ParticlesOut(), 0u);
}

TEST_F(SpriteKinds, TheRootLoopsAtTheOwnersFeetWithItsSound) {
    WriteShapeSprite(dir, kSpriteKindFolder + "su_sv_roottwist/su_sv_roottwist", 3, 120, &RootShape);
    auto* root = dynamic_cast<CRootTwistEffect*>(Launch(1110));
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->particles.size(), 1u);
    const CSpriteParticle* p = root->particles[0];
    EXPECT_EQ(p->renderFlags, 257);
    EXPECT_EQ(p->frameDelay, 8.0f);
    EXPECT_EQ(p->playMode, 0);
    // Three motions of 8 ticks make a round of 24, so 200 ticks go through it more than eight
    // times. The sound must still have been played just once.
    for (int i = 0; i < 200; ++i) Tick();
    // Positive y is down, so the root sits 3 below the owner's position.
    EXPECT_EQ(p->position[1], owner->pos[1] + 3.0f);
    EXPECT_EQ(p->life, 0.0f);  // looping, never finished
    ASSERT_EQ(host.played.size(), 1u);
    EXPECT_EQ(host.played[0].name, "effect\\su_roottwist.wav");
    // The owner leaves at tick 0 and the root is gone after a single tick, without finishing its
    // round.
    EXPECT_EQ(RunToEnd(root, 10, 0), 1);
    EXPECT_EQ(ParticlesOut(), 0u);
}

TEST_F(SpriteKinds, ASpiritShowsTheMotionOfItsDirectionToTheCamera) {
    // The rows fit this way: whole degrees of the orbit less the longitude, brought into one turn,
    // less 75, divided by 30 towards zero, and 12 added if negative. 359 gives 284 / 30 = 9 and 0
    // gives -75 / 30 = -2, so 10. Rounding towards zero makes motion 0 wide, from 46 to 104
    // degrees. A longitude of 1e30 must give the same motion as 0.
    const struct {
        float orbitDegrees, longitude;
        int32_t motion;
    } cases[] = {
        {0.0f, 0.0f, 10},   {75.0f, 0.0f, 0},    {104.0f, 0.0f, 0},  {105.0f, 0.0f, 1},  {359.0f, 0.0f, 9},
        {46.0f, 0.0f, 0},   {45.0f, 0.0f, 11},   {0.0f, 90.0f, 6},   {720.5f, 0.0f, 10}, {0.0f, 1e30f, 10},
    };
    for (const auto& c : cases) {
        // The orbit angle whose whole degrees are the case's.
        float radians = c.orbitDegrees * 3.141592f / 180.0f;
        while (radians / 3.141592f * 180.0f < std::floor(c.orbitDegrees)) radians = std::nextafter(radians, 100.0f);
        EXPECT_EQ(CSpriteMableEffect::FacingMotion(radians, c.longitude), c.motion)
            << c.orbitDegrees << " at " << c.longitude;
    }
}

TEST_F(SpriteKinds, TheSpiritsCircleAThirdOfATurnApart) {
    auto* mable = dynamic_cast<CSpriteMableEffect*>(Launch(1096));
    ASSERT_NE(mable, nullptr);
    ASSERT_EQ(mable->particles.size(), 3u);
    for (int i = 0; i < 120; ++i) Tick();
    for (size_t i = 0; i < 3; ++i) {
        const CSpriteParticle* p = mable->particles[i];
        // The start angles are a third of a turn apart, about 2.094 radians, and 120 ticks add
        // 2.4, which is 0.02 a tick.
        EXPECT_NEAR(p->fParam0, static_cast<float>(i) * 2.0943947f + 2.4f, 1e-3f);
        EXPECT_NEAR(std::hypot(p->position[0] - owner->pos[0], p->position[2] - owner->pos[2]), 6.0f, 1e-3f);
        // The circle is level with a radius of 6, while the height swings between 3 and 9 above
        // the owner.
        EXPECT_LE(p->position[1], owner->pos[1] - 3.0f + 1e-3f);
        EXPECT_GE(p->position[1], owner->pos[1] - 9.0f - 1e-3f);
        EXPECT_EQ(p->size, 0.3f);
        EXPECT_EQ(p->alpha, 200);
        // The motion shown must belong to the angle of this very step, so it is computed again
        // from the particle's angle with the camera at longitude 0.
        EXPECT_EQ(p->frameIndex, CSpriteMableEffect::FacingMotion(p->fParam0, 0.0f));
    }
    EXPECT_EQ(RunToEnd(mable, 10, 0), 1);
    EXPECT_EQ(ParticlesOut(), 0u);
}

// The carrots landing around their owner, the meteor, the root, and the
// spirits, which only show with their option on.
class SpriteKindFrame : public tal::test::EffectKindFrameTest {
protected:
    void WriteAll() {
        WriteShapeSprite(dir, kSpriteKindFolder + "su_frenzycarrotbeat/su_frenzycarrotbeat", kCarrotMotions, 60,
                         &CarrotShape, 10);
        WriteShapeSprite(dir, kSpriteKindFolder + "su_cn_meteor/su_cn_meteor", kCarrotMotions, 90, &RockShape);
        WriteShapeSprite(dir, kSpriteKindFolder + "su_sv_roottwist/su_sv_roottwist", 3, 120, &RootShape, 20);
        // Twelve motions, because the facing runs from 0 to 11. The first letter of the colour
        // name serves as a distinct number for each file.
        for (const char* colour : {"green", "red", "blue"})
            WriteShapeSprite(dir,
                             kSpriteKindFolder + "su_spritemable/su_spritemable_" + colour,
                             12, static_cast<uint8_t>(colour[0]), &SpiritShape, 30);
    }
    MableHost state;
};

TEST_F(SpriteKindFrame, CarrotsMeteorRootAndSpirits) {
    WriteAll();
    AimCamera(0.0f, -30.0f, 170.0f, {0.0f, -6.0f, 4.0f});
    state.mable = true;
    CMeteorEffect carrots;
    carrots.effectId = 1111;
    // Id and parameter are read by Init, so they are set before it. Ten carrots 10 ticks apart put
    // several stages of the fall into one picture.
    carrots.param = 3;
    carrots.position[0] = -8.0f;
    CMeteorEffect meteor;
    meteor.effectId = 1112;
    meteor.position[0] = 12.0f;
    meteor.position[2] = 10.0f;
    CRootTwistEffect root;
    root.position[0] = 10.0f;
    root.position[2] = -8.0f;
    CSpriteMableEffect spirits;
    spirits.position[2] = 12.0f;
    std::vector<CEffect*> kinds = {&carrots, &meteor, &root, &spirits};
    for (CEffect* kind : kinds) kind->Init();
    // Forty ticks stay below the hit at 48 and the 64 of a full play, so the first carrot and the
    // meteor are still in the air when the frame is drawn.
    for (int i = 0; i < 40; ++i)
        for (CEffect* kind : kinds) kind->Process();
    const tal::test::RgbImage frame = DrawFrame(
        [&] {
            for (CEffect* kind : kinds) kind->Render();
        },
        0xFF283020);

    // With the option off the spirits go on circling but draw nothing.
    state.mable = false;
    spirits.Process();
    const tal::test::RgbImage hidden = DrawFrame([&] { spirits.Render(); }, 0xFF283020);
    for (CEffect* kind : kinds) kind->ReleaseParticles();
    // The animations and sprites let go of their pictures while those still exist.
    CResMgr::GetInstance().UnloadAll();
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "effect_sprite_kinds", 3, 24));
    // An empty picture has no lit pixels either and would let the count below pass, so it is ruled
    // out first.
    ASSERT_FALSE(hidden.pixels.empty());
    size_t lit = 0;
    // The top byte is masked off, and every pixel that differs from the background colour counts
    // as drawn.
    for (uint32_t pixel : hidden.pixels)
        if ((pixel & 0xFFFFFFu) != 0x283020u) ++lit;
    EXPECT_EQ(lit, 0u);
}

}  // namespace sprite_kind_test
