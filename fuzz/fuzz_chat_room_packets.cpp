// Feeds each input to the chat-room handlers, with the player in a room
// from time to time, and to the room window's replay reader (message 123).
// The first byte picks the packet id (or the replay reader), the rest is
// the packet after its id, from a buffer of exactly its length.
#include "FuzzGameMode.h"
#include "FuzzQuiet.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace {

struct RoomFuzzId {
    uint16_t id;
    bool withLength;
};
constexpr RoomFuzzId kRoomFuzzIds[] = {{0x00D6, false}, {0x00D7, true}, {0x00D8, false}, {0x00DB, true},
                                       {0x00DC, false}, {0x00DD, false}, {0x00DF, true},  {0x00E1, false}};
constexpr int kRoomWindow = 28;
uint64_t g_roomRuns = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static tal::fuzz::FuzzGameMode* fixture = [] {
        tal::fuzz::Quiet();
        RegisterPopupWindows();
        RegisterChatRoomWindows();
        GetGameState().SetCharName("Mirelda");
        return new tal::fuzz::FuzzGameMode;
    }();
    if (size < 1 || size > 0xFFFF - 4) return 0;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    const size_t pick = data[0] % (std::size(kRoomFuzzIds) + 1);
    if (pick == std::size(kRoomFuzzIds)) {
        UIWindow* room = windows.GetWindow(kRoomWindow) ? windows.GetWindow(kRoomWindow) : windows.MakeWindow(kRoomWindow);
        const std::vector<uint8_t> records(data + 1, data + size);
        if (room) room->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(records.data()),
                                static_cast<intptr_t>(records.size()));
    } else {
        fixture->Feed(kRoomFuzzIds[pick].id, kRoomFuzzIds[pick].withLength, data + 1, size - 1);
    }
    if (UIWindow* room = windows.GetWindow(kRoomWindow)) {
        room->SendMsg(nullptr, 49);
        room->SendMsg(nullptr, 14, 7, 300 + static_cast<int>(size % 300), 200);
    }
    windows.DeleteRemovedWindows();
    // Now and then out of the room, so that the next list opens it again.
    if (++g_roomRuns % 64 == 0) windows.DeleteWindow(kRoomWindow);
    return 0;
}
