// Vending: another player's shop, the player's own open shop and a
// refused purchase.
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "mode/game/packets/ShopItemRecords.h"
#include "network/CReplayMgr.h"
#include "script/MsgStr.h"
#include "script/ItemInfo.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>

namespace tal::packets {
namespace {

// Turns the vending packets into shop lists, windows and chat lines. A viewed shop refills the
// viewed list in the game state and then opens the shop and purchase windows on it; a refused
// purchase later searches that same list for the item's name. The player's own shop fills a
// separate list, and an empty one closes both windows. Both lists are read through
// ReadShopItemRecord, whose flag must fit the record size used for counting.
constexpr int kVendShopWindow = 43;
constexpr int kVendPurchaseWindow = 44;
constexpr int kVendRebuildMsg = 23;
constexpr int kVendOwnerMsg = 28;
// Two ids of four bytes each follow the first four bytes: 4 + 4 + 4 = 12.
constexpr int kVendShopHeader = 12;
constexpr int kVendOwnShopHeader = 8;
constexpr int kVendReplayOwnShopMsg = 82;
constexpr int kVendOwnShopClosedMsg = 40;
constexpr uint32_t kVendFailColour = 0x6464FF;
constexpr uint32_t kVendRedColour = 0x0000FF;

// Sends the line alone; OnPurchaseFailed sends message 3 itself, once, ahead of any line.
void VendChatLine(const std::string& text, uint32_t colour) {
    UIWindowMgr::GetInstance().SendMsg(1, text, colour, 0, 0);
}

// 0x0800 (and the older 0x0133): another player's shop.
bool OnVendingShop(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 4);
    const uint32_t owner = r.U32();
    const uint32_t shopId = r.U32();
    // Checked before the list is cleared, so a packet too short for both ids leaves the earlier
    // shop in place.
    if (!r.Ok()) return false;
    CGameState& state = GetGameState();
    state.ClearViewedVendingList();
    const int count = RecordCount(length, kVendShopHeader, kShopItemRecordSize);
    for (int i = 0; i < count; ++i) {
        ItemInfo item;
        // An unreadable record ends the list but keeps those before it, and the windows still
        // open.
        if (!ReadShopItemRecord(r, true, item)) break;
        state.AddViewedVendingItem(item);
    }
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // The list is complete before either window is told to rebuild. Both learn the owner, but only
    // the purchase window gets the shop id.
    if (UIWindow* shop = windows.MakeWindow(kVendShopWindow)) {
        shop->SendMsg(nullptr, kVendRebuildMsg);
        shop->SendMsg(nullptr, kVendOwnerMsg, static_cast<intptr_t>(owner));
    }
    if (UIWindow* purchase = windows.MakeWindow(kVendPurchaseWindow)) {
        purchase->SendMsg(nullptr, kVendRebuildMsg);
        purchase->SendMsg(nullptr, kVendOwnerMsg, static_cast<intptr_t>(owner), static_cast<intptr_t>(shopId));
    }
    mode.interactionFlag = 1;
    return true;
}

// 0x0133 is read with the newer layout; one shorter than that layout's
// header names no shop and changes nothing.
bool OnOldVendingShop(CGameMode& mode, const uint8_t* packet, int length, int form) {
    // Under 8 bytes is refused, 8 to 11 is accepted without effect, and from 12 the newer handler
    // takes over, even with no records.
    if (length < kVendOwnShopHeader) return false;
    if (length < kVendShopHeader) return true;
    return OnVendingShop(mode, packet, length, form);
}

// 0x0136: the player's own open shop; no record closes it.
bool OnOwnShop(CGameMode& mode, const uint8_t* packet, int length, int) {
    if (length < kVendOwnShopHeader) return false;
    if (g_replayPlaying != 0) SendModeMsg(mode, kVendReplayOwnShopMsg);
    CGameState& state = GetGameState();
    // Cleared before counting, so a packet without records also leaves the list empty.
    state.ClearMyVendingList();
    const int count = RecordCount(length, kVendOwnShopHeader, kOwnShopItemRecordSize);
    if (count == 0) {
        SendModeMsg(mode, kVendOwnShopClosedMsg);
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        windows.DeleteWindow(kVendShopWindow);
        windows.DeleteWindow(kVendPurchaseWindow);
        return true;
    }
    ByteReader r = ReaderAt(packet, length, kVendOwnShopHeader);
    for (int i = 0; i < count; ++i) {
        ItemInfo item;
        // These records carry no look fields; passing true would read six bytes too many and shift
        // every later record.
        if (!ReadShopItemRecord(r, false, item)) break;
        state.AddMyVendingItem(item);
    }
    return true;
}

// 0x0135: a purchase the shop refused.
bool OnPurchaseFailed(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint16_t index = r.U16();
    const int16_t amount = r.I16();
    const uint8_t result = r.U8();
    if (!r.Ok()) return false;
    UIWindowMgr::GetInstance().SendMsg(3);
    // These three results need no item name, so they are answered even when the item is not in the
    // viewed list.
    switch (result) {
        case 6: VendChatLine(MsgStr(1695), kVendFailColour); return true;
        case 7: VendChatLine(MsgStr(1797), kVendRedColour); return true;
        case 15: VendChatLine(MsgStr(3701), kVendRedColour); return true;
        default: break;
    }
    const CGameState& state = GetGameState();
    ItemInfo item;
    bool found = false;
    // The loop stops before another read once found is set, so item still holds the match
    // afterwards.
    for (int pos = 0; pos < state.GetViewedVendingCount() && !found; ++pos) {
        state.GetViewedVendingItemAt(item, pos);
        found = item.index == index;
    }
    // Without a name there is no line to show, yet the packet counts as handled.
    if (!found) return true;
    const std::string name = item.GetDisplayName();
    std::string text;
    switch (result) {
        case 1: text = FormatMessageText(MsgStr(229), {name, MsgStr(55)}); break;
        case 2: text = FormatMessageText(MsgStr(229), {name, MsgStr(56)}); break;
        case 4: text = FormatMessageText(MsgStr(240), {name, static_cast<int>(amount)}); break;
        case 5: text = FormatMessageText(MsgStr(281), {name, static_cast<int>(amount)}); break;
        case 8: text = FormatMessageText(MsgStr(229), {name, MsgStr(1878)}); break;
        default: return true;
    }
    VendChatLine(text, kVendFailColour);
    return true;
}

}  // namespace

