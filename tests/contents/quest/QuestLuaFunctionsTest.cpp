// The quest scripts through a real Lua state: the start-up load, the five C
// functions and the completion of an ongoing quest.
#include "contents/quest/CRenewQuestMgr.h"
#include "foundation/UserNotice.h"
#include "gamestate/GameStateHost.h"
#include "script/CLuaMgr.h"
#include "script/MainLuaMgr.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <lauxlib.h>

namespace {

// A host whose server type a test can choose. Type 0, the default, makes the load take the lists
// ending in _True, and type 1 those ending in _Quarin.
struct ServerTypeHost : tal::GameStateHost {
    int serverType = 0;
    int GetServerType() override { return serverType; }
};

// The data script: the answers to the client's calls and the catalogue load,
// which reads the two saved tables.
constexpr const char* kQuestInfo = R"(
Ongoing = {
  [501] = { true, "Thaw the Marsh", "ico_dq_marsh", "Melt the ice", "frost_imp", "", "Exp 300", "JobExp 120", 4, 5,
            desc = { "Walk to the \"old\" ford.\r\nThen wait.", "Second line" }, reward = { {9101, 2}, {9102, 1} } },
  [502] = { true, "Count the Hares", "ico_ep", "Go count", "", "pose", "", "", 7.9, -2.5 },
}
function GetOngoingQuestInfoByID(id)
  local q = Ongoing[id]
  local hidden = false
  for _, v in ipairs(OngoingSimpleViewList) do if v == id then hidden = true end end
  return not hidden, q[2], q[3], q[4], q[5], q[6], q[7], q[8], q[9], q[10]
end
function GetOngoingDescription(id)
  for _, d in ipairs(Ongoing[id].desc or {}) do AddOngoingDescription(id, d) end
end
function GetOngoingRewardInfo(id)
  for _, r in ipairs(Ongoing[id].reward or {}) do AddOngoingRewardInfo(id, r[1], r[2]) end
end
function RecommendedQuestInfoLoad()
  for id, q in pairs(Recommended) do
    InsertRecommededQuestInfo(id, q.title, q.icon, q.summary, q.art, q.sprite, q.param, q.v1, q.v2)
    for list = 0, 2 do
      for _, line in ipairs(q[list] or {}) do AddRecommendedQuestInfo(id, list, line) end
    end
  end
end
function RecommendedQuestActiveLoad()
  for _, id in ipairs(RecommendedActiveList) do SetRecommendedQuestActive(id) end
end
)";

// The keys [0] to [2] are the list numbers that RecommendedQuestInfoLoad walks. Quest 802 has no
// v1 or v2, so its insert call passes nil for both. The line in list 0 reaches Lua as "A", a
// backslash, "n" and "B", so a real line break can only come from the C++ side.
constexpr const char* kRecommendedTrue = R"(
Recommended = {
  [801] = { title = "Frost Fild Welcome", icon = "ico_gq", summary = "Meet Mirelda", art = "welcome.bmp",
            sprite = "mirelda", param = "stand", v1 = 3.7, v2 = -1,
            [0] = { "A\\nB" }, [1] = { "one", "two" }, [2] = { "three" } },
  [802] = { title = "Lantern Night", icon = "ico_ev", summary = "Light them", art = "", sprite = "", param = "" },
}
)";

