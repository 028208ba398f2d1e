// The requests of the NPC shop, purchase, sell and conversion carts and the para shop.
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/NpcDealRequests.h"
#include "network/CConnection.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/utility/small/UIIllustWnd.h"

#include <vector>

namespace {

// The NPC, shop and barter windows that the end of a deal closes (the barter
// windows send their close notices as they go).
constexpr int kDealEndWindows[] = {16, 17, 25, 22, 23, 24, 43, 44, 12, 50, 177, 178, 179, 254, 256, 255, 334, 335, 341, 342};
constexpr int kDealChooseWindow = 25, kDealListWindow = 22, kDealPurchaseWindow = 23, kDealSellWindow = 24;
constexpr int kDealItemInfoWindow = 12, kDealParaShopWindow = 254, kDealParaCartWindow = 255;

}  // namespace

// True means the message was taken, even when nothing went out; false is left for messages not
// listed here. The answer is 0 in every case.
bool CGameMode::HandleNpcDealWindowRequest(int64_t message, int64_t a, int64_t, int64_t, int64_t, int64_t& answer) {
    answer = 0;
    CGameState& state = GetGameState();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // These are references into the game state, not copies, so each case must build its packet
    // before ClearShopLists runs.
    const ItemList& purchase = state.m_itemLists.purchase;
    const ItemList& sell = state.m_itemLists.sell;
    auto send = [this](const std::vector<uint8_t>& packet) {
        // A builder that returns an empty packet sends nothing, while the rest of the case still
        // runs.
        if (!packet.empty()) connection_.Send(static_cast<int>(packet.size()), packet.data());
    };
    switch (message) {
        case 34:
            // A dead player's purchase is not sent, but the lists are still cleared and the
            // windows closed, so the deal ends either way.
            if (!IsPlayerDead()) send(tal::npcdeal::BuildNpcPurchase(purchase));
            state.ClearShopLists();
            for (int id : {kDealChooseWindow, kDealListWindow, kDealPurchaseWindow}) windows.DeleteWindow(id);
            return true;
        case 35:
            if (!IsPlayerDead()) send(tal::npcdeal::BuildNpcSale(sell));
            state.ClearShopLists();
            for (int id : {kDealChooseWindow, kDealListWindow, kDealSellWindow}) windows.DeleteWindow(id);
            return true;
        case 40:
            interactionFlag = 0;
            for (int id : kDealEndWindows) windows.DeleteWindow(id);
            // The keeper's picture goes with the deal.
            SendRequest(UIIllustWnd::kModeImageMessage, reinterpret_cast<intptr_t>(""), -1, 0, 0);
            return true;
        case 249:
            // Unlike 34 and 35, a dead player returns before ClearShopLists here, so the chosen
            // items stay in the list.
            if (purchase.empty() || IsPlayerDead()) return true;
            send(tal::npcdeal::BuildCashPurchase(purchase, static_cast<int32_t>(a)));
            state.ClearShopLists();
            return true;
        case 262:
        // Both messages share one path and differ only in the flag given to the builder: false for
        // 262, true for 263.
        case 263:
            if (purchase.empty()) {
                // With nothing chosen there is no request to make; only the cart is removed, and
                // the shop window stays open.
                windows.DeleteWindow(kDealParaCartWindow);
                return true;
            }
            send(tal::npcdeal::BuildParaPurchase(purchase, message == 263));
            // After a purchase the cart is only hidden, while the item info and shop windows are
            // deleted.
            if (UIWindow* cart = windows.GetWindow(kDealParaCartWindow)) cart->SetShow(false);
            windows.DeleteWindow(kDealItemInfoWindow);
            windows.DeleteWindow(kDealParaShopWindow);
            state.ClearShopLists();
            return true;
        case 266:
            // An empty list sends nothing. No window is closed on this path, and a dead player is
            // not held back as in 34, 35 and 249.
            if (sell.empty()) return true;
            send(tal::npcdeal::BuildConversion(sell, static_cast<uint32_t>(a)));
            state.ClearShopLists();
            return true;
        case 267:
            send(tal::npcdeal::BuildConversionCancel(static_cast<uint32_t>(a)));
            return true;
        case 292:
            // The two-byte command is written by hand, low byte first: 0x1234 would go out as 34
            // 12.
            send({static_cast<uint8_t>(tal::npcdeal::kParaClose & 0xFF), static_cast<uint8_t>(tal::npcdeal::kParaClose >> 8)});
            return true;
        default:
            return false;
    }
}
