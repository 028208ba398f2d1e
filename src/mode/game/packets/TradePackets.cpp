// The trade and invitation packets: the exchange's request, answer, offers,
// locks and result, the NPC shop's buy-or-sell question, and the invitation
// boxes of parties, proposals, adoptions and friends. (Guild invitations,
// the star place and the partner's newest item record have their own topics.)
#include "foundation/MessageFormat.h"
#include "gamestate/AccountLists.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/ItemRecords.h"
#include "mode/game/packets/PacketTable.h"
#include "script/MsgStr.h"
#include "ui/controls/ItemInfo.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace tal::packets {
namespace {

constexpr size_t kTradeNameBytes = 24;
constexpr uint32_t kTradeRed = 0x0000FF;
constexpr uint32_t kTradeCyan = 0xFFFF00;
constexpr int kTradeExchangeWindow = 31;
constexpr int kTradeRequestWindow = 32;
constexpr int kTradeShopBox = 25;
constexpr int kTradeShopWindows[] = {22, 23, 24};
constexpr int kTradePartnerMsg = 50;
constexpr int kTradeCloseNpc = 40;
constexpr int kTradeEndDrag = 18;
constexpr int kTradeRefused = 4;
constexpr int kTradeAccepted = 3;

UIWindowMgr& TradeWindows() { return UIWindowMgr::GetInstance(); }

void TradeChat(const std::string& text, uint32_t colour) {
    TradeWindows().SendMsg(3);
    TradeWindows().SendMsg(1, text, colour);
}

UIWindow* TradeOpen(int windowId) { return TradeWindows().MakeWindow(windowId); }

void TradeTell(int windowId, int message, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0) {
    if (UIWindow* window = TradeOpen(windowId)) window->SendMsg(nullptr, message, a, b, c);
}

std::string TradeMasked(std::string name) {
    CMannerFilter::GetInstance().MaskIfForbidden(name);
    return name;
}

// My offer back into the inventory and florin after a trade that did not happen.
void TradeReturnOffer(CGameMode& mode) {
    mode.trading = 0;
    GetGameState().ReturnPendingItems2();
}

// 0x00E5 {24-byte name} (form 0) and 0x01F4 {name, u32 number, u16 level} (form 1).
bool OnTradeRequested(CGameMode& mode, const uint8_t* packet, int length, int form) {
    ByteReader r = ReaderAt(packet, length, 2);
    const std::string name = r.FixedString(kTradeNameBytes);
    const uint32_t number = form == 1 ? r.U32() : 0;
    const uint16_t level = form == 1 ? r.U16() : 0;
    if (!r.Ok()) return false;
    if (GetGameState().m_partyLists.refuseInvitations) {
        mode.SendMsg(kTradePartnerMsg, kTradeRefused, 0, 0, 0);
        return true;
    }
    mode.tradePartnerName = name;
    TradeTell(kTradeRequestWindow, kTradePartnerMsg, reinterpret_cast<intptr_t>(name.c_str()), number, level);
    return true;
}

// 0x00E7 {u8 result} (form 0) and 0x01F5 {u8 result, u32 number, u16 level} (form 1).
bool OnTradeAnswered(CGameMode& mode, const uint8_t* packet, int length, int form) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint8_t result = r.U8();
    const uint32_t number = form == 1 ? r.U32() : 0;
    const uint16_t level = form == 1 ? r.U16() : 0;
    if (!r.Ok()) return false;
    switch (result) {
    case kTradeAccepted: {
        mode.SendMsg(kTradeCloseNpc, 0, 0, 0, 0);
        mode.trading = 1;
        CGameState& state = GetGameState();
        state.ClearExchangeOffer();
        state.ClearPartnerExchangeOffer();
        UIWindowMgr& windows = TradeWindows();
        windows.DeleteWindow(kTradeExchangeWindow);
        TradeTell(kTradeExchangeWindow, kTradePartnerMsg, reinterpret_cast<intptr_t>(mode.tradePartnerName.c_str()),
                  number, level);
        return true;
    }
    case 0: TradeChat(MsgStr(70), kTradeRed); return true;
    case 1: TradeChat(MsgStr(71), kTradeRed); return true;
    case 2: TradeChat(MsgStr(72), kTradeRed); return true;
    case 4: TradeChat(MsgStr(69), kTradeRed); return true;
    case 5:
        if (form == 1) TradeChat(FormatMessageText(MsgStr(1708), {mode.tradePartnerName}), kTradeRed);
        return true;
    default: return true;
    }
}

