/*
 * Follows achievements from a server report to what the player sees. Reports are stored per id
 * with a local date, pinned achievements get text lines built from the achievement table and the
 * stored progress, and title rewards go into a sorted list. The tests fill the table first,
 * because reports for ids it does not hold are dropped. Chat lines and window messages arrive as
 * strings in the fixture's event list, where their order and absence can be checked.
 */
#include "foundation/UserNotice.h"
#include "gamestate/GameTopicTestSupport.h"
#include "script/CAchievementMgr.h"
#include "script/MsgStr.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using ::testing::ElementsAre;
using tal::test::GameTopicTest;

// Adds to the base fixture a chat handler that records each line with its colour in decimal, and
// puts the TZ variable back afterwards, since the date test changes it for the whole process.
class AchievementStatesTest : public GameTopicTest {
protected:
    void SetUp() override {
        GameTopicTest::SetUp();
        tal::SetChatLineHandler([this](const std::string& text, uint32_t colour) {
            events.push_back("ChatLine " + text + " " + std::to_string(colour));
        });
        // An empty optional means TZ was not set at all, which differs from set but empty;
        // TearDown uses it to choose between setenv and unsetenv.
        if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
    }
    void TearDown() override {
        // The handler captures this fixture, so it must be gone before the fixture is destroyed.
        tal::SetChatLineHandler(nullptr);
        if (savedTz_)
            ::setenv("TZ", savedTz_->c_str(), 1);
        else
            ::unsetenv("TZ");
        GameTopicTest::TearDown();
    }

    CAchievementMgr& Table() { return *CAchievementMgr::GetInstance(); }

    // An achievement with its title text and objective lines.
    void Define(int32_t id, const std::string& title, int32_t uiType,
                const std::vector<std::pair<std::string, int32_t>>& lines = {}) {
        // A failed ASSERT leaves only this helper, not the test that called it, so later failures
        // in the same test may stem from here.
        ASSERT_TRUE(Table().AddInfo(id, title, "", "", 0).first);
        ASSERT_TRUE(Table().SetUIType(id, uiType, "").first);
        for (const auto& [text, goal] : lines) ASSERT_TRUE(Table().AddResource(id, text, goal, 0).first);
    }

    // Progress values the caller leaves out are zero, and the reward flag is sent as 0.
    void Report(int32_t id, uint8_t completed, int32_t time, std::array<int32_t, 10> progress = {}) {
        State().UpdateAchievementState({id, completed, progress, time, 0});
    }

    std::vector<int32_t> TrackedIds() {
        std::vector<int32_t> ids;
        for (const TrackedAchievement& t : State().m_achievements.tracked) ids.push_back(t.id);
        return ids;
    }

    std::optional<std::string> savedTz_;
};