// Holds the Lua state and the host that global pointers refer to while a test runs, and puts the
// scripts in a temporary folder. SetUp runs none of them, so a test can still pick the server type
// or define its own functions before anything is loaded.
class QuestLuaFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CRenewQuestMgr::CreateInstance());
        lua.Init();
        SetMainLuaMgr(&lua);
        tal::SetGameStateHost(&host);
        // The handler captures this, so it must be taken away before the fixture goes. Caption and
        // text are joined so that a failed script can be read in the test output.
        tal::SetNoticeBoxHandler([this](const std::string& caption, const std::string& text, int) {
            boxes.push_back(caption + ": " + text);
            return 0;
        });
        dir.Write("data/LuaFiles514/Lua Files/DataInfo/QuestInfo_f.lua", kQuestInfo);
        dir.Write("system/OngoingQuestInfoList_True.lua", "OngoingListRan = 'True'");
        dir.Write("system/RecommendedQuestInfoList_True.lua", kRecommendedTrue);
        dir.Write("system/OngoingQuestInfoList_Quarin.lua", "OngoingListRan = 'Quarin'");
        dir.Write("system/RecommendedQuestInfoList_Quarin.lua",
                  "Recommended = { [900] = { title = 'Test Realm', icon = '', summary = '', art = '', sprite = '', "
                  "param = '' } }");
        // The same form that saving the ongoing list writes: an empty table first, then the real
        // one. Quest 502 is the one left out of the simple view.
        dir.Write("SaveData/OngoingSimpleViewList.lua", "OngoingSimpleViewList = {}\r\n\r\nOngoingSimpleViewList = \r\n{\r\n\t502,\r\n}");
        // Being in this list switches a quest off, whatever the name suggests: the script hands
        // 802 to SetRecommendedQuestActive and its state becomes 0.
        dir.Write("SaveData/RecommendedActiveList.lua", "RecommendedActiveList = {}\r\n\r\nRecommendedActiveList = \r\n{\r\n\t802,\r\n}");
    }
    // The handler, the host and the Lua manager belong to the fixture, so the global references to
    // them are cleared here, before the members are destroyed.
    void TearDown() override {
        tal::SetNoticeBoxHandler(nullptr);
        tal::SetGameStateHost(nullptr);
        SetMainLuaMgr(nullptr);
        CRenewQuestMgr::DestroyInstance();
    }
    CRenewQuestMgr& quests() { return *CRenewQuestMgr::GetInstance(); }
    // True when the chunk both compiles and runs. On failure luaL_dostring leaves the error
    // message on the Lua stack.
    bool Run(const std::string& chunk) {
        return luaL_dostring(lua.GetState(), chunk.c_str()) == 0;
    }

    tal::test::TempDir dir{true};
    CLuaMgr lua;
    ServerTypeHost host;
    std::vector<std::string> boxes;
};

