/*
 * Checks the resource names that CGameState builds for bodies, heads, headgear, robes, weapons,
 * shields, monsters and items. A name is put together from job, sex, style and words taken from
 * tables or scripts, and it comes back in code page 949, so the UTF-8 expectations are converted
 * before comparing. Ids out of range mostly give an empty string, while some others fall back to a
 * default form. A few builders first look for a file on disk, so one test writes files before it
 * asks.
 */
#include "gamestate/LookTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using tal::test::Cp949;
using tal::test::LookTest;

// The script functions name only a few ids and raise an error for the rest, so the rows can reach
// both the named case and the fallback for a missing name.
class LookPathsTest : public LookTest {
protected:
    void SetUp() override {
        LookTest::SetUp();
        host.serviceType = 0;
        Script(R"(
            function ReqAccName(n) if n == 5 then return "_hat" end if n == 185 then return "_x" end error("none") end
            function ReqWeaponName(n) if n == 1 then return "_dagger" end error("none") end
            function ReqRobSprName(n) if n == 7 then return "wings" end error("none") end
        )");
        state->BuildJobNameTableKR();
    }
};

// Palette numbers can be corrected by job: 4010 turns 1 into 0 and 4183 turns 0 into 1, while 4002
// keeps 1. A costume number shows up twice, as a folder and as a suffix. A hair style of 40 is out
// of range and leaves the number out of the palette name.
TEST_F(LookPathsTest, LayerNames) {
    CGameState& s = *state;
    // Headgear words come from the script where it has one, and id 4, which it does not name, uses
    // a built-in word. In the battle row id 185 does not use the script's "_x". Ids 0, -3 and 2000
    // give no name at all.
    struct Case {
        const char* what;
        // Each row holds its own call, since the builders differ in their arguments. The call runs
        // inside the loop, not when the table is set up.
        std::function<std::string()> make;
        // The last glow argument selects the suffix: 0 is the trail and 1 the glow, and 2 gives an
        // empty name. Weapon class 105 has no word, so the path simply ends after the sex. 28051 +
        // 3950 is 32001, one past the last job index of 32000, and gives an empty name.
        const char* path;  // UTF-8 form of the expected code page 949 name
    } cases[] = {
        {"body", [&] { return s.GetBodySprName(4002, 1, 0, 0); }, "인간족\\몸통\\남\\검사_남.spr"},
        {"body costume", [&] { return s.GetBodyActName(4002, 0, 3, 0); }, "인간족\\몸통\\여\\costume_3\\검사_여_3.act"},
        {"body mado", [&] { return s.GetBodySprName(4086, 1, 0, 2); }, "인간족\\몸통\\남\\마력갑주_남.spr"},
        {"body felyn", [&] { return s.GetBodySprName(4218, 0, 0, 0); }, "펠린족\\몸통\\여\\summoner_여.spr"},
        {"body far job", [&] { return s.GetBodySprName(99999, 1, 0, 0); }, ""},
        {"body negative job", [&] { return s.GetBodySprName(-1, 1, 0, 0); }, ""},
        {"plain body", [&] { return s.GetPlainBodyName(1, 0, 52, 1, 0); }, "\\몸통\\남\\검사_남.spr"},
        {"plain body selector", [&] { return s.GetPlainBodyName(2, 0, 52, 1, 0); }, ""},
        {"plain body slot", [&] { return s.GetPlainBodyName(0, 0, 28051, 1, 0); }, ""},
        {"palette low number", [&] { return s.GetBodyPalName(4010, 1, 1, 0, 0); }, "몸\\하이대마법사_남_0.pal"},
        {"palette riding high", [&] { return s.GetBodyPalName(4183, 0, 0, 0, 0); }, "몸\\초보자_여_1.pal"},
        {"palette costume", [&] { return s.GetBodyPalName(4002, 0, 1, 2, 0); }, "몸\\costume_2\\검사_여_1_2.pal"},
        {"palette felyn", [&] { return s.GetBodyPalName(4220, 1, 3, 2, 0); }, "펠린족\\body\\costume_2\\묘족_남_3_2.pal"},
        {"palette mado", [&] { return s.GetBodyPalName(4087, 1, 5, 0, 2); }, "몸\\기공사_마력갑주_남_5.pal"},
        {"palette far job", [&] { return s.GetBodyPalName(40000, 1, 5, 0, 0); }, ""},
        {"hair palette default", [&] { return s.GetHeadPalName(0, 3, 1, 2); }, "머리\\머리5_남_2.pal"},
        {"hair palette felyn fallback", [&] { return s.GetHeadPalName(3, 4218, 0, 1); }, "머리\\머리7_여_1.pal"},
        {"hair palette far style", [&] { return s.GetHeadPalName(40, 1, 1, 0); }, "머리\\머리_남_0.pal"},
        {"imf", [&] { return s.GetImfName(4013, 1, 0); }, "그림자군주_남.imf"},
        {"imf far job", [&] { return s.GetImfName(-4000, 1, 0); }, ""},
        {"headgear", [&] { return s.GetAccessorySprName(1, 1, 0, 5); }, "악세사리\\남\\남_hat.spr"},
        {"headgear battle", [&] { return s.GetAccessoryActName(1, 0, 2, 185); }, "악세사리\\여\\여_배틀온라인4.act"},
        {"headgear none", [&] { return s.GetAccessorySprName(1, 1, 0, 0); }, ""},
        {"headgear unnamed", [&] { return s.GetAccessorySprName(1, 1, 0, 4); }, "악세사리\\남\\남_병아리모자.spr"},
        {"headgear far id", [&] { return s.GetAccessorySprName(1, 1, 0, 2000); }, ""},
        {"headgear negative id", [&] { return s.GetAccessorySprName(1, 1, 0, -3); }, ""},
        {"robe", [&] { return s.GetRobeActName(4002, 1, 7, 0); }, "sprite\\로브\\wings\\남\\검사_남.act"},
        {"robe riding", [&] { return s.GetRobeActName(1, 1, 7, 1); }, "sprite\\로브\\wings\\남\\질주검사_남.act"},
        {"robe sprite", [&] { return s.GetRobeSprName(1, 0, 7, 0); }, "sprite\\로브\\wings\\여\\검사_여.spr"},
        {"robe none", [&] { return s.GetRobeSprName(1, 0, 0, 0); }, ""},
        {"robe unknown", [&] { return s.GetRobeSprName(1, 0, 8, 0); }, ""},
        {"weapon", [&] { return s.GetWeaponSprPath(52, 1, 1, -1); }, "인간족\\검사\\검사_남_dagger.spr"},
        {"weapon trail", [&] { return s.GetWeaponGlowActPath(52, 0, 1, -1, 0); }, "인간족\\검사\\검사_여_dagger_검광.act"},
        {"weapon glow", [&] { return s.GetWeaponGlowSprPath(52, 0, 1, -1, 1); }, "인간족\\검사\\검사_여_dagger_발광.spr"},
        {"weapon glow kind", [&] { return s.GetWeaponGlowSprPath(52, 0, 1, -1, 2); }, ""},
        {"weapon far class", [&] { return s.GetWeaponSprPath(52, 1, 105, -1); }, "인간족\\검사\\검사_남.spr"},
        {"weapon job past the tables", [&] { return s.GetWeaponSprPath(28051 + 3950, 1, 1, -1); }, ""},
        {"shield without file", [&] { return s.GetShieldSprName(1, 1, 2); }, ""},
        {"shield far job", [&] { return s.GetShieldSprName(-7, 1, 2); }, ""},
        {"monster without file", [&] { return s.GetMonsterSprName(1002); }, ""},
        {"monster far index", [&] { return s.GetMonsterActName(-1); }, ""},
        {"item fallback", [&] { return CGameState::GetCheckedItemSprPath("x"); }, "아이템\\am_berserkpitcher"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.make(), Cp949(c.path)) << c.what;
}

// Forms tried first win only when their file exists (files on disk carry
// their names in UTF-8).
TEST_F(LookPathsTest, ExistingFilesChooseTheForm) {
    CGameState& s = *state;
    Script(R"(
        function ReqJobName(id) if id == 1002 then return "slime" end error("none") end
    )");
    // The name table reads the script when it is built, so it has to be built again before monster
    // 1002 can be found as "slime".
    state->BuildJobNameTable();
    struct Case {
        const char* what;
        // Files from earlier rows stay on disk, so the order of rows matters. The felyn headgear
        // row writes only the .act file; the next row asks for the .spr, finds none and gets the
        // human name. In the same way wings.spr gives the shared robe sprite, while the robe
        // action keeps its per-job name.
        const char* file;  // under data/sprite/, or none
        std::function<std::string()> make;
        const char* path;
    } cases[] = {
        {"shield kind", "방패/검사/검사_남_가드.spr", [&] { return s.GetShieldSprName(1, 1, 1); }, "방패\\검사\\검사_남_가드.spr"},
        {"shield kind not for the job", nullptr, [&] { return s.GetShieldSprName(4, 1, 3); }, ""},
        {"shield item", "방패/기사/기사_여_2101_방패.act", [&] { return s.GetShieldActName(7, 0, 2101); },
         "방패\\기사\\기사_여_2101_방패.act"},
        {"shield item not for the job", nullptr, [&] { return s.GetShieldActName(13, 0, 2101); }, ""},
        {"felyn headgear", "악세사리/남_felyn/남_hat.act", [&] { return s.GetAccessoryActName(4218, 1, 0, 5); },
         "악세사리\\남_felyn\\남_hat.act"},
        {"human headgear for felyn", nullptr, [&] { return s.GetAccessorySprName(4218, 1, 0, 5); },
         "악세사리\\남\\남_hat.spr"},
        {"shared robe", "로브/wings/wings.spr", [&] { return s.GetRobeSprName(1, 0, 7, 0); }, "sprite\\로브\\wings\\wings.spr"},
        {"robe action stays per job", nullptr, [&] { return s.GetRobeActName(1, 0, 7, 0); },
         "sprite\\로브\\wings\\여\\검사_여.act"},
        {"monster", "몬스터/slime.spr", [&] { return s.GetMonsterSprName(1002); }, "몬스터\\slime.spr"},
        {"monster action missing", nullptr, [&] { return s.GetMonsterActName(1002); }, ""},
        {"item", "아이템/potion.act", [&] { return CGameState::GetCheckedItemSprPath("potion"); }, "아이템\\potion"},
    };
    for (const Case& c : cases) {
        // The file must exist before the builder runs, because the builder chooses between forms
        // during the call.
        if (c.file) dir_.Write(std::string("data/sprite/") + c.file, "x");
        EXPECT_EQ(c.make(), Cp949(c.path)) << c.what;
    }
}

// The hair style is passed by pointer and corrected in place: job 1 turns 40 and -3 into 13, while
// job 4218 turns 0 and 11 into 10. The number in the file name can differ from the style, as style
// 2 gives file 1 for a male and file 4 for a female.
TEST_F(LookPathsTest, HeadNamesCorrectTheHairStyle) {
    struct Case {
        int job, sex, hair, corrected;
        const char* path;
    } cases[] = {
        {1, 1, 40, 13, "인간족\\머리통\\남\\13_남.spr"},
        {500, 0, 2, 2, "인간족\\머리통\\여\\4_여.spr"},  // non-player ids are drawn as job 0
        {4218, 1, 0, 10, "펠린족\\머리통\\남\\10_남.spr"},
        {4218, 0, 11, 10, "펠린족\\머리통\\여\\10_여.spr"},
        {1, 7, -3, 13, "인간족\\머리통\\남\\13_남.spr"},  // any non-zero sex is male
        {25000, 1, 2, 2, "인간족\\머리통\\남\\1_남.spr"},
    };
    for (const Case& c : cases) {
        // A copy is needed because the builder writes the corrected style back, and the row is
        // const.
        int hair = c.hair;
        EXPECT_EQ(state->GetHeadSprName(c.job, c.sex, &hair), Cp949(c.path)) << c.job;
        EXPECT_EQ(hair, c.corrected) << c.job;
    }
    state->m_identity.job = 4002;
    state->SetSex(1);
    // The own-head builder works on the stored style itself, so the 77 is replaced by 13 in the
    // looks as well as in the name.
    state->m_looks.own.hairStyle = 77;
    EXPECT_EQ(state->GetOwnHeadActName(), Cp949("인간족\\머리통\\남\\13_남.act"));
    EXPECT_EQ(state->m_looks.own.hairStyle, 13);
    // A null style is accepted and gives file 2, which is not the file of style 2 (that is file 1
    // for a male).
    EXPECT_EQ(state->GetHeadActName(1, 1, nullptr), Cp949("인간족\\머리통\\남\\2_남.act"));
}

// The first block has to run before any script defines these functions, because it checks the
// answers used without them: the weapon id itself, -1 for no inherited job, the robe on top, and a
// radius of 1.0 unless the shadow factors hold one.
TEST_F(LookPathsTest, ScriptQueriesKeepTheirDefaults) {
    EXPECT_EQ(state->GetRealWeaponId(1201), 1201);
    EXPECT_EQ(state->GetJobInheritValue(4002), -1);
    EXPECT_TRUE(state->IsRobeDrawnOnTop(0, 0, 0));
    state->m_lookNames.words.shadowFactors[1002] = 1.5f;
    EXPECT_FLOAT_EQ(state->GetNpcLocationRadius(1002, 0), 1.5f);
    EXPECT_FLOAT_EQ(state->GetNpcLocationRadius(1003, 0), 1.0f);

    Script(R"(
        function GetNpcLocationRadius(job) if job == 4116 then return 2 end return 0 end
        JobInheritTable = { [4002] = 7 }
        JOB_INHERIT_LIST2 = { [7] = 4008 }
        function DrawOnTop(robe, sex, job, action, motion) return action ~= 3 end
        function _New_DrawOnTop(robe, sex, job, action, motion) return job == 4116, 1 end
    )");
    // A last argument of 1 makes the script see job 1 as its riding form 4116, and the script's 2
    // comes out as 5.0. With 0 the script answers 0, and the radius stays 1.0.
    EXPECT_FLOAT_EQ(state->GetNpcLocationRadius(1, 1), 5.0f);
    EXPECT_FLOAT_EQ(state->GetNpcLocationRadius(1, 0), 1.0f);
    // The inherited job takes two lookups: 4002 leads to 7 in the first table, and 7 to 4008 in
    // the second. Job 4003 is missing from the first, which gives -1.
    EXPECT_EQ(state->GetJobInheritValue(4002), 4008);
    EXPECT_EQ(state->GetJobInheritValue(4003), -1);
    // The first argument is the action, and the script's DrawOnTop answers false for action 3.
    EXPECT_FALSE(state->IsRobeDrawnOnTop(3, 0, 1));
    state->m_identity.job = 1;
    // This switches to _New_DrawOnTop, which looks at the job instead: riding turns job 1 into
    // 4116 and gives true, and without riding the answer is false.
    state->m_looks.own.newLayerOrder = 1;
    EXPECT_TRUE(state->IsRobeDrawnOnTop(3, 0, 1));
    EXPECT_FALSE(state->IsRobeDrawnOnTop(3, 0, 0));
}

}  // namespace
