// The weapon and glow slots of a player character: names by job and view,
// the per-job class substitutions, the glow lookup order and the setters'
// stop rules.
#include "CharacterFixture.h"
#include "actor/CUIResourceMgr.h"
#include "gamestate/LookState.h"
#include "platform/CodePage.h"
#include "resource/CActRes.h"
#include "resource/CSprRes.h"
#include "support/DiskPath.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using tal::test::CharacterTest;
using tal::test::Cp949;

// Each test gets a spawned character and a script that names the weapon of class 0 only. Asking
// for another class raises a script error, so such an item has no name to load by.
class WeaponSpritesTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        // Every item of the fixtures is of class 0; its own sprite name is the blade's.
        Script(R"(function ReqWeaponNameByClassNum(c) if c == 0 then return "_mirel_blade" end error("none") end)");
        // Files are looked up once: the glow is there from the start or never.
        if (withGlow) WriteGlow();
        pc = SpawnCharacter(40);
    }
    void WriteGlow() {
        // Both glow files are byte copies of the blade's own, so they load as it does, and only
        // the ending of the name tells glow from blade.
        for (const char* ext : {".spr", ".act"}) {
            const std::string from = dir.Read(std::string("data/sprite/인간족/초보자/초보자_남_mirel_blade") + ext);
            dir.Write(std::string("data/sprite/인간족/초보자/초보자_남_mirel_blade_검광") + ext, from);
        }
    }
    static std::string Name(const CRes* res) { return res ? res->GetName() : std::string(); }
    bool withGlow = false;
    CPc* pc = nullptr;
};

class WeaponGlowTest : public WeaponSpritesTest {
protected:
    // The flag is set in the constructor because the test framework builds the fixture before it
    // calls SetUp, and SetUp is where the files are written.
    WeaponGlowTest() { withGlow = true; }
};

TEST_F(WeaponSpritesTest, WeaponClassesSubstitutedByRenderJob) {
    // The view depends on job and class together: class 6 gives view 2 for job 6, view 1 for jobs
    // 17 and 4040, and stays 6 for jobs 1, 2 and 12.
    struct Case {
        int job, weaponClass, view;
    } cases[] = {{2, 5, 10},   {4039, 5, 10}, {2, 6, 6},    {6, 6, 2},     {4029, 8, 2},  {6, 5, 5},
                 {12, 6, 6},   {17, 6, 1},    {4040, 6, 1}, {4108, 7, 2},  {12, 8, 2},    {1, 6, 6}};
    for (const Case& c : cases) {
        pc->job = c.job;
        EXPECT_EQ(pc->MapWeaponClassForJob(c.weaponClass), c.view) << c.job << " " << c.weaponClass;
    }
}

