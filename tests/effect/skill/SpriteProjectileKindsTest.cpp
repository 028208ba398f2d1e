// Sprite projectiles: which frames launch, how the rocket images fade and the
// fire-ball salvoes fan and colour, the speed that covers the distance in
// twenty frames, the rocket's drawn action from the camera, the fire-ball
// sound, and one drawn frame.
#include "ActWriter.h"
#include "SkillEffectStage.h"
#include "SkillFrameFixture.h"
#include "SprWriter.h"
#include "support/DiskPath.h"
#include "support/GoldenImage.h"
#include "resource/CResMgr.h"
#include "support/TempDir.h"

#include <cmath>
#include <string>
#include <vector>

namespace projectile_test {

using tal::test::SkillEffectStage;

// Code page 949 bytes, the form in which the effect gives the name. SetUp spells the same names in
// readable text for the files on disk.
const std::string kRocketSprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xb3\xb2_\xb7\xce\xc4\xcf\xc6\xae\xc6\xdd\xc4\xa1.spr";
const std::string kFireBallSprite = "\xc0\xcc\xc6\xd1\xc6\xae\\fireball.spr";

// A light disc sprite of one motion under data/sprite/.
void WriteDisc(const tal::test::TempDir& dir, const std::string& name, int side) {
    tal::tools::SprFile sprite;
    sprite.palette = tal::tools::SamplePalette(3);
    // Palette entries take four bytes, so this sets the three colour bytes of entry 40 to a light
    // grey.
    sprite.palette[40 * 4] = sprite.palette[40 * 4 + 1] = sprite.palette[40 * 4 + 2] = 240;
    tal::tools::SprIndexedImage image;
    image.width = image.height = static_cast<uint16_t>(side);
    // The centre lies between pixels when the side is even: for 8 it is 3.5. Pixel (1, 3) is about
    // 2.5 away and gets index 40, while the corner is about 4.9 away and gets 0.
    const float c = (static_cast<float>(side) - 1.0f) / 2.0f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) image.indices.push_back(std::hypot(x - c, y - c) <= c ? 40 : 0);
    sprite.indexed.push_back(image);
    tal::tools::ActFile act;
    tal::tools::ActMotionSpec motion;
    tal::tools::ActClipSpec clip;
    clip.spriteIndex = 0;
    motion.clips.push_back(clip);
    // One action of one motion, whose single clip shows the image written above.
    act.actions.push_back({motion});
    const std::string path = tal::test::DiskPath("data/sprite/" + name);
    dir.Write(path + ".spr", tal::tools::BuildSpr(sprite));
    dir.Write(path + ".act", tal::tools::BuildAct(act));
}

// The sprite's name as the effect gave it (the resource may add its folder).
bool NamedAs(const char* name, const std::string& expected) {
    // A null name counts as empty, so the check fails in the ordinary way instead of reading
    // through the pointer.
    const std::string got = name ? name : "";
    // The length is compared first because the subtraction is unsigned and would wrap for a
    // shorter name.
    return got.size() >= expected.size() && got.compare(got.size() - expected.size(), expected.size(), expected) == 0;
}

class SpriteProjectileKindsTest : public SkillEffectStage {
protected:
    void SetUp() override {
        SkillEffectStage::SetUp();
        // Resources cached by an earlier test are dropped before the discs are written, so the
        // sprites come from this test's folder.
        CResMgr::GetInstance().UnloadAll();
        WriteDisc(dir, "이팩트\\남_로켓트펀치", 8);
        WriteDisc(dir, "이팩트\\fireball", 8);
    }
    void TearDown() override {
        SkillEffectStage::TearDown();
        CResMgr::GetInstance().UnloadAll();
    }
    // The dispatcher's case for the id on each frame from first to last;
    // answers the frames that launched a projectile.
    std::vector<int> RunFrames(CTalEffect* e, int first, int last) {
        std::vector<int> launched;
        for (int f = first; f <= last; ++f) {
            // Counting before and after means that a frame is listed once, however many pieces it
            // launched.
            const size_t before = Prims(e, 5).size();
            e->frameCounter = f;
            // This goes through the effect's own OnProcess, so the choice of handler by id is
            // tested along with the launching.
            e->OnProcess();
            if (Prims(e, 5).size() > before) launched.push_back(f);
        }
        return launched;
    }
    tal::test::TempDir dir{true};
    CTalEffect* Aimed(int id, float dx, float dz) {
        CTalEffect* e = Make(id);
        // The target is given relative to the owner, so dx and dz alone set the distance and
        // direction of flight.
        e->targetPoint = {owner->pos[0] + dx, 0.0f, owner->pos[2] + dz};
        return e;
    }
};

