// The player's two quest choices on disk: the exact bytes written, and the
// files read back at start-up, including ones that are not what we wrote.
#include "contents/quest/CRenewQuestMgr.h"
#include "foundation/UserNotice.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <filesystem>

namespace {

// Collects reports from both channels in boxes, the caption from notice boxes and the text from
// error messages, so a test can count them together. L is a bare Lua state that receives the
// loaded lists.
class QuestSavedListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CRenewQuestMgr::CreateInstance());
        tal::SetNoticeBoxHandler([this](const std::string& caption, const std::string&, int) {
            boxes.push_back(caption);
            return 0;
        });
        tal::SetErrorMsgHandler([this](const std::string& text, int) {
            boxes.push_back(text);
            return 0;
        });
        L = luaL_newstate();
    }
    void TearDown() override {
        lua_close(L);
        tal::SetNoticeBoxHandler(nullptr);
        tal::SetErrorMsgHandler(nullptr);
        CRenewQuestMgr::DestroyInstance();
    }
    CRenewQuestMgr& quests() { return *CRenewQuestMgr::GetInstance(); }

    // The ids of the global table `name` in L, in order; -1 when it is not a table.
    std::vector<double> Ids(const char* name) {
        // Leaves the Lua stack as it found it, since a test calls this repeatedly on one state.
        // Numbers stay doubles, which hold every 32-bit unsigned id exactly. The loader drops
        // negative values, so -1 cannot be mistaken for a loaded id.
        lua_getglobal(L, name);
        std::vector<double> ids;
        if (!lua_istable(L, -1)) ids.push_back(-1);
        else
            for (size_t i = 1; i <= lua_objlen(L, -1); ++i) {
                lua_rawgeti(L, -1, static_cast<int>(i));
                ids.push_back(lua_tonumber(L, -1));
                lua_pop(L, 1);
            }
        lua_pop(L, 1);
        return ids;
    }

    tal::test::TempDir dir{true};
    std::vector<std::string> boxes;
    lua_State* L = nullptr;
};

TEST_F(QuestSavedListsTest, FilesHoldTheLeftOutIdsInOrderWithCrLf) {
    std::filesystem::create_directory("SaveData");
    OngoingQuestInfo hidden;
    hidden.simpleView = 0;
    // Above the signed 32-bit range, and stored first although it must be written last: the file
    // lists ids in ascending order. Quest 13 keeps the default view flag and so stays out.
    quests().StoreOngoingQuest(4000000000u, hidden);
    quests().StoreOngoingQuest(12, hidden);
    quests().StoreOngoingQuest(13, OngoingQuestInfo{});
    RecommendedQuestInfo off;
    off.state = 0;
    quests().InsertRecommendedQuest(7, off);
    quests().InsertRecommendedQuest(8, RecommendedQuestInfo{});

    ASSERT_TRUE(quests().SaveOngoingViewList());
    ASSERT_TRUE(quests().SaveRecommendedActiveList());
    EXPECT_EQ(dir.Read("SaveData/OngoingSimpleViewList.lua"),
              "OngoingSimpleViewList = {}\r\n\r\nOngoingSimpleViewList = \r\n{\r\n\t12,\r\n\t4000000000,\r\n}");
    EXPECT_EQ(dir.Read("SaveData/RecommendedActiveList.lua"),
              "RecommendedActiveList = {}\r\n\r\nRecommendedActiveList = \r\n{\r\n\t7,\r\n}");

    // Nothing left out: the two statements and the closing brace alone.
    quests().SetOngoingSimpleView(12, 1);
    quests().RemoveOngoingQuest(4000000000u);
    ASSERT_TRUE(quests().SaveOngoingViewList());
    EXPECT_EQ(dir.Read("SaveData/OngoingSimpleViewList.lua"),
              "OngoingSimpleViewList = {}\r\n\r\nOngoingSimpleViewList = \r\n{\r\n}");
    // Replaced through a temporary file: none is left beside it.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator("SaveData")) files += entry.is_regular_file();
    // One file for each list; a leftover temporary file would make it three.
    EXPECT_EQ(files, 2u);
    EXPECT_TRUE(boxes.empty());
}

