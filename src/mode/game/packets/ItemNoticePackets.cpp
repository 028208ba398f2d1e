// Notices about single items: a card slot of a worn item and the contents
// of an opened package written to a log file.
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/ItemRecords.h"
#include "mode/game/packets/PackageItemLog.h"
#include "mode/game/packets/PacketTable.h"

#include <array>
#include <vector>

namespace tal::packets {
namespace {

constexpr int kPackageHeader = 8;
constexpr int kPackageRecordSize = 10;

// 0x0A3F: a card of a worn item set or cleared.
bool OnWornCardChanged(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader reader = ReaderAt(packet, length, 2);
    const int32_t location = reader.I16();
    const int slot = reader.I16();
    const int32_t card = static_cast<int32_t>(reader.U32());
    const uint8_t action = reader.U8();
    if (!reader.Ok()) return false;
    CGameState& state = GetGameState();
    std::array<int, 3> slots;
    CGameState::GetSlotsOfLocation(location, slots);
    ItemInfo item;
    state.GetEquipItem(item, slots[0]);
    if (item.index == 0) return true;
    if (action == 1)
        item.SetCard(card, slot);
    else if (action == 2 || action == 3)
        item.SetCard(0, slot);
    state.SetEquipSlot(slots[0], item);
    state.RefreshEquipWindows();
    return true;
}

// 0x0A31: what an opened package held, into the package log when one is asked for.
bool OnPackageContents(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader reader = ReaderAt(packet, length, 4);
    const int32_t packageId = static_cast<int32_t>(reader.U32());
    if (!reader.Ok()) return false;
    const int count = RecordCount(length, kPackageHeader, kPackageRecordSize);
    std::vector<PackageContent> contents(static_cast<size_t>(count));
    for (PackageContent& c : contents) {
        c.itemId = static_cast<int32_t>(reader.U32());
        c.grade = reader.U16();
        c.count = static_cast<int32_t>(reader.U32());
    }
    LogPackageContents(packageId, contents);
    return true;
}

}  // namespace

void AddItemNoticeHandlers(PacketTable& table) {
    table.Add(0x0A3F, OnWornCardChanged);
    table.Add(0x0A31, OnPackageContents);
}

}  // namespace tal::packets
