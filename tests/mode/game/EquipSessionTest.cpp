// The equipment window against the practice server: the blade of the bag
// dropped on the window is worn, a double click on it takes it off again.
#include "GameModeSessionFixture.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "support/RecordingGameMode.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIEquipWnd.h"

#include <gtest/gtest.h>

namespace equip_session_test {

constexpr int32_t kBladeIndex = 3;
constexpr int kWeaponPosition = 1;

class EquipSession : public tal::test::GameModeSession {
protected:
    void SetUp() override {
        GameModeSession::SetUp();
        UIWindowMgr::ResetInstance();
        RegisterCommonWindows();
    }
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        GameModeSession::TearDown();
    }
    static int32_t WornIndex(int position) {
        ItemInfo item;
        GetGameState().GetEquipItem(item, position);
        return item.index;
    }
};

TEST_F(EquipSession, TheBladeIsWornByADropAndTakenOffByADoubleClick) {
    CGameState& state = GetGameState();
    state.ClearInventoryAndEquip();
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    ASSERT_TRUE(RunUntil(*game, [&] { return state.HasInventoryIndex(kBladeIndex); }));
    EXPECT_EQ(WornIndex(8), 4) << "the cap is worn from the start";

    // The window's requests reach the game mode as the current mode's messages.
    tal::test::RunInGameMode(
        [&] {
            auto* window = dynamic_cast<UIEquipWnd*>(UIWindowMgr::GetInstance().MakeWindow(UIEquipWnd::kWindowId));
            ASSERT_NE(window, nullptr);
            UIDragRecord drag;
            drag.sourceKind = UIDragRecord::kInventory;
            drag.itemIndex = kBladeIndex;
            window->DragAndDrop(10, 60, &drag);
            ASSERT_TRUE(RunUntil(*game, [&] { return WornIndex(kWeaponPosition) == kBladeIndex; }));
            EXPECT_FALSE(state.HasInventoryIndex(kBladeIndex));

            // Position 1 is the left column's third row.
            const int y = window->top + 17 + 26 * 2 + 5;
            EXPECT_EQ(window->HitTestIcon(10, y).index, kBladeIndex);
            window->OnLBtnDblClk(10, y);
            ASSERT_TRUE(RunUntil(*game, [&] { return state.HasInventoryIndex(kBladeIndex); }));
            EXPECT_EQ(WornIndex(kWeaponPosition), 0);
            EXPECT_EQ(WornIndex(8), 4) << "the cap stays on";
        },
        [&](int msg, intptr_t a, intptr_t b) { return static_cast<CMode&>(*game).SendMsg(msg, a, b, 0, 0); },
        game.get());
}

}  // namespace equip_session_test
