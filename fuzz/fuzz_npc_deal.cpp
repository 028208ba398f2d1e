// Feeds each input to the NPC deal packets and the deal carts' replay
// readers. The first byte picks: below 0xC0 a packet (its id from the deal
// table, the rest of the input as its body); from 0xC0 a message-123 payload
// for one of the carts. Closed windows are freed after each input, and the
// deal lists are emptied now and then so that they cannot only grow.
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

constexpr uint16_t kDealFuzzIds[] = {0x00C6, 0x00C7, 0x0287, 0x07E3, 0x00CA, 0x00CB, 0x0AA9, 0x0AAB};
constexpr bool kDealFuzzWithLength[] = {true, true, true, false, false, false, true, true};
constexpr int kDealFuzzWindows[] = {23, 24, 161, 255};
constexpr uint8_t kDealFuzzWindowPick = 0xC0;
uint64_t g_dealRuns = 0;

}  // namespace

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static tal::fuzz::FuzzGameMode* fixture = [] {
        tal::fuzz::Quiet();
        RegisterCommonItemWindows();
        RegisterItemFamilyWindows();
        return new tal::fuzz::FuzzGameMode;
    }();
    if (size < 1 || size > 0xFFFF - 4) return 0;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (data[0] >= kDealFuzzWindowPick) {
        const int id = kDealFuzzWindows[(data[0] - kDealFuzzWindowPick) % std::size(kDealFuzzWindows)];
        const std::vector<uint8_t> payload(data + 1, data + size);
        if (UIWindow* window = windows.MakeWindow(id))
            window->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(payload.data()),
                            static_cast<intptr_t>(payload.size()));
    } else {
        const size_t pick = data[0] % std::size(kDealFuzzIds);
        fixture->Feed(kDealFuzzIds[pick], kDealFuzzWithLength[pick], data + 1, size - 1);
    }
    windows.DeleteRemovedWindows();
    if (++g_dealRuns % 256 == 0) GetGameState().ClearShopLists();
    return 0;
}
