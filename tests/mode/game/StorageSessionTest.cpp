// Storage against the practice server: the keeper opens it, a stack dropped
// from the inventory is stored, an Alt + right click takes it back, and the
// close button closes it; inventory and storage agree at every step.
#include "support/SentIdRows.h"
#include "GameModeSessionFixture.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "platform/KeyState.h"
#include "platform/WindowMessages.h"
#include "support/RecordingGameMode.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/storage/UIItemStoreWnd.h"

#include <gtest/gtest.h>

namespace storage_session_test {

// Follows a stack of twelve tonics through one visit to the storage: five go in, seven stay in the
// bag, and the five come back. The test works the storage window by messages and mouse calls
// inside RunInGameMode, which passes the window's requests on to the game. The server's answers
// then change the shared game state, where the counts are read. Each step waits for its answer,
// because the next one starts from the counts it leaves.
constexpr uint32_t kKeeperGid = 30031;
constexpr int32_t kTonicIndex = 2;

class StorageSession : public tal::test::GameModeSession {
protected:
    void SetUp() override {
        GameModeSession::SetUp();
        UIWindowMgr::ResetInstance();
        RegisterStorageWindows();
    }
    void TearDown() override {
        // The test presses Alt and does not let go of it, so the key is released here, before
        // another test can find it held.
        tal::platform::ReleaseAllKeys();
        UIWindowMgr::ResetInstance();
        GetGameState().ClearStorageList();
        GameModeSession::TearDown();
    }
    static int InventoryCount(int32_t index) {
        ItemInfo item;
        GetGameState().GetInventoryItemByIndex(item, index);
        return item.count;
    }
    // The stored stack of an item id; 0 when none.
    static int StoredCount(const std::string& id) {
        const CGameState& state = GetGameState();
        // Stops at the first stack with that id; counts are not summed over several stacks.
        for (int i = 0; i < state.GetStorageCount(); ++i) {
            ItemInfo item;
            state.GetStorageItemAt(item, i);
            if (item.itemId == id) return item.count;
        }
        return 0;
    }
    static UIItemStoreWnd* Storage() {
        // Null both when the window is closed and when the id holds a window of another type,
        // which lets the last wait see it go.
        return dynamic_cast<UIItemStoreWnd*>(UIWindowMgr::GetInstance().GetWindow(33));
    }
};

TEST_F(StorageSession, AStackGoesIntoStorageAndComesBack) {
    CGameState& state = GetGameState();
    // Emptied before the map is entered, so that the twelve tonics awaited below can only have
    // come from this session's server.
    state.ClearInventoryAndEquip();
    state.ClearStorageList();
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    ASSERT_TRUE(RunUntil(*game, [&] { return InventoryCount(kTonicIndex) == 12; }));

    game->TalkToNpc(kKeeperGid);
    // The window alone is not enough: its contents and capacity must have arrived too before they
    // are checked.
    ASSERT_TRUE(RunUntil(*game, [&] { return Storage() && Storage()->ready && Storage()->capacity == 600; }));
    UIItemStoreWnd* storage = Storage();
    EXPECT_EQ(state.GetStorageCount(), 1) << "the keeper kept a few draughts";
    // The text counts stacks and not pieces: five tonics later raise it by one, to "2/600".
    EXPECT_EQ(storage->capacityText, "1/600");

    tal::test::RunInGameMode(
        [&] {
            // The count window's answer: five of the tonics dropped on the window.
            UIDragRecord* drag = tal::ui::GameModeDragRecord();
            // The shared drag record is filled by hand as a drag out of the bag would leave it,
            // and message 38 then makes the window take the drop.
            ASSERT_NE(drag, nullptr);
            drag->sourceKind = UIDragRecord::kInventory;
            drag->itemIndex = kTonicIndex;
            drag->count = 5;
            storage->SendMsg(nullptr, 38);
            ASSERT_TRUE(RunUntil(*game, [&] { return StoredCount("11701") == 5; }));
            EXPECT_EQ(InventoryCount(kTonicIndex), 7);
            // Waited for apart from the list, so the test does not assume that the window's text
            // changes in the same frame.
            ASSERT_TRUE(RunUntil(*game, [&] { return storage->capacityText == "2/600"; }));

            // Both stacks are consumables: the tonics are the second row of the first tab.
            storage->SendMsg(nullptr, 23);
            storage->OnProcess();
            ASSERT_EQ(storage->items.size(), 2u);
            // The height is 17 + 32 + 5 = 54: one row of 32 below the top offset of 17, then five
            // pixels into the second row.
            EXPECT_EQ(storage->GetItemAt(50, 17 + 32 + 5).itemId, "11701");
            UIWindowMgr::GetInstance().MakeWindow(8);
            // Held before the click, since it is Alt that turns a right click into taking the
            // stack back.
            tal::platform::SetKeyHeld(tal::platform::VK_MENU, true);
            storage->OnRBtnDown(50, 17 + 32 + 5);
            ASSERT_TRUE(RunUntil(*game, [&] { return StoredCount("11701") == 0; }));
            ASSERT_TRUE(RunUntil(*game, [&] { return InventoryCount(kTonicIndex) == 12; }));
            EXPECT_EQ(state.GetStorageCount(), 1);

            storage->SendMsg(nullptr, 6, UIItemStoreWnd::kCloseId);
            ASSERT_TRUE(RunUntil(*game, [&] {
                // A closed window goes only when the removed ones are deleted, so each turn of the
                // wait does that. The storage pointer is dead afterwards.
                UIWindowMgr::GetInstance().DeleteRemovedWindows();
                return !Storage();
            }));
            EXPECT_EQ(state.GetStorageCount(), 0) << "the closed storage is forgotten";
        },
        [&](int msg, intptr_t a, intptr_t b) { return static_cast<CMode&>(*game).SendMsg(msg, a, b, 0, 0); },
        game.get());
    tal::test::ExpectTableRowsSent(f.server, "storage: the keeper opens it, a stack stored and taken back, the close");
}

}  // namespace storage_session_test
