// Feeds each input to the NPC conversation's and the warp list's readers,
// and to the say, menu and warp windows' replay-state readers. The first
// byte picks: 0-8 a packet (0x00B4, 0x00B7 and 0x0ABE with a length field
// that says the input's own length; 0x00B5, 0x00B6, 0x08D6, 0x0142, 0x01D4,
// 0x011C whatever their length) handed over from a buffer of exactly its
// length; 9-11 the rest as a message-123 payload for window 16, 17 or 39.
// Closed windows are freed after each input as a frame would.
#include "FuzzGameMode.h"
#include "FuzzQuiet.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr uint16_t kNpcFuzzIds[] = {0x00B4, 0x00B7, 0x0ABE, 0x00B5, 0x00B6, 0x08D6, 0x0142, 0x01D4, 0x011C};
constexpr size_t kNpcFuzzPackets = sizeof kNpcFuzzIds / sizeof kNpcFuzzIds[0];
constexpr int kNpcFuzzWindows[] = {16, 17, 39};
uint64_t g_npcRuns = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static tal::fuzz::FuzzGameMode* fixture = [] {
        tal::fuzz::Quiet();
        RegisterCommonWindows();
        return new tal::fuzz::FuzzGameMode;
    }();
    if (size < 1 || size > 0xFFFF - 4) return 0;
    const size_t pick = data[0] % (kNpcFuzzPackets + 3);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (pick >= kNpcFuzzPackets) {
        const int id = kNpcFuzzWindows[pick - kNpcFuzzPackets];
        UIWindow* window = windows.GetWindow(id) ? windows.GetWindow(id) : windows.MakeWindow(id);
        // A copy of exactly the payload's length, as the window manager hands it.
        const std::vector<uint8_t> payload(data + 1, data + size);
        if (window)
            window->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(payload.data()),
                            static_cast<intptr_t>(payload.size()));
    } else {
        const uint16_t id = kNpcFuzzIds[pick];
        fixture->Feed(id, pick < 3, data + 1, size - 1);
    }
    // Texts only add up in the say window: start it afresh now and then.
    if (++g_npcRuns % 64 == 0) windows.DeleteWindow(16);
    windows.DeleteRemovedWindows();
    return 0;
}