TEST_F(AchievementStatesTest, StatesAreStoredWithTheirLocalDate) {
    struct Case {
        const char* tz;
        int32_t time;
        uint16_t year, month, day;
    };
    // Without this entry the reports for id 5 would be dropped.
    Define(5, "five", 0);
    // Times below zero are dated as time 0. The UTC case shows it: -5 itself would fall on 31
    // December 1969, but 1 January 1970 is expected. EST5 is five hours behind UTC, so time 0 is
    // still the evening of 31 December there.
    const Case cases[] = {
        {"UTC", 1700000000, 2023, 11, 14},
        {"UTC", -5, 1970, 1, 1},
        {"EST5", -5, 1969, 12, 31},  // time 0, local
        {"EST5", 0, 1969, 12, 31},
        {"UTC", 2147483647, 2038, 1, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tz) + " " + std::to_string(c.time));
        ::setenv("TZ", c.tz, 1);
        State().UpdateAchievementState({5, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, c.time, 1});
        const AchieveState s = State().GetAchievementState(5);
        EXPECT_EQ(s.known, 1);
        EXPECT_EQ(s.completed, 1);
        EXPECT_EQ(s.progress[9], 10);
        // Just the date is clamped; the stored time stays -5.
        EXPECT_EQ(s.completionTime, c.time);
        EXPECT_EQ(s.rewardFlag, 1);
        EXPECT_EQ(s.year, c.year);
        EXPECT_EQ(s.month, c.month);
        EXPECT_EQ(s.day, c.day);
    }

    // A later report overwrites the held record.
    ::setenv("TZ", "UTC", 1);
    // 86400 seconds is one full day, hence 2 January 1970. The nine progress values not given are
    // zero, so any of the earlier 2 to 10 left over would show.
    State().UpdateAchievementState({5, 0, {7}, 86400, 0});
    const AchieveState s = State().GetAchievementState(5);
    EXPECT_EQ(s.completed, 0);
    EXPECT_THAT(s.progress, ElementsAre(7, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(s.day, 2);
    EXPECT_EQ(State().m_achievements.achievements.size(), 1u);

    // Looking up an unknown id gives a record of zeros and must not add one to the map.
    const AchieveState absent = State().GetAchievementState(6);
    EXPECT_EQ(absent.known, 0);
    EXPECT_EQ(absent.year, 0);
    EXPECT_TRUE(State().m_achievements.achievements.count(6) == 0);
}

TEST_F(AchievementStatesTest, TrackedLinesFollowTheUiType) {
    // Lengths on both sides of the 40-byte limit, for a text alone and for a text together with
    // its counter.
    const std::string t35(35, 'a'), t36(36, 'b'), t40(40, 'c'), t41(41, 'd');
    struct Case {
        int32_t uiType;
        std::string text;
        int32_t goal;
        int32_t progress;
        std::string line;
        int32_t done;
    };
    // Type 0 is done at any progress above zero, whatever the goal. Type 1 is done only when
    // progress equals the goal, so 6 of 5 reads as not done. For type 1 the counter counts towards
    // the 40 bytes: "(3/5)" takes 5 and leaves 35 for the text, while the longest counter takes 25
    // and leaves 15. Other types give an empty line.
    const Case cases[] = {
        {0, "Talk", 3, 1, "- Talk", 1},
        {0, "Talk", 3, 0, "- Talk", 0},
        {0, "Talk", 3, -2, "- Talk", 0},
        {0, t40, 0, 0, "- " + t40, 0},
        {0, t41, 0, 0, "- " + t41.substr(0, 40) + "...", 0},
        {1, "Hunt", 5, 3, "- Hunt (3/5)", 0},
        {1, "Hunt", 5, 5, "- Hunt (5/5)", 1},
        {1, "Hunt", 5, 6, "- Hunt (6/5)", 0},
        {1, t35, 5, 3, "- " + t35 + " (3/5)", 0},                      // 40 bytes together
        {1, t36, 5, 3, "- " + t36.substr(0, 35) + "...(3/5)", 0},      // 41: cut
        {1, t40, -2147483647 - 1, -2147483647 - 1,
         "- " + t40.substr(0, 15) + "...(-2147483648/-2147483648)", 1},
        {2, "Hunt", 5, 5, "", 0},
        {-1, "Hunt", 5, 5, "", 0},
    };
    int32_t id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.uiType) + " " + c.text + " " + std::to_string(c.progress));
        ++id;
        // The line under test comes second, so the test also shows that a line reads the progress
        // value at its own index.
        Define(id, "title", c.uiType, {{"first", 1}, {c.text, c.goal}});
        Report(id, 1, 0, {0, c.progress});
        ASSERT_TRUE(State().ToggleTrackedAchievement(id));
        const TrackedAchievement& t = State().m_achievements.tracked.back();
        EXPECT_EQ(t.id, id);
        EXPECT_EQ(t.completed, 1);
        EXPECT_EQ(t.title, "title");
        ASSERT_EQ(t.lines.size(), 2u);
        EXPECT_EQ(t.lines[1].text, c.line);
        EXPECT_EQ(t.lines[1].done, c.done);
        // Unpinning the sole entry returns false. It also frees the place for the next case, as no
        // more than three can be pinned and there are thirteen cases.
        EXPECT_FALSE(State().ToggleTrackedAchievement(id));
    }
}

