// Feeds each input to the handlers of every mail packet the client receives
// as the body of a packet: the first byte picks the packet (the lists 0x0AC2,
// 0x09F0, 0x0A7D, a mail's contents 0x09EB, the take, delete and send
// replies and the notice); the rest follows the id and, for the packets that
// carry one, a length field that says the input's own length. The packet is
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

struct MailPacket {
    uint16_t id;
    bool withLength;
};
constexpr MailPacket kMailPackets[] = {{0x0AC2, true},  {0x09F0, true},  {0x0A7D, true},
                                       {0x09EB, true},  {0x09F2, false}, {0x09F4, false},
                                       {0x09F6, false}, {0x09ED, false}, {0x09E7, false}};
constexpr size_t kMailPacketCount = sizeof kMailPackets / sizeof kMailPackets[0];
uint64_t g_runs = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static tal::fuzz::FuzzGameMode* fixture = [] {
        tal::fuzz::Quiet();
        CTadexSystemMgr::CreateInstance();
        return new tal::fuzz::FuzzGameMode;
    }();
    if (size < 1 || size > 0xFFFF - 4) return 0;
    const MailPacket& packet = kMailPackets[data[0] % kMailPacketCount];
    fixture->Feed(packet.id, packet.withLength, data + 1, size - 1);
    // Closed windows are freed by the next frame's input pass, as in the game.
    UIWindowMgr::GetInstance().DeleteRemovedWindows();
    if (++g_runs % 256 == 0) CTadexSystemMgr::GetInstance()->ClearAll();
    return 0;
}