TEST_F(SpriteProjectileKindsTest, RocketPunchesFireFourImagesThatFadeBehindTheFirst) {
    struct Case {
        int id;
        std::vector<float> alphas;
        int renderFlags;
        int red, green, blue;
    };
    const Case cases[] = {
        {806, {254.0f, 60.0f, 40.0f, 20.0f}, 1, 255, 255, 255},
        {935, {200.0f, 120.0f, 40.0f, -40.0f}, 5, 105, 255, 105},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Offsets of 60 and 80 make a distance of exactly 100, hence the speed of 5 a frame over
        // 20 frames checked below.
        CTalEffect* e = Aimed(c.id, 60.0f, 80.0f);
        // Running on to frame 12 shows that nothing follows the fourth image.
        EXPECT_EQ(RunFrames(e, 0, 12), (std::vector<int>{0, 2, 4, 6}));
        const auto images = Prims(e, 5);
        ASSERT_EQ(images.size(), 4u);
        for (size_t i = 0; i < images.size(); ++i) {
            const CEffectPrim* p = images[i];
            EXPECT_FLOAT_EQ(p->alpha, c.alphas[i]);
            EXPECT_EQ(p->lifeTime, 20);
            EXPECT_EQ(p->renderFlags, c.renderFlags);
            EXPECT_EQ(p->motionFlags & 0x100u, 0x100u);
            EXPECT_EQ((p->motionFlags & 0x200u) != 0, i == 0) << "only the first image";
            EXPECT_EQ(p->red, c.red);
            EXPECT_EQ(p->green, c.green);
            EXPECT_EQ(p->blue, c.blue);
            EXPECT_TRUE(NamedAs(p->GetSprName(), kRocketSprite)) << (p->GetSprName() ? p->GetSprName() : "none");
            EXPECT_FLOAT_EQ(p->speed, -100.0f / 20.0f) << "the distance in twenty frames";
        }
    }
}

