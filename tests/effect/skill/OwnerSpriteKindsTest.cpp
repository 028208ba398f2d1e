// Sprites put on the owner, the cloak and the trail of copies: what each
// launches on its first frame, the Christmas parameters and sizes, the
// chimney smoke's launch offset, the cloak's sound and transparency, the
// halving trail, and one drawn frame of the dark breath.
#include "ActWriter.h"
#include "SkillEffectStage.h"
#include "SkillFrameFixture.h"
#include "SprWriter.h"
#include "actor/CHalluPC.h"
#include "resource/CResMgr.h"
#include "support/DiskPath.h"
#include "support/TempDir.h"

#include <bit>
#include <cmath>
#include <functional>
#include <string>

namespace owner_sprite_test {

using tal::test::SkillEffectStage;

// A one-motion light disc sprite with `actions` actions under data/sprite/.
void WriteDisc(const tal::test::TempDir& dir, const std::string& name, int actions = 1, int side = 16) {
    // Only palette entry 40, bytes 160 to 162, is set to light grey, and the disc is drawn in that
    // index with 0 around it. On the default side of 16 the centre is 7.5, between pixels. Every
    // action repeats the same image.
    tal::tools::SprFile sprite;
    sprite.palette = tal::tools::SamplePalette(3);
    sprite.palette[40 * 4] = sprite.palette[40 * 4 + 1] = sprite.palette[40 * 4 + 2] = 235;
    tal::tools::SprIndexedImage image;
    image.width = image.height = static_cast<uint16_t>(side);
    const float c = (static_cast<float>(side) - 1.0f) / 2.0f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) image.indices.push_back(std::hypot(x - c, y - c) <= c ? 40 : 0);
    sprite.indexed.push_back(image);
    tal::tools::ActFile act;
    for (int a = 0; a < actions; ++a) {
        tal::tools::ActMotionSpec motion;
        tal::tools::ActClipSpec clip;
        clip.spriteIndex = 0;
        motion.clips.push_back(clip);
        act.actions.push_back({motion});
    }
    const std::string path = tal::test::DiskPath("data/sprite/" + name);
    dir.Write(path + ".spr", tal::tools::BuildSpr(sprite));
    dir.Write(path + ".act", tal::tools::BuildAct(act));
}

// The resource cache is emptied before and after each test, because the tests write different
// files under the same names and a cached sprite would hide them.
class OwnerSpriteTest : public SkillEffectStage {
protected:
    void SetUp() override {
        SkillEffectStage::SetUp();
        CResMgr::GetInstance().UnloadAll();
    }
    void TearDown() override {
        SkillEffectStage::TearDown();
        CResMgr::GetInstance().UnloadAll();
    }
    tal::test::TempDir dir{true};
};

