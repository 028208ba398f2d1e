// Handlers of the homunculus's and the mercenary's status.
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace tal::packets {

namespace homun_status {

using H = HomunculusBlock;
using M = MercenaryBlock;

// Copies the two companion status packets into the homunculus and mercenary blocks of the game
// state and refreshes their windows. Each handler reads the whole packet into locals, checks the
// reader once, and only then writes to the state, so a short packet changes nothing. The
// homunculus packet also sets the attack timing and may put a hunger warning in the chat.
constexpr uint16_t kHomunStatus = 0x09F7;
constexpr uint16_t kMercenaryStatus = 0x029B;
constexpr size_t kNameBytes = 24;
constexpr int kStatusCount = 7;
constexpr size_t kHomunAI = 0;
constexpr int kHungerWarning = 1018;
constexpr uint32_t kRed = 0x0000FF;

template <size_t N>
void StoreName(std::array<char, N>& to, const std::string& name) {
    // The zero fill and the limit of N - 1 keep a zero at the end, and no tail of a longer earlier
    // name is left: an array of 24 takes at most 23 characters.
    to.fill(0);
    std::memcpy(to.data(), name.data(), std::min(name.size(), N - 1));
}

// A homunculus that grows this hungry is announced once per level of hunger.
void WarnOfHunger(HomunculusBlock& homun) {
    // The last warned level is kept in the block itself. For hunger 10, 9, 5 the warning comes at
    // 10, 9 returns early, and 5 differs from the stored 10 and warns again; a repeated 5 stays
    // silent.
    const int32_t hunger = homun.values[H::kHunger];
    if (hunger != 1 && hunger != 5 && hunger != 10) return;
    if (homun.values[H::kWarnedHunger] == hunger) return;
    homun.values[H::kWarnedHunger] = hunger;
    UIWindowMgr::GetInstance().SendMsg(1, MsgStr(kHungerWarning), kRed);
}

// 0x09F7: everything the homunculus window shows.
bool OnHomunStatus(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t actor = r.U32();
    const std::string name = r.FixedString(kNameBytes);
    const uint8_t nameFlag = r.U8();
    const uint16_t level = r.U16();
    const int16_t hunger = r.I16();
    const int16_t intimacy = r.I16();
    const int16_t classId = r.I16();
    int32_t status[kStatusCount] = {};
    // The packet holds signed 16-bit words, widened here because the block stores 32-bit values.
    for (int32_t& value : status) value = r.I16();
    const int16_t attackDelay = r.I16();
    const int32_t hp = r.I32();
    const int32_t maxHp = r.I32();
    const int16_t sp = r.I16();
    const int16_t maxSp = r.I16();
    const int32_t exp = r.I32();
    const int32_t expNext = r.I32();
    const int16_t attackRange = r.I16();
    if (!r.Ok()) return false;
    CGameState& state = GetGameState();
    HomunculusBlock& homun = state.m_companions.homun;
    homun.id = static_cast<int32_t>(actor);
    StoreName(homun.name, name);
    auto& v = homun.values;
    v[H::kNameFlag] = nameFlag;
    // The seven values keep their packet order in consecutive slots from kFirstStatus, so those
    // slots must stay adjacent and in that order.
    std::copy(std::begin(status), std::end(status), v.begin() + H::kFirstStatus);
    v[H::kAttackDelay] = attackDelay;
    v[H::kClassId] = classId;
    v[H::kLevel] = level;
    v[H::kHp] = hp;
    v[H::kMaxHp] = maxHp;
    v[H::kSp] = sp;
    v[H::kMaxSp] = maxSp;
    v[H::kIntimacy] = intimacy;
    v[H::kExp] = exp;
    v[H::kExpNext] = expNext;
    v[H::kHunger] = hunger;
    // The packet carries no maximum, so it is fixed at 100.
    v[H::kMaxHunger] = 100;
    CompanionAttackTiming& timing = state.m_companions.attackTiming[kHomunAI];
    timing.range = attackRange;
    // The interval is unsigned: a delay of -1 would turn into 4294967295, so negative delays
    // become 0. The block above keeps the value as sent.
    timing.interval = static_cast<uint32_t>(std::max<int32_t>(0, attackDelay));
    // Must follow the store of kHunger, since it reads the level from the block and not from the
    // packet.
    WarnOfHunger(homun);
    state.RefreshWindowC();
    return true;
}

// 0x029B: everything the mercenary window shows.
bool OnMercenaryStatus(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t actor = r.U32();
    const std::string name = r.FixedString(kNameBytes);
    const int16_t classId = r.I16();
    const int16_t level = r.I16();
    int32_t status[kStatusCount] = {};
    for (int32_t& value : status) value = r.I16();
    const int16_t attackDelay = r.I16();
    const int32_t hp = r.I32();
    const int32_t maxHp = r.I32();
    // Both sp values are 32 bits wide here but 16 in the homunculus packet, so the two read
    // sequences cannot be shared.
    const int32_t sp = r.I32();
    const int32_t maxSp = r.I32();
    const int32_t contractEnd = r.I32();
    const int16_t loyalty = r.I16();
    const int32_t summons = r.I32();
    const int32_t kills = r.I32();
    if (!r.Ok()) return false;
    CGameState& state = GetGameState();
    MercenaryBlock& merc = state.m_companions.merc;
    merc.id = static_cast<int32_t>(actor);
    StoreName(merc.name, name);
    auto& v = merc.values;
    std::copy(std::begin(status), std::end(status), v.begin() + M::kFirstStatus);
    v[M::kAttackDelay] = attackDelay;
    v[M::kHp] = hp;
    v[M::kMaxHp] = maxHp;
    v[M::kClassId] = classId;
    v[M::kLevel] = level;
    v[M::kSp] = sp;
    v[M::kMaxSp] = maxSp;
    v[M::kLoyalty] = loyalty;
    v[M::kSummonCount] = summons;
    v[M::kKillCount] = kills;
    v[M::kContractEnd] = contractEnd;
    state.RefreshMerInfoWindow();
    return true;
}

}  // namespace homun_status

void AddHomunHandlers(PacketTable& table) {
    table.Add(homun_status::kHomunStatus, homun_status::OnHomunStatus);
    table.Add(homun_status::kMercenaryStatus, homun_status::OnMercenaryStatus);
}

}  // namespace tal::packets