// On false the item may be partly filled, so callers must drop it.
bool ReadShopItemRecord(ByteReader& r, bool withLook, ItemInfo& item) {
    item.Clear();
    const int32_t price = r.I32();
    item.count = r.I16();
    item.index = r.I16();
    item.type = r.U8();
    item.SetItemId(static_cast<int32_t>(r.U32()));
    item.identified = r.U8();
    item.damaged = r.U8();
    item.refine = r.U8();
    for (int32_t& card : item.cards) card = static_cast<int32_t>(r.U32());
    item.price = price;
    item.secondPrice = price;
    // An empty slot may sit before a used one: the used ones are kept in order.
    item.optionCount = 0;
    // Every slot is read, even an empty one, to keep the reader aligned. Ids 0, 12, 0, 7 end up as
    // options 12 and 7 with a count of 2.
    for (int i = 0; i < ItemInfo::kMaxOptions; ++i) {
        ItemOption option;
        option.id = r.I16();
        option.value = r.I16();
        option.param = r.U8();
        if (option.id != 0) item.options[item.optionCount++] = option;
    }
    if (withLook) {
        item.location = static_cast<int32_t>(r.U32());
        item.lookId = r.U16();
    }
    return r.Ok();
}

// Calls SendMsg through the base type CMode, with the last two arguments fixed at zero.
int SendModeMsg(CGameMode& mode, int message, intptr_t a, intptr_t b) {
    CMode& entry = mode;
    return entry.SendMsg(message, a, b, 0, 0);
}

void ShowChatRoomRefusal() {
    // "메시지"
    UIWindowMgr::GetInstance().MessageBox(MsgStr(587), 0, 0, 0, 0, kMessageBoxCaption, 280, 120);
}

void AddVendingPacketHandlers(PacketTable& table) {
    table.Add(0x0800, OnVendingShop);
    // Goes through the length check first, since OnVendingShop would refuse the 8 to 11 byte form.
    table.Add(0x0133, OnOldVendingShop);
    table.Add(0x0136, OnOwnShop);
    table.Add(0x0135, OnPurchaseFailed);
}

}  // namespace tal::packets
