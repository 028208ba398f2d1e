// The server packets that open and feed the NPC shop, purchase, sell and conversion carts and the para shop.
// Every list is checked whole against the packet's length: a cut or padded
// list is taken but ignored (logged once), and nothing of it is shown.
#include "foundation/Log.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "script/MsgStr.h"
#include "script/ItemInfo.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/npcshop/UIParaResultWnd.h"

#include <array>

namespace tal::packets {
namespace {

constexpr int kNpcShopListWnd = 22, kNpcPurchaseWnd = 23, kNpcSellWnd = 24;
constexpr int kNpcConvertListWnd = 160, kNpcConvertCartWnd = 161;
constexpr int kNpcParaShopWnd = 254, kNpcParaCartWnd = 255, kNpcParaResultWnd = 256;
constexpr int kNpcCashShopWnd = 318;
constexpr int kNpcRebuildMsg = 23, kNpcModeMsg = 36;
constexpr int kNpcHeader = 4;
constexpr int kNpcGoodsRecord = 13;   // u32 price, u32 deal price, u8 type, u32 item id
constexpr int kNpcBuysRecord = 10;    // u16 inventory index, u32 price, u32 deal price
constexpr int kNpcCashHeader = 12;    // + u32 cash points, u32 free cash points
constexpr int kNpcParaRecord = 34;
constexpr int kNpcParaResultHeader = 5;
constexpr int kNpcParaResultRecord = 29;
constexpr uint32_t kNpcRed = 0x0000FF;
constexpr uint32_t kNpcGreen = 0x64FFFF;
constexpr int kNpcPortalRefusalMsg = 1291;
constexpr int kNpcParaFailedMsg = 3043;
// Purchase results 0-3 and sale results 0-1; other results print the last.
constexpr std::array<int, 4> kNpcBuyResultMsgs = {54, 55, 56, 57};
constexpr std::array<int, 2> kNpcSellResultMsgs = {52, 53};

// The whole records of a list; -2 for a packet shorter than its header, -1
// (logged once) when the records do not fill the packet exactly.
int NpcWholeRecords(int length, int header, int record, const char* what) {
    if (length < header) return -2;
    if ((length - header) % record != 0) {
        static bool logged = false;
        if (!logged) tal::Logf("game: %s list of %d bytes is not whole records; ignored", what, length);
        logged = true;
        return -1;
    }
    return (length - header) / record;
}

void NpcTell(int id, int msg, intptr_t a = 0, intptr_t b = 0) {
    if (UIWindow* window = UIWindowMgr::GetInstance().MakeWindow(id)) window->SendMsg(nullptr, msg, a, b);
}

void NpcChat(int message, uint32_t colour) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.SendMsg(3);
    windows.SendMsg(1, MsgStr(message), static_cast<intptr_t>(colour));
}

// Goods records into the shop list; false when one is cut.
bool ReadNpcGoods(ByteReader& r, int count) {
    CGameState& state = GetGameState();
    state.ClearShopLists();
    for (int i = 0; i < count; ++i) {
        ItemInfo item;
        item.price = static_cast<int32_t>(r.U32());
        item.secondPrice = static_cast<int32_t>(r.U32());
        item.type = r.U8();
        item.SetItemId(static_cast<int32_t>(r.U32()));
        if (!r.Ok()) return false;
        item.index = i + 1;
        item.count = -1;
        item.identified = 1;
        state.AppendShopItem(item);
    }
    return true;
}

// 0x00C6: the NPC's goods.
bool OnNpcGoods(CGameMode& mode, const uint8_t* packet, int length, int) {
    const int count = NpcWholeRecords(length, kNpcHeader, kNpcGoodsRecord, "goods");
    if (count < 0) return count == -1;
    ByteReader r = ReaderAt(packet, length, kNpcHeader);
    if (!ReadNpcGoods(r, count)) return false;
    NpcTell(kNpcShopListWnd, kNpcModeMsg, 0, 0);
    NpcTell(kNpcShopListWnd, kNpcRebuildMsg);
    NpcTell(kNpcPurchaseWnd, kNpcModeMsg, 0);
    NpcTell(kNpcPurchaseWnd, kNpcRebuildMsg);
    mode.interactionFlag = 1;
    return true;
}

// 0x00C7: the inventory items the NPC buys, at its prices.
bool OnNpcBuys(CGameMode& mode, const uint8_t* packet, int length, int) {
    const int count = NpcWholeRecords(length, kNpcHeader, kNpcBuysRecord, "sale");
    if (count < 0) return count == -1;
    CGameState& state = GetGameState();
    state.ClearShopLists();
    ByteReader r = ReaderAt(packet, length, kNpcHeader);
    for (int i = 0; i < count; ++i) {
        const uint16_t index = r.U16();
        const int32_t price = static_cast<int32_t>(r.U32());
        const int32_t deal = static_cast<int32_t>(r.U32());
        if (!r.Ok()) return false;
        ItemInfo item;
        state.GetInventoryItemByIndex(item, index);
        if (item.index == 0 || item.count < 1 || item.wearState != 0) continue;
        // The sale lock keeps the personal tab's items out of every sale.
        if (state.m_inventoryFlags.sellLock && item.thirdFlag == 1) continue;
        item.price = price;
        item.secondPrice = deal;
        state.AppendShopItem(item);
    }
    NpcTell(kNpcShopListWnd, kNpcModeMsg, 1);
    NpcTell(kNpcShopListWnd, kNpcRebuildMsg);
    NpcTell(kNpcSellWnd, kNpcRebuildMsg);
    mode.interactionFlag = 1;
    return true;
}

// 0x0287: the cash-point shop's goods and the account's two balances.
bool OnCashGoods(CGameMode& mode, const uint8_t* packet, int length, int) {
    const int count = NpcWholeRecords(length, kNpcCashHeader, kNpcGoodsRecord, "cash goods");
    if (count < 0) return count == -1;
    CGameState& state = GetGameState();
    if (state.m_identity.partnerPortalFlag == 1) {
        NpcChat(kNpcPortalRefusalMsg, kNpcRed);
        return true;
    }
    if (UIWindowMgr::GetInstance().GetWindow(kNpcCashShopWnd)) return true;
    ByteReader r = ReaderAt(packet, length, kNpcHeader);
    const int32_t cash = static_cast<int32_t>(r.U32());
    const int32_t free = static_cast<int32_t>(r.U32());
    if (!r.Ok() || !ReadNpcGoods(r, count)) return false;
    state.m_identity.cashPoints = cash;
    state.m_identity.freeCashPoints = free;
    NpcTell(kNpcShopListWnd, kNpcModeMsg, 0, 1);
    NpcTell(kNpcShopListWnd, kNpcRebuildMsg);
    NpcTell(kNpcPurchaseWnd, kNpcModeMsg, 1);
    NpcTell(kNpcPurchaseWnd, kNpcRebuildMsg);
    mode.interactionFlag = 1;
    return true;
}

// 0x07E3: the inventory items of one kind that the NPC converts.
bool OnConvertList(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t kind = r.U32();
    if (!r.Ok()) return false;
    CGameState& state = GetGameState();
    state.ClearShopLists();
    for (int i = 0, n = state.GetInventoryCount(); i < n; ++i) {
        ItemInfo item;
        state.GetInventoryItemAt(item, i);
        if (item.index != 0 && item.wearState == 0 && static_cast<uint32_t>(item.type) == kind) state.AppendShopItem(item);
    }
    NpcTell(kNpcConvertListWnd, kNpcModeMsg, 1);
    NpcTell(kNpcConvertListWnd, kNpcRebuildMsg);
    NpcTell(kNpcConvertCartWnd, kNpcRebuildMsg, static_cast<intptr_t>(kind));
    return true;
}

// 0x00CA and 0x00CB: what came of a purchase or a sale.
template <size_t N>
bool OnDealResult(const uint8_t* packet, int length, const std::array<int, N>& messages, int cart) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint8_t result = r.U8();
    if (!r.Ok()) return false;
    NpcChat(messages[result < N ? result : N - 1], result == 0 ? kNpcGreen : kNpcRed);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.DeleteWindow(kNpcShopListWnd);
    windows.DeleteWindow(cart);
    return true;
}

