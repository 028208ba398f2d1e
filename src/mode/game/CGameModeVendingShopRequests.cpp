// The requests of the cart, the own and other players' shops and the sale log.
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "network/CConnection.h"
#include "platform/Clock.h"
#include "script/ItemInfo.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

// Builds the packets for moving items to and from the cart, and for viewing, closing, buying from
// and selling to shops. The handler collects each request in one byte vector and sends it at the
// end, where an empty vector means there is nothing to send. Purchases and sales both read the
// picks from the game state's vending buy list, and views are throttled through lastShopRequest_.
constexpr uint16_t kVShopInventoryToCart = 0x0126;
constexpr uint16_t kVShopCartToInventory = 0x0127;
constexpr uint16_t kVShopCloseVending = 0x012E;
constexpr uint16_t kVShopViewVending = 0x0130;
constexpr uint16_t kVShopBuyFromVending = 0x0801;
constexpr uint16_t kVShopCloseBuyingStore = 0x0815;
constexpr uint16_t kVShopViewBuyingStore = 0x0817;
constexpr uint16_t kVShopSellToBuyingStore = 0x0819;
constexpr uint16_t kVShopCloseTimedShop = 0x0A80;
constexpr size_t kVShopMostBytes = 2048;
constexpr uint32_t kVShopViewGapMs = 1000;
constexpr int kVShopViewedVending = 43;
constexpr int kVShopViewedBuying = 177;

}  // namespace

// Packs the picks into a packet of a 12-byte head and 4 bytes for each item, count before index.
// Three picks give 12 + 4 * 3 = 24 bytes. Returns an empty vector when nothing is picked or the
// packet would pass 2048 bytes, which allows at most 509 picks; the handler then sends nothing.
std::vector<uint8_t> CGameMode::BuildVendingPurchase(uint32_t owner, uint32_t shop) {
    const CGameState& state = GetGameState();
    const int n = state.GetVendingBuyCount();
    // The length is worked out before the loop because it is written ahead of the entries; it must
    // change together with the fields written for each item.
    const size_t length = 12 + 4 * static_cast<size_t>(n);
    if (n <= 0 || length > kVShopMostBytes) return {};
    tal::ByteWriter w;
    w.U16(kVShopBuyFromVending);
    w.U16(static_cast<uint16_t>(length));
    w.U32(owner);
    w.U32(shop);
    for (int i = 0; i < n; ++i) {
        ItemInfo item;
        state.GetVendingBuyItemAt(item, i);
        w.U16(static_cast<uint16_t>(item.count));
        w.U16(static_cast<uint16_t>(item.index));
    }
    return w.Bytes();
}

// Same head and limit as the purchase, but each entry takes 8 bytes and runs index, item id,
// count. The limit therefore falls at 254 picks: 12 + 8 * 254 = 2044, and one more would make
// 2052.
std::vector<uint8_t> CGameMode::BuildBuyingStoreSale(uint32_t owner, uint32_t shop) {
    const CGameState& state = GetGameState();
    const int n = state.GetVendingBuyCount();
    const size_t length = 12 + 8 * static_cast<size_t>(n);
    if (n <= 0 || length > kVShopMostBytes) return {};
    tal::ByteWriter w;
    w.U16(kVShopSellToBuyingStore);
    w.U16(static_cast<uint16_t>(length));
    w.U32(owner);
    w.U32(shop);
    for (int i = 0; i < n; ++i) {
        ItemInfo item;
        state.GetVendingBuyItemAt(item, i);
        w.U16(static_cast<uint16_t>(item.index));
        w.U32(static_cast<uint32_t>(item.GetItemId()));
        w.U16(static_cast<uint16_t>(item.count));
    }
    return w.Bytes();
}

bool CGameMode::HandleVendingShopWindowRequest(int64_t message, int64_t a, int64_t b, int64_t, int64_t, int64_t& answer) {
    answer = 0;
    tal::ByteWriter w;
    std::vector<uint8_t> packet;
    switch (message) {
        case 76:
        case 77:
            w.U16(message == 76 ? kVShopInventoryToCart : kVShopCartToInventory);
            w.U16(static_cast<uint16_t>(a));
            w.U32(static_cast<uint32_t>(b));
            packet = w.Bytes();
            break;
        case 81:
            w.U16(kVShopCloseVending);
            packet = w.Bytes();
            break;
        case 270:
            w.U16(kVShopCloseBuyingStore);
            packet = w.Bytes();
            break;
        case 83:
            // The picks go along as the purchase's copy: the refusals name them.
            GetGameState().CopyVendingBuyToPending();
            packet = BuildVendingPurchase(static_cast<uint32_t>(a), static_cast<uint32_t>(b));
            break;
        case 273:
            packet = BuildBuyingStoreSale(static_cast<uint32_t>(a), static_cast<uint32_t>(b));
            break;
        case 84:
        case 272: {
            // One shop at a time, never the player's own, at most one ask a second.
            UIWindowMgr& windows = UIWindowMgr::GetInstance();
            // Refused views still return true: the message was recognised, it just sends nothing.
            if (windows.GetWindow(kVShopViewedVending) || windows.GetWindow(kVShopViewedBuying)) return true;
            const uint32_t owner = static_cast<uint32_t>(a);
            const uint32_t now = tal::platform::TimeGetTime();
            // A stored time of 0 means no view was asked for yet, so the first one passes. After a
            // view at 5000 ms, one at 5600 is dropped and one at 6000 goes out. The unsigned
            // difference stays right when the clock wraps.
            if (owner == GetGameState().m_identity.accountId || (lastShopRequest_ && now - lastShopRequest_ < kVShopViewGapMs))
                return true;
            // Set only for views that go out, so refused clicks do not lengthen the wait.
            lastShopRequest_ = now;
            w.U16(message == 84 ? kVShopViewVending : kVShopViewBuyingStore);
            w.U32(owner);
            packet = w.Bytes();
            break;
        }
        case 301:
            w.U16(kVShopCloseTimedShop);
            w.U32(static_cast<uint32_t>(a));
            packet = w.Bytes();
            break;
        default:
            return false;
    }
    // Both builders report an unusable pick list by an empty vector; the request still counts as
    // handled.
    if (!packet.empty()) connection_.Send(static_cast<int>(packet.size()), packet.data());
    return true;
}
