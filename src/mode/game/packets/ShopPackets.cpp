// The cart's values.
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "mode/game/packets/ShopItemRecords.h"
#include "network/CConnection.h"
#include "script/ItemInfo.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <vector>

namespace tal::packets {
namespace {

// 0x0ABD: the cart's values.
bool OnCartValues(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t value = r.U32();
    const uint16_t word1 = r.U16();
    const uint16_t word2 = r.U16();
    // Checked before the state is touched, so a packet of fewer than 10 bytes changes nothing.
    if (!r.Ok()) return false;
    CGameState& state = GetGameState();
    state.SetCartValues(value, word1, word2);
    // Comes after SetCartValues, so that the refresh runs with the new values in place.
    state.RefreshMessengerGroupWnd();
    return true;
}

}  // namespace

// Without this entry the table has no route for 0x0ABD and the cart's values would not be updated.
void AddShopPacketHandlers(PacketTable& table) {
    table.Add(0x0ABD, OnCartValues);
}

}  // namespace tal::packets
