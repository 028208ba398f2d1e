// The player's key bindings through the Lua key tables of a fixture script.
#include "app/CUserHotkeyMgr.h"
#include "gamestate/CGameState.h"
#include "script/CLuaMgr.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Tab 1 (Lua 1) has three slots, the second without a description; tab 2
// answers slot -1 for everything (its size is 0); the originals of tab 1
// keep only slot 0.
const char* const kScript =
    "saved, cleared, changed = '', '', ''\n"
    "function GetOriginalHotKeyListSize(list) if list == 1 then return 3 end return 0 end\n"
    "function GetUserHotKeyInfo(tab, slot)\n"
    "  if tab == 1 and slot ~= 1 then return 65 + slot, 0, 'k', 'slot' .. slot end\n"
    "  return 0, 0, '', '' end\n"
    "function GetOriginalHotKeyInfo(tab, slot)\n"
    "  if tab == 1 and slot == 2 then return 66, 0, 'k', 'orig' end\n"
    "  return 0, 0, '', '' end\n"
    "function SaveUserHotKeys(name) saved = name end\n"
    "function ClearUserHotKeys(name) cleared = name end\n"
    "function ChangeUserHotKey(tab, slot, text, a, b) changed = tab .. ':' .. slot .. ':' .. text .. ':' .. a .. ':' .. b end\n";

// Runs each test against a fresh Lua manager holding the fixture script and a fresh hotkey
// manager. Both live in global state, so TearDown has to remove them or the next test would
// inherit them.
class UserHotkeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_.Write("keys.lua", kScript);
        CGameState& state = GetGameState();
        state.m_luaMgr = std::make_unique<CLuaMgr>();
        state.m_luaMgr->Init();
        ASSERT_TRUE(state.m_luaMgr->LoadFile("keys", false, true));
        // An instance left over from elsewhere would make the CreateInstance below return false,
        // so it is dropped first.
        CUserHotkeyMgr::DestroyInstance();
        ASSERT_TRUE(CUserHotkeyMgr::CreateInstance());
        EXPECT_FALSE(CUserHotkeyMgr::CreateInstance()) << "one instance";
    }
    // Takes things down in the reverse of the SetUp order: the hotkey manager goes before the Lua
    // state it calls into.
    void TearDown() override {
        CUserHotkeyMgr::DestroyInstance();
        GetGameState().CloseLuaMgr();
    }
    tal::test::TempDir dir_{true};
};

TEST_F(UserHotkeyTest, BindingsListedChangedSavedAndCleared) {
    CUserHotkeyMgr& mgr = *CUserHotkeyMgr::GetInstance();
    mgr.LoadBindings();
    // Tab 1 reports three slots. Slot 1 has an empty description and is skipped, which leaves
    // slots 0 and 2; slot 2 has key 65 + 2 = 67.
    ASSERT_EQ(mgr.Bindings().size(), 2u) << "the empty description is not listed";
    EXPECT_EQ(mgr.Bindings().front().description, "slot0");
    EXPECT_EQ(mgr.Bindings().back().slot, 2);
    EXPECT_EQ(mgr.Bindings().back().firstKey, 67);

    EXPECT_TRUE(mgr.HasUserHotKeys()) << "slot 2 has both a user and an original binding";
    // Bindings applied from the server no longer count as the user's own, although the Lua tables
    // still hold the same entries.
    mgr.SetAppliedFromServer(true);
    EXPECT_FALSE(mgr.HasUserHotKeys());
    mgr.CountChange();
    EXPECT_TRUE(mgr.HasUserHotKeys()) << "a confirmed change counts whatever the tables hold";
    mgr.Reset();
    EXPECT_TRUE(mgr.Bindings().empty());
    EXPECT_EQ(mgr.m_changeCount, 0);

    CLuaMgr& lua = *GetGameState().GetLuaMgr();
    // The manager counts tabs from 0 and Lua from 1, so tab 0 arrives as 1 while slot 4 passes
    // unchanged. The text also moves ahead of the two key numbers.
    EXPECT_TRUE(mgr.ChangeUserHotKey(0, 4, 70, 17, "jump"));
    EXPECT_EQ(lua.GetGlobalString("changed"), "1:4:jump:70:17");
    mgr.SaveUserHotKeys();
    mgr.ClearUserHotKeys();
    EXPECT_EQ(lua.GetGlobalString("saved"), "SaveData\\UserKeys.lua");
    EXPECT_EQ(lua.GetGlobalString("cleared"), "SaveData\\UserKeys.lua");
}

// Only slots with both a user binding and a default come back, with the default's key text.
TEST_F(UserHotkeyTest, ChangedDefaultsAreTheDefaultsOfTheChangedSlots) {
    // No LoadBindings call comes before this, so the defaults are read from the Lua tables
    // directly and not from the stored list. Slot 0 drops out because it has no original, slot 1
    // because it has neither; slot 2 returns the original key 66, not the user's 67.
    const std::list<CUserHotkeyMgr::Binding> defaults = CUserHotkeyMgr::GetInstance()->ChangedDefaults();
    ASSERT_EQ(defaults.size(), 1u);
    const CUserHotkeyMgr::Binding& b = defaults.front();
    EXPECT_EQ(b.tab, 0);
    EXPECT_EQ(b.slot, 2);
    EXPECT_EQ(b.firstKey, 66);
    EXPECT_EQ(b.description, "orig");
    EXPECT_EQ(b.keyText, "k");
}

// Swaps in a Lua manager with no script loaded while the hotkey manager from SetUp stays. Its
// calls must therefore work with the current Lua manager, and turn a missing function into false
// or an empty list.
TEST_F(UserHotkeyTest, MissingLuaFunctionsFailQuietly) {
    GetGameState().m_luaMgr = std::make_unique<CLuaMgr>();
    GetGameState().m_luaMgr->Init();
    CUserHotkeyMgr& mgr = *CUserHotkeyMgr::GetInstance();
    EXPECT_FALSE(mgr.ChangeUserHotKey(0, 0, 1, 0, "x"));
    mgr.LoadBindings();
    EXPECT_TRUE(mgr.Bindings().empty());
    EXPECT_FALSE(mgr.HasUserHotKeys());
    EXPECT_TRUE(mgr.ChangedDefaults().empty());
}

}  // namespace
