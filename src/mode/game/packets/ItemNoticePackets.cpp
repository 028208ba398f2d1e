// Notices about single items: a card slot of a worn item, an item moved to
// the reserved records of the mail being composed, and the contents of an
// opened package written to a log file.
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/ItemRecords.h"
#include "mode/game/packets/PackageItemLog.h"
#include "mode/game/packets/PacketTable.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindowMgr.h"

#include <array>
#include <vector>

namespace tal::packets {
namespace {

constexpr uint32_t kReservedItemColour = 0x0064FFFF;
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

// 0x0A05: an inventory item became a reserved record (or could not).
bool OnReservedItem(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader reader = ReaderAt(packet, length, 2);
    const uint8_t result = reader.U8();
    ItemInfo item;
    item.index = reader.I16();
    item.count = reader.I16();
    item.SetItemId(static_cast<int32_t>(reader.U32()));
    item.type = reader.U8();
    item.identified = reader.U8();
    item.damaged = reader.U8();
    item.refine = reader.U8();
    for (int32_t& card : item.cards) card = static_cast<int32_t>(reader.U32());
    ReadItemOptions(reader, item);
    const int16_t notice = reader.I16();
    item.thirdFlag = reader.U8();
    item.location = static_cast<int32_t>(reader.U32());
    if (!reader.Ok()) return false;
    constexpr int kFailureLines[] = {2630, 2629, 2697, 2699};
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (result == 0) {
        CGameState& state = GetGameState();
        state.AddReservedItem(item);
        state.RemoveInventoryCount(item.index, item.count);
        state.m_mailAttachments.word = notice;
        windows.SendMsg(1, MsgStr(2594), kReservedItemColour, 0);
    } else if (result <= 4) {
        windows.SendMsg(1, MsgStr(kFailureLines[result - 1]), kReservedItemColour, 0);
    }
    return true;
}

// 0x0A31: what an opened package held, into the package log.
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
    WritePackageItemLog(packageId, contents);
    return true;
}

}  // namespace

void AddItemNoticeHandlers(PacketTable& table) {
    table.Add(0x0A3F, OnWornCardChanged);
    table.Add(0x0A05, OnReservedItem);
    table.Add(0x0A31, OnPackageContents);
}

}  // namespace tal::packets
