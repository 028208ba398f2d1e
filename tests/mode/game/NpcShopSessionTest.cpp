// An NPC deal end to end through the practice merchant: talking to her
// offers buy or sell, three stacks go from her goods through the purchase
// cart into the bag, then one stack is sold back; the bag, the florin and
// the windows agree with the server after each.
#include "GameModeSessionFixture.h"
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/base/UIItemBaseWnd.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace npc_shop_session_test {

using tal::test::GameModeSession;

// Two tests trade with practice NPCs through the item windows. A drag started on the game mode and
// dropped on a cart window fills the purchase or sell list in the game state, and the cart's
// confirming control sends that list to the server. The outcome is then read back from the purse,
// the bag and the windows. Both tests clear the shared bag and shop lists before entering the map,
// because the later sums build on an exact starting state.
constexpr uint32_t kMerchant = 30005;
// These are messages to the game mode. The 38 sent to the cart windows below is a window message,
// where the same number means a drop.
constexpr int kBuy = 38, kSell = 37;

// Adds up every bag entry with this id, so the answer holds whether the copies share a stack or
// lie apart; an item not held gives 0.
int32_t Held(int32_t itemId) {
    int32_t total = 0;
    const CGameState& state = GetGameState();
    for (int i = 0, n = state.GetInventoryCount(); i < n; ++i) {
        ItemInfo item;
        state.GetInventoryItemAt(item, i);
        if (item.GetItemId() == itemId) total += item.count;
    }
    return total;
}

// Gives a default ItemInfo when the id is not listed, so a wait may ask for an entry before the
// list has arrived.
ItemInfo ShopEntry(int32_t itemId) {
    const CGameState& state = GetGameState();
    for (int i = 0, n = state.GetShopItemCount(); i < n; ++i) {
        ItemInfo item;
        state.GetShopItemAt(item, i);
        if (item.GetItemId() == itemId) return item;
    }
    return ItemInfo();
}

TEST_F(GameModeSession, BuyingThreeStacksAndSellingOneAtTheMerchant) {
    RegisterItemFamilyWindows();
    CGameState& state = GetGameState();
    state.ClearInventoryAndEquip();
    state.ClearShopLists();
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game);
    // Purse and bag must both have arrived, since the sums below start from them: 5000 florin, 12
    // tonics and one blade.
    ASSERT_TRUE(RunUntil(*game, [&] { return state.GetInventoryCount() == 6 && state.m_identity.money == 5000; }));
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    CMode& mode = *game;
    // The windows ask the current mode, as in the running client.
    GetModeMgr().SetCurMode(&mode, 1);
    // The destructor also runs when a failed ASSERT returns early. Being declared after the game,
    // it is destroyed first, so the mode manager never keeps a pointer to a deleted mode.
    struct Uninstall {
        ~Uninstall() { GetModeMgr().SetCurMode(nullptr, 0); }
    } uninstall;

    game->TalkToNpc(kMerchant);
    ASSERT_TRUE(RunUntil(*game, [&] { return game->interactionFlag == 1; })) << "the buy-or-sell choice";
    mode.SendMsg(kBuy, kMerchant, 0, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return state.GetShopItemCount() == 3; }));
    UIWindow* cart = windows.GetWindow(23);
    ASSERT_NE(cart, nullptr) << "the goods open the purchase cart";
    ASSERT_NE(windows.GetWindow(22), nullptr);
    // Ten tonics, a blade and a cap, each dragged from the list and dropped.
    for (const auto& [itemId, count] : {std::pair{11701, 10}, std::pair{1201, 1}, std::pair{2205, 1}}) {
        // The drop takes whatever is being dragged, so each drag must be followed by its own drop
        // before the next begins.
        game->BeginDragItem(3, ShopEntry(itemId), count, -1);
        cart->SendMsg(nullptr, 38);
    }
    ASSERT_EQ(state.GetPurchaseListCount(), 3);
    // That is 500 + 1200 + 800 = 2500, which leaves 5000 - 2500 = 2500 in the purse for the wait
    // below.
    EXPECT_EQ(state.GetPurchaseTotal(), 10 * 50 + 1200 + 800);
    cart->SendMsg(nullptr, 6, 169);
    ASSERT_TRUE(RunUntil(*game, [&] { return state.m_identity.money == 2500; }));
    // Bag and purse are waited for separately, so their order of arrival does not matter: 12 + 10
    // = 22 tonics, 1 + 1 = 2 blades.
    ASSERT_TRUE(RunUntil(*game, [&] { return Held(11701) == 22 && Held(1201) == 2; }));
    windows.DeleteRemovedWindows();
    EXPECT_EQ(windows.GetWindow(23), nullptr) << "the purchase closed the cart";
    EXPECT_EQ(state.GetPurchaseListCount(), 0);

    game->TalkToNpc(kMerchant);
    mode.SendMsg(kSell, kMerchant, 0, 0, 0);
    // The shop list served the merchant's goods before; a count of 22, the bag's own stack, shows
    // that it now holds what the player can sell.
    ASSERT_TRUE(RunUntil(*game, [&] { return ShopEntry(11701).count == 22; })) << "the bag as she buys it";
    UIWindow* sellCart = windows.GetWindow(24);
    ASSERT_NE(sellCart, nullptr);
    game->BeginDragItem(3, ShopEntry(11701), 5, -1);
    sellCart->SendMsg(nullptr, 38);
    ASSERT_EQ(state.GetSellListCount(), 1);
    sellCart->SendMsg(nullptr, 6, 169);
    // She pays 25 for a tonic she sells at 50, so five bring 125 and the purse reads 2625; the bag
    // keeps 22 - 5 = 17.
    ASSERT_TRUE(RunUntil(*game, [&] { return state.m_identity.money == 2500 + 5 * 25; }));
    ASSERT_TRUE(RunUntil(*game, [&] { return Held(11701) == 17; }));
    windows.DeleteRemovedWindows();
    EXPECT_EQ(windows.GetWindow(24), nullptr);
    EXPECT_EQ(windows.GetWindow(22), nullptr);
}