// 0x00EA {u16 index, u8 result}: what became of my last add.
bool OnTradeAddResult(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint16_t index = r.U16();
    const uint8_t result = r.U8();
    if (!r.Ok()) return false;
    mode.tradeAddPending = 0;
    CGameState& state = GetGameState();
    switch (result) {
    case 0:
        if (index == 0) {
            // Both sums in 64 bits: a hostile count cannot wrap them.
            constexpr int64_t kTop = std::numeric_limits<int32_t>::max();
            const int64_t amount = std::clamp<int64_t>(mode.tradeAddCount, 0, kTop);
            const int64_t left = static_cast<int64_t>(state.m_identity.money) - amount;
            const int64_t offered = static_cast<int64_t>(state.m_exchangeMoney.own) + amount;
            state.m_identity.money = static_cast<int32_t>(std::clamp<int64_t>(left, -kTop - 1, kTop));
            state.SetExchangeMoney(static_cast<int32_t>(std::min(offered, kTop)));
        } else {
            ItemInfo item;
            state.GetInventoryItemByIndex(item, index);
            if (item.index == 0) return true;
            item.count = std::min(item.count, mode.tradeAddCount);
            if (item.count > 0) state.AddExchangeItem(item);
        }
        return true;
    case 1: TradeChat(MsgStr(73), kTradeRed); return true;
    case 3: TradeChat(MsgStr(1938), kTradeRed); return true;
    case 4: TradeChat(MsgStr(1939), kTradeRed); return true;
    default: return true;
    }
}

// 0x080F (form 0) and 0x0A09 (form 1, with the five options): the partner's
// item, or money for item id 0.
bool OnTradePartnerItem(CGameMode&, const uint8_t* packet, int length, int form) {
    ByteReader r = ReaderAt(packet, length, 2);
    ItemInfo item;
    item.index = -1;
    const auto itemId = static_cast<int32_t>(r.U32());
    item.SetItemId(itemId);
    item.type = r.U8();
    item.count = r.I32();
    item.identified = r.U8();
    item.damaged = r.U8();
    item.refine = r.U8();
    for (int32_t& card : item.cards) card = static_cast<int32_t>(r.U32());
    if (form == 1) ReadItemOptions(r, item);
    if (!r.Ok()) return false;
    CGameState& state = GetGameState();
    if (itemId == 0)
        state.SetPartnerExchangeMoney(std::max(item.count, 0));
    else if (item.count > 0)
        state.AddPartnerExchangeItem(item);
    return true;
}

// 0x00EC {u8 who}: 0 my side locked, 1 the partner's.
bool OnTradeLocked(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint8_t who = r.U8();
    if (!r.Ok()) return false;
    UIWindow* window = TradeWindows().GetWindow(kTradeExchangeWindow);
    if (window && who <= 1) window->SendMsg(nullptr, who == 0 ? 51 : 52);
    return true;
}

// 0x00EE: the trade was cancelled.
bool OnTradeCancelled(CGameMode& mode, const uint8_t*, int, int) {
    mode.tradeAddPending = 0;
    mode.SendMsg(kTradeEndDrag, 0, 0, 0, 0);
    TradeWindows().DeleteWindow(kTradeExchangeWindow);
    TradeWindows().DeleteWindow(kTradeRequestWindow);
    TradeReturnOffer(mode);
    TradeChat(MsgStr(74), kTradeRed);
    return true;
}

