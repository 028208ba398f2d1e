// Feeds each input to the player shops' packets with their real windows,
// and to those windows' replay readers. The first byte picks: below 0xC0 a
// packet (its id from the table below, the rest of the input after the id),
// from 0xC0 a message-123 payload for one of the shop windows. Closed
// windows are freed after each input and the shop lists emptied now and
// then so that they cannot only grow.
#include "FuzzGameMode.h"
#include "FuzzQuiet.h"
#include "gamestate/CGameState.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/items/ItemWindows.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr uint16_t kVShopFuzzIds[] = {0x09E5, 0x0137, 0x09E6, 0x081B, 0x0A8D, 0x0A91, 0x0121};
constexpr bool kVShopFuzzWithLength[] = {false, false, false, false, true, true, false};
constexpr int kVShopFuzzWindows[] = {42, 45, 176, 177, 179};
constexpr uint8_t kVShopFuzzWindowPick = 0xC0;
uint64_t g_vshopRuns = 0;

}  // namespace

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static tal::fuzz::FuzzGameMode* fixture = [] {
        tal::fuzz::Quiet();
        RegisterCommonWindows();
        RegisterItemFamilyWindows();
        return new tal::fuzz::FuzzGameMode;
    }();
    if (size < 1 || size > 0xFFFF - 4) return 0;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (data[0] >= kVShopFuzzWindowPick) {
        const int id = kVShopFuzzWindows[(data[0] - kVShopFuzzWindowPick) % std::size(kVShopFuzzWindows)];
        const std::vector<uint8_t> payload(data + 1, data + size);
        if (UIWindow* window = windows.MakeWindow(id))
            window->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(payload.data()),
                            static_cast<intptr_t>(payload.size()));
    } else {
        const size_t pick = data[0] % std::size(kVShopFuzzIds);
        fixture->Feed(kVShopFuzzIds[pick], kVShopFuzzWithLength[pick], data + 1, size - 1);
    }
    windows.DeleteRemovedWindows();
    if (++g_vshopRuns % 256 == 0) {
        CGameState& state = GetGameState();
        state.ClearMyVendingList();
        state.ClearViewedVendingList();
        state.ClearMirrorList();
    }
    return 0;
}