// SaveData is deliberately not created. Saving must fail, report the file once by its name and
// leave the quest's flag alone.
TEST_F(QuestSavedListsTest, AMissingFolderIsReportedAndNothingChanges) {
    OngoingQuestInfo hidden;
    hidden.simpleView = 0;
    quests().StoreOngoingQuest(12, hidden);
    EXPECT_FALSE(quests().SaveOngoingViewList());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], CRenewQuestMgr::kOngoingViewListFile);
    EXPECT_EQ(quests().GetOngoingQuest(12).simpleView, 0);
}

TEST_F(QuestSavedListsTest, WrittenListsLoadBackAsTheirIds) {
    std::filesystem::create_directory("SaveData");
    OngoingQuestInfo hidden;
    hidden.simpleView = 0;
    quests().StoreOngoingQuest(3, hidden);
    // The largest id. Passing through a signed 32-bit integer would turn it into -1.
    quests().StoreOngoingQuest(4294967295u, hidden);
    ASSERT_TRUE(quests().SaveOngoingViewList());
    // Read back under the lower-case name start-up uses.
    ASSERT_TRUE(tal::quest::LoadSavedIdList(L, "savedata\\OngoingSimpleViewList", "OngoingSimpleViewList"));
    EXPECT_EQ(Ids("OngoingSimpleViewList"), (std::vector<double>{3, 4294967295.0}));
    EXPECT_FALSE(tal::quest::LoadSavedIdList(L, "savedata\\RecommendedActiveList", "RecommendedActiveList"))
        << "a missing file is skipped";
    // The global was not even created as an empty table.
    EXPECT_EQ(Ids("RecommendedActiveList"), (std::vector<double>{-1}));
    EXPECT_TRUE(boxes.empty());
}

// A list file is Lua text that anybody could have edited, so the loader keeps only plain ids from
// it. Other values are dropped and the gaps closed: 5, 'x', 2.5, -1, {}, 6 gives 5 and 6. A script
// that fails, does not end or sets no table gives nothing.
TEST_F(QuestSavedListsTest, SavedListsThatWeDidNotWriteGiveNumbersOnlyOrNothing) {
    struct Case {
        const char* what;
        std::string text;
        bool loads;
        std::vector<double> ids;
    };
    const Case cases[] = {
        {"numbers and other values", "L = { 5, 'x', 2.5, -1, {}, 6 }", true, {5, 6}},
        {"no library to reach", "os.execute('touch pwned') L = { 1 }", false, {}},
        {"file access", "io.open('pwned', 'w') L = { 1 }", false, {}},
        {"endless loop", "while true do end", false, {}},
        {"not a table", "L = 5", false, {}},
        {"syntax error", "L = {", false, {}},
        {"compiled chunk", "\x1bLua\x51\x00 L = { 1 }", false, {}},
    };
    std::filesystem::create_directory("SaveData");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        // Clears the result of the case before, or its table would still be found when the next
        // file is refused.
        lua_pushnil(L);
        lua_setglobal(L, "L");
        dir.Write("SaveData/List.lua", c.text);
        EXPECT_EQ(tal::quest::LoadSavedIdList(L, "savedata\\List", "L"), c.loads);
        EXPECT_EQ(Ids("L"), c.loads ? c.ids : std::vector<double>{-1});
        EXPECT_EQ(boxes.size(), c.loads ? 0u : 1u) << "a broken file is reported once, by its name";
        // Two of the scripts try to create this file, so its absence shows that neither call took
        // effect.
        EXPECT_FALSE(std::filesystem::exists("pwned"));
    }
}

}  // namespace