TEST_F(SpriteProjectileKindsTest, FireBallsFlyThreeSalvoesOfFourFannedFiveDegreesApart) {
    struct Case {
        int id;
        int colours[3][3];
    };
    const Case cases[] = {
        {891, {{55, 55, 255}, {30, 30, 255}, {5, 5, 255}}},
        {913, {{155, 155, 255}, {130, 130, 255}, {105, 105, 255}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The host's list is shared by both ids, so it is emptied for the sound count below to
        // concern this id alone.
        host.played.clear();
        CTalEffect* e = Aimed(c.id, 0.0f, 90.0f);
        // A salvo starts every six frames and launches on four frames in a row.
        EXPECT_EQ(RunFrames(e, 0, 25), (std::vector<int>{0, 1, 2, 3, 6, 7, 8, 9, 12, 13, 14, 15}));
        const auto balls = Prims(e, 5);
        ASSERT_EQ(balls.size(), 12u);
        const float straight = balls[0]->direction;
        // Turns of the three salvoes, measured from the first ball.
        static constexpr float kTurn[3] = {0.0f, 5.0f, -5.0f};
        for (size_t i = 0; i < balls.size(); ++i) {
            const CEffectPrim* p = balls[i];
            // Four balls make a salvo. Ball 5 is the second of salvo 1, so it has alpha 160 and is
            // turned by 5 degrees.
            const size_t salvo = i / 4;
            EXPECT_FLOAT_EQ(p->alpha, 200.0f - 40.0f * static_cast<float>(i % 4));
            EXPECT_EQ(p->red, c.colours[salvo][0]);
            EXPECT_EQ(p->green, c.colours[salvo][1]);
            EXPECT_EQ(p->blue, c.colours[salvo][2]);
            // The remainder folds the difference into -180 to 180, so directions on either side of
            // 360 still compare as close.
            EXPECT_NEAR(std::remainder(p->direction - straight - kTurn[salvo], 360.0f), 0.0f, 1e-3f);
            EXPECT_EQ(p->motionFlags & 0x120u, 0x120u);
            EXPECT_EQ(p->renderFlags, 5);
            EXPECT_TRUE(NamedAs(p->GetSprName(), kFireBallSprite)) << (p->GetSprName() ? p->GetSprName() : "none");
        }
        // Once, at the listener, between the first and second salvo.
        ASSERT_EQ(host.played.size(), 1u);
        EXPECT_EQ(host.played[0].name, "effect\\EF_FireBall.wav");
        EXPECT_EQ(host.played[0].dx, 0.0f);
        EXPECT_EQ(host.played[0].dz, 0.0f);
    }
}

// With no distance to cover there is no direction to normalise, and a division by the zero length
// would put NaN into the matrix.
TEST_F(SpriteProjectileKindsTest, ATargetUnderfootGivesAStillProjectile) {
    for (const int id : {806, 935, 891, 913}) {
        SCOPED_TRACE(id);
        CTalEffect* e = Aimed(id, 0.0f, 0.0f);
        RunFrames(e, 0, 0);
        const auto prims = Prims(e, 5);
        ASSERT_EQ(prims.size(), 1u);
        EXPECT_EQ(prims[0]->speed, 0.0f);
        EXPECT_TRUE(std::isfinite(prims[0]->matrix.m[3][0]) && std::isfinite(prims[0]->matrix.m[2][2]));
        // Already at its target, it ends at its first step.
        Tick();
        // The piece may be gone after the tick, so its pointer is only looked up and not read
        // through.
        EXPECT_FALSE(IsLive(prims[0]));
    }
}

TEST_F(SpriteProjectileKindsTest, TheRocketsDrawnActionFollowsTheCamerasView) {
    // The target lies so that the direction from it to the effect is 30 degrees.
    struct Case {
        float longitude;
        int action;
    };
    // Taking 30 less the longitude, wrapped to 0 to 360, the rows stand for 40, 70, 220, 320, 165
    // and 115 degrees. So 70 and 115 share action 2, and 165 and 220 share action 4. The -40 row
    // covers a longitude below zero.
    const Case cases[] = {{350.0f, 0}, {-40.0f, 2}, {170.0f, 4}, {70.0f, 6}, {225.0f, 4}, {275.0f, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.longitude);
        // Set before the launch, because the action is read straight after it with no step
        // between.
        camera.longitude = c.longitude;
        CTalEffect* e = Aimed(806, -50.0f * GetCos(30), -50.0f * GetSin(30));
        RunFrames(e, 0, 0);
        const auto prims = Prims(e, 5);
        ASSERT_EQ(prims.size(), 1u);
        EXPECT_EQ(prims[0]->curAction, c.action);
    }
}

// ---- Golden frame -------------------------------------------------------------------

class SpriteProjectileFrameTest : public tal::test::SkillFrameTest {};

TEST_F(SpriteProjectileFrameTest, FireBallsFanOutTowardTheTarget) {
    WriteDisc(dir, "이팩트\\fireball", 40);
    // The camera looks at z = 60, halfway from the origin to the target, so the whole flight is in
    // view.
    AimCamera(0.0f, -80.0f, 260.0f, {0.0f, -10.0f, 60.0f});
    CTalEffect* e = Make(891);
    e->targetPoint = {0.0f, 0.0f, 120.0f};
    // The last ball is launched on frame 15, so after 14 steps the third salvo is still
    // incomplete.
    Tick(14);
    EXPECT_TRUE(tal::test::MatchesGolden(DrawWorld(), "skill_sprite_projectile", 3, 24));
}

}  // namespace projectile_test
