// The server packets that open and feed the cart, the own and other players' shops and the sale log.
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "mode/game/packets/ShopItemRecords.h"
#include "script/ItemInfo.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/vending/UIMerchantItemMyShopWnd.h"
#include "ui/windows/items/vending/UIMerchantItemShopWnd.h"

#include <algorithm>
#include <cstdint>
#include <ctime>

namespace tal::packets {
namespace {

// Several of these ids are also written out in the set-up window handlers (43, 44, 45 and 176); a
// changed id has to be changed in both places.
constexpr int kVShopCart = 40;
constexpr int kVShopOwnVending = 45;
constexpr int kVShopOwnBuying = 176;
constexpr int kVShopViewVending = 43;
constexpr int kVShopViewBuying = 177;
constexpr int kVShopPurchase = 44;
constexpr int kVShopSell = 178;
constexpr int kVShopSellStock = 179;
constexpr int kVShopSaleLog = 257;
constexpr int kVShopBuyLog = 258;
constexpr int kVShopRebuildMsg = 23;
constexpr int kVShopOwnerMsg = 28;
constexpr int kVShopLimitMsg = 119;
constexpr int kVShopCountersMsg = 55;
constexpr const char* kVShopSaleSound = "effect\\ef_steal.wav";

// Cut to 32 bits so that it can be compared with, and stand in for, the times that come in
// packets.
uint32_t VShopNow() { return static_cast<uint32_t>(std::time(nullptr)); }

// Speaks only to a window that is already open. When it is closed the message is dropped, so
// callers must put lasting changes into the game state first.
void VShopTell(int windowId, int message, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0) {
    if (UIWindow* window = UIWindowMgr::GetInstance().GetWindow(windowId)) window->SendMsg(nullptr, message, a, b, c);
}

// A trade of the player's own shop: the own list loses what went, the
// open shop window shows it, the log takes the line and the sale rings.
void VShopLogTrade(CGameMode& mode, int ownWindow, int logWindow, const ItemInfo& traded, uint32_t other, uint32_t time) {
    // The callers have already taken the goods off the own list, so a rebuild at this point shows
    // the new amounts.
    VShopTell(ownWindow, kVShopRebuildMsg);
    // Unlike the shop window, the log is made if need be, so no trade goes unlisted because it was
    // closed. The item travels as the address of the caller's local variable and is valid only
    // while SendMsg runs.
    if (UIWindow* log = UIWindowMgr::GetInstance().MakeWindow(logWindow))
        log->SendMsg(nullptr, kVShopRebuildMsg, reinterpret_cast<intptr_t>(&traded), static_cast<intptr_t>(other),
                     static_cast<intptr_t>(time));
    if (GetGameState().m_shopFlags.vendingSaleSoundFlag) mode.PlayWave(kVShopSaleSound, 0.0f, 0.0f, 0.0f, 250.0f, 40.0f, 1.0f);
}

// One sale of the vending shop: the entry of that index with the amount sold.
void VShopSold(CGameMode& mode, uint16_t index, uint16_t amount, uint32_t buyer, uint32_t time, int32_t price) {
    CGameState& state = GetGameState();
    ItemInfo sold;
    state.GetMyVendingItemByIndex(sold, index);
    // Index 0 means the own list has no such entry. The sale is then dropped whole, with no log
    // line and no sound.
    if (sold.index == 0) return;
    // From here the copy describes the sale and not the stock: if 10 were on offer and 3 went, its
    // count becomes 3.
    sold.count = amount;
    sold.price = sold.secondPrice = price;
    // The list gets a copy of its own, so whatever the call does to it, the log line still has the
    // amount and price of the sale.
    ItemInfo taken = sold;
    state.SellMyVendingItemByIndex(taken);
    VShopLogTrade(mode, kVShopOwnVending, kVShopSaleLog, sold, buyer, time);
}

// 0x09E5: a sale with its buyer, time and price.
bool OnVendingSold(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint16_t index = r.U16();
    const uint16_t amount = r.U16();
    const uint32_t buyer = r.U32();
    const uint32_t time = r.U32();
    const uint32_t price = r.U32();
    if (!r.Ok()) return false;
    VShopSold(mode, index, amount, buyer, time, static_cast<int32_t>(price));
    return true;
}

// 0x0137: a sale named by index and amount only.
bool OnVendingSoldShort(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint16_t index = r.U16();
    const uint16_t amount = r.U16();
    if (!r.Ok()) return false;
    // The clock is read once, so the notice and the log line carry the same time.
    const uint32_t now = VShopNow();
    mode.OnNotice0137(now, index, amount, 0, 0);
    // This packet names neither buyer nor price, so both are passed as 0, and the log entry gets 0
    // in place of the price in the list.
    VShopSold(mode, index, amount, 0, now, 0);
    return true;
}

// One purchase of the buying store: an item of the bought id.
void VShopBought(CGameMode& mode, uint32_t itemId, uint16_t amount, uint32_t seller, uint32_t time, int32_t price) {
    CGameState& state = GetGameState();
    ItemInfo bought;
    state.GetMyVendingItemByItemId(bought, static_cast<int32_t>(itemId));
    // A purchase missing from the own list is still logged, unlike a sale in VShopSold. The entry
    // is built from the item id alone and marked with index -1, and the list is left alone.
    if (bought.index == 0) {
        bought.Clear();
        bought.SetItemId(static_cast<int32_t>(itemId));
        bought.identified = 1;
        bought.index = -1;
    } else {
        // The copy carries the bought amount to the list with the stored price untouched; the
        // reported price goes only into the log's item below.
        ItemInfo taken = bought;
        taken.count = amount;
        state.SellMyVendingItemById(taken);
    }
    bought.count = amount;
    bought.price = bought.secondPrice = price;
    VShopLogTrade(mode, kVShopOwnBuying, kVShopBuyLog, bought, seller, time);
}

// 0x09E6: the buying store bought: item id, amount, unit price, the limit
// left, the seller and the time.
bool OnBuyingStoreBought(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t itemId = r.U32();
    const uint16_t amount = r.U16();
    const uint32_t price = r.U32();
    // These four bytes are the limit left, which isn't used here. They must still be stepped over,
    // or seller and time would be read from the wrong place.
    r.Skip(4);
    const uint32_t seller = r.U32();
    const uint32_t time = r.U32();
    if (!r.Ok()) return false;
    VShopBought(mode, itemId, amount, seller, time, static_cast<int32_t>(price));
    return true;
}

// 0x081B: the same without seller and time.
bool OnBuyingStoreBoughtShort(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t itemId = r.U32();
    const uint16_t amount = r.U16();
    const uint32_t price = r.U32();
    // Reading stops after the price, so anything the packet holds beyond it is ignored.
    if (!r.Ok()) return false;
    const uint32_t now = VShopNow();
    mode.OnNotice081B(now, static_cast<int>(itemId), amount, static_cast<int>(price), 0, 0);
    VShopBought(mode, itemId, amount, 0, now, static_cast<int32_t>(price));
    return true;
}

// The common start of both timed list packets: 4 + 4 + 1 + 4 = 13 bytes from offset 4, which ends
// at byte 17. OnBuyingStoreList reads eight more and so has a header of 25.
struct VShopListHeader {
    uint32_t owner = 0;
    uint32_t shopId = 0;
    bool own = false;
    uint32_t closingTime = 0;
};

// Doesn't check the reader itself. The caller must test r.Ok() before it uses the result. Only a
// flag of exactly 1 marks the own shop.
VShopListHeader VShopReadHeader(ByteReader& r) {
    VShopListHeader h;
    h.owner = r.U32();
    h.shopId = r.U32();
    h.own = r.U8() == 1;
    h.closingTime = r.U32();
    return h;
}

int64_t VShopRemainingMs(uint32_t closingTime) {
    // Computed in 64 bits, so a closing time already past gives a negative number, which becomes
    // 0, and does not wrap to a huge one. Closing at 1000 with the clock at 940 gives 60000; with
    // the clock at 1010 it gives 0.
    return std::max<int64_t>(0, static_cast<int64_t>(closingTime) - static_cast<int64_t>(VShopNow())) * 1000;
}

void VShopAddItem(bool own, const ItemInfo& item) {
    if (own)
        GetGameState().AddMyVendingItem(item);
    else
        GetGameState().AddViewedVendingItem(item);
}

// The windows of a timed shop: the own shop gets its close-shop button and
// closing time; another player's shop its owner, limit and purchase cart.
void VShopOpenTimed(CGameMode& mode, const VShopListHeader& h, bool buying, int64_t limit) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    const int64_t left = VShopRemainingMs(h.closingTime);
    if (h.own) {
        UIWindow* window = windows.MakeWindow(buying ? kVShopOwnBuying : kVShopOwnVending);
        // The cast may fail while the window exists, so the messages go out through the plain
        // pointer and only the button and the time depend on the class.
        auto* mine = dynamic_cast<UIMerchantItemMyShopWnd*>(window);
        // Without the own window the function ends here, before interactionFlag is set.
        if (!window) return;
        // Both callers fill the item list before they call this, so the rebuild finds it complete.
        window->SendMsg(nullptr, kVShopRebuildMsg);
        // The same message carries the shop id for the own shop, the owner for another player's
        // shop, and both for the purchase cart.
        window->SendMsg(nullptr, kVShopOwnerMsg, static_cast<intptr_t>(h.shopId));
        if (buying) window->SendMsg(nullptr, kVShopLimitMsg, static_cast<intptr_t>(limit));
        if (mine) {
            mine->AddCloseShopButton();
            mine->SetRemainingTime(left);
        }
    } else {
        UIWindow* window = windows.MakeWindow(buying ? kVShopViewBuying : kVShopViewVending);
        if (window) {
            window->SendMsg(nullptr, kVShopRebuildMsg);
            window->SendMsg(nullptr, kVShopOwnerMsg, static_cast<intptr_t>(h.owner));
            if (buying) window->SendMsg(nullptr, kVShopLimitMsg, static_cast<intptr_t>(limit));
            if (auto* shop = dynamic_cast<UIMerchantItemShopWnd*>(window)) shop->SetRemainingTime(left);
        }
        if (UIWindow* cart = windows.MakeWindow(buying ? kVShopSell : kVShopPurchase)) {
            cart->SendMsg(nullptr, kVShopRebuildMsg);
            cart->SendMsg(nullptr, kVShopOwnerMsg, static_cast<intptr_t>(h.owner), static_cast<intptr_t>(h.shopId));
        }
        // Only selling to a buying store needs the window with the player's own stock.
        if (buying)
            if (UIWindow* stock = windows.MakeWindow(kVShopSellStock)) stock->SendMsg(nullptr, kVShopRebuildMsg);
    }
    mode.interactionFlag = 1;
}

// 0x0A8D: a vending shop's list with its closing time.
bool OnTimedShopList(CGameMode& mode, const uint8_t* packet, int length, int) {
    constexpr int kHeader = 17;
    ByteReader r = ReaderAt(packet, length, 4);
    const VShopListHeader h = VShopReadHeader(r);
    if (!r.Ok()) return false;
    CGameState& state = GetGameState();
    // Only the list about to be filled is cleared, so looking at another player's shop leaves the
    // own one untouched.
    if (h.own) state.ClearMyVendingList();
    else state.ClearViewedVendingList();
    for (int i = 0, n = RecordCount(length, kHeader, kShopItemRecordSize); i < n; ++i) {
        ItemInfo item;
        // A record that doesn't read ends the loop; the items before it are kept and the shop
        // still opens with them.
        if (!ReadShopItemRecord(r, true, item)) break;
        VShopAddItem(h.own, item);
    }
    VShopOpenTimed(mode, h, false, 0);
    return true;
}

// 0x0A91: a buying store's list: price, count, type and item id per entry.
bool OnBuyingStoreList(CGameMode& mode, const uint8_t* packet, int length, int) {
    constexpr int kHeader = 25;
    constexpr int kRecord = 11;
    ByteReader r = ReaderAt(packet, length, 4);
    const VShopListHeader h = VShopReadHeader(r);
    const uint32_t limit = r.U32();
    // Steps over four unused bytes, which brings the reader from 21 to 25, the first record.
    r.Skip(4);
    if (!r.Ok()) return false;
    CGameState& state = GetGameState();
    if (h.own) state.ClearMyVendingList();
    else state.ClearViewedVendingList();
    for (int i = 0, n = RecordCount(length, kHeader, kRecord); i < n; ++i) {
        ItemInfo item;
        item.Clear();
        item.price = static_cast<int32_t>(r.U32());
        item.secondPrice = item.price;
        item.count = r.U16();
        item.type = r.U8();
        item.SetItemId(static_cast<int32_t>(r.U32()));
        if (!r.Ok()) break;
        // Counted from 1, so that no entry carries the 0 that VShopSold and VShopBought read as
        // "not found".
        item.index = i + 1;
        item.identified = 1;
        VShopAddItem(h.own, item);
    }
    // The limit is widened from unsigned 32 bits to 64, so a value above 2147483647 arrives in
    // VShopOpenTimed as a positive number.
    VShopOpenTimed(mode, h, true, limit);
    return true;
}

// 0x0121: the cart's counts and weights; the cart window shows them.
bool OnCartCounts(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint16_t count = r.U16();
    const uint16_t most = r.U16();
    const uint32_t weight = r.U32();
    const uint32_t heaviest = r.U32();
    if (!r.Ok()) return false;
    // A reference into the game state. It is written only after the whole packet has been read, so
    // a short packet leaves the old counts standing.
    CartLimits& cart = GetGameState().m_cartLimits;
    cart.count = count;
    cart.maxCount = most;
    // The packet's weights are unsigned and the fields signed: 3000000000 is held at 2147483647
    // where a plain cast would make it negative.
    cart.weight = static_cast<int32_t>(std::min<uint32_t>(weight, INT32_MAX));
    cart.maxWeight = static_cast<int32_t>(std::min<uint32_t>(heaviest, INT32_MAX));
    VShopTell(kVShopCart, kVShopCountersMsg);
    return true;
}

}  // namespace

// Both packets of a trade, long and short, are registered, since the server may send either. They
// meet again in VShopSold and VShopBought.
void AddVendingShopWindowHandlers(PacketTable& table) {
    table.Add(0x09E5, OnVendingSold);
    table.Add(0x0137, OnVendingSoldShort);
    table.Add(0x09E6, OnBuyingStoreBought);
    table.Add(0x081B, OnBuyingStoreBoughtShort);
    table.Add(0x0A8D, OnTimedShopList);
    table.Add(0x0A91, OnBuyingStoreList);
    table.Add(0x0121, OnCartCounts);
}

}  // namespace tal::packets
