// Small notices: the player's HP and SP recovery, a party member's compact
// record and state byte, the warp destinations, the answer to an action
// request and the end of an item's pending state.
#include "actor/CGameActor.h"
#include "actor/CPlayer.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "script/MsgStr.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tal::packets {
namespace {

// Turns short server notices into changes the player can see. Fields are read in wire order and
// the reader is checked once after the last read, so a short packet returns false before the game
// is touched. Only then does a handler pass the decoded values to a CGameMode method. Methods that
// change stored player, party or item state do so before refreshing the windows that show it.
constexpr int kSmallNoticeHpKind = 5;
constexpr int kSmallNoticeSpKind = 7;
constexpr int kSmallNoticeNumberMsg = 88;
constexpr int kSmallNoticeNumberStyle = 114;
constexpr int kSmallNoticeWarpWindow = 39;
constexpr int kSmallNoticeWarpValueMsg = 59;
constexpr int kSmallNoticeWarpEntryMsg = 27;
constexpr int kSmallNoticeActionMsg = 137;
constexpr int kSmallNoticeAttackAction = 3;

// 0x013D (16-bit amount) and 0x0A27 (32-bit amount).
bool SmallNoticeRecovery(CGameMode& mode, const uint8_t* packet, int length, bool wide) {
    ByteReader r = ReaderAt(packet, length, 2);
    const int kind = r.U16();
    // The narrow amount is read as signed 16-bit and widened with its sign, so a negative amount
    // stays negative in both forms.
    const int32_t amount = wide ? r.I32() : r.I16();
    if (!r.Ok()) return false;
    mode.ShowHpSpRecovery(kind, amount);
    return true;
}
bool OnSmallNoticeRecovery(CGameMode& mode, const uint8_t* packet, int length, int) {
    return SmallNoticeRecovery(mode, packet, length, false);
}
bool OnSmallNoticeRecoveryWide(CGameMode& mode, const uint8_t* packet, int length, int) {
    return SmallNoticeRecovery(mode, packet, length, true);
}

std::string SmallNoticeText(ByteReader& r, size_t bytes, bool filtered) {
    std::string text = r.FixedString(bytes);
    if (filtered) CMannerFilter::GetInstance().MaskIfForbidden(text);
    return text;
}

// 0x0A43: one party member in the compact record.
bool OnSmallNoticePartyMember(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    PartyMemberInfo member;
    member.valid = 1;
    member.accountId = r.U32();
    member.characterId = r.U32();
    member.job = r.U16();
    member.baseLevel = r.U16();
    // These four bytes must be stepped over to keep the later fields aligned: counted from the
    // packet's start they are bytes 14 to 17, the state byte is 18 and the party name starts at
    // 19.
    r.Skip(4);
    member.state = r.U8();
    const std::string partyName = SmallNoticeText(r, 24, false);
    // Only the member's name goes through the manner filter; the party and map names are passed on
    // as received.
    member.name = SmallNoticeText(r, 24, true);
    member.mapName = SmallNoticeText(r, 16, false);
    const bool optionA = r.U8() != 0;
    const bool optionB = r.U8() != 0;
    if (!r.Ok()) return false;
    mode.UpdatePartyMember(member, partyName, optionA, optionB);
    return true;
}

bool OnSmallNoticeActionResult(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const int result = r.U16();
    if (!r.Ok()) return false;
    mode.OnActionResult(result);
    return true;
}

bool OnSmallNoticeItemPending(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const int index = r.U16();
    if (!r.Ok()) return false;
    mode.OnItemPendingCleared(index);
    return true;
}

bool OnSmallNoticeMemberState(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t accountId = r.U32();
    const uint8_t state = r.U8();
    if (!r.Ok()) return false;
    mode.OnPartyMemberState(accountId, state);
    return true;
}

}  // namespace

