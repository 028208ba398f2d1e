// The server packets that open the shop set-up windows, answer their open
// requests and confirm an opened shop, which the set-up window summarises
// in the chat.
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "mode/game/packets/ShopItemRecords.h"
#include "network/CReplayMgr.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/vending/UIMerchantShopMakeWnd.h"

#include <algorithm>
#include <vector>

namespace tal::packets {
namespace {

constexpr int kSetupChatRoomMakeWindow = 27;
constexpr int kSetupChatRoomWindow = 28;
// The set-up ids come from the window class, so a lookup by id here finds the window that
// MakeSetupWindow made under the same id.
constexpr int kSetupVendingWindow = UIMerchantShopMakeWnd::kVendingWindowId;
constexpr int kSetupBuyingWindow = UIMerchantShopMakeWnd::kBuyingWindowId;
constexpr int kSetupBuyingStockWindow = UIMerchantShopMakeWnd::kBuyingStockWindow;
constexpr int kSetupOtherShopWindow = 43;
constexpr int kSetupOtherPurchaseWindow = 44;
constexpr int kSetupOwnShopWindow = 45;
constexpr int kSetupOwnBuyingWindow = 176;
constexpr int kSetupRebuildMsg = 23;
constexpr int kSetupFlorinLimitMsg = 119;
constexpr int kSetupModeVendingRefused = 81;
constexpr int kSetupModeBuyingRefused = 270;
constexpr int kSetupModePlacedVendingCancel = 297;
constexpr int kSetupModePlacedBuyingCancel = 299;
constexpr int kSetupModeCloseDeal = 40;
// Red sits in the lowest byte, the order of a Windows COLORREF, not in the highest as in RRGGBB
// notation.
constexpr uint32_t kSetupRed = 0x0000FF;

// Looks a window up without creating it. The result is null both when nothing is open under the id
// and when the open window is of another class, so callers test it before use.
UIMerchantShopMakeWnd* SetupWindow(int id) {
    return dynamic_cast<UIMerchantShopMakeWnd*>(UIWindowMgr::GetInstance().GetWindow(id));
}

bool SetupIsOpen(int id) { return UIWindowMgr::GetInstance().GetWindow(id) != nullptr; }

void SetupChatLine(int message) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.SendMsg(3);
    windows.SendMsg(1, MsgStr(message), kSetupRed, 0, 0);
}

// Refusals shared by the four openers: a drag under way or a chat room; a
// buying store also refuses beside an open vending set-up.
enum class Refusal { kNone, kDragging, kChatRoom, kVendingOpen };

// The first reason that applies is returned, so a drag hides an open chat room and a chat room
// hides an open vending set-up. With buying false the answer can't be kVendingOpen.
Refusal CheckOpening(CGameMode& mode, bool buying) {
    if (mode.dragRecord.IsActive() || mode.tradeBusy) return Refusal::kDragging;
    if (SetupIsOpen(kSetupChatRoomMakeWindow) || SetupIsOpen(kSetupChatRoomWindow)) return Refusal::kChatRoom;
    if (buying && SetupIsOpen(kSetupVendingWindow)) return Refusal::kVendingOpen;
    return Refusal::kNone;
}

// Creates the window where SetupWindow would only look it up. A window of another class also comes
// back as null, which the openers take as nothing to configure.
UIMerchantShopMakeWnd* MakeSetupWindow(bool buying) {
    UIWindow* made = UIWindowMgr::GetInstance().MakeWindow(buying ? kSetupBuyingWindow : kSetupVendingWindow);
    return dynamic_cast<UIMerchantShopMakeWnd*>(made);
}

// 0x012D: the vending set-up for a cart of that many slots.
bool OnVendingSetupOpen(CGameMode& mode, const uint8_t* packet, int length, int) {
    // Offset 2 steps over the packet id. This packet has a fixed size, so no length field follows
    // the id.
    ByteReader r = ReaderAt(packet, length, 2);
    const uint16_t slots = r.U16();
    if (!r.Ok()) return false;
    CGameState& state = GetGameState();
    // The list is emptied before the refusal check, so a refused opening also discards whatever
    // had been put together there.
    state.ClearShopMakeList();
    const Refusal refusal = CheckOpening(mode, false);
    // Both refusals send the mode message; a chat room adds its own notice first. The handler
    // still returns true, because false is kept for a packet too short to read.
    if (refusal != Refusal::kNone) {
        if (refusal == Refusal::kChatRoom) ShowChatRoomRefusal();
        SendModeMsg(mode, kSetupModeVendingRefused);
        return true;
    }
    // The server's number is forced into 3 to 13: 0 becomes 3, 8 stays 8 and 20 becomes 13. It is
    // stored before the window is made, so the count is in place once the window exists.
    state.m_shopFlags.VendingSlotCount() = std::clamp<int32_t>(slots, 3, 13);
    if (UIMerchantShopMakeWnd* window = MakeSetupWindow(false)) window->AddBackupButton();
    return true;
}

// 0x0810: the buying-store set-up.
bool OnBuyingSetupOpen(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint8_t slots = r.U8();
    if (!r.Ok()) return false;
    CGameState& state = GetGameState();
    state.ClearShopMakeList();
    const Refusal refusal = CheckOpening(mode, true);
    if (refusal == Refusal::kDragging) {
        SendModeMsg(mode, kSetupModeVendingRefused);
        return true;
    }
    // What remains here is a chat room or an open vending set-up; both give the same notice and
    // the same mode message.
    if (refusal != Refusal::kNone) {
        ShowChatRoomRefusal();
        SendModeMsg(mode, kSetupModeBuyingRefused);
        return true;
    }
    // A buying store has its own, narrower range and its own counter: 1 becomes 2, 4 stays 4 and 9
    // becomes 5.
    state.m_shopFlags.BuyingStoreSlotCount() = std::clamp<int32_t>(slots, 2, 5);
    if (UIMerchantShopMakeWnd* window = MakeSetupWindow(true)) window->AddBackupButton();
    return true;
}

// 0x0A7E: the vending set-up whose shop is placed on a chosen cell; the
// inventory positions that follow are what it may offer.
bool OnPlacedVendingSetupOpen(CGameMode& mode, const uint8_t* packet, int length, int) {
    // Offset 4 steps over the id and the length field, since this packet varies in size with its
    // list of positions.
    ByteReader r = ReaderAt(packet, length, 4);
    const uint8_t slots = r.U8();
    if (!r.Ok()) return false;
    std::vector<uint16_t> positions;
    // Five bytes come before the positions (id, length, slot count) and each position takes two,
    // so a length of 11 gives (11 - 5) / 2 = 3. An odd byte at the end is dropped by the integer
    // division.
    for (int i = 0, n = (length - 5) / 2; i < n; ++i) positions.push_back(r.U16());
    CGameState& state = GetGameState();
    state.ClearShopMakeList();
    const Refusal refusal = CheckOpening(mode, false);
    if (refusal != Refusal::kNone) {
        if (refusal == Refusal::kChatRoom) ShowChatRoomRefusal();
        SendModeMsg(mode, kSetupModePlacedVendingCancel);
        return true;
    }
    state.m_shopFlags.VendingSlotCount() = std::clamp<int32_t>(slots, 3, 13);
    // Place mode is entered even when no positions came, with a count of 0. The vector dies when
    // this handler returns, so the pointer handed over is good only during the call.
    if (UIMerchantShopMakeWnd* window = MakeSetupWindow(false))
        window->EnablePlaceMode(static_cast<int>(positions.size()), positions.data());
    return true;
}

// 0x0A93: the placed buying store's set-up.
bool OnPlacedBuyingSetupOpen(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint8_t slots = r.U8();
    if (!r.Ok()) return false;
    CGameState& state = GetGameState();
    state.ClearShopMakeList();
    const Refusal refusal = CheckOpening(mode, true);
    if (refusal != Refusal::kNone) {
        // Tested as "not dragging", so an open vending set-up gives the same notice as a chat
        // room.
        if (refusal != Refusal::kDragging) ShowChatRoomRefusal();
        SendModeMsg(mode, kSetupModePlacedBuyingCancel);
        return true;
    }
    state.m_shopFlags.BuyingStoreSlotCount() = std::clamp<int32_t>(slots, 2, 5);
    // This packet carries no list of positions, hence the zero count and the null pointer.
    if (UIMerchantShopMakeWnd* window = MakeSetupWindow(true)) window->EnablePlaceMode(0, nullptr);
    return true;
}

// The window side of 0x0A81, by the kind's window.
void ApplyShopOpenResult(bool buying, uint8_t result) {
    const int window = buying ? kSetupBuyingWindow : kSetupVendingWindow;
    CGameState& state = GetGameState();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // Success ends the set-up: the window goes and the list with it. For a buying store,
    // OnBuyingStoreOpened removes the stock window as well.
    if (result == 0) {
        windows.DeleteWindow(window);
        state.ClearShopMakeList();
    } else if (result == 1 || result == 2 || result == 3 || (buying && result == 8)) {
        // The set-up stays open with its list intact and only leaves place mode. Result 8 does
        // this for a buying store alone; for a vending shop it changes no window, though its chat
        // line is still printed.
        if (UIMerchantShopMakeWnd* setup = SetupWindow(window)) setup->SetPlaceMode(false);
    } else if (result == 4 || result == 6 || result == 7) {
        // These results give the set-up up altogether, list and windows. A result named in none of
        // the branches, such as 5, leaves everything as it was.
        state.ClearShopMakeList();
        windows.DeleteWindow(window);
        if (buying) windows.DeleteWindow(kSetupBuyingStockWindow);
    }
}

// 0x0A81: the answer to a placed shop (kind 100) or buying store (101).
bool OnShopOpenResult(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint8_t kind = r.U8();
    const uint8_t result = r.U8();
    if (!r.Ok()) return false;
    // The result lines are printed for any kind; only 100 and 101 have a window.
    if (kind == 100 || kind == 101) ApplyShopOpenResult(kind == 101, result);
    if (result == 2) SetupChatLine(2983);
    if (result == 3) SetupChatLine(1954);
    if (result == 8) SetupChatLine(56);
    return true;
}

// 0x0A28: the vending shop's opening result.
bool OnVendingResult(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint8_t result = r.U8();
    if (!r.Ok()) return false;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    CGameState& state = GetGameState();
    if (result == 0) {
        // An own-shop window that is already open is refreshed; a closed one is not opened from
        // here.
        if (UIWindow* own = windows.GetWindow(kSetupOwnShopWindow)) own->SendMsg(nullptr, kSetupRebuildMsg);
        UIMerchantShopMakeWnd* setup = SetupWindow(kSetupVendingWindow);
        // The sale list is printed by a method of the set-up window, so one is made on the spot
        // when none is open, and deleted again just below.
        if (!setup) setup = MakeSetupWindow(false);
        if (setup) setup->PrintSaleList();
        windows.DeleteWindow(kSetupVendingWindow);
        state.m_equipFlags.vendingOpen = 1;
        return true;
    }
    // Other results count as handled and change nothing.
    if (result != 1 && result != 3) return true;
    // Results 1 and 3 both end the deal: the other shop's windows close and both the purchase
    // lists and the own list are emptied. They differ only in how the player is told, by a message
    // box or by a red chat line.
    SendModeMsg(mode, kSetupModeCloseDeal);
    windows.DeleteWindow(kSetupOtherShopWindow);
    windows.DeleteWindow(kSetupOtherPurchaseWindow);
    state.ClearVendingBuyLists();
    state.ClearMyVendingList();
    if (result == 1) {
        // "메시지"
        windows.MessageBox(MsgStr(2639), 0, 0, 0, 0, kMessageBoxCaption, 280, 120);
        windows.DeleteWindow(kSetupVendingWindow);
    } else {
        windows.DeleteWindow(kSetupVendingWindow);
        SetupChatLine(3229);
    }
    return true;
}

// 0x0813: the buying store is open: its summary, then the own list from
// the 11-byte records (price, count, type, item id).
bool OnBuyingStoreOpened(CGameMode&, const uint8_t* packet, int length, int) {
    constexpr int kHeader = 12;
    constexpr int kRecord = 11;
    // Reading starts at byte 8, and the four bytes of the limit end at 12, which is kHeader. The
    // reader therefore stands on the first record when the loop begins; the two must change
    // together.
    ByteReader r = ReaderAt(packet, length, 8);
    const uint32_t florinLimit = r.U32();
    if (!r.Ok()) return false;
    // Without a set-up window there is nothing to summarise.
    if (g_replayPlaying == 0)
        if (UIMerchantShopMakeWnd* setup = SetupWindow(kSetupBuyingWindow)) setup->PrintBuyList();
    CGameState& state = GetGameState();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    state.ClearShopMakeList();
    // The summary is printed by this window, so it may be deleted only after PrintBuyList has run.
    windows.DeleteWindow(kSetupBuyingWindow);
    windows.DeleteWindow(kSetupBuyingStockWindow);
    state.ClearMyVendingList();
    // A record is 4 + 2 + 1 + 4 = 11 bytes, so a packet of 34 bytes has 22 bytes behind its
    // header, room for two records.
    for (int i = 0, n = RecordCount(length, kHeader, kRecord); i < n; ++i) {
        ItemInfo item;
        item.Clear();
        item.price = static_cast<int32_t>(r.U32());
        item.secondPrice = item.price;
        item.count = r.U16();
        item.type = r.U8();
        item.SetItemId(static_cast<int32_t>(r.U32()));
        // Tested before the item is added, so a record cut short is left out while those read
        // before it stay in the list.
        if (!r.Ok()) break;
        // Indices start at 1 because the trade handlers take an index of 0 from a lookup to mean
        // that no entry was found.
        item.index = i + 1;
        item.identified = 1;
        state.AddMyVendingItem(item);
    }
    // The window is told to rebuild only now that the own list is complete, and gets the spending
    // limit afterwards.
    if (UIWindow* own = windows.MakeWindow(kSetupOwnBuyingWindow)) {
        own->SendMsg(nullptr, kSetupRebuildMsg);
        own->SendMsg(nullptr, kSetupFlorinLimitMsg, static_cast<intptr_t>(florinLimit));
    }
    return true;
}

}  // namespace

// The handlers have internal linkage, so this table is the way they are reached. A new handler
// above does nothing until it is added here.
void AddVendingSetupWindowHandlers(PacketTable& table) {
    table.Add(0x012D, OnVendingSetupOpen);
    table.Add(0x0810, OnBuyingSetupOpen);
    table.Add(0x0A7E, OnPlacedVendingSetupOpen);
    table.Add(0x0A93, OnPlacedBuyingSetupOpen);
    table.Add(0x0A81, OnShopOpenResult);
    table.Add(0x0A28, OnVendingResult);
    table.Add(0x0813, OnBuyingStoreOpened);
}

}  // namespace tal::packets
