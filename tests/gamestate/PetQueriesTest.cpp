/*
 * Checks the pet questions put to CGameState and its test for monster actors. Grades and texts are
 * static functions of one number, so they run over a table of boundary values. The questions
 * answered by Lua run twice over one case table, before and after the script functions exist,
 * which holds both the default and the scripted answer in place. The monster test swaps in a host
 * that reports a chosen job for each actor pointer.
 */
#include "gamestate/CGameState.h"
#include "gamestate/GameTopicTestSupport.h"
#include "support/Cp949.h"
#include "script/ServiceText.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <string>

namespace tal::test {
namespace {

class ActorJobHost : public FakeGameTopicHost {
public:
    using FakeGameTopicHost::FakeGameTopicHost;
    int32_t GetActorJob(const CGameActor* actor) override {
        // The pointer serves purely as a key and is not dereferenced here. An unlisted actor gets
        // -1, a job outside both monster ranges.
        auto it = jobs.find(actor);
        return it == jobs.end() ? -1 : it->second;
    }
    std::map<const CGameActor*, int32_t> jobs;
};

using PetQueriesTest = GameTopicTest;

TEST(PetGrades, GradesAndTextsKeepTheirBoundaries) {
    // Percent grades change after 10, 25, 75 and 90, and anything outside 0 to 100 falls back to
    // grade 0. The permille column matches dividing by ten first: 909 becomes 90, grade 3, while
    // 910 becomes 91, grade 4. The intimacy text compares the undivided value, so it already
    // changes at 901, and it ends at 1000 although the grade lasts until 1009.
    struct Case {
        int value, percentGrade, permilleGrade;
        const char* hunger;
        const char* intimacy;
    } cases[] = {
        {INT_MIN, 0, 0, "몰라요.", "저는 모릅니다아아아."},
        {-10, 0, 0, "몰라요.", "저는 모릅니다아아아."},
        {-1, 0, 0, "몰라요.", "저는 모릅니다아아아."},
        {0, 0, 0, "배고픔", "서먹서먹함"},
        {5, 0, 0, "배고픔", "서먹서먹함"},
        {10, 0, 0, "배고픔", "서먹서먹함"},
        {11, 1, 0, "출출함", "서먹서먹함"},
        {25, 1, 0, "출출함", "서먹서먹함"},
        {26, 2, 0, "보통", "서먹서먹함"},
        {75, 2, 0, "보통", "서먹서먹함"},
        {76, 3, 0, "배부름", "서먹서먹함"},
        {90, 3, 0, "배부름", "서먹서먹함"},
        {91, 4, 0, "아주 배부름", "서먹서먹함"},
        {100, 4, 0, "아주 배부름", "서먹서먹함"},
        {101, 0, 0, "몰라요.", "어색함"},
        {110, 0, 1, "몰라요.", "어색함"},
        {250, 0, 1, "몰라요.", "어색함"},
        {251, 0, 1, "몰라요.", "보통"},
        {750, 0, 2, "몰라요.", "보통"},
        {751, 0, 2, "몰라요.", "친함"},
        {760, 0, 3, "몰라요.", "친함"},
        {900, 0, 3, "몰라요.", "친함"},
        {901, 0, 3, "몰라요.", "절친함"},  // the text's boundary is not the grade's
        {909, 0, 3, "몰라요.", "절친함"},
        {910, 0, 4, "몰라요.", "절친함"},
        {1000, 0, 4, "몰라요.", "절친함"},
        {1001, 0, 4, "몰라요.", "저는 모릅니다아아아."},
        {1009, 0, 4, "몰라요.", "저는 모릅니다아아아."},
        {1010, 0, 0, "몰라요.", "저는 모릅니다아아아."},
        {INT_MAX, 0, 0, "몰라요.", "저는 모릅니다아아아."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CGameState::PercentToGrade(c.value), c.percentGrade) << c.value;
        EXPECT_EQ(CGameState::PermilleToGrade(c.value), c.permilleGrade) << c.value;
        EXPECT_EQ(CGameState::GetHungerText(c.value), Cp949(c.hunger)) << c.value;
        EXPECT_EQ(CGameState::GetIntimacyText(c.value), Cp949(c.intimacy)) << c.value;
    }
    // Another service reads the same grades in English.
    SetHomeServiceText(false);
    EXPECT_STREQ(CGameState::GetHungerText(50), "Content");
    EXPECT_STREQ(CGameState::GetHungerText(-1), "Unknown.");
    EXPECT_STREQ(CGameState::GetIntimacyText(950), "Devoted");
    // The switch is a free function with no object behind it, so the home texts are put back for
    // whatever test runs next in the process.
    SetHomeServiceText(true);
}

TEST_F(PetQueriesTest, ScriptAnswersOrTheirDefaults) {
    CGameState& s = State();
    const std::string accDefault = Cp949("몬스터\\chocho_방독면.act");
    const std::string illustDefault = "UserInterface\\illust\\PET_NOIMAGE.bmp";
    auto illust = [&](int job) {
        // The string starts with a wrong value, so a query that fails without writing its output
        // shows up as "stale" instead of the default path.
        std::string path = "stale";
        s.GetPetIllustPath(job, path);
        return path;
    };
    // The questions are kept as callables because each one is asked twice, and the answer depends
    // on which script functions exist at that moment.
    struct Case {
        const char* what;
        std::function<std::string()> ask;
        std::string scripted, withoutScripts;
    } cases[] = {
        {"accessory that exists", [&] { return s.GetPetAccActName(1); }, "pet\\acc.act", accDefault},
        {"accessory without a file", [&] { return s.GetPetAccActName(2); }, accDefault, accDefault},
        {"accessory nil", [&] { return s.GetPetAccActName(3); }, accDefault, accDefault},
        {"accessory error", [&] { return s.GetPetAccActName(4); }, accDefault, accDefault},
        {"food", [&] { return std::to_string(s.GetPetFood(1010)); }, "537", "-1"},
        {"food error", [&] { return std::to_string(s.GetPetFood(0)); }, "-1", "-1"},
        {"illustration", [&] { return illust(1010); }, "illust\\kadalo.bmp", illustDefault},
        {"illustration no value", [&] { return illust(1011); }, illustDefault, illustDefault},
        {"illustration error", [&] { return illust(0); }, illustDefault, illustDefault},
        {"egg", [&] { return std::to_string(s.GetPetJobByEggItem(9001)); }, "1010", "-1"},
        {"egg unknown", [&] { return std::to_string(s.GetPetJobByEggItem(9002)); }, "-1", "-1"},
        {"string", [&] { return s.GetPetString(1010); }, "A small lizard.", ""},
        {"string no value", [&] { return s.GetPetString(1011); }, "", ""},
        {"string error", [&] { return s.GetPetString(0); }, "", ""},
    };
    // Written before the first pass, so the accessory default seen there comes from the missing
    // function and not from a missing file. Id 2 later names a file that is never written and must
    // still give the default.
    dir_.Write("data/sprite/pet/acc.act", "x");
    for (const Case& c : cases) EXPECT_EQ(c.ask(), c.withoutScripts) << c.what;

    // Each way a script can fail has a branch here: nil, a raised error, and "-1" as the word for
    // no value. The illustration function answers "small.bmp" unless its second argument is
    // exactly true, so the illustration case also proves that the query passes that flag.
    RunLua(R"(
        function GetPetAccActName(id)
            if id == 1 then return "pet\\acc.act" end
            if id == 2 then return "pet\\none.act" end
            if id == 3 then return nil end
            error("no accessory")
        end
        function GetPetFood(job) if job == 0 then error("no food") end return 537 end
        function GetPetIllustName_V3(job, big)
            if big ~= true then return "small.bmp" end
            if job == 1010 then return "illust\\kadalo.bmp" end
            if job == 1011 then return "-1" end
            error("no illustration")
        end
        function GetPetJTID_by_PetEggITID(egg) if egg == 9001 then return 1010 end return -1 end
        function GetPetString(job)
            if job == 1010 then return "A small lizard." end
            if job == 1011 then return "-1" end
            error("no text")
        end
    )");
    for (const Case& c : cases) EXPECT_EQ(c.ask(), c.scripted) << c.what;
}

TEST_F(PetQueriesTest, MonstersAreTheMonsterClassRanges) {
    ActorJobHost actors{events};
    // One address per case is needed, so this array has to grow with the table. The addresses
    // point at plain ints cast to actors, which works only while the job is asked of the host.
    int tokens[9] = {};
    // Both ranges exclude their ends: 1000 and 3999 fail while 1001 and 3998 pass, and likewise
    // 20020 and 32000 against 20021 and 31999.
    const std::pair<int32_t, int> cases[] = {{1001, 1},  {3998, 1},  {1000, 0},  {3999, 0}, {20021, 1},
                                             {31999, 1}, {20020, 0}, {32000, 0}, {-1, 0}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const CGameActor* actor = reinterpret_cast<const CGameActor*>(&tokens[i]);
        actors.jobs[actor] = cases[i].first;
        EXPECT_EQ(State().IsMonsterActor(actor), cases[i].second) << cases[i].first;
    }
    EXPECT_EQ(State().IsMonsterActor(nullptr), 0);
}

}  // namespace
}  // namespace tal::test
