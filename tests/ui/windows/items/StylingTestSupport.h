#pragma once
// What the styling shop tests share: the sample catalogue (or a table the
// test writes) in a Lua state of their own, a message table whose texts are
// "M<number>", and a character whose look, job and florin the test sets.
#include "SampleStylingAssets.h"
#include "gamestate/CGameState.h"
#include "script/CLuaMgr.h"
#include "script/MsgStr.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "ui/framework/UITestSupport.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/styling/StylingCatalogue.h"
#include "ui/windows/items/styling/StylingLook.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <map>
#include <string>
#include <vector>

namespace styling_test {

// A job outside the Felyn range and inside the second-costume group.
inline constexpr int kPlainJob = 4060;
inline constexpr int kFelynJob = 4218;

class StylingFixture : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        work.Write("data/msgStringTable.txt", tal::test::MessageTableText());
        LoadMsgStringTable(0);
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleStylingAssets(files);
        for (const auto& [name, bytes] : files) work.Write(name, bytes);
        lua.Init();
        Run(tal::tools::kSampleStylingFunctions);
        Run(tal::tools::BuildSampleStylingTables(3));
        GetStylingCatalogue().SetLua(&lua);
        RegisterItemFamilyWindows();
        CGameState& state = GetGameState();
        state.m_identity.job = kPlainJob;
        state.m_identity.money = 100000;
        state.m_identity.bankBalance = 0;
        state.ClearInventoryAndEquip();
        OwnLooks& own = state.m_looks.own;
        own = OwnLooks();
        own.hairStyle = 1;
        own.hairPalette = 1;
        own.bodyPalette = 1;
    }
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        GetStylingCatalogue().SetLua(nullptr);
        GetGameState().ClearInventoryAndEquip();
        GetGameState().m_identity = IdentityState();
        GetGameState().m_looks.own = OwnLooks();
        UITest::TearDown();
    }
    void Run(const std::string& source) {
        ASSERT_EQ(luaL_dostring(lua.GetState(), source.c_str()), 0) << lua_tostring(lua.GetState(), -1);
        lua_settop(lua.GetState(), 0);
    }

    tal::test::TempDir work{true};
    CLuaMgr lua;
};

}  // namespace styling_test
