// Feeds each input to the shop set-up packets and the set-up window's
// replay reader. The first byte picks: below 0xC0 a packet (its id from the
// set-up table, the rest of the input after the id, from a buffer of exactly
// its length); from 0xC0 a message-123 payload for the vending or the buying
// set-up window. Closed windows are freed after each input.
#include "FuzzGameMode.h"
#include "FuzzQuiet.h"
#include "gamestate/CGameState.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/ItemWindows.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr uint16_t kSetupFuzzIds[] = {0x012D, 0x0810, 0x0A7E, 0x0A93, 0x0A81, 0x0A28, 0x0813};
constexpr bool kSetupFuzzWithLength[] = {false, false, true, false, false, false, true};
constexpr int kSetupFuzzWindows[] = {41, 174};
constexpr uint8_t kSetupFuzzWindowPick = 0xC0;

}  // namespace

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static tal::fuzz::FuzzGameMode* fixture = [] {
        tal::fuzz::Quiet();
        RegisterVendingSetupWindows();
        return new tal::fuzz::FuzzGameMode;
    }();
    if (size < 1 || size > 0xFFFF - 4) return 0;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (data[0] >= kSetupFuzzWindowPick) {
        const int id = kSetupFuzzWindows[(data[0] - kSetupFuzzWindowPick) % std::size(kSetupFuzzWindows)];
        const std::vector<uint8_t> payload(data + 1, data + size);
        if (UIWindow* window = windows.MakeWindow(id))
            window->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(payload.data()),
                            static_cast<intptr_t>(payload.size()));
    } else {
        const size_t pick = data[0] % std::size(kSetupFuzzIds);
        fixture->Feed(kSetupFuzzIds[pick], kSetupFuzzWithLength[pick], data + 1, size - 1);
    }
    windows.DeleteRemovedWindows();
    GetGameState().ClearShopMakeList();
    return 0;
}