bool OnPurchaseResult(CGameMode&, const uint8_t* packet, int length, int) {
    return OnDealResult(packet, length, kNpcBuyResultMsgs, kNpcPurchaseWnd);
}

bool OnSaleResult(CGameMode&, const uint8_t* packet, int length, int) {
    return OnDealResult(packet, length, kNpcSellResultMsgs, kNpcSellWnd);
}

// 0x0AA9: a para shop; entries out of stock are not listed.
bool OnParaShopList(CGameMode&, const uint8_t* packet, int length, int) {
    const int count = NpcWholeRecords(length, kNpcHeader, kNpcParaRecord, "para shop");
    if (count < 0) return count == -1;
    CGameState& state = GetGameState();
    state.ClearShopLists();
    ByteReader r = ReaderAt(packet, length, kNpcHeader);
    for (int i = 0; i < count; ++i) {
        ItemInfo item;
        item.SetItemId(static_cast<int32_t>(r.U32()));
        item.type = r.U8();
        item.price = static_cast<int32_t>(r.U32());
        item.secondPrice = item.price;
        item.count = static_cast<int32_t>(r.U32());
        item.barterWord = static_cast<int16_t>(r.U16() / 10);
        item.refine = r.U8();
        for (int32_t& card : item.cards) card = static_cast<int32_t>(r.U32());
        item.index = r.U16();
        if (!r.Ok()) return false;
        item.identified = 1;
        item.markByte = 1;
        item.indexMatch = 1;
        // Unlimited stock (-1) is listed too: only an empty entry stays out.
        if (item.count > 0 || item.count == -1) state.AddParaShopItem(item);
    }
    for (int id : {kNpcParaShopWnd, kNpcParaCartWnd}) {
        NpcTell(id, kNpcModeMsg, 0);
        NpcTell(id, kNpcRebuildMsg);
    }
    return true;
}