TEST_F(GameModeSession, APurchaseAtTheParaShopKeeperListsWhatItGave) {
    RegisterItemFamilyWindows();
    CGameState& state = GetGameState();
    state.ClearInventoryAndEquip();
    state.ClearShopLists();
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game);
    ASSERT_TRUE(RunUntil(*game, [&] { return state.GetInventoryCount() == 6 && state.m_identity.money == 5000; }));
    CMode& mode = *game;
    GetModeMgr().SetCurMode(&mode, 1);
    struct Uninstall {
        ~Uninstall() { GetModeMgr().SetCurMode(nullptr, 0); }
    } uninstall;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // Raised only after the entry values have arrived, and only in the client's copy; the max
    // keeps a value that is already higher.
    state.m_identity.statusParams[25] = std::max(state.m_identity.statusParams[25], 20000);

    game->TalkToNpc(30006);
    // No buy-or-sell answer is sent to this keeper: the talk alone brings the goods, in windows
    // 254 and 255 instead of 22 and 23.
    ASSERT_TRUE(RunUntil(*game, [&] { return state.GetShopItemCount() == 2; }));
    UIWindow* cart = windows.GetWindow(255);
    ASSERT_NE(cart, nullptr);
    ASSERT_NE(windows.GetWindow(254), nullptr);
    game->BeginDragItem(3, ShopEntry(1201), 1, -1);
    cart->SendMsg(nullptr, 38);
    ASSERT_EQ(state.GetPurchaseListCount(), 1);
    cart->SendMsg(nullptr, 6, 169);
    ASSERT_TRUE(RunUntil(*game, [&] { return windows.GetWindow(256) != nullptr; })) << "the result window";
    // The blade costs 1500 here against 1200 at the merchant, so 3500 is left, and the bag's one
    // blade becomes two.
    ASSERT_TRUE(RunUntil(*game, [&] { return state.m_identity.money == 5000 - 1500 && Held(1201) == 2; }));
    auto* result = dynamic_cast<UIItemBaseWnd*>(windows.GetWindow(256));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->items.size(), 1u);
}

}  // namespace npc_shop_session_test
