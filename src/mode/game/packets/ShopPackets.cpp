// The newer vending and buying-store packets with their closing times, the
// shop-making requests of both window families, the cash shop's ninth
// tab and the cart's values.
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

constexpr int kShopMakeWindow1 = 41;
constexpr int kShopBrowseWindow1 = 43;
constexpr int kShopPurchaseWindow1 = 44;
constexpr int kShopMyShopWindow1 = 45;
constexpr int kShopMakeWindow2 = 174;
constexpr int kShopMirrorWindow2 = 175;
constexpr int kShopMyShopWindow2 = 176;
constexpr int kShopBrowseWindow2 = 177;
constexpr int kShopPurchaseWindow2 = 178;
constexpr int kShopMirrorWindow3 = 179;
constexpr int kShopCashWindow = 318;
constexpr int kShopChatRoomMakeWindow = 27;
constexpr int kShopChatRoomWindow = 28;

constexpr int kShopRebuildMsg = 23;
constexpr int kShopOwnerMsg = 28;
constexpr int kShopValueMsg = 119;
constexpr int kShopRefused1Msg = 297;
constexpr int kShopRefused2Msg = 299;
constexpr int kShopCashTab = 9;

constexpr uint32_t kShopRed = 0x000000FF;

void ShopChatLine(int message, uint32_t colour) { UIWindowMgr::GetInstance().SendMsg(1, MsgStr(message), colour, 0, 0); }

UIWindow* ShopOpen(int id) { return UIWindowMgr::GetInstance().MakeWindow(id); }

bool ShopIsOpen(int id) { return UIWindowMgr::GetInstance().GetWindow(id) != nullptr; }

// 0x0A81: the answer to opening a shop (kind 100) or a buying store (101).
// Turning placement off again is the making window's own step.
bool OnShopOpenResult(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint8_t kind = r.U8();
    const uint8_t result = r.U8();
    if (!r.Ok()) return false;
    CGameState& state = GetGameState();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (kind == 100) {
        if (result == 0) {
            windows.DeleteWindow(kShopMakeWindow1);
            state.ClearShopMakeList();
        } else if (result == 4 || result == 6 || result == 7) {
            state.ClearShopMakeList();
            windows.DeleteWindow(kShopMakeWindow1);
        }
    } else if (kind == 101) {
        if (result == 0) {
            windows.DeleteWindow(kShopMakeWindow2);
            state.ClearShopMakeList();
        } else if (result == 4 || result == 6 || result == 7) {
            state.ClearShopMakeList();
            windows.DeleteWindow(kShopMakeWindow2);
            windows.DeleteWindow(kShopMirrorWindow2);
        }
    }
    if (result == 2) ShopChatLine(2983, kShopRed);
    if (result == 3) ShopChatLine(1954, kShopRed);
    if (result == 8) ShopChatLine(56, kShopRed);
    return true;
}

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

// Both families of the shop-making request: the slot count clamped, the
// set-up list emptied and the making window opened, unless a trade or a
// chat room is under way (family 2 also refuses beside an open family-1 window).
void OpenShopMaking(CGameMode& mode, bool family2, int slots) {
    CGameState& state = GetGameState();
    if (!mode.tradeBusy) {
        if (family2) state.m_shopFlags.setupValues[1] = std::clamp(slots, 2, 5);
        else state.m_shopFlags.setupValues[0] = std::clamp(slots, 3, 13);
        state.ClearShopMakeList();
        const bool refused = ShopIsOpen(kShopChatRoomMakeWindow) || ShopIsOpen(kShopChatRoomWindow) ||
                             (family2 && ShopIsOpen(kShopMakeWindow1));
        if (!refused) {
            ShopOpen(family2 ? kShopMakeWindow2 : kShopMakeWindow1);
            return;
        }
        ShowChatRoomRefusal();
    }
    SendModeMsg(mode, family2 ? kShopRefused2Msg : kShopRefused1Msg);
}

// 0x0A93: family 2 (buying store).
bool OnShopMaking2(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint8_t slots = r.U8();
    if (!r.Ok()) return false;
    OpenShopMaking(mode, true, slots);
    return true;
}

// 0x0A7E: family 1; the inventory positions that follow are the making
// window's to place.
bool OnShopMaking1(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 4);
    const uint8_t slots = r.U8();
    if (!r.Ok() || length < 5) return false;
    OpenShopMaking(mode, false, slots);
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
    table.Add(0x0A81, OnShopOpenResult);
    table.Add(0x0A8D, OnTimedShopList);
    table.Add(0x0A91, OnBuyingStoreList);
    table.Add(0x0A93, OnShopMaking2);
    table.Add(0x0A7E, OnShopMaking1);
    table.Add(0x0B4D, OnCashTabList);
    table.Add(0x0ABD, OnCartValues);
}

}  // namespace tal::packets
