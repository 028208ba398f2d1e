/*
 * Drives CAchievementMgr through small Lua scripts written to the path it loads, then reads the
 * stored table back through its getters. Script rows run while the file loads, and main runs
 * afterwards and decides whether the load succeeds. Info rows create records, the resource, reward
 * and UI rows need such a record, and tab rows file ids without one. The later tests cover
 * counting and collecting by group and tab, and what callers read when no instance exists.
 */
#include "script/CAchievementMgr.h"
#include "script/TableMgrTestSupport.h"

#include <gmock/gmock.h>

#include <set>
#include <string>

namespace {

using ::testing::ElementsAre;
using tal::test::TableMgrTest;

constexpr const char* kAchievementPath = "system/Achievement_list.lub";

class AchievementMgrTest : public TableMgrTest {
protected:
    // Runs the set-up rows, then one call whose two results come back as
    // "true:good" or "false:<message>".
    std::string Row(CAchievementMgr& mgr, const std::string& setup, const std::string& call) {
        // The call runs in the body of the script, and main reports its two results later through
        // the captured locals. Raising them as an error brings them out in a message box; level 0
        // keeps Lua from putting a file position in front, so the text can be compared whole.
        dir_.Write(kAchievementPath, setup + "\nlocal ok, msg = " + call +
                              "\nfunction main() error(tostring(ok) .. ':' .. tostring(msg), 0) end\n");
        // The reply is taken from the last box, so boxes left from an earlier case have to go
        // first. The result of Load is ignored because main raises an error on purpose.
        boxes_.boxes.clear();
        mgr.Load();
        return boxes_.boxes.empty() ? std::string("(no box)") : boxes_.boxes.back().text;
    }
};

TEST_F(AchievementMgrTest, RowChecksAndRefusals) {
    // Creates record 7, which the resource, reward and UI cases need before their own checks can
    // pass.
    const std::string info = "InsertAchieveInfo(7, 'a', 'b', 'c', 10)";
    struct Case {
        std::string setup;
        const char* call;
        const char* reply;
    };
    // Lua's own conversions decide the type checks: a number passes as text and '10' passes as a
    // number, while nil, tables and booleans are refused. Duplicate resource names are compared
    // with case, so 'Kill' is accepted beside 'kill'. In the three-argument reward call no record
    // 1 exists, so its success shows that 7 is taken as the id and 501 as the item.
    const Case cases[] = {
        {"", "InsertAchieveInfo(7, 'a', 'b', 'c', 10)", "true:good"},
        {"", "InsertAchieveInfo(7, 1, 2, 3, '10')", "true:good"},  // numbers pass as texts
        {"", "InsertAchieveInfo('x', 'a', 'b', 'c', 10)", "false:argment 1nd is must number"},
        {"", "InsertAchieveInfo(7, {}, 'b', 'c', 10)", "false:argment 2th is must string"},
        {"", "InsertAchieveInfo(7, 'a', nil, 'c', 10)", "false:argment 3th is must string"},
        {"", "InsertAchieveInfo(7, 'a', 'b', true, 10)", "false:argment 4th is must string"},
        {"", "InsertAchieveInfo(7, 'a', 'b', 'c', 'ten')", "false:argment 5th is must number"},
        {"", "InsertAchieveInfo(7, 'a', 'b', 'c')", "false:argment 5th is must number"},
        {"", "InsertAchieveInfo()", "false:argment 1nd is must number"},
        {info, "InsertAchieveInfo(7, 'x', 'y', 'z', 1)",
         "false:InsertAchieveInfo : duplicate achievement info [7]"},
        {info, "InsertAchieveResource(7, 'kill', 5, 0)", "true:good"},
        {info, "InsertAchieveResource(7, 'kill')", "false:argment 3th is must number"},
        {info, "InsertAchieveResource(7, {}, 5, 0)", "false:argment 2th is must string"},
        {info, "InsertAchieveResource(7, 'kill', 'x', 0)", "false:argment 3th is must number"},
        {info, "InsertAchieveResource(7, 'kill', 5, nil)", "false:argment 4th is must number"},
        {"", "InsertAchieveResource(8, 'kill', 5, 0)",
         "false:InsertAchieveResource : achievement info [8] cannot be find"},
        {info + " InsertAchieveResource(7, 'kill', 1, 1)", "InsertAchieveResource(7, 'kill', 5, 0)",
         "false:InsertAchieveResource : achievement info [7] - resource info already exist"},
        {info + " InsertAchieveResource(7, 'kill', 1, 1)", "InsertAchieveResource(7, 'Kill', 5, 0)", "true:good"},
        {info, "InsertAchieveRewardItem(7, 501)", "true:good"},
        {"", "InsertAchieveRewardItem(7, 501)",
         "false:InsertAchieveRewardItem : achievement info [7] cannot be find"},
        {info, "InsertAchieveRewardItem(7)", "false:argment 2th is must number"},
        {info, "InsertAchieveRewardItem(1, 7, 501)", "true:good"},  // read from the top
        {info, "InsertAchieveRewardItem(7, 'x')", "false:argment 2th is must number"},
        {"", "InsertAchieveRewardTitle(7, 3)", "false:InsertAchieveRewardTitle : achievement info [7] cannot be find"},
        {"", "InsertAchieveRewardBuff(7, 3)", "false:InsertAchieveRewardBuff : achievement info [7] cannot be find"},
        {info, "InsertAchieveRewardBuff('', 3)", "false:argment 1th is must number"},
        {info, "InsertAchieveUIType(7, 1, 'star')", "true:good"},
        {info, "InsertAchieveUIType(7, 1, {})", "false:argment 3th is must string"},
        {info, "InsertAchieveUIType(7, 'x', 'star')", "false:argment 2th is must number"},
        {info, "InsertAchieveUIType(nil, 1, 'star')", "false:argment 1th is must number"},
        {"", "InsertAchieveUIType(7, 1, 'star')", "false:InsertAchieveUIType : achievement info [7] cannot be find"},
        {"", "SetAchieveIDByTab(7, 2, 3)", "true:good"},  // no record needed
        {"", "SetAchieveIDByTab(7, 1e300, -1e300)", "true:good"},
        {"SetAchieveIDByTab(7, 2, 3)", "SetAchieveIDByTab(7, 2, 3)",
         "false:SetAchieveTab : duplicate achievement tab number info [7]"},
        {"SetAchieveIDByTab(7, 2, 3)", "SetAchieveIDByTab(7, 2, 4)", "true:good"},
        {"", "SetAchieveIDByTab('x', 2, 3)", "false:argment 1nd is must number"},
        {"", "SetAchieveIDByTab(7, {}, 3)", "false:argment 2th is must number"},
        {"", "SetAchieveIDByTab(7, 2)", "false:argment 3th is must number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup + " / " + c.call);
        // A new manager for each case keeps the rows of one from showing up as duplicates in the
        // next.
        CAchievementMgr mgr;
        EXPECT_EQ(Row(mgr, c.setup, c.call), c.reply);
    }
}

// What a refused row leaves and what an accepted one stores.
TEST_F(AchievementMgrTest, RowsStoreTheirFields) {
    // A refused row hands back false and a message instead of raising an error, so the rows after
    // it still run and the load succeeds. The doubled backslash lets Lua, not C++, turn the escape
    // into a zero byte.
    WriteRows(kAchievementPath,
              "InsertAchieveInfo(7, 'first', 'second', 'third', 25)\n"
              "InsertAchieveInfo(7, 'again', 'x', 'y', 99)\n"
              "InsertAchieveInfo(9, 'n\\0ul', 2.9, -2.9, -2.9)\n"
              "InsertAchieveResource(7, 'kill', 5, 1) InsertAchieveResource(7, 'kill', 6, 6)\n"
              "InsertAchieveResource(7, 'talk', 1, 0)\n"
              "InsertAchieveRewardItem(7, 501) InsertAchieveRewardTitle(7, 3) InsertAchieveRewardBuff(7, 0)\n"
              "InsertAchieveUIType(7, 1, 'star')");
    CAchievementMgr mgr;
    ASSERT_TRUE(mgr.Load());
    EXPECT_TRUE(boxes_.boxes.empty());

    AchieveInfo a;
    ASSERT_TRUE(mgr.GetAchieveInfo(a, 7));
    EXPECT_EQ(a.firstText, "first");
    EXPECT_EQ(a.secondText, "second");
    EXPECT_EQ(a.thirdText, "third");
    // The second info row for 7 carried 99, so 25 shows that a refused duplicate changes nothing.
    EXPECT_EQ(a.score, 25);
    EXPECT_EQ(a.rewardItem, 501);
    EXPECT_EQ(a.rewardTitle, 3);
    // This 0 was stored by a row; a reward that no row has set reads -1, as record 9 shows below.
    EXPECT_EQ(a.rewardBuff, 0);
    // Three resource rows were sent, but the second 'kill' was refused, which leaves its first
    // values 5 and 1 in place and 'talk' in second position.
    ASSERT_EQ(a.resources.size(), 2u);
    EXPECT_EQ(a.resources[0].text, "kill");
    EXPECT_EQ(a.resources[0].first, 5);
    EXPECT_EQ(a.resources[0].second, 1);
    EXPECT_EQ(a.resources[1].text, "talk");
    EXPECT_EQ(a.uiType, 1);
    EXPECT_EQ(a.uiText, "star");

    // Texts keep every byte; numbers are cut toward zero.
    EXPECT_EQ(mgr.GetFirstText(9), std::string("n\0ul", 4));
    // A number given as text keeps its written form, while the same kind of value in the score
    // loses its fraction: -2.9 becomes -2, not -3.
    EXPECT_EQ(mgr.GetSecondText(9), "2.9");
    EXPECT_EQ(mgr.GetScore(9), -2);
    EXPECT_EQ(mgr.GetRewardTitle(9), -1);
    AchieveInfo b;
    ASSERT_TRUE(mgr.GetAchieveInfo(b, 9));
    EXPECT_EQ(b.rewardItem, -1);
    EXPECT_EQ(b.rewardBuff, -1);
    EXPECT_TRUE(b.resources.empty());
    EXPECT_EQ(b.uiText, "");

    // An id without a record.
    EXPECT_FALSE(mgr.GetAchieveInfo(b, 8));
    // Lookups for an unknown id answer with empty text or -1, so a caller that must tell a missing
    // record from an empty one needs the result of GetAchieveInfo.
    EXPECT_EQ(mgr.GetFirstText(8), "");
    EXPECT_EQ(mgr.GetThirdText(8), "");
    EXPECT_EQ(mgr.GetUIText(8), "");
    EXPECT_EQ(mgr.GetScore(8), -1);
    EXPECT_EQ(mgr.GetRewardTitle(8), -1);
}

// One reward above zero is enough, whichever of the three kinds it is. Both 0 and negative values
// count as none, which also covers the -1 of a reward never set.
TEST_F(AchievementMgrTest, HasRewardNeedsARewardAboveZero) {
    struct Case {
        const char* rows;
        bool reward;
    };
    const Case cases[] = {
        {"", false},
        {"InsertAchieveRewardItem(1, 0) InsertAchieveRewardTitle(1, 0) InsertAchieveRewardBuff(1, -1)", false},
        {"InsertAchieveRewardItem(1, 1)", true},
        {"InsertAchieveRewardTitle(1, 1)", true},
        {"InsertAchieveRewardBuff(1, 1)", true},
        {"InsertAchieveRewardItem(1, -5)", false},
    };
    for (const Case& c : cases) {
        // The info row comes first in the script because a reward row for an id without a record
        // is refused.
        WriteRows(kAchievementPath, std::string("InsertAchieveInfo(1, 'a', 'b', 'c', 0) ") + c.rows);
        CAchievementMgr mgr;
        ASSERT_TRUE(mgr.Load());
        EXPECT_EQ(mgr.HasReward(1), c.reward) << c.rows;
        EXPECT_FALSE(mgr.HasReward(2));
    }
}

TEST_F(AchievementMgrTest, TabsCountsAndCollections) {
    // Records exist for 1 to 6, while 7 is filed without one. Group 2 gets 1, 2, 7 in tab 3, then
    // 3, 7, 4 in tab 4, and 5 in tab 9. Id 6 goes to group 1 tab 0 and to group 2 tab 10.
    WriteRows(kAchievementPath,
              "for id = 1, 6 do InsertAchieveInfo(id, 't' .. id, '', '', id) end\n"
              "SetAchieveIDByTab(1, 2, 3) SetAchieveIDByTab(2, 2, 3) SetAchieveIDByTab(7, 2, 3)\n"
              "SetAchieveIDByTab(3, 2, 4) SetAchieveIDByTab(7, 2, 4) SetAchieveIDByTab(4, 2, 4)\n"
              "SetAchieveIDByTab(5, 2, 9) SetAchieveIDByTab(6, 1, 0) SetAchieveIDByTab(6, 2, 10)");
    CAchievementMgr mgr;
    ASSERT_TRUE(mgr.Load());
    // A tab code is group * 10 + tab, so each group owns the ten codes from group * 10 upward and
    // a tab of 10 spills into the next group.
    EXPECT_EQ(mgr.MakeTabCode(2, 3), 23);
    EXPECT_THAT(mgr.m_tabs.at(23), ElementsAre(1, 2, 7));

    struct Count {
        int group, tab, ids, completed;
    };
    // Id 7 is marked done although it has no record, which separates counting records from
    // counting filed ids.
    const std::set<int32_t> done = {2, 3, 6, 7};
    auto isDone = [&](int32_t id) { return done.count(id) != 0; };
    // Group 0 ignores the tab and counts records: 6 in all, of which 2, 3 and 6 are done. Tab -1
    // adds up a whole group, and an id filed twice counts twice: group 2 has 3 + 3 + 1 = 7 ids,
    // and 2, 7, 3, 7 make 4 completed.
    const Count counts[] = {
        {0, 5, 6, 3},    // every record, not the filed ids (7 has none)
        {0, -1, 6, 3},
        {2, 3, 3, 2},
        {2, 4, 3, 2},
        {2, -1, 7, 4},   // tabs 0..9; code 30 (group 2, tab 10) belongs to group 3
        {1, -1, 1, 1},
        {2, 5, 0, 0},
        {9, -1, 0, 0},
    };
    for (const Count& c : counts) {
        SCOPED_TRACE(std::to_string(c.group) + "/" + std::to_string(c.tab));
        EXPECT_EQ(mgr.CountIds(c.group, c.tab), c.ids);
        EXPECT_EQ(mgr.CountCompleted(c.group, c.tab, isDone), c.completed);
    }

    // The starting -9 is a value no filing yields, so a result that was not written would show. Id
    // 7 is under codes 23 and 24, and 23 splits into group 2 and tab 3.
    int32_t group = -9, tab = -9;
    ASSERT_TRUE(mgr.FindTab(7, group, tab));  // the lowest code of the two
    EXPECT_EQ(group, 2);
    EXPECT_EQ(tab, 3);
    // Id 6 has codes 10 and 30; the lower one splits into group 1, tab 0.
    ASSERT_TRUE(mgr.FindTab(6, group, tab));
    EXPECT_EQ(group, 1);
    EXPECT_EQ(tab, 0);
    group = tab = -9;
    EXPECT_FALSE(mgr.FindTab(8, group, tab));
    // A failed search leaves the caller's group as it was.
    EXPECT_EQ(group, -9);

    // The stray entry 99 shows that the map is emptied before it is filled, so a caller can reuse
    // one map.
    std::map<int32_t, AchieveInfo> out{{99, {}}};
    ASSERT_TRUE(mgr.CollectRecords(out, 2, 3));
    EXPECT_EQ(out.size(), 3u);
    EXPECT_FALSE(out.count(99));
    EXPECT_EQ(out.at(2).firstText, "t2");
    // An id filed without a record gets an empty one in the copy alone.
    EXPECT_EQ(out.at(7).firstText, "");
    EXPECT_EQ(out.at(7).rewardTitle, -1);
    // Still six records and no score for 7: collecting must not add the missing record to the
    // manager's own table.
    EXPECT_EQ(mgr.CountIds(0, 0), 6);
    EXPECT_EQ(mgr.GetScore(7), -1);

    // 7 is filed under tabs 3 and 4: the walk stops at its second filing.
    EXPECT_FALSE(mgr.CollectRecords(out, 2, -1));
    // The entries gathered before the stop stay in the map. Tab 3 gives 1, 2, 7 and tab 4 gives 3
    // before it meets 7 again, so 4 and 5 are never reached. That 4 is absent also shows that a
    // tab keeps its filing order instead of sorting.
    std::vector<int32_t> ids;
    for (const auto& [id, info] : out) ids.push_back(id);
    EXPECT_THAT(ids, ElementsAre(1, 2, 3, 7));

    // Nothing is filed under code 35, and that counts as success with an empty map; false is the
    // answer to a repeated id.
    ASSERT_TRUE(mgr.CollectRecords(out, 3, 5));
    EXPECT_TRUE(out.empty());
}

TEST_F(AchievementMgrTest, NoInstanceReadsAsAnEmptyTable) {
    // The instance is shared by the whole process, so the checks below mean something only if no
    // earlier test left one alive.
    ASSERT_EQ(CAchievementMgr::GetInstance(), nullptr);
    const CAchievementMgr& none = CAchievementMgr::Get();
    EXPECT_EQ(none.CountIds(0, -1), 0);
    EXPECT_EQ(none.CountCompleted(2, -1, [](int32_t) { return true; }), 0);
    EXPECT_EQ(none.GetScore(1), -1);
    EXPECT_EQ(none.GetRewardTitle(1), -1);
    int32_t group = 0, tab = 0;
    EXPECT_FALSE(none.FindTab(1, group, tab));

    // A file that fails after storing rows leaves no instance behind.
    dir_.Write(kAchievementPath, "InsertAchieveInfo(1, 'a', 'b', 'c', 5)\nfunction main() return false, 'broken' end");
    // The row has stored its record by the time main returns false, so creation has to discard a
    // partly filled manager. The message from main is shown behind "error : " with the class name
    // as caption.
    EXPECT_FALSE(CAchievementMgr::CreateInstance());
    EXPECT_EQ(CAchievementMgr::GetInstance(), nullptr);
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].caption, "CAchievementMgr");
    EXPECT_EQ(boxes_.boxes[0].text, "error : broken");
    // The score of 5 from the failed file is gone, and the empty table answers -1 again.
    EXPECT_EQ(CAchievementMgr::Get().GetScore(1), -1);
}

}  // namespace
