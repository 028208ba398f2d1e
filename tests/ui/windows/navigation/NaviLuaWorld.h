#pragma once
// A Lua state holding the navigation query functions, filled with the sample
// world's tables or with tables a test writes, and the boxes the loader
// raised. The navigation manager is emptied again when the world goes.
#include "SampleNaviScripts.h"
#include "foundation/UserNotice.h"
#include "script/CLuaMgr.h"
#include "ui/windows/navigation/CNaviMgr.h"
#include "ui/windows/navigation/NaviHost.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <vector>

namespace navi_test {

class NaviLuaWorld {
public:
    NaviLuaWorld() {
        lua.Init();
        tal::SetNoticeBoxHandler([this](const std::string& caption, const std::string& text, int) {
            boxes.push_back(caption + ": " + text);
            return 1;
        });
        Run(tal::tools::kSampleNaviQueries);
    }
    ~NaviLuaWorld() {
        tal::SetNoticeBoxHandler(nullptr);
        CNaviMgr::GetInstance().SetHost(nullptr);
        CNaviMgr::GetInstance().ClearNaviTables();
    }
    NaviLuaWorld(const NaviLuaWorld&) = delete;
    NaviLuaWorld& operator=(const NaviLuaWorld&) = delete;

    void Run(const std::string& source) {
        ASSERT_EQ(luaL_dostring(lua.GetState(), source.c_str()), 0) << lua_tostring(lua.GetState(), -1);
        lua_settop(lua.GetState(), 0);
    }
    // Every table of the sample world.
    void RunSampleTables() {
        for (const auto& [stem, text] : tal::tools::BuildSampleNaviTables())
            if (stem != "Navi_f") Run(text);
    }
    CNaviMgr& Load() {
        CNaviMgr& mgr = CNaviMgr::GetInstance();
        EXPECT_TRUE(mgr.LoadNaviTables(&lua));
        return mgr;
    }

    CLuaMgr lua;
    std::vector<std::string> boxes;
};

// The map the player stands on, as the game mode would report it.
class NaviFixedHost : public NaviHost {
public:
    std::string CurrentMapName() override { return map; }
    bool PlayerCell(int& x, int& y) override {
        x = 0;
        y = 0;
        return false;
    }
    std::string map;
};

}  // namespace navi_test
