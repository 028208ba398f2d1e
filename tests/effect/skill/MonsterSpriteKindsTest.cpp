// Monster sprites and sprite primitives: which ids reach which variant and
// sprite, how many sprites each variant adds and where they stand, the mavka
// and m_ef launches, the endless digital space, and one drawn ring of sprites.
#include "ActWriter.h"
#include "SkillEffectStage.h"
#include "SkillFrameFixture.h"
#include "SprWriter.h"
#include "kinds/ShapeSprite.h"
#include "resource/C3dAttr.h"
#include "resource/CResMgr.h"
#include "support/DiskPath.h"
#include "support/GoldenImage.h"
#include "support/TempDir.h"

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace monster_sprite_test {

using tal::test::SkillEffectStage;

// "몬스터\" and "이팩트\" as the game names them (code-page bytes), under
// the sprite folder the resources are named by.
const std::string kMonster = "sprite\\\xb8\xf3\xbd\xba\xc5\xcd\\";
// Both prefixes end in a backslash, so the tests append the bare stem and extension to get the
// full name they compare with.
const std::string kEffect = "sprite\\\xc0\xcc\xc6\xd1\xc6\xae\\";

// The bound is on the squared radius, so the disc reaches to about 0.894 along either axis, not to
// 0.8.
bool MonsterDisc(float u, float v) { return u * u + v * v <= 0.8f; }

// Writes a small sprite for each name the effects ask for, then drives the effects by setting
// their frame counter by hand. The world is not ticked unless a test does so itself, so sprites
// and effects do not age between the frames of a run.
class MonsterSpriteKindsTest : public SkillEffectStage {
protected:
    // The sprites the effects name, so that the primitives keep them.
    void SetUp() override {
        SkillEffectStage::SetUp();
        // The resource manager is one instance shared by the whole process, so sprites cached by
        // an earlier test could answer for this one's files. It is emptied again in TearDown for
        // the same reason.
        CResMgr::GetInstance().UnloadAll();
        for (const char* stem : {"geographer", "워그", "lutelady", "succubus", "mineral", "frostlurk", "garm",
                                 "miyabi_ningyo", "garden_keeper", "ifrit", "ginseng_bullet", "nepenthes2_bullet",
                                 "imp", "mavka"})
            tal::test::WriteShapeSprite(dir, std::string("data/sprite/몬스터/") + stem, 1, 20, MonsterDisc, 0, 8);
        for (const char* stem : {"m_ef03", "m_ef05", "digital_space/digital_space"})
            tal::test::WriteShapeSprite(dir, std::string("data/sprite/이팩트/") + stem, 1, 20, MonsterDisc, 0, 8);
    }
    void TearDown() override {
        // The stage goes first, then the resources that its effects were using.
        SkillEffectStage::TearDown();
        CResMgr::GetInstance().UnloadAll();
    }
    // As a member it is destroyed after TearDown has run, so the files are still on disk while the
    // resources are unloaded.
    tal::test::TempDir dir{true};

    // Every frame from 0 to last through the id's dispatcher.
    void RunDispatch(CTalEffect* e, int last) {
        // The last frame is included: RunDispatch(ring, 12) makes 13 calls, for frames 0 to 12.
        for (int f = 0; f <= last; ++f) {
            e->frameCounter = f;
            e->ProcessExtended();
        }
    }
    // The sprite's place relative to the owner: distance and whole-degree angle.
    std::pair<float, int> Polar(const CEffectPrim* p) const {
        // With dx given first, angle 0 points along +z and grows toward +x. The sum with 360
        // brings negative results into 0 to 359: dx = -40, dz = 0 gives -90 and so 270. Height
        // plays no part in the distance.
        const float dx = p->pos[0] - owner->pos[0], dz = p->pos[2] - owner->pos[2];
        const int a = static_cast<int>(std::lround(std::atan2(dx, dz) * 180.0 / 3.14159265358979));
        return {std::hypot(dx, dz), (a + 360) % 360};
    }
};

struct MonsterCase {
    int id;
    const char* stem;  // under "몬스터\"
    size_t sprites;    // one per frame below the variant's limit
    // Expected in the first slot of the sprite's first band.
    uint8_t style;
};

// Frames 0 to 60 go past the highest limit in the table, 50, so an id that kept adding sprites
// would show up as a larger count. For 866 the sprites come from ten frames and the other 51 add
// none.
TEST_F(MonsterSpriteKindsTest, EachIdAddsItsMonsterOncePerFrameBelowItsLimit) {
    const MonsterCase cases[] = {
        {853, "geographer", 50, 0},          {866, "\xbf\xf6\xb1\xd7", 10, 2}, {868, "lutelady", 10, 3},
        {870, "succubus", 10, 4},            {872, "mineral", 10, 4},         {874, "frostlurk", 10, 6},
        {876, "garm", 10, 7},                {878, "miyabi_ningyo", 10, 8},   {915, "garden_keeper", 20, 9},
        {916, "ifrit", 20, 4},               {917, "ifrit", 20, 6},           {918, "ifrit", 20, 8},
        {922, "ginseng_bullet", 30, 13},     {927, "nepenthes2_bullet", 30, 8}, {929, "imp", 20, 8},
    };
    for (const MonsterCase& c : cases) {
        SCOPED_TRACE(c.id);
        CTalEffect* e = Make(c.id);
        // Longer than the 61 frames run, so the count is set by the variant's limit and not by the
        // effect's end.
        e->lifeTime = 80;
        RunDispatch(e, 60);
        const auto sprites = Prims(e, 153);
        // Fatal on purpose: the lines below index the first sprite, which must exist.
        ASSERT_EQ(sprites.size(), c.sprites);
        EXPECT_STREQ(sprites[0]->GetSprName(), (kMonster + c.stem + ".spr").c_str());
        EXPECT_STREQ(sprites[0]->GetActName(), (kMonster + c.stem + ".act").c_str());
        EXPECT_EQ(sprites[0]->bands[0].reached[0], c.style);
        // Ids 878, 918, 927 and 929 share style 8, so the style alone cannot tell them apart; this
        // slot is 1 for 929 and 0 for the others in the table.
        EXPECT_EQ(sprites[0]->bands[0].reached[2], c.id == 929 ? 1 : 0);
        EXPECT_EQ(sprites[0]->bands[1].enabled, 0);
        EXPECT_LE(sprites[0]->bands[1].reached[1], 2);
        world.RemoveObject(e);
    }
}

// Checks three layouts: the even ring of 866, the random scatter of 853 and the rings with
// repeating distances of 922 and 927.
TEST_F(MonsterSpriteKindsTest, RingsStandAtTheirDistancesAndAnglesAndEndWithTheEffect) {
    CTalEffect* ring = Make(866);
    ring->lifeTime = 60;
    RunDispatch(ring, 12);
    const auto wargs = Prims(ring, 153);
    ASSERT_EQ(wargs.size(), 10u);
    for (size_t f = 0; f < wargs.size(); ++f) {
        SCOPED_TRACE(f);
        const auto [d, a] = Polar(wargs[f]);
        EXPECT_NEAR(d, 40.0f, 1e-3f);
        // Sprite f stands at 36 degrees times f, so the ten fill the circle from 0 to 324 without
        // a repeat. This is the angle as Polar measures it, from +z.
        EXPECT_EQ(a, static_cast<int>(36 * f) % 360);
        // A sprite added on frame f gets only the frames left: the one from frame 7 has 53, so it
        // ends on frame 60 with the first one.
        EXPECT_EQ(wargs[f]->lifeTime, 60 - static_cast<int>(f)) << "every sprite ends with the effect";
        EXPECT_FLOAT_EQ(wargs[f]->scale, 0.6f);
        // The action is only bounded, to the eight directions 0 to 7, because the test does not
        // fix which one is taken.
        EXPECT_GE(wargs[f]->curAction, 0);
        EXPECT_LE(wargs[f]->curAction, 7);
    }

    CTalEffect* scatter = Make(853);
    RunDispatch(scatter, 49);
    std::set<int> angles;
    for (const CEffectPrim* p : Prims(scatter, 153)) {
        const auto [d, a] = Polar(p);
        // The small margin absorbs the rounding of taking the distance back out of the two
        // coordinates.
        EXPECT_GE(d, 5.0f - 1e-3f);
        EXPECT_LE(d, 49.0f + 1e-3f);
        angles.insert(a);
    }
    // Fifty sprites can give at most fifty whole-degree angles, and random ones may coincide, so
    // the test asks for only more than twenty.
    EXPECT_GT(angles.size(), 20u) << "the scattered sprites are spread at random";

    // Ginseng and pitcher-plant rings come back to a distance every third frame.
    for (int id : {922, 927}) {
        CTalEffect* e = Make(id);
        RunDispatch(e, 5);
        const auto s = Prims(e, 153);
        ASSERT_EQ(s.size(), 6u);
        EXPECT_NEAR(Polar(s[3]).first, Polar(s[0]).first, 1e-3f);
        EXPECT_NEAR(Polar(s[4]).first, Polar(s[1]).first, 1e-3f);
        EXPECT_LT(Polar(s[0]).first, Polar(s[1]).first);
        EXPECT_NEAR(Polar(s[5]).first, id == 922 ? 22.0f : 20.0f, 1e-3f);
    }
}

TEST_F(MonsterSpriteKindsTest, EachSpriteStandsOnTheGroundUnderItself) {
    // A slope rising toward +x: a cell's height is its column.
    C3dAttr grid;
    grid.SetSize(40, 40);
    for (int row = 0; row < 40; ++row)
        for (int column = 0; column < 40; ++column) {
            AttrCell* cell = grid.GetCell(column, row);
            // Heights are stored negated, so rising ground gets smaller values. Corners 0 and 2
            // take the column and 1 and 3 the next one, so neighbours join without a step: column
            // 5 ends at -6, where column 6 begins.
            cell->h[0] = cell->h[2] = -static_cast<float>(column);
            cell->h[1] = cell->h[3] = -static_cast<float>(column + 1);
        }
    // The world only points at this local grid, so the pointer has to be cleared before the test
    // returns and the grid is destroyed.
    world.attr = &grid;
    CTalEffect* e = Make(866);
    RunDispatch(e, 9);
    std::set<float> heights;
    for (const CEffectPrim* p : Prims(e, 153)) {
        EXPECT_FLOAT_EQ(p->pos[1], world.GetHeight(p->pos[0], p->pos[2]));
        heights.insert(p->pos[1]);
    }
    // Sprites that all took the ground under the owner would share one height. At distance 40 the
    // ten angles give x offsets of 0 and about plus or minus 23.5 and 38, which the slope turns
    // into different heights.
    EXPECT_GT(heights.size(), 3u);
    world.attr = nullptr;
}

// Ids 851 and 852 launch the same sprite and differ here only in the variant number, 0 or 2, which
// every band of every launched piece has to carry.
TEST_F(MonsterSpriteKindsTest, MavkaLaunchesTenSpritesOnItsFirstTenFrames) {
    for (const auto& [id, variant] : {std::pair{851, 0}, std::pair{852, 2}}) {
        SCOPED_TRACE(id);
        CTalEffect* e = Make(id);
        e->lifeTime = 70;
        RunDispatch(e, 30);
        const auto mavka = Prims(e, 152);
        ASSERT_EQ(mavka.size(), 10u);
        for (const CEffectPrim* p : mavka) {
            EXPECT_STREQ(p->GetSprName(), (kMonster + "mavka.spr").c_str());
            // Each launch gets the effect's whole life, unlike the ring sprites of 866, which lose
            // one frame for each frame they start late.
            EXPECT_EQ(p->lifeTime, 70);
            EXPECT_TRUE(p->renderFlags & 0x200);
            for (const RingBand& band : p->bands) {
                EXPECT_EQ(band.reached[0], variant);
                EXPECT_FLOAT_EQ(band.size, 2.0f);
                for (int k = 0; k < 12; ++k) EXPECT_LT(band.heights[k], 360.0f);
            }
        }
        world.RemoveObject(e);
    }
}

// Each group is one primitive with four bands in use, and running frames 0 to 5 must not add a
// third group.
TEST_F(MonsterSpriteKindsTest, MEfSpritesMakeTwoGroupsOfFourTheSecondTurnedHalfway) {
    struct Case {
        int id;
        const char* sprite;
        uint8_t style;
    };
    for (const Case& c : {Case{901, "m_ef03.spr", 0}, Case{923, "m_ef03.spr", 1}, Case{941, "m_ef05.spr", 4}}) {
        SCOPED_TRACE(c.id);
        CTalEffect* e = Make(c.id);
        RunDispatch(e, 5);
        const auto groups = Prims(e, 167);
        ASSERT_EQ(groups.size(), 2u);
        for (int g = 0; g < 2; ++g) {
            EXPECT_STREQ(groups[g]->GetSprName(), (kEffect + c.sprite).c_str());
            EXPECT_TRUE(groups[g]->motionFlags & 0x200);
            for (int i = 0; i < 4; ++i) {
                const RingBand& band = groups[g]->bands[i];
                // Group 0 covers 0, 45, 90 and 135 degrees and group 1 covers 180 to 315, so
                // together the eight places go round the circle in even steps.
                const int angle = 180 * g + 45 * i;
                EXPECT_EQ(band.startAngle, angle);
                // Here x follows the cosine and z the sine, so angle 0 lies along +x, unlike the
                // angles Polar returns.
                EXPECT_NEAR(band.points[0].x, GetCos(angle) * 5.0f, 1e-5f);
                EXPECT_NEAR(band.points[0].z, GetSin(angle) * 5.0f, 1e-5f);
                EXPECT_EQ(band.reached[0], c.style);
            }
        }
        world.RemoveObject(e);
    }
}

TEST_F(MonsterSpriteKindsTest, DigitalSpaceNeverEndsByAgeAndKeepsOneSprite) {
    CTalEffect* e = Make(1240);
    e->lifeTime = 30;
    // Runs through the stage's own tick, not RunDispatch, because the test is about ageing: 100
    // ticks are more than three times the 30-frame life.
    Tick(100);
    ASSERT_TRUE(IsLive(e));
    // After 100 ticks the counter can be below 30 only if it has been set back on the way; the
    // sprite's own counter is held to the same bound below.
    EXPECT_LT(e->frameCounter, 30);
    const auto space = Prims(e, 168);
    ASSERT_EQ(space.size(), 1u);
    EXPECT_STREQ(space[0]->GetSprName(), (kEffect + "digital_space\\digital_space.spr").c_str());
    EXPECT_EQ(space[0]->renderFlags, 0x209);
    EXPECT_EQ(space[0]->loopAnim, 1);
    EXPECT_LT(space[0]->counter, 30);
}

// ---- Golden frame -------------------------------------------------------------------

class MonsterSpriteFrameTest : public tal::test::SkillFrameTest {
protected:
    // An eight-action sprite of one orange disc under data/sprite/.
    void WriteMonster(const std::string& name) {
        tal::tools::SprFile sprite;
        sprite.palette = tal::tools::SamplePalette(3);
        // A palette entry takes four bytes, so colour 40 starts at byte 160; the three bytes set
        // here are its red, green and blue.
        sprite.palette[40 * 4] = 250;
        sprite.palette[40 * 4 + 1] = 150;
        sprite.palette[40 * 4 + 2] = 40;
        tal::tools::SprIndexedImage image;
        constexpr int kSide = 64;
        image.width = image.height = kSide;
        // The centre falls between pixels, at 31.5, which keeps the disc symmetric on an even
        // side. Pixels farther out than 31.5, such as the corners at about 44.5, get index 0.
        const float c = (kSide - 1) / 2.0f;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) image.indices.push_back(std::hypot(x - c, y - c) <= c ? 40 : 0);
        sprite.indexed.push_back(image);
        tal::tools::ActFile act;
        // All eight actions show the same image, so the picture does not depend on which action a
        // sprite takes.
        for (int a = 0; a < 8; ++a) {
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
};

TEST_F(MonsterSpriteFrameTest, TenWargsStandInARingAroundTheOwner) {
    WriteMonster("몬스터\\워그");
    AimCamera(0.0f, -40.0f, 330.0f, {0.0f, 0.0f, -12.0f});
    // The test owns this effect and never adds it to the world, so the Tick below does not advance
    // its frame counter; the loop sets it.
    auto e = std::make_unique<CTalEffect>();
    e->owner = owner;
    e->effectId = 866;
    e->lifeTime = CTalEffect::kEndless;
    for (int f = 0; f <= 40; ++f) {
        e->frameCounter = f;
        // Calls the handler directly with 2, the style the table above gives for 866. The tick
        // that follows lets the sprites already placed age in step with the frames.
        e->ProcessMonsterSprites(2);
        Tick();
    }
    EXPECT_TRUE(tal::test::MatchesGolden(DrawWorld(), "skill_monster_sprites", 3, 24));
}

}  // namespace monster_sprite_test
