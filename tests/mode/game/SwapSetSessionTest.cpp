// The swap panel against the practice server: the blade of the bag dropped
// on the panel joins the set, and the exchange wears it and empties the set.
#include "GameModeSessionFixture.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "support/RecordingGameMode.h"
#include "ui/controls/UIButton.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIEquipWnd.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/equipment/UISwapEquipmentWnd.h"

#include <gtest/gtest.h>

namespace swap_set_session_test {

// Moves a blade from the bag into the swap set and then onto the character. Worn gear and set are
// separate lists in the shared game state, and both are read by item index, where 0 means an empty
// place. The panel's requests reach the game through RunInGameMode, and the server's replies
// change the lists. After the drop the set holds 3 and the weapon place 0; after the exchange it
// is the other way round.
constexpr int32_t kBladeIndex = 3;
constexpr int kWeaponPosition = 1;

class SwapSetSession : public tal::test::GameModeSession {
protected:
    void SetUp() override {
        GameModeSession::SetUp();
        UIWindowMgr::ResetInstance();
        RegisterCommonWindows();
        RegisterItemFamilyWindows();
    }
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        // The call returns a reference to a flag that belongs to the class, so it outlives the
        // windows and is put back by hand.
        UIEquipWnd::SetPanelFlag() = false;
        GetGameState().ClearEquipSet5();
        GameModeSession::TearDown();
    }
    static int32_t WornIndex(int position) {
        ItemInfo item;
        GetGameState().GetEquipItem(item, position);
        return item.index;
    }
    static int32_t SetIndex(int position) { return GetGameState().GetEquipSet5Item(position).index; }
};

TEST_F(SwapSetSession, ABladePutInTheSetIsWornByTheExchange) {
    CGameState& state = GetGameState();
    state.ClearInventoryAndEquip();
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    ASSERT_TRUE(RunUntil(*game, [&] { return state.HasInventoryIndex(kBladeIndex); }));
    // The place must start empty, because the exchange puts what was worn into the set, and the
    // last checks expect the set to end empty.
    ASSERT_EQ(WornIndex(kWeaponPosition), 0);

    tal::test::RunInGameMode(
        [&] {
            auto* equip = dynamic_cast<UIEquipWnd*>(UIWindowMgr::GetInstance().MakeWindow(UIEquipWnd::kWindowId));
            ASSERT_NE(equip, nullptr);
            // The panel is reached through the equipment window: its set button has to be pressed
            // before setPanel can be read.
            equip->SendMsg(equip->setButton, 6, UIEquipWnd::kSetButtonId);
            auto* panel = dynamic_cast<UISwapEquipmentWnd*>(equip->setPanel);
            ASSERT_NE(panel, nullptr);
            // This record is handed to the panel directly; the kind of source and the bag index
            // are filled in by hand.
            UIDragRecord drag;
            drag.sourceKind = UIDragRecord::kInventory;
            drag.itemIndex = kBladeIndex;
            panel->DragAndDrop(10, 60, &drag);
            ASSERT_TRUE(RunUntil(*game, [&] { return SetIndex(kWeaponPosition) == kBladeIndex; }));
            EXPECT_EQ(WornIndex(kWeaponPosition), 0) << "the set is only prepared";

            panel->SendMsg(nullptr, 6, UISwapEquipmentWnd::kSwapId);
            ASSERT_TRUE(RunUntil(*game, [&] { return WornIndex(kWeaponPosition) == kBladeIndex; }));
            // Awaited on its own, so that the worn blade and the emptied set may arrive in
            // different frames.
            ASSERT_TRUE(RunUntil(*game, [&] { return SetIndex(kWeaponPosition) == 0; }))
                << "nothing was worn there, so the new set is empty";
            // Place 8 is not in the set, so the exchange must leave the cap, index 4, where it is.
            EXPECT_EQ(WornIndex(8), 4) << "the cap stays on";
        },
        [&](int msg, intptr_t a, intptr_t b) { return static_cast<CMode&>(*game).SendMsg(msg, a, b, 0, 0); },
        game.get());
}

}  // namespace swap_set_session_test
