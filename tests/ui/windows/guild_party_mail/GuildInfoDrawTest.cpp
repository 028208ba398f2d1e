// The guild information tab drawn on the real device from the sample
// pictures: the guild's values, an ally chosen, an enemy, and the castles
// the castle script names.
#include "SampleGuildInfoAssets.h"
#include "SampleInterface.h"
#include "gamestate/CGameState.h"
#include "gamestate/GuildRoster.h"
#include "resource/CResMgr.h"
#include "script/CLuaMgr.h"
#include "script/MainLuaMgr.h"
#include "script/MsgStr.h"
#include "support/ChromeFixtures.h"
#include "support/GoldenImage.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"
#include "ui/windows/guild_party_mail/guild/UIGuildInfoManageWnd.h"
#include "ui/windows/guild_party_mail/guild/UIGuildSkillWnd.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <map>
#include <string>
#include <vector>

namespace guildinfo_draw_test {

// Draws two guild tabs on a 640 by 480 harness and compares the last frame with a stored picture.
// SetUp writes sample pictures, scripts and a message table into a temporary folder, runs the
// scripts in the fixture's Lua state and fills the guild roster. A test then adds what its tab
// needs, makes the window by number inside Play, sets the selection and runs frames. Roster, skill
// lists, Lua manager and caches are shared by the whole process, so TearDown puts them back.
class GuildInfoDrawTest : public tal::test::UIHarnessTest {
protected:
    GuildInfoDrawTest() : UIHarnessTest(640, 480) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        if (HasFatalFailure()) return;
        tal::ui::InstallControlKit();
        RegisterGuildPartyMailWindows();
        std::map<std::string, std::vector<uint8_t>> files, disk;
        tal::tools::AddSampleInterface(files);
        tal::tools::AddSampleGuildInfoAssets(files, disk);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        for (const auto& [name, bytes] : disk) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        dir.Write("data/msgStringTable.txt",
                  tal::test::MessageTableText({{328, "Guild"}, {329, "Level"}, {330, "Master"}, {331, "Members"},
                                               {332, "Average level"}, {333, "Castles"}, {335, "Experience"},
                                               {336, "Emblem"}, {338, "Allied guilds"}, {339, "Enemy guilds"},
                                               {340, "Info"}, {341, "Members"}, {342, "Positions"},
                                               {343, "Skills"}, {344, "Banished"}, {345, "Notice"}}));
        LoadMsgStringTable(0);
        lua.Init();
        // luaL_dostring gives 0 on success. The skill names further down run in the same Lua
        // state, so one manager answers for both castles and skills.
        ASSERT_EQ(luaL_dostring(lua.GetState(), tal::tools::SampleCastleScript()), 0);
        const auto names = files.find("data/LuaFiles514/Lua Files/SkillInfoz/SkillInfo_F.lub");
        ASSERT_NE(names, files.end());
        const std::string skillNames(names->second.begin(), names->second.end());
        ASSERT_EQ(luaL_dostring(lua.GetState(), skillNames.c_str()), 0);
        // Publishes a pointer to a fixture member, so TearDown has to clear it before the fixture,
        // and lua with it, is destroyed.
        SetMainLuaMgr(&lua);
        GuildRoster& roster = GetGuildRoster();
        roster.Reset();
        roster.guildId = 7001;
        roster.guildName = "Lanternwrights";
        roster.masterName = "Mirelda";
        roster.isMaster = 1;
        roster.windowTabs = 0xFF;
        roster.level = 3;
        roster.memberCount = 1;
        roster.memberLimit = 16;
        roster.averageLevel = 42;
        roster.experience = 1250;
        roster.territory = "frost";
        // The middle value is the relation, 0 for an ally and 1 for an enemy, which makes two
        // allied guilds and one enemy.
        roster.relations = {{7002, 0, "Ember Court"}, {7003, 0, "Reedfolk"}, {7004, 1, "Gloam Pact"}};
        roster.castles = {1, 2};
        // Both caches outlive a single test. They are emptied once the sample files are on disk,
        // so a picture kept from an earlier test cannot stand in for one of these.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
    }
    void TearDown() override {
        // The windows go first, while the control kit, the caches and the Lua manager are still in
        // place.
        UIWindowMgr::ResetInstance();
        GetGameState().m_skillLists.guildSkills.clear();
        GetGameState().m_identity.guildSkillPoints = 0;
        SetMainLuaMgr(nullptr);
        GetGuildRoster().Reset();
        LoadMsgStringTable(0);
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }
    tal::test::TempDir dir{true};
    CLuaMgr lua;
};

TEST_F(GuildInfoDrawTest, TheInformationTabMatchesItsGolden) {
    Play([&] {
        auto* window = dynamic_cast<UIGuildInfoManageWnd*>(UIWindowMgr::GetInstance().MakeWindow(60));
        // A fatal assertion in here leaves only the lambda. The golden comparison after Play still
        // runs and can report a second failure.
        ASSERT_NE(window, nullptr);
        window->Move(20, 20);
        window->selectedAlly = 1;
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "guild_info", 8, 600));
}

TEST_F(GuildInfoDrawTest, TheSkillTabMatchesItsGolden) {
    CGameState& state = GetGameState();
    state.m_identity.guildSkillPoints = 2;
    // With the master flag from SetUp and two points to spend, the last column decides which rows
    // offer a skill-up button: not the first, but the other three, including 10002, which is still
    // at level 0.
    const struct {
        int id, type, level, sp, upgradable;
        const char* idName;
    } rows[] = {{10000, 0, 1, 0, 0, "GS_LANTERN_HALL"}, {10001, 4, 2, 20, 1, "GS_WARDEN_CALL"},
                {10002, 0, 0, 0, 1, "GS_STEADY_HEARTH"}, {10003, 4, 1, 35, 1, "GS_RALLY_LAMPS"}};
    for (const auto& r : rows) {
        CSkillInfo skill;
        // Fills in the defaults first. Called after the assignments it could undo them, such as
        // level 0 for 10002.
        skill.InitLevelOne();
        skill.m_id = r.id;
        skill.m_type = r.type;
        skill.m_level = r.level;
        skill.m_spCost = r.sp;
        skill.m_upgradable = r.upgradable;
        skill.m_name = r.idName;
        state.m_skillLists.guildSkills.push_back(skill);
    }
    Play([&] {
        auto* window = dynamic_cast<UIGuildSkillWnd*>(UIWindowMgr::GetInstance().MakeWindow(63));
        ASSERT_NE(window, nullptr);
        window->Move(20, 20);
        // Rows count from 0, so this picks the second skill, 10001.
        window->selected = 1;
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "guild_skills", 8, 600));
}

}  // namespace guildinfo_draw_test
