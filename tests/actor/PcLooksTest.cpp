// Player characters: the nine layer slots loaded from the path rules, the
// operator sprites of yellow-listed accounts, the look setters' rules, the
// layer order per direction and the path rules table (race x sex x hair x
// costume, byte for byte), and the marker over a disguised character.
#include "CharacterFixture.h"
#include "actor/CUIResourceMgr.h"
#include "gamestate/AccountLists.h"
#include "resource/CActRes.h"
#include "resource/CImfRes.h"
#include "resource/CResMgr.h"
#include "resource/CSprRes.h"

#include <gtest/gtest.h>

namespace {

using tal::test::CharacterTest;
using tal::test::Cp949;

class PcLooksTest : public CharacterTest {
protected:
    std::string Name(const CRes* res) { return res ? res->GetName() : std::string(); }
};

// Resources keep their names with the folder of their kind.
TEST_F(PcLooksTest, LooksLoadTheirLayersByThePathRules) {
    CPc* pc = SpawnCharacter(7);
    EXPECT_EQ(Name(pc->GetLayerSpr(CPc::kBody)), Cp949("sprite\\인간족\\몸통\\남\\초보자_남.spr"));
    EXPECT_EQ(Name(pc->GetLayerAct(CPc::kHead)), Cp949("sprite\\인간족\\머리통\\남\\2_남.act"));
    EXPECT_EQ(Name(pc->GetLayerSpr(CPc::kHeadTop)), Cp949("sprite\\악세사리\\남\\남_frost_cap.spr"));
    EXPECT_EQ(Name(pc->GetLayerSpr(CPc::kWeapon)), Cp949("sprite\\인간족\\초보자\\초보자_남_mirel_blade.spr"));
    EXPECT_EQ(pc->GetLayerSpr(CPc::kHeadBottom), nullptr) << "no bottom headgear";
    EXPECT_EQ(pc->GetLayerSpr(CPc::kWeaponGlow), nullptr) << "no glow file";
    EXPECT_EQ(pc->imfName, Cp949("초보자_남.imf"));
    // The render object's own pair mirrors the body slot.
    EXPECT_STREQ(pc->GetSprName(), pc->GetLayerSpr(CPc::kBody)->GetName());

    // The copies take a character over by name.
    std::vector<std::string> acts, sprs;
    pc->GetLayerActNames(acts);
    pc->GetLayerSprNames(sprs);
    ASSERT_EQ(acts.size(), 9u);
    CPc copy;
    copy.SetLayerActNames(acts);
    copy.SetLayerSprNames(sprs);
    for (int slot = 0; slot < CPc::kLayerCount; ++slot)
        EXPECT_EQ(copy.GetLayerSpr(slot), pc->GetLayerSpr(slot)) << slot;

    // A female of the other hair table.
    CPc* her = SpawnCharacter(8, 0);
    EXPECT_EQ(Name(her->GetLayerSpr(CPc::kHead)), Cp949("sprite\\인간족\\머리통\\여\\4_여.spr"));
    EXPECT_EQ(Name(her->GetLayerSpr(CPc::kHeadTop)), Cp949("sprite\\악세사리\\여\\여_frost_cap.spr"));
}

TEST_F(PcLooksTest, YellowListedAccountsShowTheOperatorSpritesAndNoGlow) {
    auto& lists = tal::GetOperatorAccountLists();
    lists.yellow = {21};
    CPc* pc = Spawn<CPc>(21);
    pc->SetSex(1);
    pc->SetLayerSpr(CPc::kBody, "whatever.spr");
    pc->SetLayerSpr(CPc::kWeaponGlow, Cp949("인간족\\초보자\\초보자_남_mirel_blade.spr"));
    pc->SetLayerSpr(CPc::kHeadTop, Cp949("악세사리\\남\\남_frost_cap.spr"));
    EXPECT_EQ(pc->GetLayerSpr(CPc::kWeaponGlow), nullptr) << "the glow is emptied";
    EXPECT_NE(pc->GetLayerSpr(CPc::kHeadTop), nullptr) << "headgears load normally";
    // The operator body has no file in the fixtures: the slot stays empty
    // rather than showing the name it was given.
    EXPECT_EQ(pc->GetLayerSpr(CPc::kBody), nullptr);
    // No account is a built-in operator unless the settings name it.
    EXPECT_FALSE(tal::IsBuiltInOperatorAccount(21));
    lists.builtInOperators = {21};
    EXPECT_TRUE(tal::IsBuiltInOperatorAccount(21));
    lists = {};
}

TEST_F(PcLooksTest, SetterRules) {
    CPc* pc = SpawnCharacter(9);
    // SetRobe with the current id or a keep flag changes nothing.
    Script("calls = 0 TB_Layer_Priority = { IsHelmRobe = function(id) calls = calls + 1 return id == 77 end }");
    pc->SetRobe(77, 0);
    EXPECT_EQ(pc->robeIsHelm, 1);
    pc->SetRobe(77, 0);
    pc->SetRobe(3, 1);
    lua_State* L = GetGameState().m_luaMgr->GetState();
    lua_getglobal(L, "calls");
    EXPECT_EQ(lua_tointeger(L, -1), 1);
    lua_pop(L, 1);
    EXPECT_EQ(pc->robeId, 77);

    // Attack speeds are capped at 432 ms unless the weapon class is 11.
    pc->weaponId = 1;
    pc->SetAttackMotionSpeed(500);
    EXPECT_FLOAT_EQ(pc->speedFactor, 1.0f);
    pc->weaponId = 11;
    pc->SetAttackMotionSpeed(500);
    EXPECT_FLOAT_EQ(pc->speedFactor, 500.0f / 432.0f);

    // Body palettes 0 and 1 without a costume become 1 for the first jobs.
    struct Case {
        int job, id, expected;
    } cases[] = {{4001, 0, 1}, {4010, 1, 0}, {4010, 5, 5}, {1, 1, 0}};
    for (const Case& c : cases) {
        pc->job = c.job;
        pc->SetBodyPalette(c.id);
        EXPECT_EQ(pc->paletteId, c.expected) << c.job << " " << c.id;
    }

    // A shield item in the left hand is the shield; a weapon is not.
    pc->SetLooks2(0, 1, 1, 1, 2101, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(pc->shieldId, 2101);
    pc->SetLooks2(0, 1, 1, 1, 1201, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(pc->shieldId, 0);

    // Jobs 19 and 20 keep their sex whatever was given.
    pc->sex = 0;
    pc->SetBodyJob(19);
    EXPECT_EQ(pc->sex, 1);
    pc->SetBodyJob(20);
    EXPECT_EQ(pc->sex, 0);
}

TEST_F(PcLooksTest, DualWieldViewsAndTheLooksRefresh) {
    struct Case {
        int right, left, view;
    } cases[] = {{1101, 1201, 28}, {1201, 1101, 28}, {1101, 1301, 30}, {1301, 1101, 6}, {0, 1201, 1}, {0, 0, 0}};
    for (const Case& c : cases) EXPECT_EQ(CPc::GetDualWieldView(c.right, c.left), c.view) << c.right << "+" << c.left;

    // The refresh reloads a small weapon pair through the view setter.
    CPc* pc = SpawnCharacter(10);
    pc->weaponId = 1;
    pc->leftHandId = 0;
    pc->SetLayerSpr(CPc::kWeapon, "");
    pc->SendMsg(nullptr, 105);
    EXPECT_NE(pc->GetLayerSpr(CPc::kWeapon), nullptr);
    pc->weaponId = 0;
    pc->SendMsg(nullptr, 136);
    EXPECT_EQ(pc->GetLayerSpr(CPc::kWeapon), nullptr) << "(0, 0) goes through SetWeapon and empties it";
}

TEST_F(PcLooksTest, LayerOrderByDirection) {
    CPc* pc = SpawnCharacter(11);
    const auto* imf = dynamic_cast<const CImfRes*>(CResMgr::GetInstance().GetByName(pc->imfName));
    ASSERT_NE(imf, nullptr);
    pc->baseAction = 0;
    pc->curMotion = 0;
    auto order = [&](int direction, const CImfRes* file) {
        pc->curAction = direction;
        std::vector<int> kinds;
        for (int position = 8; position >= 0; --position) kinds.push_back(pc->GetLayerAtPosition(file, position));
        return kinds;
    };
    EXPECT_EQ(order(0, imf), (std::vector<int>{0, 1, 2, 3, 4, 8, 5, 6, 7})) << "front: body, head, headgears, weapon";
    EXPECT_EQ(order(3, imf), (std::vector<int>{7, 0, 1, 2, 3, 4, 8, 5, 6})) << "back: the shield first";
    EXPECT_EQ(order(0, nullptr), order(0, imf)) << "without an order file the usual order";
    pc->curAction = 9;  // a direction outside 0..7
    EXPECT_EQ(pc->GetLayerAtPosition(imf, 4), 9);
    EXPECT_TRUE(CPc::IsWeaponAction(35));
    EXPECT_TRUE(CPc::IsWeaponAction(88));
    EXPECT_FALSE(CPc::IsWeaponAction(8));
}

// Repeated looks keep their layers without working them out again; every
// change of what they are made from shows at once.
TEST_F(PcLooksTest, RepeatedLooksKeepTheirLayersAndChangesShowAtOnce) {
    CPc* pc = Spawn<CPc>(12);
    struct Looks {
        int sex, head, bottom, top, mid;
    };
    auto apply = [&](const Looks& l) { pc->SetLooks2(0, l.sex, l.head, 0, 0, l.bottom, l.top, l.mid, 0, 0, 0); };
    auto slots = [&] {
        std::vector<std::string> names;
        for (int slot : {CPc::kBody, CPc::kHead, CPc::kHeadBottom, CPc::kHeadTop, CPc::kHeadMid})
            names.push_back(Name(pc->GetLayerSpr(slot)));
        return names;
    };
    const std::string maleBody = Cp949("sprite\\인간족\\몸통\\남\\초보자_남.spr");
    const std::string maleHead = Cp949("sprite\\인간족\\머리통\\남\\2_남.spr");
    const std::string maleCap = Cp949("sprite\\악세사리\\남\\남_frost_cap.spr");
    const std::string femaleBody = Cp949("sprite\\인간족\\몸통\\여\\초보자_여.spr");
    const std::string femaleHead = Cp949("sprite\\인간족\\머리통\\여\\4_여.spr");
    const std::string femaleCap = Cp949("sprite\\악세사리\\여\\여_frost_cap.spr");
    struct Step {
        Looks looks;
        std::vector<std::string> expected;  // body, head, bottom, top, mid
    } steps[] = {
        {{1, 1, 0, kCapView, 0}, {maleBody, maleHead, "", maleCap, ""}},
        {{1, 1, 0, kCapView, 0}, {maleBody, maleHead, "", maleCap, ""}},
        {{1, 1, 0, 0, 0}, {maleBody, maleHead, "", "", ""}},
        {{1, 1, 0, 0, kCapView}, {maleBody, maleHead, "", "", maleCap}},
        {{0, 2, kCapView, 0, kCapView}, {femaleBody, femaleHead, femaleCap, "", femaleCap}},
        {{1, 1, 0, kCapView, 0}, {maleBody, maleHead, "", maleCap, ""}},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        apply(steps[i].looks);
        EXPECT_EQ(slots(), steps[i].expected) << "step " << i;
        EXPECT_STREQ(pc->GetSprName(), pc->GetLayerSpr(CPc::kBody)->GetName()) << "step " << i;
    }

    // The same looks again hold the same resources, each referenced once more.
    const CRes* cap = pc->GetLayerSpr(CPc::kHeadTop);
    const int references = cap->RefCount();
    apply(steps[0].looks);
    EXPECT_EQ(pc->GetLayerSpr(CPc::kHeadTop), cap);
    EXPECT_EQ(cap->RefCount(), references);

    // A resource nobody holds going idle leaves the layers as they are; the
    // looks that want it again load it afresh.
    CResMgr& resources = CResMgr::GetInstance();
    CRes* idle = resources.GetByName(Cp949("인간족\\몸통\\여\\초보자_여.spr"));
    ASSERT_NE(idle, nullptr);
    ASSERT_EQ(idle->RefCount(), 0);
    resources.Unload(idle);
    apply(steps[0].looks);
    EXPECT_EQ(pc->GetLayerSpr(CPc::kHeadTop), cap);
    EXPECT_EQ(cap->RefCount(), references);
    apply(steps[4].looks);
    EXPECT_EQ(slots(), steps[4].expected);
    EXPECT_EQ(resources.GetByName(Cp949("인간족\\몸통\\여\\초보자_여.spr")), pc->GetLayerSpr(CPc::kBody));
    apply(steps[0].looks);

    // A slot written by other code is worked out again by the next looks.
    pc->SetLayerSpr(CPc::kHeadTop, "");
    apply(steps[0].looks);
    EXPECT_EQ(Name(pc->GetLayerSpr(CPc::kHeadTop)), maleCap);

    // The male cap's files under another word.
    auto writeMaleHat = [&](const std::string& word) {
        const std::string capFile = "남_frost_cap";
        for (const auto& [name, bytes] : tal::tools::BuildSampleCharacters())
            if (const size_t at = name.find(capFile); at != std::string::npos)
                dir.Write("data/" + name.substr(0, at) + "남" + word + name.substr(at + capFile.size()), bytes);
    };

    // New word tables give the same view another file.
    writeMaleHat("_snow_hood");
    Script("function ReqAccName(n) if n == 5 then return '_snow_hood' end error('none') end");
    GetGameState().BuildJobNameTableKR();
    apply(steps[0].looks);
    EXPECT_EQ(Name(pc->GetLayerSpr(CPc::kHeadTop)), Cp949("sprite\\악세사리\\남\\남_snow_hood.spr"));

    // A file that failed to load is tried again when the resource manager
    // would try it, not before: the same answer as asking the manager.
    Script("function ReqAccName(n) if n == 5 then return '_rain_hat' end error('none') end");
    GetGameState().BuildJobNameTableKR();
    apply(steps[0].looks);
    EXPECT_EQ(pc->GetLayerSpr(CPc::kHeadTop), nullptr);
    writeMaleHat("_rain_hat");
    clock.Advance(CResMgr::kIdlePurgeMs - 1);
    apply(steps[0].looks);
    EXPECT_EQ(pc->GetLayerSpr(CPc::kHeadTop), nullptr) << "the manager still answers its failure";
    clock.Advance(1);
    apply(steps[0].looks);
    EXPECT_EQ(Name(pc->GetLayerSpr(CPc::kHeadTop)), Cp949("sprite\\악세사리\\남\\남_rain_hat.spr"));

    // An account listed after its looks shows the operator sprites.
    tal::GetOperatorAccountLists().yellow = {12};
    apply(steps[0].looks);
    EXPECT_EQ(pc->GetLayerSpr(CPc::kBody), nullptr) << "the operator body has no file in the fixtures";
    tal::GetOperatorAccountLists() = {};
    apply(steps[0].looks);
    EXPECT_EQ(Name(pc->GetLayerSpr(CPc::kBody)), maleBody);
}

// The order file and the palettes are named again when their looks change,
// and put back when other code wrote them.
TEST_F(PcLooksTest, LookNamesFollowTheirLooks) {
    CPc* pc = Spawn<CPc>(13);
    struct Case {
        int sex, headPalette;
        const char* imf;
        const char* hairPalette;
    } cases[] = {
        {1, 3, "초보자_남.imf", "머리\\머리2_남_3.pal"},
        {1, 3, "초보자_남.imf", "머리\\머리2_남_3.pal"},
        {1, 4, "초보자_남.imf", "머리\\머리2_남_4.pal"},
        {0, 4, "초보자_여.imf", "머리\\머리4_여_4.pal"},
        {1, 3, "초보자_남.imf", "머리\\머리2_남_3.pal"},
    };
    for (const Case& c : cases) {
        pc->SetLooks2(0, c.sex, c.sex == 1 ? 1 : 2, 0, 0, 0, 0, 0, c.headPalette, 0, 0);
        EXPECT_EQ(pc->imfName, Cp949(c.imf)) << c.sex << " " << c.headPalette;
        EXPECT_EQ(pc->headPaletteName, Cp949(c.hairPalette)) << c.sex << " " << c.headPalette;
    }
    pc->imfName = "other.imf";
    pc->headPaletteName.clear();
    pc->SetLooks2(0, 1, 1, 0, 0, 0, 0, 0, 3, 0, 0);
    EXPECT_EQ(pc->imfName, Cp949("초보자_남.imf"));
    EXPECT_EQ(pc->headPaletteName, Cp949("머리\\머리2_남_3.pal"));
}

// The path rules for race x sex x hair x costume, as the client's files name them.
TEST_F(PcLooksTest, PathRulesTable) {
    ASSERT_TRUE(CUIResourceMgr::CreateInstance());
    const CUIResourceMgr& names = *CUIResourceMgr::GetInstance();
    struct Case {
        int job, sex, hair, costume;
        const char* body;
        const char* head;
        int correctedHair;
        const char* hairPalette;
    } cases[] = {
        {0, 1, 1, 0, "인간족\\몸통\\남\\초보자_남.spr", "인간족\\머리통\\남\\2_남.spr", 1, "머리\\머리2_남_3.pal"},
        {0, 0, 2, 0, "인간족\\몸통\\여\\초보자_여.spr", "인간족\\머리통\\여\\4_여.spr", 2, "머리\\머리4_여_3.pal"},
        {0, 1, 12, 3, "인간족\\몸통\\남\\costume_3\\초보자_남_3.spr", "인간족\\머리통\\남\\11_남.spr", 12,
         "머리\\머리11_남_3.pal"},
        {0, 0, 40, 0, "인간족\\몸통\\여\\초보자_여.spr", "인간족\\머리통\\여\\13_여.spr", 13, "머리\\머리13_여_3.pal"},
        {4218, 1, 0, 0, "펠린족\\몸통\\남\\summoner_남.spr", "펠린족\\머리통\\남\\10_남.spr", 10, nullptr},
        {4218, 0, 3, 2, "펠린족\\몸통\\여\\costume_2\\summoner_여_2.spr", "펠린족\\머리통\\여\\3_여.spr", 3, nullptr},
        {500, 1, 5, 0, nullptr, "인간족\\머리통\\남\\4_남.spr", 5, nullptr},
    };
    for (const Case& c : cases) {
        if (c.body) {
            EXPECT_EQ(names.GetBodySprPath(CUIResourceMgr::kSpr, c.job, c.sex, c.costume, 0), Cp949(c.body));
        }
        int hair = c.hair;
        EXPECT_EQ(names.GetHeadSprPath(CUIResourceMgr::kSpr, c.job, c.sex, hair), Cp949(c.head)) << c.job;
        EXPECT_EQ(hair, c.correctedHair) << c.job;
        if (c.hairPalette) {
            EXPECT_EQ(names.GetHeadPalPath(hair, c.job, c.sex, 3), Cp949(c.hairPalette));
        }
    }
    EXPECT_EQ(names.GetRaceFolder(4221), Cp949("펠린족"));
    EXPECT_EQ(names.GetRaceFolder(4222), Cp949("인간족"));
    EXPECT_EQ(names.GetAccessoryPathByName(CUIResourceMgr::kAct, 0, "_frost_cap"),
              Cp949("sprite\\악세사리\\여\\여_frost_cap.act"));
    EXPECT_EQ(names.GetAccessoryPath(CUIResourceMgr::kSpr, 0, 1, 1, 0), "") << "view 0 names no headgear";
    EXPECT_EQ(names.GetWeaponEffectPath(CUIResourceMgr::kSpr, 0, 1, 1, -1, 1),
              Cp949("인간족\\초보자\\초보자_남_mirel_blade_발광.spr"));
    EXPECT_EQ(names.GetImfPath(0, 0), Cp949("초보자_여.imf"));
    EXPECT_EQ(names.ReqRobSprName(3), "") << "the scripts name no robe";
    CUIResourceMgr::DestroyInstance();
}

// The marker comes with a disguise and goes with it or with a hiding
// option; a character that never had one makes none on its ticks.
TEST_F(PcLooksTest, TheDisguiseMarkerFollowsTheDisguiseTickByTick) {
    CPc* pc = SpawnCharacter(12);
    pc->OnProcess();
    EXPECT_EQ(pc->markerEffect, 0u);
    pc->SetDisguiseJob(kMonsterJob, 0);
    pc->OnProcess();
    const uint64_t first = pc->markerEffect;
    ASSERT_NE(first, 0u);
    EXPECT_NE(world.FindBySerial(first), nullptr);
    pc->OnProcess();
    EXPECT_EQ(pc->markerEffect, first) << "one marker, not one per tick";
    pc->optionBits = 0x40u;
    pc->OnProcess();
    EXPECT_EQ(pc->markerEffect, 0u) << "hidden: the marker ends";
    pc->optionBits = 0;
    pc->OnProcess();
    EXPECT_NE(pc->markerEffect, 0u);
    pc->SetDisguiseJob(-1, 0);
    pc->OnProcess();
    EXPECT_EQ(pc->markerEffect, 0u) << "the disguise is over";
}

// The mark of a negative mark value is kept over the character until a
// value of zero or more takes it away, however many values came between.
TEST_F(PcLooksTest, TheKeptMarkLeavesWhenTheMarkValueClears) {
    CPc* pc = SpawnCharacter(13);
    pc->SetMark(-1);
    const uint64_t mark = pc->linked[10];
    ASSERT_NE(mark, 0u);
    ASSERT_NE(world.FindBySerial(mark), nullptr);
    pc->SetMark(-1);
    EXPECT_EQ(pc->linked[10], mark) << "one kept mark";
    pc->SetMark(0);
    EXPECT_EQ(world.FindBySerial(mark), nullptr);
    pc->SetMark(-1);
    EXPECT_NE(world.FindBySerial(pc->linked[10]), nullptr) << "a new mark after the old one left";
}

}  // namespace
