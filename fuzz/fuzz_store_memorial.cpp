// Feeds each input to the store search's and the memorial dungeon's readers
// through the handler table: the first byte picks the packet (the results
// page 0x0836 with a length field that says the input's own length, or one
// of 0x083a, 0x0837, 0x083d, 0x02cb, 0x02cc, 0x02cd, 0x02ce, whatever their
// length); the rest follows the id. The packet is handed over from a buffer
// of exactly its length, so a read past its end is caught. The results are
// emptied now and then so that they cannot only grow, and closed windows
// are freed after each input as a frame would.
#include "FuzzGameMode.h"
#include "FuzzQuiet.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "network/CConnection.h"
#include "support/FakeSockets.h"
#include "ui/framework/UIWindowMgr.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr uint16_t kStoreMemorialIds[] = {0x0836, 0x083A, 0x0837, 0x083D, 0x02CB, 0x02CC, 0x02CD, 0x02CE};
uint64_t g_storeRuns = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static tal::fuzz::FuzzGameMode* fixture = [] {
        tal::fuzz::Quiet();
        return new tal::fuzz::FuzzGameMode;
    }();
    if (size < 1 || size > 0xFFFF - 4) return 0;
    const uint16_t id = kStoreMemorialIds[data[0] % 8];
    fixture->Feed(id, id == 0x0836, data + 1, size - 1);
    UIWindowMgr::GetInstance().DeleteRemovedWindows();
    if (++g_storeRuns % 256 == 0) GetGameState().ResetStoreSearch();
    return 0;
}