// 0x0AAB: what a para-shop purchase gave; the result window lists it.
bool OnParaTradeResult(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 4);
    const uint8_t success = r.U8();
    if (!r.Ok()) return false;
    const int count = NpcWholeRecords(length, kNpcParaResultHeader, kNpcParaResultRecord, "para result");
    if (count < 0) return count == -1;
    UIWindow* window = UIWindowMgr::GetInstance().MakeWindow(kNpcParaResultWnd);
    if (!window) return true;
    auto* result = dynamic_cast<UIParaResultWnd*>(window);
    for (int i = 0; i < count; ++i) {
        ItemInfo item;
        item.SetItemId(static_cast<int32_t>(r.U32()));
        item.count = r.U16();
        item.price = static_cast<int32_t>(r.U32());
        item.secondPrice = item.price;
        item.refine = r.U8();
        for (int32_t& card : item.cards) card = static_cast<int32_t>(r.U32());
        item.index = r.U16();
        if (!r.Ok()) return false;
        item.identified = 1;
        if (result) result->AddEntry(item);
    }
    window->SendMsg(nullptr, kNpcModeMsg, count < 3 ? 120 : count * 32 + 120);
    window->SendMsg(nullptr, kNpcRebuildMsg);
    if (success == 0) NpcChat(kNpcParaFailedMsg, kNpcRed);
    return true;
}

}  // namespace

void AddNpcDealWindowHandlers(PacketTable& table) {
    table.Add(0x00C6, OnNpcGoods);
    table.Add(0x00C7, OnNpcBuys);
    table.Add(0x0287, OnCashGoods);
    table.Add(0x07E3, OnConvertList);
    table.Add(0x00CA, OnPurchaseResult);
    table.Add(0x00CB, OnSaleResult);
    table.Add(0x0AA9, OnParaShopList);
    table.Add(0x0AAB, OnParaTradeResult);
}

}  // namespace tal::packets
