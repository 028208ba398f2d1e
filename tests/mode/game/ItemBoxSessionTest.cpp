// The item boxes against the practice server, end to end: the crate in the
// practice bag opens its box when used, the tonics and a pebble go in
// through the list, and the make leaves the draught in their place; the
// case then raises the blade's refine level.
#include "support/SentIdRows.h"
#include "GameModeSessionFixture.h"
#include "SampleItemBoxAssets.h"
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "network/CConnection.h"
#include "script/CLuaMgr.h"
#include "script/MainLuaMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/itembox/LeporeBoxTables.h"
#include "ui/windows/items/itembox/UIIngredientInfoWnd.h"
#include "ui/windows/items/itembox/UILeporeBoxWnd.h"
#include "ui/windows/items/itembox/UILeporeBox_IngredientListWnd.h"
#include "ui/windows/items/itembox/UILeporeUpgradeBoxWnd.h"
#include "ui/windows/items/itembox/UILeporeUpgradeBox_IngredientInfoWnd.h"
#include "ui/windows/items/itembox/UILeporeUpgradeBox_IngredientListWnd.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <memory>

namespace itembox_session_test {

using tal::test::GameModeSession;
using tal::tools::kSamplePebble;
using tal::tools::kSampleSynthesisBox;
using tal::tools::kSampleSynthesisProduct;
using tal::tools::kSampleTonic;
using tal::tools::kSampleUpgradeBox;

// Adds up the counts of every inventory entry with this item id, so entries of 5 and 2 give 7 and
// an item not held gives 0.
int32_t HeldCount(int32_t itemId) {
    int32_t held = 0;
    const CGameState& state = GetGameState();
    for (int i = 0; i < state.GetInventoryCount(); ++i) {
        ItemInfo item;
        state.GetInventoryItemAt(item, i);
        if (item.GetItemId() == itemId) held += item.count;
    }
    return held;
}

// Gives the inventory index, which the use message and the list rows take instead of the item id.
// The test reads 0 as not held.
int32_t IndexOf(int32_t itemId) {
    ItemInfo item;
    GetGameState().GetInventoryItemByItemId(item, itemId, false);
    return item.index;
}

// Takes two boxes through the same path: use the item, wait for its window, double click the rows,
// press the button, then wait for the window to close and the bag to change.
TEST_F(GameModeSession, UsedBoxItemsOpenTheirBoxesAndTheServerMakesAndUpgrades) {
    RegisterItemFamilyWindows();
    CLuaMgr lua;
    lua.Init();
    SetMainLuaMgr(&lua);
    // The functions are installed before the two table scripts run; luaL_dostring returns 0 when a
    // script loads and runs without an error.
    tal::itembox::InstallBoxLuaFunctions();
    ASSERT_EQ(luaL_dostring(lua.GetState(), tal::tools::kSampleSynthesisBoxTable), 0);
    ASSERT_EQ(luaL_dostring(lua.GetState(), tal::tools::kSampleUpgradeBoxTable), 0);
    CGameState& state = GetGameState();
    // Emptied first, so the items the waits below find are those the server sends.
    state.ClearInventoryAndEquip();
    {
        // The login mode lives only in this block and is destroyed before the game mode is made.
        CLoginMode login(f.connection);
        LoginAndChoose(login);
    }
    // The boxes send their requests through the program's connection.
    CTalConnection& connection = CTalConnection::GetInstance();
    auto game = std::make_unique<CGameMode>(connection);
    game->Init(tal::GetLoginSession().mapName.c_str());
    ASSERT_TRUE(RunUntil(*game, [&] { return game->IsMapEntered(); }));
    // Entering the map does not mean the bag has arrived, so the crate and all three pebbles are
    // awaited separately.
    ASSERT_TRUE(RunUntil(*game, [&] { return IndexOf(kSampleSynthesisBox) != 0 && HeldCount(kSamplePebble) == 3; }));
    UIWindowMgr& windows = UIWindowMgr::GetInstance();

    // Message 27 uses the item at the given inventory index; the window opens only later, while
    // frames run, hence the wait.
    static_cast<CMode&>(*game).SendMsg(27, IndexOf(kSampleSynthesisBox), 0, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return windows.GetWindow(UILeporeBoxWnd::kWindowId) != nullptr; }));
    auto* box = dynamic_cast<UILeporeBoxWnd*>(windows.GetWindow(UILeporeBoxWnd::kWindowId));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->boxItemId, static_cast<uint32_t>(kSampleSynthesisBox));
    EXPECT_EQ(box->requiredCount, 2);

    // Rows are found by inventory index, so each item id is translated first. One double click per
    // row puts in the two ingredients the box requires.
    for (int32_t itemId : {kSampleTonic, kSamplePebble}) {
        UIIngredientInfoWnd* row = box->list->FindRow(IndexOf(itemId));
        ASSERT_NE(row, nullptr) << itemId;
        row->OnLBtnDblClk(5, 5);
    }
    ASSERT_EQ(box->contents.size(), 2u);
    // No frame runs between the double clicks and this check, so the box's processing is called by
    // hand before the button's state is read.
    box->OnProcess();
    ASSERT_FALSE(box->makeButton->disabled);
    // Message 6 with a control id stands for pressing that button. The box then counts as pending
    // until the server answers.
    box->SendMsg(nullptr, 6, tal::itembox::kMakeControl);
    EXPECT_EQ(box->pending, 1);

    // Removed windows are cleared out within the condition itself, so the lookup can come back
    // null once the box has closed.
    ASSERT_TRUE(RunUntil(*game, [&] {
        windows.DeleteRemovedWindows();
        return windows.GetWindow(UILeporeBoxWnd::kWindowId) == nullptr;
    }));
    // The closing of the box and the new bag contents are awaited separately. Once the product is
    // there, the ingredients must be spent too: of three pebbles, two remain.
    ASSERT_TRUE(RunUntil(*game, [&] { return HeldCount(kSampleSynthesisProduct) == 1; }));
    EXPECT_EQ(HeldCount(kSampleTonic), 7);
    EXPECT_EQ(HeldCount(kSamplePebble), 2);
    EXPECT_EQ(HeldCount(kSampleSynthesisBox), 0) << "the crate is spent";

    // The case takes the blade and gives it back a level higher.
    constexpr int32_t kBlade = 1201;
    // Kept from before the upgrade, since the row, the box's target and the final check all refer
    // to the blade by this same index.
    const int32_t bladeAt = IndexOf(kBlade);
    static_cast<CMode&>(*game).SendMsg(27, IndexOf(kSampleUpgradeBox), 0, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return windows.GetWindow(UILeporeUpgradeBoxWnd::kWindowId) != nullptr; }));
    auto* kiln = dynamic_cast<UILeporeUpgradeBoxWnd*>(windows.GetWindow(UILeporeUpgradeBoxWnd::kWindowId));
    ASSERT_NE(kiln, nullptr);
    UILeporeUpgradeBox_IngredientInfoWnd* row = kiln->list->FindRow(bladeAt);
    ASSERT_NE(row, nullptr);
    row->OnLBtnDblClk(5, 5);
    ASSERT_EQ(kiln->target.index, bladeAt);
    kiln->SendMsg(nullptr, 6, tal::itembox::kUpgradeControl);
    ASSERT_TRUE(RunUntil(*game, [&] {
        windows.DeleteRemovedWindows();
        return windows.GetWindow(UILeporeUpgradeBoxWnd::kWindowId) == nullptr;
    }));
    // A fresh record is read on each pass, so the refine level compared is the current one. It
    // must reach 1 at the blade's old index.
    ASSERT_TRUE(RunUntil(*game, [&] {
        ItemInfo blade;
        state.GetInventoryItemByIndex(blade, bladeAt);
        return blade.refine == 1;
    }));
    EXPECT_EQ(HeldCount(kSampleUpgradeBox), 0) << "the case is spent";

    tal::test::ExpectTableRowsSent(f.server, "item boxes: using the synthesis and upgrade box items");
    // The game is left before its connection is closed. The main Lua pointer is cleared last but
    // still inside the test, because it points at the local lua, which is destroyed on return.
    game->Exit();
    connection.Disconnect();
    UIWindowMgr::ResetInstance();
    SetMainLuaMgr(nullptr);
}

}  // namespace itembox_session_test
