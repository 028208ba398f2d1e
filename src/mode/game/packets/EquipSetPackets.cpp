// The fifth and sixth equipment sets: an item added or removed, the whole
// list and the clear. Costume and shadow locations go to the sixth set.
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindowMgr.h"

#include <utility>
#include <vector>

namespace {

// Keeps the fifth and sixth equipment sets in step with the server and reports single changes to
// the player as coloured lines. The packet handlers further down only decode; the CGameMode
// methods they call do the work. Adding and removing pick the set with the same location test, so
// an item is taken out of the set it was put into. The whole list and the clear change the sets
// without a line.
constexpr uint32_t kEquipSetFailColour = 255;
constexpr uint32_t kEquipSetDoneColour = 0xC8FF00;
constexpr int kEquipSetDoneKind = 6;

void EquipSetLine(const std::string& text, uint32_t colour, int kind) {
    UIWindowMgr::GetInstance().SendMsg(1, text, colour, kind, 0);
}

void EquipSetFailure(int message) { EquipSetLine(MsgStr(message), kEquipSetFailColour, 0); }

void EquipSetDone(const ItemInfo& item, int message) {
    // The message is joined straight to the item's name, with no separator added here.
    EquipSetLine(item.GetDisplayName() + MsgStr(message), kEquipSetDoneColour, kEquipSetDoneKind);
}

// The item of the inventory index, worn at the location in its set.
bool AddToEquipSet(int32_t index, int32_t location, ItemInfo& item) {
    CGameState& state = GetGameState();
    item = state.BuildEquipItem(index, location);
    // Index 0 means that no item could be built. The caller's item has been overwritten even so,
    // and must not be used after false.
    if (item.index == 0) return false;
    item.wearState = location;
    if (CGameState::IsCostumeLocation(location))
        state.SetEquipSet6Item(item);
    else
        state.SetEquipSet5Item(item);
    return true;
}

void RemoveFromEquipSet(int32_t index, int32_t location) {
    CGameState& state = GetGameState();
    if (CGameState::IsCostumeLocation(location))
        state.UnequipSet6Location(index, location);
    else
        state.UnequipSet5Location(index, location);
}

}  // namespace

void CGameMode::OnEquipSetAddResult(int32_t index, int32_t location, int result) {
    // Result 3 has a message of its own; every other result except 0 shares 3033.
    if (result != 0) return EquipSetFailure(result == 3 ? 3009 : 3033);
    ItemInfo item;
    // An index the bag does not hold adds nothing, and no line names it.
    if (AddToEquipSet(index, location, item)) EquipSetDone(item, 3143);
}

void CGameMode::OnEquipSetRemoveResult(int32_t index, int32_t location, int result) {
    // Results other than 0 and 1 leave both the sets and the screen as they are.
    if (result != 0 && result != 1) return;
    ItemInfo item;
    // Fetched for the sake of its name, which the success line shows.
    GetGameState().GetInventoryItemByIndex(item, index);
    if (result == 1) EquipSetFailure(3009);
    // Runs for both results: 1 prints the failure line and still empties the location, while 0
    // prints the success line afterwards.
    RemoveFromEquipSet(index, location);
    if (result == 0) EquipSetDone(item, 3144);
}

void CGameMode::OnEquipSetList(const std::vector<std::pair<int32_t, int32_t>>& records) {
    // The list replaces what was there, so an empty one leaves both sets cleared.
    ClearEquipSets();
    ItemInfo item;
    // The first item that cannot be built ends the list: if the second of three records fails,
    // only the first is set.
    for (const auto& [index, location] : records)
        if (!AddToEquipSet(index, location, item)) break;
}

void CGameMode::ClearEquipSets() {
    CGameState& state = GetGameState();
    state.ClearEquipSet5();
    state.ClearEquipSet6();
}

namespace tal::packets {
namespace {

bool ReadEquipSetResult(const uint8_t* packet, int length, int32_t& index, int32_t& location, int& result) {
    ByteReader reader = ReaderAt(packet, length, 2);
    index = reader.U16();
    location = static_cast<int32_t>(reader.U32());
    result = reader.U16();
    // The outputs are written even when the packet was too short, so callers must test this result
    // before using them.
    return reader.Ok();
}

// 0x0A98
bool OnEquipSetAdd(CGameMode& mode, const uint8_t* packet, int length, int) {
    int32_t index = 0, location = 0;
    int result = 0;
    if (!ReadEquipSetResult(packet, length, index, location, result)) return false;
    mode.OnEquipSetAddResult(index, location, result);
    return true;
}

// 0x0A9A
bool OnEquipSetRemove(CGameMode& mode, const uint8_t* packet, int length, int) {
    int32_t index = 0, location = 0;
    int result = 0;
    if (!ReadEquipSetResult(packet, length, index, location, result)) return false;
    mode.OnEquipSetRemoveResult(index, location, result);
    return true;
}

// 0x0A9B: records of (u16 inventory index, u32 location) from offset 4.
bool OnEquipSetListPacket(CGameMode& mode, const uint8_t* packet, int length, int) {
    if (length < 4) return false;
    // After 4 bytes of header each record takes 6, so a packet of 16 bytes holds two.
    const int count = RecordCount(length, 4, 6);
    std::vector<std::pair<int32_t, int32_t>> records;
    records.reserve(static_cast<size_t>(count));
    ByteReader reader = ReaderAt(packet, length, 4);
    for (int i = 0; i < count; ++i) {
        // Read in a statement of its own because C++ does not fix the order in which arguments are
        // evaluated. With both reads inside the call, the location could be read first.
        const int32_t index = reader.U16();
        records.emplace_back(index, static_cast<int32_t>(reader.U32()));
    }
    mode.OnEquipSetList(records);
    return true;
}

// 0x0AC8
bool OnEquipSetsCleared(CGameMode& mode, const uint8_t*, int, int) {
    mode.ClearEquipSets();
    return true;
}

}  // namespace

void AddEquipSetHandlers(PacketTable& table) {
    table.Add(0x0A98, OnEquipSetAdd);
    table.Add(0x0A9A, OnEquipSetRemove);
    table.Add(0x0A9B, OnEquipSetListPacket);
    table.Add(0x0AC8, OnEquipSetsCleared);
}

}  // namespace tal::packets