void AddSmallNoticeHandlers(PacketTable& table) {
    table.Add(0x013D, OnSmallNoticeRecovery);
    table.Add(0x0A27, OnSmallNoticeRecoveryWide);
    table.Add(0x0A43, OnSmallNoticePartyMember);
    table.Add(0x0A9D, OnSmallNoticeActionResult);
    table.Add(0x0AA7, OnSmallNoticeItemPending);
    table.Add(0x0AB2, OnSmallNoticeMemberState);
}

}  // namespace tal::packets

void CGameMode::ShowHpSpRecovery(int kind, int32_t amount) {
    using namespace tal::packets;
    // The kind is also the index into statusParams below, so this test doubles as the bounds
    // check: only 5 and 7 get through.
    if (kind != kSmallNoticeHpKind && kind != kSmallNoticeSpKind) return;
    CGameState& state = GetGameState();
    // A zero amount changes no value and refreshes no window, yet the number and effect below
    // still appear.
    if (amount != 0) {
        int32_t& value = state.m_identity.statusParams[kind];
        // The sum is made unsigned because signed overflow is undefined; it wraps instead. A
        // negative amount works too: 100 with -30 gives 70.
        value = static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(amount));
        state.RefreshStatusWindow();
    }
    CGameActor* player = world && world->player ? world->player->AsActor() : nullptr;
    if (!player) return;
    const uint32_t colour = kind == kSmallNoticeHpKind ? 0xFF00FF00u : 0xFF0000FFu;
    player->SendMsg(nullptr, kSmallNoticeNumberMsg, amount, colour, kSmallNoticeNumberStyle);
    player->LaunchEffect(kind == kSmallNoticeHpKind ? 331 : 332);
}

void CGameMode::ShowWarpChoice(int value, const std::vector<std::string>& destinations) {
    using namespace tal::packets;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // An open choice window is removed first, so entries of an earlier list cannot mix with the
    // new ones.
    windows.DeleteWindow(kSmallNoticeWarpWindow);
    UIWindow* window = windows.MakeWindow(kSmallNoticeWarpWindow);
    if (!window) return;
    window->SendMsg(nullptr, kSmallNoticeWarpValueMsg, value);
    // Entries go in list order without the empty ones, and "cancel" follows last, so an empty list
    // still offers one choice. The pointers refer to the caller's strings, which must outlive
    // these calls.
    for (const std::string& text : destinations)
        if (!text.empty()) window->SendMsg(nullptr, kSmallNoticeWarpEntryMsg, reinterpret_cast<intptr_t>(text.c_str()));
    window->SendMsg(nullptr, kSmallNoticeWarpEntryMsg, reinterpret_cast<intptr_t>("cancel"));
}

void CGameMode::OnActionResult(int result) {
    using namespace tal::packets;
    if (result == 0) {
        CPlayer* player = world ? world->GetPlayer() : nullptr;
        // Result 0 sends the action at the current target only while the player's state is not 0,
        // and it writes no chat line in either case.
        if (player && player->state != 0)
            static_cast<tal::WorldHost&>(*this).SendMsg(kSmallNoticeActionMsg, kSmallNoticeAttackAction, player->targetId, 0, 0);
        return;
    }
    UIWindowMgr::GetInstance().SendMsg(1, MsgStr(result == 1 ? 3009 : 3040), 255, 0, 0);
}

void CGameMode::OnItemPendingCleared(int index) {
    // The item was locked while its request was out: it is free again in the
    // bag, the cart and the storage alike.
    CGameState& state = GetGameState();
    // The same index is released in all three stores, and each refresh comes after its own release
    // so that the window is redrawn from the new state.
    state.UnmarkInventoryItem(index);
    flag0AA7 = 1;
    tal::GetGameStateHost().RefreshItemWindows();
    state.UnmarkCartItem(index);
    state.RefreshWindowB();
    state.UnmarkStorageItem(index);
    state.RefreshWindowA();
}

void CGameMode::OnPartyMemberState(uint32_t accountId, uint8_t value) {
    CGameState& state = GetGameState();
    // An account outside the party stops here, so neither the state byte nor the group window is
    // touched.
    if (!state.GetPartyMemberByAID(accountId).valid) return;
    state.SetPartyMemberStateByte(accountId, value);
    state.RefreshMessengerGroupWnd();
}
