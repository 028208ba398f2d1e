// The server packets that feed the mini party windows and the friend and
// party lists window: a member's HP, a member's leaving, the new leader, and
// the friend list, a friend's state, a friend added and a friend removed.
// HP only marks the windows for repainting: a burst of updates in one frame
// costs one repaint.
#include "actor/CGameActor.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "ui/controls/UIPcGage.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CWorld.h"

namespace tal::packets {
namespace {

constexpr int kPartyHpSize = 14;
constexpr int kPartyHpShortSize = 10;
constexpr int kPartyLeftSize = 31;
constexpr int kPartyLeaderSize = 10;
constexpr size_t kLeftNameBytes = 24;
constexpr int kListWindowId = 34;
constexpr int kListHpControl = 34;
constexpr int kFriendListHeader = 4;
constexpr int kFriendRecordSize = 32;
constexpr int kFriendStateSize = 35;
constexpr int kFriendAddedSize = 36;
constexpr int kFriendRemovedSize = 10;
constexpr size_t kFriendNameBytes = 24;

void TellPartyWindowsHp(uint32_t accountId, int32_t hp, int32_t maxHp) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (UIWindow* list = windows.GetWindow(kListWindowId)) list->SendMsg(nullptr, 6, kListHpControl, accountId, hp, maxHp);
    windows.NotifyIconWindowOfRecord(accountId, hp, maxHp);
}

void ShowPartyMemberHp(CGameMode& mode, uint32_t accountId, int32_t hp, int32_t maxHp);

// 0x080E: a member's HP; the actor's gauge in view takes it too.
bool OnPartyMemberHp(CGameMode& mode, const uint8_t* packet, int length, int) {
    if (length < kPartyHpSize) return false;
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t accountId = r.U32();
    const int32_t hp = r.I32();
    const int32_t maxHp = r.I32();
    if (!r.Ok()) return false;
    ShowPartyMemberHp(mode, accountId, hp, maxHp);
    return true;
}

// 0x0106: the same in 16-bit values.
bool OnPartyMemberHpShort(CGameMode& mode, const uint8_t* packet, int length, int) {
    if (length < kPartyHpShortSize) return false;
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t accountId = r.U32();
    const int32_t hp = r.I16();
    const int32_t maxHp = r.I16();
    if (!r.Ok()) return false;
    ShowPartyMemberHp(mode, accountId, hp, maxHp);
    return true;
}

void ShowPartyMemberHp(CGameMode& mode, uint32_t accountId, int32_t hp, int32_t maxHp) {
    // Values no gauge can show are dropped, the packet taken.
    if (hp < 0 || maxHp < 0 || hp > maxHp || !GetGameState().IsPartyMember(accountId, false)) return;
    mode.partyMemberHp[accountId] = {hp, maxHp};
    if (CGameActor* actor = mode.world ? mode.world->GetActorByAID(accountId) : nullptr)
        if (actor->gaugeWnd) actor->gaugeWnd->SetValue(hp, maxHp);
    TellPartyWindowsHp(accountId, hp, maxHp);
}

// 0x0105: a member left or was expelled; the player's own leaving ends the party.
bool OnPartyMemberLeft(CGameMode&, const uint8_t* packet, int length, int) {
    if (length < kPartyLeftSize) return false;
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t accountId = r.U32();
    const std::string name = r.FixedString(kLeftNameBytes);
    r.U8();
    if (!r.Ok()) return false;
    CGameState& state = GetGameState();
    if (accountId == state.m_identity.accountId) {
        state.ClearParty();
    } else {
        state.RemovePartyMember(state.GetPartyMemberByAID(accountId).name);
        state.RemoveKeyValue(static_cast<int32_t>(accountId));
    }
    UIWindowMgr::GetInstance().RebuildIconWindows();
    state.RefreshMessengerGroupWnd();
    return true;
}

// 0x07FC: the leadership passed from one member to another.
bool OnPartyLeaderChanged(CGameMode&, const uint8_t* packet, int length, int) {
    if (length < kPartyLeaderSize) return false;
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t oldLeader = r.U32();
    const uint32_t newLeader = r.U32();
    if (!r.Ok()) return false;
    CGameState& state = GetGameState();
    state.SetPartyMemberRole(oldLeader, 1);
    state.SetPartyMemberRole(newLeader, 0);
    state.m_effectWindowWords.partyWord = newLeader == state.m_identity.accountId ? 1 : 0;
    UIWindowMgr::GetInstance().RebuildIconWindows();
    state.RefreshMessengerGroupWnd();
    return true;
}

PartyMemberInfo FriendRecord(ByteReader& r, int32_t online) {
    PartyMemberInfo f;
    f.valid = 1;
    f.accountId = r.U32();
    f.characterId = r.U32();
    f.name = r.FixedString(kFriendNameBytes);
    f.state = online;
    return f;
}

// 0x0201 {u16 length, n x {u32 account id, u32 character id, 24-byte name}}:
// the whole list, every friend offline until told otherwise.
bool OnFriendList(CGameMode&, const uint8_t* packet, int length, int) {
    if (length < kFriendListHeader) return false;
    CGameState& state = GetGameState();
    state.ClearFriends();
    const int count = RecordCount(length, kFriendListHeader, kFriendRecordSize);
    for (int i = 0; i < count; ++i) {
        ByteReader r = ReaderAt(packet, length, kFriendListHeader + static_cast<size_t>(i) * kFriendRecordSize);
        PartyMemberInfo f = FriendRecord(r, 1);
        if (!r.Ok()) break;
        state.AddFriend(std::move(f));
    }
    state.RefreshMessengerGroupWnd();
    return true;
}

// 0x0206 {u32 account id, u32 character id, u8 state, 24-byte name}.
bool OnFriendState(CGameMode&, const uint8_t* packet, int length, int) {
    if (length < kFriendStateSize) return false;
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t accountId = r.U32();
    const uint32_t characterId = r.U32();
    const uint8_t online = r.U8();
    if (!r.Ok()) return false;
    CGameState& state = GetGameState();
    if (state.SetFriendOnline(accountId, characterId, online)) state.RefreshMessengerGroupWnd();
    return true;
}

// 0x0209 {u16 result, u32 account id, u32 character id, 24-byte name}: result 0 adds the friend, on line.
bool OnFriendAdded(CGameMode&, const uint8_t* packet, int length, int) {
    if (length < kFriendAddedSize) return false;
    ByteReader r = ReaderAt(packet, length, 2);
    const uint16_t result = r.U16();
    PartyMemberInfo f = FriendRecord(r, 0);
    if (!r.Ok()) return false;
    if (result != 0 || f.name.empty()) return true;
    CGameState& state = GetGameState();
    state.AddFriend(std::move(f));
    state.RefreshMessengerGroupWnd();
    return true;
}

// 0x020A {u32 account id, u32 character id}.
bool OnFriendRemoved(CGameMode&, const uint8_t* packet, int length, int) {
    if (length < kFriendRemovedSize) return false;
    ByteReader r = ReaderAt(packet, length, 2);
    r.U32();
    const uint32_t characterId = r.U32();
    if (!r.Ok()) return false;
    CGameState& state = GetGameState();
    if (state.RemoveFriend(characterId)) state.RefreshMessengerGroupWnd();
    return true;
}

}  // namespace

void AddPartyWindowHandlers(PacketTable& table) {
    table.Add(0x0201, OnFriendList);
    table.Add(0x0206, OnFriendState);
    table.Add(0x0209, OnFriendAdded);
    table.Add(0x020A, OnFriendRemoved);
    table.Add(0x080E, OnPartyMemberHp);
    table.Add(0x0106, OnPartyMemberHpShort);
    table.Add(0x0105, OnPartyMemberLeft);
    table.Add(0x07FC, OnPartyLeaderChanged);
}

}  // namespace tal::packets