TEST_F(WeaponSpritesTest, TwoWeaponViewsInEitherHandOrder) {
    // The order of the hands matters for some pairs: 1101 with 1201 gives 28 either way, while
    // 1301 right and 1101 left gives 6 and the reverse gives 30.
    struct Case {
        int right, left, view;
    } cases[] = {{1101, 1201, 28}, {1201, 1101, 28}, {1301, 1101, 6},  {1101, 1301, 30}, {1201, 1301, 29},
                 {1101, 1102, 26}, {1201, 1202, 25}, {1301, 1302, 27}, {0, 1201, 1},     {0, 0, 0},
                 {1501, 1201, 0},  {13401, 0, 2},    {510001, 0, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(CPc::GetDualWieldView(c.right, c.left), c.view) << c.right << " " << c.left;
}

TEST_F(WeaponSpritesTest, OneWeaponLoadsByItemThenItsGlowByItemOrClass) {
    const std::string blade = Cp949("sprite\\인간족\\초보자\\초보자_남_mirel_blade.spr");
    pc->SetWeapon(1201, 0);
    EXPECT_EQ(pc->weaponId, 1201);
    EXPECT_EQ(Name(pc->GetLayerSpr(CPc::kWeapon)), blade);
    EXPECT_EQ(pc->GetLayerSpr(CPc::kWeaponGlow), nullptr) << "no glow file: slot 6 stays empty";

    // Empty hands empty both slots.
    pc->SetWeapon(0, 0);
    EXPECT_EQ(pc->GetLayerSpr(CPc::kWeapon), nullptr);
    EXPECT_EQ(pc->GetLayerSpr(CPc::kWeaponGlow), nullptr);
}

TEST_F(WeaponSpritesTest, SpecialBodiesKeepTheirSlots) {
    pc->SetWeapon(1201, 0);
    CSprRes* shown = pc->GetLayerSpr(CPc::kWeapon);
    ASSERT_NE(shown, nullptr);
    // Each bit is tried alone. Empty hands would otherwise clear the slot, so the same pointer
    // still there shows that the setter stopped after storing the ids.
    for (uint32_t bit : {12u, 16u, 18u, 27u, 28u}) {
        pc->optionBits = 1u << bit;
        pc->SetWeapon(0, 0);
        EXPECT_EQ(pc->GetLayerSpr(CPc::kWeapon), shown) << bit;
        EXPECT_EQ(pc->weaponId, 0) << "only the ids are stored";
    }
    pc->optionBits = 0;
    pc->costume30 = 1;
    pc->SetWeapon(0, 0);
    EXPECT_EQ(pc->GetLayerSpr(CPc::kWeapon), shown);
}

TEST_F(WeaponGlowTest, TheGlowOfOneWeaponIsLookedUpByItem) {
    pc->SetWeapon(1201, 0);
    EXPECT_EQ(Name(pc->GetLayerSpr(CPc::kWeaponGlow)), Cp949("sprite\\인간족\\초보자\\초보자_남_mirel_blade_검광.spr"));
    // A shield given as the weapon (class -1) with no sprite of its own draws nothing.
    Script(R"(function ReqWeaponNameByClassNum(c) error("none") end)");
    // The blade and its glow are still in the slots from the call above, so the two nulls show
    // that a failed lookup clears them and does not leave the old sprites up.
    pc->SetWeapon(2105, 0);
    EXPECT_EQ(pc->GetLayerSpr(CPc::kWeapon), nullptr);
    EXPECT_EQ(pc->GetLayerSpr(CPc::kWeaponGlow), nullptr);
}

TEST_F(WeaponGlowTest, TheViewSetterAndGlowCarryingViews) {
    pc->SetWeaponView(1, 0);
    EXPECT_NE(pc->GetLayerSpr(CPc::kWeapon), nullptr);
    EXPECT_NE(pc->GetLayerSpr(CPc::kWeaponGlow), nullptr) << "view 1 carries a glow";
    pc->SetWeaponView(1, 5);
    EXPECT_NE(pc->GetLayerSpr(CPc::kWeapon), nullptr);
    EXPECT_EQ(pc->GetLayerSpr(CPc::kWeaponGlow), nullptr) << "a left view: no glow";
    // Back to view 1 first, so that the slot holds a glow again and the null below comes from view
    // 10 and not from the left view before it.
    pc->SetWeaponView(1, 0);
    pc->SetWeaponView(10, 0);
    EXPECT_EQ(pc->GetLayerSpr(CPc::kWeaponGlow), nullptr) << "view 10 carries none";
    pc->SetWeaponView(0, 0);
    EXPECT_EQ(pc->GetLayerSpr(CPc::kWeapon), nullptr) << "nothing drawn for the pair";
    EXPECT_EQ(pc->leftHandId, 0);
}

// The Felyn jobs keep their race folder for the weapon whichever setter or
// path rule names it; the name table is still the folded job's.
TEST_F(WeaponSpritesTest, FelynJobsDrawTheirWeaponFromTheirOwnFolder) {
    // Jobs 4217 to 4221 are the range with its own folder; 4216 and 4222 stand just outside it and
    // catch a bound that is off by one.
    const struct {
        int job;
        const char* race;
    } cases[] = {{4217, "펠린족"}, {4218, "펠린족"}, {4219, "펠린족"}, {4220, "펠린족"},
                 {4221, "펠린족"}, {4018, "인간족"}, {4216, "인간족"}, {4222, "인간족"}};
    // The blade under both race folders, written before any lookup.
    const std::string blade = "data/sprite/인간족/초보자/초보자_남_mirel_blade";
    auto pairOf = [](int job) { return GetGameState().GetWeaponPair(JobSlot(job)); };
    // The files exist under both race folders, so a wrong folder would still load a sprite and be
    // caught by its name, not by an empty slot.
    for (const auto& c : cases)
        for (const char* race : {"펠린족", "인간족"})
            for (const char* ext : {".spr", ".act"}) {
                const std::string pair = tal::test::DiskPath(tal::platform::ToUtf8(949, pairOf(c.job)));
                dir.Write(std::string("data/sprite/") + race + "/" + pair + "_남_mirel_blade" + ext,
                          dir.Read(blade + ext));
            }
    ASSERT_TRUE(CUIResourceMgr::CreateInstance());
    for (const auto& c : cases) {
        const std::string path = Cp949(c.race) + "\\" + pairOf(c.job) + "_" + Cp949("남") + "_mirel_blade.spr";
        EXPECT_EQ(CUIResourceMgr::GetInstance()->GetWeaponPath(CUIResourceMgr::kSpr, c.job, 1, kBladeView, -1), path)
            << c.job;
        pc->job = c.job;
        pc->SetWeaponView(kBladeView, 0);
        EXPECT_EQ(Name(pc->GetLayerSpr(CPc::kWeapon)), "sprite\\" + path) << "by view, job " << c.job;
        // The slot is emptied first, since the view setter has just left the same sprite there and
        // the item setter's own work would not be seen.
        pc->SetWeapon(0, 0);
        pc->SetWeapon(1201, 0);
        EXPECT_EQ(Name(pc->GetLayerSpr(CPc::kWeapon)), "sprite\\" + path) << "by item, job " << c.job;
    }
    CUIResourceMgr::DestroyInstance();
}

}  // namespace
