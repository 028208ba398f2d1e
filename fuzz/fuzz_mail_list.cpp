// Feeds each input to the mail list handlers as the body of a packet: the
// first byte picks the newer page (0x0AC2), the appending or the replacing
// older list (0x09F0, 0x0A7D) or a mail's content (0x09EB); the rest follows
// the id and a length field that says the input's own length. The packet is
// handed over from a buffer of exactly its length, so a read past its end is
// caught. The boxes are emptied now and then so that they cannot only grow,
// and closed windows are freed after each input as a frame would.
#include "FuzzGameMode.h"
#include "FuzzQuiet.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "network/CConnection.h"
#include "support/FakeSockets.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/mail/CTadexSystemMgr.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr uint16_t kMailIds[] = {0x0AC2, 0x09F0, 0x0A7D, 0x09EB};
uint64_t g_runs = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static tal::fuzz::FuzzGameMode* fixture = [] {
        tal::fuzz::Quiet();
        return new tal::fuzz::FuzzGameMode;
    }();
    if (size < 1 || size > 0xFFFF - 4) return 0;
    const uint16_t id = kMailIds[data[0] % 4];
    fixture->Feed(id, true, data + 1, size - 1);
    // Closed windows are freed by the next frame's input pass, as in the game.
    UIWindowMgr::GetInstance().DeleteRemovedWindows();
    if (++g_runs % 256 == 0) CTadexSystemMgr::GetInstance().Clear();
    return 0;
}
