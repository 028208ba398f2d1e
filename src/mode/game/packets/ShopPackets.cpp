// The newer vending and buying-store packets with their closing times, the
// cash shop's ninth tab and the cart's values.
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "mode/game/packets/ShopItemRecords.h"
#include "network/CConnection.h"
#include "script/MsgStr.h"
#include "ui/controls/ItemInfo.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <vector>

namespace tal::packets {
namespace {

constexpr int kShopBrowseWindow1 = 43;
constexpr int kShopPurchaseWindow1 = 44;
constexpr int kShopMyShopWindow1 = 45;
constexpr int kShopMyShopWindow2 = 176;
constexpr int kShopBrowseWindow2 = 177;
constexpr int kShopPurchaseWindow2 = 178;
constexpr int kShopMirrorWindow3 = 179;
constexpr int kShopCashWindow = 318;

constexpr int kShopRebuildMsg = 23;
constexpr int kShopOwnerMsg = 28;
constexpr int kShopValueMsg = 119;
constexpr int kShopCashTab = 9;

constexpr uint32_t kShopRed = 0x000000FF;

void ShopChatLine(int message, uint32_t colour) { UIWindowMgr::GetInstance().SendMsg(1, MsgStr(message), colour, 0, 0); }

UIWindow* ShopOpen(int id) { return UIWindowMgr::GetInstance().MakeWindow(id); }

struct ShopListHeader {
    uint32_t owner = 0;
    uint32_t shopId = 0;
    bool own = false;
    uint32_t closingTime = 0;
};

ShopListHeader ReadShopListHeader(ByteReader& r) {
    ShopListHeader h;
    h.owner = r.U32();
    h.shopId = r.U32();
    h.own = r.U8() == 1;
    h.closingTime = r.U32();
    return h;
}

void ShopTell(UIWindow* window, int message, intptr_t a = 0, intptr_t b = 0) {
    if (window) window->SendMsg(nullptr, message, a, b);
}

// 0x0A8D: a shop's list with its closing time; the closing time itself is
// shown by the shop windows.
bool OnTimedShopList(CGameMode& mode, const uint8_t* packet, int length, int) {
    constexpr int kHeader = 17;
    ByteReader r = ReaderAt(packet, length, 4);
    const ShopListHeader h = ReadShopListHeader(r);
    if (!r.Ok()) return false;
    CGameState& state = GetGameState();
    const int count = RecordCount(length, kHeader, kShopItemRecordSize);
    if (h.own) state.ClearMyVendingList();
    else state.ClearViewedVendingList();
    for (int i = 0; i < count; ++i) {
        ItemInfo item;
        if (!ReadShopItemRecord(r, true, item)) break;
        if (h.own) state.AddMyVendingItem(item);
        else state.AddViewedVendingItem(item);
    }
    const intptr_t owner = static_cast<intptr_t>(h.owner);
    if (h.own) {
        UIWindow* mine = ShopOpen(kShopMyShopWindow1);
        ShopTell(mine, kShopRebuildMsg);
        ShopTell(mine, kShopOwnerMsg, owner);
    } else {
        UIWindow* shop = ShopOpen(kShopBrowseWindow1);
        ShopTell(shop, kShopRebuildMsg);
        ShopTell(shop, kShopOwnerMsg, owner);
        UIWindow* purchase = ShopOpen(kShopPurchaseWindow1);
        ShopTell(purchase, kShopRebuildMsg);
        ShopTell(purchase, kShopOwnerMsg, owner, static_cast<intptr_t>(h.shopId));
    }
    mode.interactionFlag = 1;
    return true;
}

// 0x0A91: a buying store's short list: price, count, type and item id.
bool OnBuyingStoreList(CGameMode& mode, const uint8_t* packet, int length, int) {
    constexpr int kHeader = 25;
    constexpr int kRecord = 11;
    ByteReader r = ReaderAt(packet, length, 4);
    const ShopListHeader h = ReadShopListHeader(r);
    const uint32_t shopValue = r.U32();
    r.Skip(4);
    if (!r.Ok()) return false;
    CGameState& state = GetGameState();
    if (h.own) state.ClearMyVendingList();
    else state.ClearViewedVendingList();
    const int count = RecordCount(length, kHeader, kRecord);
    for (int i = 0; i < count; ++i) {
        ItemInfo item;
        item.Clear();
        item.price = static_cast<int32_t>(r.U32());
        item.secondPrice = item.price;
        item.count = r.U16();
        item.type = r.U8();
        item.SetItemId(static_cast<int32_t>(r.U32()));
        if (!r.Ok()) break;
        item.index = i + 1;
        item.identified = 1;
        if (h.own) state.AddMyVendingItem(item);
        else state.AddViewedVendingItem(item);
    }
    const intptr_t owner = static_cast<intptr_t>(h.owner);
    const intptr_t value = static_cast<intptr_t>(shopValue);
    if (h.own) {
        UIWindow* mine = ShopOpen(kShopMyShopWindow2);
        ShopTell(mine, kShopRebuildMsg);
        ShopTell(mine, kShopValueMsg, value);
        ShopTell(mine, kShopOwnerMsg, owner);
    } else {
        UIWindow* shop = ShopOpen(kShopBrowseWindow2);
        ShopTell(shop, kShopRebuildMsg);
        ShopTell(shop, kShopOwnerMsg, owner);
        ShopTell(shop, kShopValueMsg, value);
        UIWindow* purchase = ShopOpen(kShopPurchaseWindow2);
        ShopTell(purchase, kShopRebuildMsg);
        ShopTell(purchase, kShopOwnerMsg, owner, static_cast<intptr_t>(h.shopId));
        ShopTell(ShopOpen(kShopMirrorWindow3), kShopRebuildMsg);
    }
    mode.interactionFlag = 1;
    return true;
}

// 0x0B4D: the cash shop's ninth tab; a status other than 0 leaves it as it was.
bool OnCashTabList(CGameMode&, const uint8_t* packet, int length, int) {
    constexpr int kHeader = 6;
    constexpr int kRecord = 24;
    ByteReader r = ReaderAt(packet, length, 4);
    const uint16_t status = r.U16();
    if (!r.Ok()) return false;
    if (status != 0) return true;
    // A cut or over-long list is refused whole; the tab keeps what it had.
    if (length < kHeader || (length - kHeader) % kRecord != 0) return false;
    CGameState& state = GetGameState();
    state.ClearCashTab(kShopCashTab);
    const int count = RecordCount(length, kHeader, kRecord);
    for (int i = 0; i < count; ++i) {
        ItemInfo item;
        item.Clear();
        item.SetItemId(static_cast<int32_t>(r.U32()));
        item.count = static_cast<int32_t>(r.U32());
        item.words[2] = static_cast<int32_t>(r.U32());
        item.price = static_cast<int32_t>(r.U32());
        item.words[0] = static_cast<int32_t>(r.U32());
        item.words[1] = static_cast<int32_t>(r.U32());
        if (!r.Ok()) break;
        item.index = -1;
        item.identified = 1;
        item.bindWord = 8;
        char name[ItemInfo::kNameSize * 4] = {};
        item.GetItemName(name, sizeof name);
        item.SetExtraText(name);
        state.AddCashTabItem(kShopCashTab, item);
    }
    if (UIWindow* cash = UIWindowMgr::GetInstance().GetWindow(kShopCashWindow)) cash->SendMsg(nullptr, kShopRebuildMsg);
    return true;
}

// 0x0ABD: the cart's values.
bool OnCartValues(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t value = r.U32();
    const uint16_t word1 = r.U16();
    const uint16_t word2 = r.U16();
    if (!r.Ok()) return false;
    CGameState& state = GetGameState();
    state.SetCartValues(value, word1, word2);
    state.RefreshMessengerGroupWnd();
    return true;
}

}  // namespace

void AddShopPacketHandlers(PacketTable& table) {
    table.Add(0x0A8D, OnTimedShopList);
    table.Add(0x0A91, OnBuyingStoreList);
    table.Add(0x0B4D, OnCashTabList);
    table.Add(0x0ABD, OnCartValues);
}

}  // namespace tal::packets
