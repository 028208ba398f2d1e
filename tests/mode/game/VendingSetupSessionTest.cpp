// The vending set-up against the practice server, end to end: the stall
// keeper lays out the cart and opens the set-up window, two rows are filled
// from the cart and priced, OK sends the set-up request, the server gets
// exactly those bytes, and the character's stall sign goes up.
#include "support/SentIdRows.h"
#include "GameModeSessionFixture.h"
#include "PracticeStallKeeper.h"
#include "app/CModeMgr.h"
#include "app/ShellHosts.h"
#include "actor/CGameActor.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/GameModeServices.h"
#include "network/CConnection.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/vending/UIMerchantShopMakeWnd.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace vending_setup_session_test {

using tal::test::GameModeSession;

void Talk(CGameMode& game, uint32_t gid) {
    tal::ByteWriter w;
    w.U16(0x0090);
    w.U32(gid);
    w.U8(1);
    game.GetConnection().Send(static_cast<int>(w.Size()), w.Bytes().data());
}

TEST_F(GameModeSession, AStallIsSetUpAtTheKeeperAndOpens) {
    // As the program starts: the game mode's hosts before the game state.
    tal::InstallGameModeServices();
    tal::InstallShellHosts();
    UIWindowMgr::ResetInstance();
    RegisterItemFamilyWindows();
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    // The windows reach the game mode as the running program's current mode.
    GetModeMgr().SetCurMode(game.get(), 1);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    CGameState& state = GetGameState();

    Talk(*game, tal::practice::kStallKeeperGid);
    ASSERT_TRUE(RunUntil(*game, [&] { return windows.GetWindow(41) != nullptr; }));
    auto* setup = dynamic_cast<UIMerchantShopMakeWnd*>(windows.GetWindow(41));
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->rowCount, tal::practice::kStallCartSlots);
    ASSERT_EQ(state.GetCartCount(), 2);

    // Two stacks from the cart, as the stock window hands them over.
    state.FillMirrorFromCart();
    for (const auto& [index, count] : {std::pair{2, 10}, std::pair{3, 8}}) {
        ItemInfo item;
        state.GetMirrorItemByIndex(item, index);
        game->dragRecord.Clear();
        game->BeginDragItem(UIMerchantShopMakeWnd::kVendingStockDrag, item, count, 0);
        setup->SendMsg(nullptr, 38);
    }
    ASSERT_EQ(state.GetShopMakeCount(), 2);
    setup->titleEdit->SetText("Ressa's odds and ends");
    setup->priceEdits[0]->SetText("1,500");
    setup->priceEdits[1]->SetText("25000000");
    setup->SendMsg(nullptr, 6, UIMerchantShopMakeWnd::kOkId);

    tal::ByteWriter want;
    want.U16(0x01B2);
    want.U16(85 + 16);
    want.FixedString("Ressa's odds and ends", 80);
    want.U8(1);
    want.U16(2);
    want.U16(10);
    want.I32(1500);
    want.U16(3);
    want.U16(8);
    want.I32(25000000);
    ASSERT_TRUE(RunUntil(*game, [&] { return windows.GetWindow(41) == nullptr; })) << "the stall opened";
    EXPECT_EQ(tal::practice::LastStallRequest(), want.Bytes());
    EXPECT_EQ(state.GetMyVendingCount(), 2);
    EXPECT_EQ(state.m_equipFlags.vendingOpen, 1);
    ASSERT_TRUE(RunUntil(*game, [&] {
        CGameActor* self = game->world ? game->world->GetGameActorByAID(state.m_identity.accountId) : nullptr;
        return self && self->nameWnd2 != nullptr;
    })) << "the stall sign is up";

    GetModeMgr().SetCurMode(nullptr, 0);
    game.reset();
    tal::UninstallShellHosts();
    tal::UninstallGameModeServices();
    tal::test::ExpectTableRowsSent(f.server, "the stall keeper: the cart and the vending set-up");
}

}  // namespace vending_setup_session_test