// The handlers are called directly, so one effect id serves all four rows. An effect made at frame
// 0 must launch exactly one piece, of type 5, and one made at frame 1 must launch nothing.
TEST_F(OwnerSpriteTest, EachPutsItsSpriteOnFrameZeroOnly) {
    struct Case {
        const char* label;
        std::function<void(CTalEffect*)> run;
        const char* sprite;
        const char* wave;
    };
    const Case cases[] = {
        {"aqua", [](CTalEffect* e) { e->ProcessAqua(); }, "이팩트\\성수뜨기", "effect\\EF_Aqua.wav"},
        {"christmas", [](CTalEffect* e) { e->ProcessChristmas(); }, "이팩트\\크리스마스", ""},
        {"dark breath", [](CTalEffect* e) { e->ProcessDarkBreath(); }, "이팩트\\DarkBreath", ""},
        {"chimney", [](CTalEffect* e) { e->ProcessChimneySmoke(); }, "이팩트\\굴뚝연기", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Five actions, since the Christmas handler picks one from 0 to 4.
        WriteDisc(dir, c.sprite, 5);
        // Sounds of the previous row would otherwise be counted in this one.
        host.played.clear();
        CTalEffect* e = Make(39, 0);
        c.run(e);
        const auto sprites = Prims(e, 5);
        ASSERT_EQ(sprites.size(), 1u);
        EXPECT_EQ(Prims(e).size(), 1u);
        // Found on disk only under its own name.
        EXPECT_NE(sprites[0]->GetSprName(), nullptr);
        EXPECT_NE(sprites[0]->GetActName(), nullptr);
        if (*c.wave)
            EXPECT_EQ(Waves(), std::vector<std::string>{c.wave});
        else
            EXPECT_TRUE(Waves().empty());
        CTalEffect* later = Make(39, 1);
        c.run(later);
        EXPECT_TRUE(Prims(later).empty());
    }
}

// Each parameter below 1 is raised to 1 in the effect itself, and the second one then becomes the
// animation delay: 0.5 turns into 1, while 3.0 stays and gives 3.
TEST_F(OwnerSpriteTest, ChristmasRaisesSmallParametersToOne) {
    struct Case {
        float first, second;
        float firstAfter, secondAfter;
        int delay;
    };
    // The last row covers NaN, for which every ordered comparison is false; a plain test for "less
    // than one" would let it through.
    const Case cases[] = {{0.0f, 0.5f, 1.0f, 1.0f, 1}, {2.0f, 3.0f, 2.0f, 3.0f, 3}, {-5.0f, NAN, 1.0f, 1.0f, 1}};
    for (const Case& c : cases) {
        CTalEffect* e = Make(165, 0);
        // The parameter slots are integers that carry the bits of a float, so they are written and
        // read back by bit cast and not by conversion.
        e->param[0] = std::bit_cast<int32_t>(c.first);
        e->param[1] = std::bit_cast<int32_t>(c.second);
        e->ProcessChristmas();
        ASSERT_EQ(Prims(e, 5).size(), 1u);
        EXPECT_EQ(std::bit_cast<float>(e->param[0]), c.firstAfter);
        EXPECT_EQ(std::bit_cast<float>(e->param[1]), c.secondAfter);
        EXPECT_EQ(Prims(e, 5)[0]->animDelay, c.delay);
        EXPECT_EQ(Prims(e, 5)[0]->lifeTime, 125);
    }
}

// Three in ten pictures are drawn practically invisible.
TEST_F(OwnerSpriteTest, ChristmasDrawsThreeInTenAtAHundredthSize) {
    WriteDisc(dir, "이팩트\\크리스마스", 5);
    int tiny = 0;
    // A seed of its own for every effect makes the 400 draws repeatable. Three in ten would be 120
    // small ones, well inside the bounds of 80 and 160.
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        tal::SeedPrimRand(seed);
        CTalEffect* e = Make(165, 0);
        e->ProcessChristmas();
        const CEffectPrim* p = Prims(e, 5)[0];
        EXPECT_TRUE(p->scale == 0.01f || p->scale == 1.0f);
        EXPECT_GE(p->curAction, 0);
        EXPECT_LE(p->curAction, 4);
        if (p->scale == 0.01f) ++tiny;
    }
    EXPECT_GT(tiny, 80);
    EXPECT_LT(tiny, 160);
}

// The effect's target point serves here as an offset, copied to the piece as it stands. With a
// life of 90 the fade starts at frame 60.
TEST_F(OwnerSpriteTest, ChimneySmokeRisesFromTheLaunchOffset) {
    CTalEffect* e = Make(373, 0);
    e->targetPoint = {3.0f, -12.0f, 4.0f};
    e->lifeTime = 90;
    e->ProcessChimneySmoke();
    ASSERT_EQ(Prims(e, 5).size(), 1u);
    const CEffectPrim* p = Prims(e, 5)[0];
    EXPECT_EQ(p->offset, (Vector3{3.0f, -12.0f, 4.0f}));
    EXPECT_EQ(p->lifeTime, 90);
    EXPECT_EQ(p->fadeOutFrame, 60);
}

