// The player's status values: 0x00B0 (a 32-bit value by parameter number)
// and 0x00B1 (a value that may exceed 32 bits on the windows: experience,
// needs and money).
#include "foundation/ByteReader.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"

namespace tal::packets {
namespace {

bool OnPanelStatusValue(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const int param = r.U16();
    const int32_t value = r.I32();
    if (!r.Ok()) return false;
    mode.OnStatusValue(param, value);
    return true;
}

bool OnPanelLongStatusValue(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const int param = r.U16();
    const uint32_t value = r.U32();
    if (!r.Ok()) return false;
    mode.OnLongStatusValue(param, static_cast<int64_t>(value));
    return true;
}

}  // namespace

void AddPanelStatusHandlers(PacketTable& table) {
    table.Add(0x00B0, OnPanelStatusValue);
    table.Add(0x00B1, OnPanelLongStatusValue);
}

}  // namespace tal::packets
