// Feeds each input to the item windows' packets and replay readers. The
// first byte picks: below 0xC0 a packet (its id from the item-window table,
// the rest of the input after the id, from a buffer of exactly its length);
// from 0xC0 a message-123 payload for one of the selection lists. Closed
// windows are freed after each input, and the inventory is emptied now and
// then so that it cannot only grow.
#include "FuzzGameMode.h"
#include "FuzzQuiet.h"
#include "gamestate/CGameState.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr uint16_t kItemFuzzIds[] = {0x01AD, 0x025A, 0x01A6, 0x00A0, 0x0B3E, 0x0177, 0x017B};
constexpr bool kItemFuzzWithLength[] = {true, true, true, false, true, true, true};
constexpr int kItemFuzzWindows[] = {73, 74, 94, 90, 99};
constexpr uint8_t kItemFuzzWindowPick = 0xC0;
uint64_t g_itemRuns = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static tal::fuzz::FuzzGameMode* fixture = [] {
        tal::fuzz::Quiet();
        RegisterCommonItemWindows();
        return new tal::fuzz::FuzzGameMode;
    }();
    if (size < 1 || size > 0xFFFF - 4) return 0;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (data[0] >= kItemFuzzWindowPick) {
        const int id = kItemFuzzWindows[(data[0] - kItemFuzzWindowPick) % std::size(kItemFuzzWindows)];
        const std::vector<uint8_t> payload(data + 1, data + size);
        if (UIWindow* window = windows.MakeWindow(id))
            window->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(payload.data()),
                            static_cast<intptr_t>(payload.size()));
    } else {
        const size_t pick = data[0] % std::size(kItemFuzzIds);
        fixture->Feed(kItemFuzzIds[pick], kItemFuzzWithLength[pick], data + 1, size - 1);
    }
    windows.DeleteRemovedWindows();
    if (++g_itemRuns % 256 == 0) GetGameState().m_itemLists.inventory.clear();
    return 0;
}