// Takes the whole start-up path with server type 0: the data script, both _True lists, then the
// two saved lists. Quest 801 is in no saved list and keeps state 1, while 802 is switched off.
TEST_F(QuestLuaFunctionsTest, StartUpLoadFillsTheCatalogueAndHonoursTheSavedLists) {
    ASSERT_TRUE(quests().RegisterLuaAndLoad());
    // The message after << is evaluated only when the check fails, and then boxes has an entry, so
    // front() is valid.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    ASSERT_EQ(quests().Recommended().size(), 2u);
    const RecommendedQuestInfo& welcome = quests().GetRecommendedQuest(801);
    EXPECT_EQ(welcome.state, 1);
    EXPECT_EQ(welcome.title, "Frost Fild Welcome");
    // The scripts pass no label; it is made from the icon name, here "ico_gq".
    EXPECT_EQ(welcome.typeLabel, "GUIDE QUEST");
    EXPECT_EQ(welcome.illustration, "welcome.bmp");
    EXPECT_EQ(welcome.spriteName, "mirelda");
    EXPECT_EQ(welcome.spriteParam, "stand");
    EXPECT_EQ(welcome.spriteValue1, 3) << "truncated";
    EXPECT_EQ(welcome.spriteValue2, -1);
    EXPECT_EQ(welcome.infoLists[0], (std::vector<std::string>{"A\nB"})) << "escapes replaced";
    EXPECT_EQ(welcome.infoLists[1], (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(quests().GetRecommendedQuest(802).state, 0) << "switched off by the saved list";
    EXPECT_EQ(quests().GetRecommendedQuest(802).typeLabel, "EVENT QUEST");
    // The ongoing list script does nothing but set this global, which shows which of the two files
    // ran.
    EXPECT_EQ(lua.GetGlobalString("OngoingListRan"), "True");
    EXPECT_EQ(quests().FindRecommendedQuest(900), nullptr);
}

TEST_F(QuestLuaFunctionsTest, TheTestServerRunsItsOwnLists) {
    host.serverType = 1;
    quests().RegisterLuaAndLoad();
    EXPECT_EQ(lua.GetGlobalString("OngoingListRan"), "Quarin");
    ASSERT_NE(quests().FindRecommendedQuest(900), nullptr);
    // The saved list still names 802, which this catalogue lacks. The unknown id adds no record,
    // so 900 stays alone.
    EXPECT_EQ(quests().Recommended().size(), 1u);
}

// The caller's record brings state and hunting data, and the scripts add the rest.
// GetOngoingQuestInfoByID returns ten values, while descriptions and rewards arrive through calls
// back into AddOngoingDescription and AddOngoingRewardInfo.
TEST_F(QuestLuaFunctionsTest, AQueriedQuestIsCompletedFromTheScripts) {
    quests().RegisterLuaAndLoad();
    OngoingQuestInfo fromServer;
    fromServer.state = 3;
    fromServer.huntCount = 1;
    fromServer.huntRequired[0] = 8;
    ASSERT_TRUE(quests().QueryOngoingQuestInfo(501, fromServer));
    const OngoingQuestInfo& q = quests().GetOngoingQuest(501);
    EXPECT_EQ(q.state, 3);
    EXPECT_EQ(q.huntRequired[0], 8);
    EXPECT_EQ(q.simpleView, 1);
    EXPECT_EQ(q.title, "Thaw the Marsh");
    EXPECT_EQ(q.iconName, "ico_dq_marsh");
    EXPECT_EQ(q.typeLabel, "DAILY QUEST");
    EXPECT_EQ(q.summary, "Melt the ice");
    EXPECT_EQ(q.spriteName, "frost_imp");
    EXPECT_EQ(q.expRewardText, "Exp 300");
    EXPECT_EQ(q.jobExpRewardText, "JobExp 120");
    EXPECT_EQ(q.spriteValue1, 4);
    EXPECT_EQ(q.spriteValue2, 5);
    // Lua has already resolved these escapes, so the quotes and the CR LF must pass through
    // unchanged.
    EXPECT_EQ(q.descriptions, (std::vector<std::string>{"Walk to the \"old\" ford.\r\nThen wait.", "Second line"}));
    EXPECT_EQ(q.rewardItems, (std::vector<OngoingRewardItem>{{9101, 2}, {9102, 1}}));

    ASSERT_TRUE(quests().QueryOngoingQuestInfo(502, OngoingQuestInfo{}));
    EXPECT_EQ(quests().GetOngoingQuest(502).simpleView, 0) << "left out by the saved list";
    EXPECT_EQ(quests().GetOngoingQuest(502).spriteValue1, 7);
    // Cut toward zero: -2.5 gives -2, where rounding down would give -3.
    EXPECT_EQ(quests().GetOngoingQuest(502).spriteValue2, -2);
    EXPECT_EQ(quests().GetOngoingQuest(502).typeLabel, "EPISODE QUEST");
}

// Only the failing lookup is defined here, since the start-up load is not run. The caller's record
// has to be stored all the same.
TEST_F(QuestLuaFunctionsTest, AFailedLookupKeepsWhatTheCallerGaveAndStillStores) {
    ASSERT_TRUE(Run("function GetOngoingQuestInfoByID(id) error('no such quest') end"));
    OngoingQuestInfo given;
    given.title = "From the packet";
    given.state = 2;
    quests().QueryOngoingQuestInfo(77, given);
    const OngoingQuestInfo* q = quests().FindOngoingQuest(77);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->title, "From the packet");
    // An empty label shows that none was made: MakeTypeLabel would turn even an empty icon name
    // into "NORMAL QUEST".
    EXPECT_EQ(q->typeLabel, "");
    EXPECT_EQ(q->state, 2);
    EXPECT_FALSE(boxes.empty()) << "the failed call is shown under its name";
}

// Calls the C functions straight from Lua with missing, extra-typed and out-of-range arguments.
// None of these may raise a Lua error, because Run would then return false.
TEST_F(QuestLuaFunctionsTest, CFunctionsTakeAnyArgumentsAndMakeMissingRecords) {
    CRenewQuestMgr::RegisterLuaFunctions(lua.GetState());
    ASSERT_TRUE(Run(R"(
        AddOngoingDescription(11, 'first')
        AddOngoingDescription(11)
        AddOngoingDescription('11', 42)
        AddOngoingRewardInfo(12, 9101.9, 'x')
        AddOngoingRewardInfo()
        SetRecommendedQuestActive(999)
        AddRecommendedQuestInfo(30, 2, 'kept')
        AddRecommendedQuestInfo(30, 3, 'nowhere')
        AddRecommendedQuestInfo(30, -1, 'nowhere')
        InsertRecommededQuestInfo(31, 'Old', 'ico_jq')
        AddRecommendedQuestInfo(31, 0, 'old line')
        InsertRecommededQuestInfo(31, 'New')
        SetRecommendedQuestActive(31)
    )"));
    // The missing text becomes an empty line, the string '11' counts as id 11, and the number 42
    // is stored as text.
    EXPECT_EQ(quests().GetOngoingQuest(11).descriptions, (std::vector<std::string>{"first", "", "42"}));
    EXPECT_EQ(quests().GetOngoingQuest(12).rewardItems, (std::vector<OngoingRewardItem>{{9101, 0}}));
    // With no arguments at all, id, item and amount each read as 0, so a record under id 0 is
    // made.
    EXPECT_EQ(quests().GetOngoingQuest(0).rewardItems, (std::vector<OngoingRewardItem>{{0, 0}}));
    EXPECT_EQ(quests().FindRecommendedQuest(999), nullptr) << "an unknown id is ignored";
    const RecommendedQuestInfo& thirty = quests().GetRecommendedQuest(30);
    EXPECT_EQ(thirty.infoLists[2], (std::vector<std::string>{"kept"}));
    // Lists 3 and -1 do not exist; their lines are dropped and do not spill into another list.
    EXPECT_TRUE(thirty.infoLists[0].empty() && thirty.infoLists[1].empty());
    const RecommendedQuestInfo& replaced = quests().GetRecommendedQuest(31);
    EXPECT_EQ(replaced.title, "New");
    // The second insert passes no icon, so the label from "ico_jq" must not survive.
    EXPECT_EQ(replaced.typeLabel, "NORMAL QUEST");
    EXPECT_TRUE(replaced.infoLists[0].empty()) << "a second insert drops the lines";
    EXPECT_EQ(replaced.state, 0);
}

// Find answers null for an unknown id, Get answers a default record, and the setters answer false.
TEST_F(QuestLuaFunctionsTest, LookupsOfUnknownIdsAnswerTheDefaults) {
    EXPECT_EQ(quests().FindOngoingQuest(1), nullptr);
    const OngoingQuestInfo& none = quests().GetOngoingQuest(1);
    EXPECT_TRUE(none.title.empty());
    EXPECT_EQ(none.state, 1);
    EXPECT_EQ(none.huntTargetId[2], 31999);
    EXPECT_EQ(none.huntMaxLevel[0], -1);
    EXPECT_FALSE(quests().SetOngoingViewFlag(1, 0));
    EXPECT_FALSE(quests().SetOngoingSimpleView(1, 0));
    EXPECT_FALSE(quests().SetRecommendedActive(1, 0));
    // Neither Get nor the setters may add a record for the id they were asked about.
    EXPECT_TRUE(quests().Ongoing().empty());
    EXPECT_FALSE(CRenewQuestMgr::CreateInstance()) << "one instance";
}

}  // namespace