TEST_F(AchievementStatesTest, LinesBeyondTheTenProgressValuesReadAsNotBegun) {
    std::vector<std::pair<std::string, int32_t>> lines;
    for (int i = 0; i < 12; ++i) lines.push_back({"line" + std::to_string(i), 1});
    Define(9, "many", 1, lines);
    Report(9, 0, 0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    ASSERT_TRUE(State().ToggleTrackedAchievement(9));
    const TrackedAchievement& t = State().m_achievements.tracked.back();
    ASSERT_EQ(t.lines.size(), 12u);
    EXPECT_EQ(t.lines[9].text, "- line9 (1/1)");
    EXPECT_EQ(t.lines[9].done, 1);
    EXPECT_EQ(t.lines[11].text, "- line11 (0/1)");
    EXPECT_EQ(t.lines[11].done, 0);
}

TEST_F(AchievementStatesTest, ProgressReportsRebuildTheTrackedLines) {
    Define(20, "hunter", 1, {{"Hunt", 10}});
    ASSERT_TRUE(State().ToggleTrackedAchievement(20));
    struct {
        int32_t count;
        const char* line;
        int32_t done;
    } steps[] = {{3, "- Hunt (3/10)", 0}, {10, "- Hunt (10/10)", 1}, {11, "- Hunt (11/10)", 0}};
    for (const auto& step : steps) {
        // The report stores the new count and the update then builds the lines from it, so the
        // order matters. Going from 10 to 11 takes the done mark away again.
        Report(20, 0, 0, {step.count});
        State().UpdateTrackedAchievementLines(20);
        const TrackedAchievement& t = State().m_achievements.tracked.back();
        EXPECT_EQ(t.lines[0].text, step.line);
        EXPECT_EQ(t.lines[0].done, step.done);
    }
    State().UpdateTrackedAchievementLines(21);  // not tracked: nothing

    // Without a stored state every plain objective reads not done.
    Define(22, "talker", 0, {{"Talk", 0}, {"Listen", 0}});
    ASSERT_TRUE(State().ToggleTrackedAchievement(22));
    // Pinning created a state for 22, so it has to be removed to reach the case with none. The
    // done mark set by hand next shows that the update really writes 0.
    State().m_achievements.achievements.erase(22);
    State().m_achievements.tracked.back().lines[1].done = 1;
    State().UpdateTrackedAchievementLines(22);
    EXPECT_EQ(State().m_achievements.tracked.back().lines[1].text, "- Listen");
    EXPECT_EQ(State().m_achievements.tracked.back().lines[1].done, 0);

    // A kind without lines leaves them as they are.
    Define(23, "odd", 2, {{"Odd", 1}});
    // This is the third pin, the most allowed, and back() is the entry just added.
    ASSERT_TRUE(State().ToggleTrackedAchievement(23));
    State().m_achievements.tracked.back().lines[0].text = "kept";
    State().UpdateTrackedAchievementLines(23);
    EXPECT_EQ(State().m_achievements.tracked.back().lines[0].text, "kept");
}

// A server may name any id: only those of the table are kept, however many come.
TEST_F(AchievementStatesTest, OnlyIdsOfTheTableAreKept) {
    Define(7, "seven", 0);
    // The id doubles as the completion time, so the one record kept can be recognised by its time
    // of 7.
    for (int32_t id = 1; id <= 262000; ++id) Report(id, 1, id);
    Report(-5, 1, 1);
    EXPECT_EQ(State().m_achievements.achievements.size(), 1u);
    EXPECT_EQ(State().GetAchievementState(7).completionTime, 7);
    EXPECT_EQ(State().GetAchievementState(8).known, 0);
}

TEST_F(AchievementStatesTest, AtMostThreeArePinnedAndTheLastUnpinClosesTheWindow) {
    // The three ids differ on purpose: 1 is in the table but never reported, 2 is in the table and
    // reported, 3 is neither.
    Define(1, "one", 0, {{"a", 0}});
    Define(2, "two", 0);
    Report(2, 1, 50);
    EXPECT_TRUE(State().ToggleTrackedAchievement(1));
    EXPECT_TRUE(State().ToggleTrackedAchievement(2));
    EXPECT_TRUE(State().ToggleTrackedAchievement(3));  // never reported
    EXPECT_THAT(TrackedIds(), ElementsAre(1, 2, 3));
    EXPECT_TRUE(State().HasEntries());
    EXPECT_EQ(State().m_achievements.tracked[0].title, "one");
    EXPECT_EQ(State().m_achievements.tracked[0].lines.size(), 1u);
    EXPECT_EQ(State().m_achievements.tracked[1].completed, 1);
    EXPECT_TRUE(State().m_achievements.tracked[2].lines.empty());

    // Pinning an unreported achievement made its state: known, all zero.
    const AchieveState made = State().GetAchievementState(3);
    // Pinning does not apply the table check that reports go through: 3 has no table entry and
    // still gets a state.
    EXPECT_EQ(made.known, 1);
    EXPECT_EQ(made.completed, 0);
    EXPECT_EQ(made.completionTime, 0);
    EXPECT_EQ(made.year, 0);

    events.clear();
    // The fourth pin is refused with a chat line, whose colour is recorded as decimal 6619135. The
    // list stays as it was, yet a state for 4 has been made all the same.
    EXPECT_FALSE(State().ToggleTrackedAchievement(4));
    EXPECT_THAT(events, ElementsAre("ChatLine " + MsgStr(2680) + " " + std::to_string(0x64FFFF)));
    EXPECT_THAT(TrackedIds(), ElementsAre(1, 2, 3));
    EXPECT_FALSE(State().IsTrackedAchievement(4));
    EXPECT_EQ(State().GetAchievementState(4).known, 1);

    events.clear();
    // Unpinning while others remain returns true, keeps the order of the rest and raises no event.
    EXPECT_TRUE(State().ToggleTrackedAchievement(2));
    EXPECT_THAT(TrackedIds(), ElementsAre(1, 3));
    EXPECT_TRUE(State().IsTrackedAchievement(3));
    EXPECT_FALSE(State().IsTrackedAchievement(2));
    EXPECT_TRUE(State().ToggleTrackedAchievement(1));
    EXPECT_TRUE(events.empty());
    // Removing the last entry returns false, unlike the earlier removals, and closes window 271.
    EXPECT_FALSE(State().ToggleTrackedAchievement(3));
    EXPECT_THAT(events, ElementsAre("DeleteWindow 271"));
    EXPECT_FALSE(State().HasEntries());

    // Without a table the pinned record has no title and no lines.
    CAchievementMgr::DestroyInstance();
    EXPECT_TRUE(State().ToggleTrackedAchievement(1));
    EXPECT_EQ(State().m_achievements.tracked[0].title, "");
    EXPECT_TRUE(State().m_achievements.tracked[0].lines.empty());
}

TEST_F(AchievementStatesTest, TopTwoAreTheLatestCompletions) {
    struct Entry {
        int32_t id;
        uint8_t completed;
        int32_t time;
    };
    struct Case {
        const char* name;
        std::vector<Entry> reports;
        int32_t second, latest;
    };
    // The starting values -7 and -8 must survive wherever there is no candidate. In "one", the
    // incomplete entry is passed over although its time is later. In "middle takes second", id 2
    // holds second place until id 3, with a later time, replaces it. Equal times do not displace
    // an earlier id, so 4 stays latest and 5 second.
    const Case cases[] = {
        {"none", {}, -7, -8},
        {"only incomplete", {{1, 0, 500}}, -7, -8},
        {"one", {{1, 0, 900}, {2, 1, 100}}, -7, 2},
        {"ascending", {{1, 1, 100}, {2, 1, 200}, {3, 1, 300}}, 2, 3},
        {"descending", {{1, 1, 300}, {2, 1, 200}, {3, 1, 100}}, 2, 1},
        {"middle takes second", {{1, 1, 300}, {2, 1, 100}, {3, 1, 200}}, 3, 1},
        {"ties keep the earlier id", {{4, 1, 200}, {5, 1, 200}, {6, 1, 200}}, 5, 4},
        {"time zero counts", {{1, 1, 0}}, -7, 1},
    };
    // All six ids must be in the table, or the reports below would be ignored.
    for (int32_t id = 1; id <= 6; ++id) Define(id, "done", 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        State().m_achievements.achievements.clear();
        for (const Entry& r : c.reports) State().UpdateAchievementState({r.id, r.completed, {}, r.time, 0});
        int32_t second = -7, latest = -8;
        State().GetTopTwoAchievements(second, latest);
        EXPECT_EQ(second, c.second);
        EXPECT_EQ(latest, c.latest);
    }
}

TEST_F(AchievementStatesTest, TitlesAreKeptSortedByTheirTexts) {
    // Stands in for the game scripts. The doubled backslash leaves \200 for Lua, which reads it as
    // the decimal byte value 200.
    RunLua(
        "local texts = {[1] = 'Zealot', [2] = 'Bowyer', [3] = 'Bow', [4] = '\\200Hero', [5] = 'Skald'}\n"
        "function GetTitleString(id) return texts[id] end");
    // Achievements 12 and 15 reward the same title, and -1 stands for no title.
    const std::pair<int32_t, int32_t> rewards[] = {{10, 1}, {11, 4}, {12, 2}, {13, 3}, {14, 5}, {15, 2}, {16, -1}};
    for (const auto& [achievement, title] : rewards) {
        ASSERT_TRUE(Table().AddInfo(achievement, "", "", "", 0).first);
        ASSERT_TRUE(Table().SetRewardTitle(achievement, title).first);
    }
    EXPECT_EQ(State().GetTitleString(3), "Bow");

    struct Step {
        int32_t achievement;
        int32_t result;
        std::vector<int32_t> titles;
    };
    // The steps run in order on one growing list. The last one puts Skald between Bowyer and
    // Zealot, giving 3, 2, 5, 1, 4.
    const Step steps[] = {
        {10, 1, {1}},
        {11, 4, {1, 4}},           // a byte above 127 sorts after the letters
        {12, 2, {2, 1, 4}},
        {13, 3, {3, 2, 1, 4}},     // a prefix first
        {15, -1, {3, 2, 1, 4}},    // its title is held already
        {16, -1, {3, 2, 1, 4}},    // no title reward
        {99, -1, {3, 2, 1, 4}},    // no record
        {14, 5, {3, 2, 5, 1, 4}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.achievement);
        events.clear();
        const int32_t result = State().AddTitle(s.achievement);
        EXPECT_EQ(result, s.result);
        EXPECT_EQ(State().m_achievements.titles, s.titles);
        if (result != -1) {
            // A title that was really added announces itself with one window message; a refused
            // one stays silent.
            EXPECT_THAT(events, ElementsAre("SendWindowMsg 10 60"));
            State().AddNewTitle(result);
        } else {
            EXPECT_TRUE(events.empty());
        }
    }
    // Title 4 is in the new list already, so the list does not grow. Unlike the sorted titles, it
    // keeps the order of adding.
    State().AddNewTitle(4);
    EXPECT_THAT(State().m_achievements.newTitles, ElementsAre(1, 4, 2, 3, 5));

    // A title the scripts have no text for reads empty and sorts first.
    EXPECT_EQ(State().GetTitleString(77), "");
    ASSERT_TRUE(Table().AddInfo(17, "", "", "", 0).first);
    ASSERT_TRUE(Table().SetRewardTitle(17, 77).first);
    EXPECT_EQ(State().AddTitle(17), 77);
    EXPECT_EQ(State().m_achievements.titles.front(), 77);
}

}  // namespace