TEST_F(OwnerSpriteTest, CloakSoundsOnceAndKeepsTheOwnerClear) {
    CTalEffect* e = Make(120, 0);
    e->drawShadow = 1;
    for (int f = 0; f < 5; ++f) {
        // Made opaque again before each call, so the handler has to bring alpha down to 50 on
        // every frame and not just the first, while leaving the colour itself alone.
        owner->SetColor(255, 10, 20, 30);
        e->frameCounter = f;
        e->ProcessCloaking();
        EXPECT_EQ(owner->colorA, 50);
        EXPECT_EQ(owner->colorR, 10);
    }
    // Five frames were run, so a single entry shows that the sound belongs to the first frame
    // alone.
    EXPECT_EQ(Waves(), std::vector<std::string>{"effect\\assasin_cloaking.wav"});
    EXPECT_EQ(e->drawShadow, 0);
}

class OwnerTrailTest : public SkillEffectStage {
protected:
    std::vector<CHalluPC*> Copies() const {
        std::vector<CHalluPC*> out;
        for (CGameObject* object : world.objects)
            if (auto* copy = dynamic_cast<CHalluPC*>(object)) out.push_back(copy);
        return out;
    }
    // The target point is where the trail starts. Frames 0 to 19 hold four launches, on frames 0,
    // 5, 10 and 15, and the world is not ticked, so all four copies are still there to be read.
    CTalEffect* Trail(CGameActor* on, const Vector3& from) {
        CTalEffect* e = Make(1081, 0);
        e->owner = on;
        e->targetPoint = from;
        for (int f = 0; f < 20; ++f) {
            e->frameCounter = f;
            e->ProcessHalluTrail();
        }
        return e;
    }
};

// Launched 40 units away: copies at 40, 20, 10 and 5, one every fifth frame.
TEST_F(OwnerTrailTest, CopiesWalkInHalvingTheDistance) {
    auto* pc = AddActor<CPc>(9001, 50.0f, 0.0f, 0.0f);
    Trail(pc, {10.0f, 0.0f, 0.0f});
    const auto copies = Copies();
    ASSERT_EQ(copies.size(), 4u);
    const float distances[4] = {40.0f, 20.0f, 10.0f, 5.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(pc->pos[0] - copies[i]->pos[0], distances[i]) << i;
        EXPECT_EQ(copies[i]->colorA, 180);
        EXPECT_EQ(copies[i]->colorB, 0);
    }
    EXPECT_EQ(pc->colorR, 200);
    EXPECT_EQ(pc->colorG, 200);
    EXPECT_EQ(pc->colorB, 0);
}

// A trail that starts on the owner has no gap to halve, so the target point must come through
// unchanged and each copy must stand exactly at the owner's x.
TEST_F(OwnerTrailTest, OnTheOwnerTheCopiesStayThere) {
    auto* pc = AddActor<CPc>(9001, 50.0f, 0.0f, 0.0f);
    CTalEffect* e = Trail(pc, {50.0f, 0.0f, 0.0f});
    EXPECT_EQ(e->targetPoint, (Vector3{50.0f, 0.0f, 0.0f}));
    for (const CHalluPC* copy : Copies()) EXPECT_EQ(copy->pos[0], 50.0f);
}

// The colour is still written to a plain actor, blue going to 0, but no copy is made from it.
TEST_F(OwnerTrailTest, OwnersThatAreNoPlayerCharacterGetTheTintOnly) {
    Trail(owner, {0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(Copies().empty());
    EXPECT_EQ(owner->colorB, 0);
}

using OwnerSpriteFrame = tal::test::SkillFrameTest;

TEST_F(OwnerSpriteFrame, DarkBreathIsARedPictureOnTheOwner) {
    WriteDisc(dir, "이팩트\\DarkBreath", 1, 64);
    CTalEffect* e = Make(212);
    e->ProcessDarkBreath();
    // The handler ran once, on launch; from here only the launched picture is stepped.
    for (int i = 0; i < 3; ++i) StepPieces(e);
    EXPECT_TRUE(MatchesGolden(DrawWorld(), "skill_owner_sprite", 3, 24));
}

}  // namespace owner_sprite_test