// 0x00F0 {u8 result}: 0 the goods changed hands, 1 the trade failed.
bool OnTradeResult(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint8_t result = r.U8();
    if (!r.Ok()) return false;
    mode.SendMsg(kTradeEndDrag, 0, 0, 0, 0);
    TradeWindows().DeleteWindow(kTradeExchangeWindow);
    if (result == 0) {
        mode.trading = 0;
        CGameState& state = GetGameState();
        state.ClearExchangeOffer();
        state.ClearPartnerExchangeOffer();
        TradeChat(MsgStr(75), kTradeCyan);
    } else if (result == 1) {
        TradeReturnOffer(mode);
        TradeChat(MsgStr(76), kTradeRed);
    }
    return true;
}

// 0x00C4 {u32 NPC id}: buy or sell?
bool OnShopChoice(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t npcId = r.U32();
    if (!r.Ok()) return false;
    mode.interactionFlag = 1;
    UIWindow* box = TradeOpen(kTradeShopBox);
    for (int shop : kTradeShopWindows) TradeWindows().DeleteWindow(shop);
    if (box) box->SendMsg(nullptr, 28, static_cast<intptr_t>(npcId));
    return true;
}

// 0x00FE and 0x02C6 {u32 party id, 24-byte party name}.
bool OnPartyInvited(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t partyId = r.U32();
    const std::string name = TradeMasked(r.FixedString(kTradeNameBytes));
    if (!r.Ok()) return false;
    GetGameState().m_effectWindowWords.partyName = name;
    TradeTell(35, 56, static_cast<intptr_t>(partyId), reinterpret_cast<intptr_t>(name.c_str()));
    return true;
}

// 0x01E2 (form 0, proposal) and 0x01F6 (form 1, adoption) {u32 account id,
// u32 character id, 24-byte name}: the ids are kept for the answer.
bool OnProposal(CGameMode& mode, const uint8_t* packet, int length, int form) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t accountId = r.U32();
    const uint32_t characterId = r.U32();
    const std::string name = r.FixedString(kTradeNameBytes);
    if (!r.Ok()) return false;
    mode.proposalIds[0] = accountId;
    mode.proposalIds[1] = characterId;
    TradeTell(form == 0 ? 104 : 105, form == 0 ? 90 : 91, static_cast<intptr_t>(characterId),
              reinterpret_cast<intptr_t>(name.c_str()));
    return true;
}

// 0x0207 {u32 account id, u32 character id, 24-byte name}: a friend request.
bool OnFriendRequested(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t accountId = r.U32();
    const uint32_t characterId = r.U32();
    const std::string name = r.FixedString(kTradeNameBytes);
    if (!r.Ok()) return false;
    CGameState& state = GetGameState();
    if (state.m_partyLists.refuseInvitations || IsYellowAccount(state.m_identity.accountId)) {
        mode.SendTradeMessage(175, accountId, characterId, 0);
        return true;
    }
    TradeTell(109, 95, static_cast<intptr_t>(accountId), static_cast<intptr_t>(characterId),
              reinterpret_cast<intptr_t>(name.c_str()));
    return true;
}

}  // namespace

void AddTradeHandlers(PacketTable& table) {
    table.Add(0x00E5, OnTradeRequested, 0);
    table.Add(0x01F4, OnTradeRequested, 1);
    table.Add(0x00E7, OnTradeAnswered, 0);
    table.Add(0x01F5, OnTradeAnswered, 1);
    table.Add(0x00EA, OnTradeAddResult);
    table.Add(0x080F, OnTradePartnerItem, 0);
    table.Add(0x0A09, OnTradePartnerItem, 1);
    table.Add(0x00EC, OnTradeLocked);
    table.Add(0x00EE, OnTradeCancelled);
    table.Add(0x00F0, OnTradeResult);
    table.Add(0x00C4, OnShopChoice);
    table.Add(0x00FE, OnPartyInvited);
    table.Add(0x02C6, OnPartyInvited);
    table.Add(0x01E2, OnProposal, 0);
    table.Add(0x01F6, OnProposal, 1);
    table.Add(0x0207, OnFriendRequested);
}

}  // namespace tal::packets
