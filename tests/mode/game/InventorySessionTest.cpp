// The inventory against the practice server: the basic window's item button
// (what Alt+I presses) opens it with the character's items; a double click on
// the tonic uses one and the window shows what the server left.
#include "GameModeSessionFixture.h"
#include "app/ShellHosts.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/GameModeServices.h"
#include "support/RecordingGameMode.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/inventory/UIItemWnd.h"

#include <gtest/gtest.h>

namespace inventory_session_test {

constexpr int32_t kTonicIndex = 2;
constexpr int kBasicWindow = 0;
constexpr int kItemButton = 179;

class InventorySession : public tal::test::GameModeSession {
protected:
    void SetUp() override {
        GameModeSession::SetUp();
        // As the program starts: the game mode's hosts tell the item windows of item changes.
        tal::InstallGameModeServices();
        tal::InstallShellHosts();
        UIWindowMgr::ResetInstance();
        RegisterCommonWindows();
        RegisterItemFamilyWindows();
    }
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        tal::UninstallShellHosts();
        tal::UninstallGameModeServices();
        GameModeSession::TearDown();
    }
    static int32_t ListedCount(UIItemWnd& window, int32_t index) {
        window.BuildIfPending();
        for (const ItemInfo& item : window.items)
            if (item.index == index) return item.count;
        return 0;
    }
};

TEST_F(InventorySession, TheItemButtonOpensTheInventoryAndAUseShowsTheServersCount) {
    CGameState& state = GetGameState();
    state.ClearInventoryAndEquip();
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    ASSERT_TRUE(RunUntil(*game, [&] { return state.HasInventoryIndex(kTonicIndex); }));

    tal::test::RunInGameMode(
        [&] {
            UIWindowMgr& windows = UIWindowMgr::GetInstance();
            UIWindow* basic = windows.MakeWindow(kBasicWindow);
            ASSERT_NE(basic, nullptr);
            basic->SendMsg(nullptr, 6, kItemButton);
            auto* inventory = dynamic_cast<UIItemWnd*>(windows.GetWindow(UIItemWnd::kWindowId));
            ASSERT_NE(inventory, nullptr);
            inventory->SendMsg(nullptr, UIItemWnd::kMsgTab, UIItemWnd::kConsumableTab);
            ASSERT_EQ(ListedCount(*inventory, kTonicIndex), 12);
            inventory->OnLBtnDblClk(UIItemBaseWnd::kGridLeft + 5, UIItemBaseWnd::kGridTop + 5);
            ASSERT_TRUE(RunUntil(*game, [&] { return ListedCount(*inventory, kTonicIndex) == 11; }));

            // The blade is in the equipment tab; a double click wears it and it leaves the list.
            inventory->SendMsg(nullptr, UIItemWnd::kMsgTab, UIItemWnd::kEquipmentTab);
            ASSERT_EQ(ListedCount(*inventory, 3), 1);
            inventory->OnLBtnDblClk(UIItemBaseWnd::kGridLeft + 5, UIItemBaseWnd::kGridTop + 5);
            ASSERT_TRUE(RunUntil(*game, [&] { return ListedCount(*inventory, 3) == 0; }));
        },
        [&](int msg, intptr_t a, intptr_t b) { return static_cast<CMode&>(*game).SendMsg(msg, a, b, 0, 0); },
        game.get());
}

}  // namespace inventory_session_test
