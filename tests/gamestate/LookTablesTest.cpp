/*
 * Turns job, sex, weapon class, headgear id and shield kind into words and compares them with code
 * page 949 text. The service type and the script functions must be in place before
 * BuildJobNameTableKR runs, since the build takes its palette words from the one and its script
 * words from the other. The getters then read the finished tables by slot or id. The last two
 * tests leave the tables alone and cover the stored sex and the character name.
 */
#include "gamestate/LookTestSupport.h"

#include <gtest/gtest.h>

namespace {

using tal::test::Cp949;
using tal::test::LookTest;

TEST_F(LookTest, WordTablesHaveTheirSizesAndListedEntries) {
    host.serviceType = 0;
    state->BuildJobNameTableKR();
    const LookWordTables& t = state->m_lookNames.words;
    EXPECT_EQ(t.bodyWords.size(), 28051u);
    EXPECT_EQ(t.imfWords.size(), 28051u);
    EXPECT_EQ(t.weaponPairs.size(), 28051u);
    EXPECT_EQ(t.paletteWords.size(), 28051u);
    EXPECT_EQ(t.weaponWords.size(), 105u);
    EXPECT_EQ(t.headgearWords.size(), 2000u);

    // The four words of a job come from separate tables and may differ: 4248 shares its body and
    // palette word but has another imf word and another pair. A pair is two words joined by one
    // backslash, and 4219 shows that its halves need not match.
    struct Case {
        int job;
        const char* body;
        const char* imf;
        const char* pair;
        const char* palette;
    } cases[] = {
        {4001, "초보자", "초보자", "초보자\\초보자", "초보자"},
        {4002, "검사", "검사", "검사\\검사", "검사"},
        {4248, "해태영혼수확자", "풍권소년", "대마법사\\대마법사", "해태영혼수확자"},
        {14, "성전사", "성전사", "성전사\\성전사", "크루"},
        {4013, "어쌔신크로스", "그림자군주", "암영자\\암영자", "그림자군주"},
        {4219, "cart_summoner", "cart_summoner", "summoner\\cart_summoner", "고양이카트"},
        {4221, "cart_summoner", "cart_summoner", "summoner\\cart_summoner", "고양이카트"},
        {4080, "문양수호자쁘띠", "질주새_기사", "질주새_기사\\질주새_기사", "룬드래곤"},
        // Jobs without entries.
        {31, "초보자", "초보자", "초보자\\초보자", "초보자"},
        {44, "초보자", "초보자", "초보자\\초보자", "초보자"},
        {4053, "초보자", "초보자", "초보자\\초보자", "초보자"},
        {4113, "초보자", "초보자", "초보자\\초보자", "초보자"},
        {32000, "초보자", "초보자", "초보자\\초보자", "초보자"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job);
        const int slot = JobSlot(c.job);
        EXPECT_EQ(state->GetJobSprName(slot), Cp949(c.body));
        EXPECT_EQ(state->GetImfJobWord(slot), Cp949(c.imf));
        EXPECT_EQ(state->GetWeaponPair(slot), Cp949(c.pair));
        EXPECT_EQ(state->GetPaletteJobWord(slot), Cp949(c.palette));
    }
    // Jobs above 3950 move down by 3950: 4001 gives 51, 4248 gives 298, and 3951 lands on slot 1.
    // Job 32000 therefore takes slot 28050, the last index of the tables with 28051 entries.
    EXPECT_EQ(JobSlot(4001), 51);
    EXPECT_EQ(JobSlot(4248), 298);
    EXPECT_EQ(JobSlot(3950), 3950);
    EXPECT_EQ(JobSlot(3951), 1);
}

// Job 14 has another palette word here than under service type 0, while its body word stays the
// same in both.
TEST_F(LookTest, OtherServicesTakeTheirOwnPaletteWords) {
    host.serviceType = 1;
    state->BuildJobNameTableKR();
    struct Case {
        int job;
        const char* palette;
    } cases[] = {{14, "기사"}, {20, "추적자"}, {4047, "풍권소년"}, {4013, "암영자"}, {4009, "사제"}, {4052, "대마법사"}};
    for (const Case& c : cases) EXPECT_EQ(state->GetPaletteJobWord(JobSlot(c.job)), Cp949(c.palette)) << c.job;
    EXPECT_EQ(state->GetJobSprName(14), Cp949("성전사"));
}

TEST_F(LookTest, ScriptWordsFillHeadgearAndWeaponTables) {
    // An id the script does not know raises a Lua error, and the table then keeps what it had:
    // headgear 0 and weapon 3 stay empty, headgear 1999 keeps its built-in word.
    Script(R"(
        function ReqAccName(n) if n == 3 then return "_cap" end if n == 4 then return "" end error("none") end
        function ReqWeaponName(n) if n == 2 then return "_sword" end error("none") end
    )");
    state->BuildJobNameTableKR();
    EXPECT_EQ(state->GetAccessoryWord(0), "");
    EXPECT_EQ(state->GetAccessoryWord(3), "_cap");
    EXPECT_EQ(state->GetAccessoryWord(4), "");  // an empty answer is stored too
    EXPECT_EQ(state->GetAccessoryWord(1999), Cp949("_병아리모자"));
    EXPECT_EQ(state->GetWeaponSprName(2), "_sword");
    EXPECT_EQ(state->GetWeaponSprName(3), "");
}

TEST_F(LookTest, SmallTablesHoldTheirWords) {
    state->BuildJobNameTableKR();
    EXPECT_EQ(state->GetSexSprName(0), Cp949("여"));
    EXPECT_EQ(state->GetSexSprName(1), Cp949("남"));
    const char* suffixes[] = {"", "_가드", "_버클러", "_쉴드", "_미러쉴드"};
    for (int kind = 0; kind < 5; ++kind) EXPECT_EQ(state->GetShieldSuffix(kind), Cp949(suffixes[kind]));
    const LookWordTables& t = state->m_lookNames.words;
    // The hair words are not the index plus a fixed step: index 2 holds 1 and 12 holds 11, but for
    // Felyn hair 0 holds 1 and 10 holds 10.
    EXPECT_EQ(t.humanMaleHair[2], "1");
    EXPECT_EQ(t.humanMaleHair[12], "11");
    EXPECT_EQ(t.humanFemaleHair[8], "12");
    EXPECT_EQ(t.humanFemaleHair[32], "32");
    EXPECT_EQ(t.felynMaleHair[0], "1");
    EXPECT_EQ(t.felynFemaleHair[10], "10");
}

// Indices from packets never reach past a table.
TEST_F(LookTest, GettersAnswerEmptyOutsideTheirTables) {
    state->BuildJobNameTableKR();
    // 28051 is the first slot past the end and -1 the last one before the start, so both edges are
    // tried as well as far values.
    for (int slot : {-1, -4000, 28051, 1 << 30}) {
        EXPECT_EQ(state->GetJobSprName(slot), "");
        EXPECT_EQ(state->GetImfJobWord(slot), "");
        EXPECT_EQ(state->GetWeaponPair(slot), "");
        EXPECT_EQ(state->GetPaletteJobWord(slot), "");
    }
    for (int sex : {-1, 2, 99}) EXPECT_EQ(state->GetSexSprName(sex), "");
    for (int cls : {-1, -7, 105, 1000}) EXPECT_EQ(state->GetWeaponSprName(cls), "");
    for (int id : {-1, 2000, 65535}) EXPECT_EQ(state->GetAccessoryWord(id), "");
    for (int kind : {-1, 5}) EXPECT_EQ(state->GetShieldSuffix(kind), "");
}

TEST_F(LookTest, TablesBeforeTheBuildAnswerEmpty) {
    EXPECT_EQ(state->GetJobSprName(0), "");
    EXPECT_EQ(state->GetSexSprName(1), "");
    EXPECT_EQ(state->GetWeaponPair(0), "");
}

TEST_F(LookTest, SexIsKeptAsItsLowestBit) {
    // 3 is binary 11 and keeps 1, while 2 is binary 10 and keeps 0.
    state->SetSex(3);
    EXPECT_EQ(state->GetSex(), 1);
    state->m_looks.sex = 0;
    EXPECT_EQ(state->GetSex(), 1);  // the cached copy follows the stored sex
    state->SetSex(2);
    EXPECT_EQ(state->GetSex(), 0);
}

TEST_F(LookTest, CharacterNameIsCutTo63Bytes) {
    state->SetCharName(std::string(80, 'a').c_str());
    EXPECT_EQ(std::string(state->GetCharName()), std::string(63, 'a'));
    state->SetCharName(nullptr);
    EXPECT_EQ(std::string(state->GetCharName()), "");
}

}  // namespace
