// The requests of the exchange, the NPC shop box and the answers to invitations.
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "network/CConnection.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <string>

namespace {

// Turns requests from the exchange, the NPC shop choice and the invitation boxes into packets.
// HandleTradeRequest passes its arguments to SendTradeMessage, which fills one writer per message
// and sends it at a single point after the switch. An offered item is also kept in the tradeAdd
// fields, and while tradeAddPending is set further offers are swallowed.
constexpr uint16_t kTradeAskRequest = 0x00E4;
constexpr uint16_t kShopChoiceRequest = 0x00C5;
constexpr uint16_t kTradeAnswerRequest = 0x00E6;
constexpr uint16_t kTradeAddRequest = 0x00E8;
constexpr uint16_t kTradeLockRequest = 0x00EB;
constexpr uint16_t kTradeCancelRequest = 0x00ED;
constexpr uint16_t kTradeCommitRequest = 0x00EF;
constexpr uint16_t kPartyAnswerRequest = 0x02C7;
constexpr uint16_t kGuildAnswerRequest = 0x016B;
constexpr uint16_t kAllyAnswerRequest = 0x0172;
constexpr uint16_t kCoupleAnswerRequest = 0x01E3;
constexpr uint16_t kBabyAnswerRequest = 0x01F7;
constexpr uint16_t kFriendAnswerRequest = 0x0208;
constexpr uint16_t kStarPlaceRequest = 0x0254;
constexpr int kTradeCloseNpcWindows = 40;
constexpr int kTradeMessengerWindow = 34;
constexpr int kTradeMessengerFriends = 200;
constexpr int kTradeAlreadyOfferedMsg = 51;
constexpr int kTradeTenKindsMsg = 297;
constexpr uint32_t kTradeRefusalColour = 0x0000FF;

void TradeChatLine(int message) { UIWindowMgr::GetInstance().SendMsg(1, MsgStr(message), kTradeRefusalColour); }

}  // namespace

void CGameMode::AskForTrade(uint32_t actorId, const std::string& name) {
    // The name stays on this side as the partner's name; the packet carries just the actor id.
    tradePartnerName = name;
    tal::ByteWriter w;
    w.U16(kTradeAskRequest);
    w.U32(actorId);
    connection_.Send(static_cast<int>(w.Size()), w.Bytes().data());
}

bool CGameMode::HandleTradeRequest(int64_t message, int64_t a, int64_t b, int64_t c, int64_t d, int64_t& answer) {
    (void)d;
    answer = 0;
    return SendTradeMessage(message, a, b, c);
}

// Returns true when the message belongs here, even if nothing was sent, and false for an unknown
// message, which leaves before the send. A case that breaks out of the switch must have written a
// complete packet, because the shared send below takes whatever the writer holds.
bool CGameMode::SendTradeMessage(int64_t message, int64_t a, int64_t b, int64_t c) {
    CGameState& state = GetGameState();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    tal::ByteWriter w;
    switch (message) {
    case 37:
    case 38:
        w.U16(kShopChoiceRequest);
        w.U32(static_cast<uint32_t>(a));
        // Both messages share one packet and differ in the last byte: 37 sends 1 and 38 sends 0.
        w.U8(message == 37 ? 1 : 0);
        break;
    case 50:
        // The NPC windows are closed and the shop lists emptied before the answer goes out,
        // whether it accepts or refuses.
        SendMsg(kTradeCloseNpcWindows, 0, 0, 0, 0);
        state.ClearShopLists();
        w.U16(kTradeAnswerRequest);
        w.U8(static_cast<uint8_t>(a));
        break;
    case 51: {
        const auto index = static_cast<int32_t>(a);
        // One offer at a time: a new one is dropped without a chat line until the pending mark is
        // cleared.
        if (tradeAddPending) return true;
        // Index 0 skips both refusals, so it can be offered again and even when the offer is full.
        if (index != 0 && state.IsIndexInExchangeOffer(index)) {
            TradeChatLine(kTradeAlreadyOfferedMsg);
            return true;
        }
        if (index != 0 && state.IsExchangeOfferFull()) {
            TradeChatLine(kTradeTenKindsMsg);
            return true;
        }
        // Mark, index and count are set before the packet leaves, so the offer is already on
        // record when its reply is handled.
        tradeAddPending = 1;
        tradeAddIndex = index;
        tradeAddCount = static_cast<int32_t>(b);
        w.U16(kTradeAddRequest);
        w.U16(static_cast<uint16_t>(index));
        w.U32(static_cast<uint32_t>(b));
        break;
    }
    case 52: w.U16(kTradeLockRequest); break;
    case 53: w.U16(kTradeCancelRequest); break;
    case 54: w.U16(kTradeCommitRequest); break;
    case 60:
        w.U16(kPartyAnswerRequest);
        w.U32(static_cast<uint32_t>(a));
        w.U8(b != 0 ? 1 : 0);
        // Refusing forgets the inviting party's name; accepting with 1 opens the messenger window.
        if (b == 0) state.m_effectWindowWords.partyName.clear();
        if (b == 1) windows.MakeWindow(kTradeMessengerWindow);
        break;
    case 114:
    case 120:
        // Guild and alliance answers share a layout of two 32-bit values, so just the packet id
        // depends on the message.
        w.U16(message == 114 ? kGuildAnswerRequest : kAllyAnswerRequest);
        w.U32(static_cast<uint32_t>(a));
        w.U32(static_cast<uint32_t>(b));
        break;
    case 167:
    case 173:
        // The ids are the ones the proposal brought, not the box's.
        w.U16(message == 167 ? kCoupleAnswerRequest : kBabyAnswerRequest);
        w.U32(proposalIds[0]);
        w.U32(proposalIds[1]);
        w.U32(static_cast<uint32_t>(b));
        break;
    case 175:
        // A nonzero answer first opens the messenger and sends it message 6; the packet goes out
        // even if no window could be made.
        if (c != 0)
            if (UIWindow* messenger = windows.MakeWindow(kTradeMessengerWindow))
                messenger->SendMsg(nullptr, 6, kTradeMessengerFriends, 1);
        w.U16(kFriendAnswerRequest);
        w.U32(static_cast<uint32_t>(a));
        w.U32(static_cast<uint32_t>(b));
        w.U32(static_cast<uint32_t>(c));
        break;
    case 190:
        w.U16(kStarPlaceRequest);
        w.U8(static_cast<uint8_t>(a));
        break;
    default:
        return false;
    }
    connection_.Send(static_cast<int>(w.Size()), w.Bytes().data());
    return true;
}
