// Once the game state has run the navigation scripts, the installed host
// fills the navigation tables from them.
#include "SampleNaviScripts.h"
#include "app/ShellHosts.h"
#include "app/ClientInfo.h"
#include "foundation/UserNotice.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "mode/game/GameModeServices.h"
#include "script/CLuaMgr.h"
#include "support/TempDir.h"
#include "ui/windows/navigation/CNaviMgr.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <vector>

namespace game_mode_hosts_navigation_test {

TEST(GameModeHostsNavigationTest, InstalledHostLoadsTheNavigationTables) {
    tal::InstallGameModeServices();
    tal::InstallShellHosts();
    CLuaMgr lua;
    lua.Init();
    for (const auto& [stem, text] : tal::tools::BuildSampleNaviTables())
        ASSERT_EQ(luaL_dostring(lua.GetState(), text.c_str()), 0) << stem;
    lua_settop(lua.GetState(), 0);

    tal::GetGameStateHost().LoadNavigationData(lua);
    CNaviMgr& mgr = CNaviMgr::GetInstance();
    EXPECT_EQ(mgr.GetMapCount(), 5);
    ASSERT_NE(mgr.FindMap("sample"), nullptr);
    EXPECT_EQ(mgr.FindMap("sample")->GetDisplayName(), "Practice Meadow");

    mgr.ClearNaviTables();
    tal::UninstallShellHosts();
    tal::UninstallGameModeServices();
}

// The game state's start-up loads the sample navigation scripts of the main
// server from the data folder, and the tables come out of them.
TEST(GameModeHostsNavigationTest, StartUpLoadsTheSampleNavigationScripts) {
    tal::test::TempDir tree(true);
    for (const auto& [name, text] : tal::tools::BuildSampleNaviScripts())
        tree.Write("data/LuaFiles514/Lua Files/" + name, text);
    GetClientInfo().serverType = 0;
    // The navigation's boxes: the script layer's (captioned with the query)
    // and the loader's (their texts name the table that failed).
    std::vector<std::string> boxes;
    tal::SetNoticeBoxHandler([&](const std::string& caption, const std::string& text, int) {
        bool navigation = caption.find("queryNavi") != std::string::npos;
        for (const char* table : {"Map ", "Npc ", "\xb8\xf3\xbd\xba\xc5\xcd", "Link ", "\xbf\xf6\xc7\xc1", "Scroll "})
            navigation = navigation || text.rfind(table, 0) == 0;
        if (navigation) boxes.push_back(caption + ": " + text);
        return 1;
    });
    tal::InstallGameModeServices();
    tal::InstallShellHosts();
    {
        CGameState state;
        state.LoadLuaDataFiles();
    }
    CNaviMgr& mgr = CNaviMgr::GetInstance();
    EXPECT_EQ(mgr.GetMapCount(), 5);
    EXPECT_EQ(mgr.ScrollLinks().size(), 1u);
    EXPECT_TRUE(boxes.empty()) << boxes.front();

    mgr.ClearNaviTables();
    tal::UninstallShellHosts();
    tal::UninstallGameModeServices();
    tal::SetNoticeBoxHandler(nullptr);
}

}  // namespace game_mode_hosts_navigation_test
