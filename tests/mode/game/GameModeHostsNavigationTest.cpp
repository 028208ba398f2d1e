// Once the game state has run the navigation scripts, the installed host
// fills the navigation tables from them.
#include "SampleNaviScripts.h"
#include "app/ShellHosts.h"
#include "gamestate/GameStateHost.h"
#include "mode/game/GameModeServices.h"
#include "script/CLuaMgr.h"
#include "ui/windows/navigation/CNaviMgr.h"

#include <gtest/gtest.h>
#include <lua.hpp>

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

}  // namespace game_mode_hosts_navigation_test
