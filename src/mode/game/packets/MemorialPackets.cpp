// The memorial dungeon: a party's place in the queue, the dungeon ready or
// running with its times, and its end. The window (137) draws what these
// write into the game state.
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

namespace tal::packets {
namespace {

constexpr int kMemorialWindow = 137;
constexpr int kMemorialRefreshMsg = 60;
constexpr size_t kMemorialNameBytes = 61;
enum MemorialField { kMemorialState, kMemorialRank, kMemorialDeadline, kMemorialEndTime };
enum MemorialState { kMemorialWaiting, kMemorialCanEnter, kMemorialInProgress, kMemorialVanished };

MemorialDungeonState& Memorial() { return GetGameState().m_memorialDungeon; }

// Opens the window (showing it again when the player hid it) and refreshes it.
void ShowMemorial() {
    if (UIWindow* window = UIWindowMgr::GetInstance().MakeWindow(kMemorialWindow))
        window->SendMsg(nullptr, kMemorialRefreshMsg);
}

// 0x02CB: the party waits for a free dungeon, at a rank.
bool OnMemorialWaiting(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    std::string name = r.FixedString(kMemorialNameBytes);
    const uint16_t rank = r.U16();
    if (!r.Ok()) return false;
    MemorialDungeonState& m = Memorial();
    m.name = std::move(name);
    m.values = {kMemorialWaiting, rank, 0, 0};
    ShowMemorial();
    return true;
}

// 0x02CC: a new waiting rank.
bool OnMemorialRank(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint16_t rank = r.U16();
    if (!r.Ok()) return false;
    Memorial().values[kMemorialRank] = rank;
    if (UIWindow* open = UIWindowMgr::GetInstance().GetWindow(kMemorialWindow))
        open->SendMsg(nullptr, kMemorialRefreshMsg);
    return true;
}

// 0x02CD: the dungeon is ready (an entry deadline) or running (a mission end time).
bool OnMemorialInfo(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    std::string name = r.FixedString(kMemorialNameBytes);
    const uint32_t deadline = r.U32();
    const uint32_t endTime = r.U32();
    if (!r.Ok()) return false;
    MemorialDungeonState& m = Memorial();
    m.name = std::move(name);
    m.values[kMemorialState] = endTime != 0 ? kMemorialInProgress : kMemorialCanEnter;
    m.values[kMemorialDeadline] = static_cast<int32_t>(deadline);
    m.values[kMemorialEndTime] = static_cast<int32_t>(endTime);
    ShowMemorial();
    return true;
}

// 0x02CE: a state change with its time; state 0 means there is no dungeon any more.
bool OnMemorialState(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t state = r.U32();
    const uint32_t time = r.U32();
    if (!r.Ok()) return false;
    MemorialDungeonState& m = Memorial();
    switch (state) {
    case 0:
        m.name.clear();
        m.values = {};
        UIWindowMgr::GetInstance().DeleteWindow(kMemorialWindow);
        return true;
    case kMemorialCanEnter: m.values[kMemorialDeadline] = static_cast<int32_t>(time); break;
    case kMemorialInProgress: m.values[kMemorialEndTime] = static_cast<int32_t>(time); break;
    case kMemorialVanished: break;
    default: return true;  // a state the window cannot show
    }
    m.values[kMemorialState] = static_cast<int32_t>(state);
    ShowMemorial();
    return true;
}

}  // namespace

void AddMemorialHandlers(PacketTable& table) {
    table.Add(0x02CB, OnMemorialWaiting);
    table.Add(0x02CC, OnMemorialRank);
    table.Add(0x02CD, OnMemorialInfo);
    table.Add(0x02CE, OnMemorialState);
}

}  // namespace tal::packets
