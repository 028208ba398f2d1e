// The cash shop against the practice server, end to end: the menu's icon asks
// for the shop, the server's lists and balances open it, and a two-entry
// purchase through the window, paid partly in free cash, lowers both balances
// and puts the goods in the bag.
#include "support/SentIdRows.h"
#include "GameModeSessionFixture.h"
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/login/LoginSession.h"
#include "network/CConnection.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/cashshop/UICashShopWnd.h"
#include "ui/windows/items/cashshop/UICashShopWnd_Cart.h"
#include "ui/windows/items/cashshop/UICashShopWnd_Item.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace cash_shop_session_test {

using tal::test::GameModeSession;

// Stands for the running program's current mode: the windows' requests reach
// the game mode, and the purchase's question is answered yes.
class AnsweringMode : public CMode {
public:
    explicit AnsweringMode(CGameMode& game) : game_(game) {}
    void OnUpdate() override {
        if (UIWindowMgr::GetInstance().GetModal()) UIWindowMgr::GetInstance().SetModalResult(172);
    }
    int SendMsg(int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        CMode& game = game_;
        return game.SendMsg(msg, a, b, c, d);
    }

private:
    CGameMode& game_;
};

// The game mode as the program's current one for the test's life.
struct CurrentMode {
    CurrentMode(CMode& mode, std::unique_ptr<CGameMode>& game) : game_(game) {
        GetModeMgr().SetCurMode(&mode, 1);
        SetGameMode(game.get());
    }
    ~CurrentMode() {
        SetGameMode(nullptr);
        GetModeMgr().SetCurMode(nullptr, 0);
        game_.reset();
        UIWindowMgr::ResetInstance();
        CTalConnection::GetInstance().Disconnect();
        CTalConnection::GetInstance().ClearBuffers();
    }
    std::unique_ptr<CGameMode>& game_;
};

// Pieces of the item in the bag, over all its entries.
int32_t Held(int32_t itemId) {
    const CGameState& state = GetGameState();
    int32_t pieces = 0;
    ItemInfo item;
    for (int i = 0; i < state.GetInventoryCount(); ++i) {
        state.GetInventoryItemAt(item, i);
        if (item.index != 0 && item.GetItemId() == itemId) pieces += std::max(item.count, 1);
    }
    return pieces;
}

TEST_F(GameModeSession, ATwoEntryCashPurchaseLowersBothBalancesAndFillsTheBag) {
    UIWindowMgr::ResetInstance();
    RegisterItemFamilyWindows();
    GetGameState().ClearAllCashTabs();
    // The window sends on the program's connection: the game mode uses it too.
    {
        CLoginMode login(f.connection);
        LoginAndChoose(login);
    }
    auto game = std::make_unique<CGameMode>(CTalConnection::GetInstance());
    game->Init(tal::GetLoginSession().mapName.c_str());
    ASSERT_TRUE(RunUntil(*game, [&] { return game->IsMapEntered(); }));
    AnsweringMode answering(*game);
    CurrentMode current(answering, game);
    ASSERT_TRUE(RunUntil(*game, [&] { return Held(11701) > 0; })) << "the bag as the character carries it";
    const int32_t tonics = Held(11701);
    const int32_t caps = Held(2205);

    // The menu's cash-shop icon.
    static_cast<CMode&>(*game).SendMsg(323, 0, 0, 0, 0);
    UICashShopWnd* shop = nullptr;
    ASSERT_TRUE(RunUntil(*game, [&] {
        shop = dynamic_cast<UICashShopWnd*>(UIWindowMgr::GetInstance().GetWindow(UICashShopWnd::kWindowId));
        return shop && shop->cash == 5000;
    }));
    EXPECT_EQ(shop->points, 1200);
    ASSERT_EQ(shop->ShownGoods().size(), 2u);
    ASSERT_TRUE(RunUntil(*game, [&] { return GetGameState().GetCashTabCount(9) == 2; })) << "the limited sale";

    shop->cells[0]->SendMsg(nullptr, 6, UICashShopWnd_Item::kAddId);  // a tonic, 120
    shop->cells[1]->SendMsg(nullptr, 6, UICashShopWnd_Item::kAddId);  // a cap, 900
    ASSERT_EQ(shop->cart->entries.size(), 2u);
    ASSERT_EQ(shop->cartTotal, 1020);
    shop->pointsEdit->SetText("200");
    shop->SendMsg(nullptr, UICashShopWnd::kMsgControl, UICashShopWnd::kBuyId);
    ASSERT_TRUE(RunUntil(*game, [&] { return shop->cash != 5000; }));
    EXPECT_EQ(shop->cash, 5000 - 820);
    EXPECT_EQ(shop->points, 1200 - 200);
    EXPECT_TRUE(shop->cart->entries.empty()) << "the answer's balances empty the cart";
    EXPECT_TRUE(RunUntil(*game, [&] { return Held(11701) == tonics + 1 && Held(2205) == caps + 1; }));

    // The icon again closes the shop.
    static_cast<CMode&>(*game).SendMsg(323, 0, 0, 0, 0);
    EXPECT_TRUE(RunUntil(*game, [&] { return !UIWindowMgr::GetInstance().GetWindow(UICashShopWnd::kWindowId); }));
    for (int i = 0; i < 10; ++i) Frame(*game);
    EXPECT_EQ(f.server.PlayersOnMap(), 1u) << "every request is one the server takes";
    tal::test::ExpectTableRowsSent(f.server, "the cash shop: the menu icon, buying");
}

}  // namespace cash_shop_session_test
