// Feeds each input to the trade and invitation handlers and to the trade
// windows' replay readers. The first byte picks: below 0xC0 a packet (its id
// from the trade table, the rest of the input after the id, handed over from
// a buffer of exactly its length so a read past its end is caught); from
// 0xC0 a message-123 payload for one of the windows that restore. Closed
// windows are freed after each input as a frame would, and the offers are
// emptied now and then so that they cannot only grow.
#include "FuzzGameMode.h"
#include "FuzzQuiet.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr uint16_t kTradeFuzzIds[] = {0x00E5, 0x01F4, 0x00E7, 0x01F5, 0x00EA, 0x080F, 0x0A09, 0x0A96,
                                      0x00EC, 0x00EE, 0x00F0, 0x00C4, 0x00FE, 0x02C6, 0x016A, 0x0171,
                                      0x01E2, 0x01F6, 0x0207, 0x0253};
constexpr int kTradeFuzzWindows[] = {31, 25, 32, 35, 70, 72, 104, 105, 109, 110, 119, 138, 163};
constexpr uint8_t kTradeFuzzWindowPick = 0xC0;
uint64_t g_tradeRuns = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static tal::fuzz::FuzzGameMode* fixture = [] {
        tal::fuzz::Quiet();
        RegisterTradeWindows();
        return new tal::fuzz::FuzzGameMode;
    }();
    if (size < 1 || size > 0xFFFF - 4) return 0;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (data[0] >= kTradeFuzzWindowPick) {
        const int id = kTradeFuzzWindows[(data[0] - kTradeFuzzWindowPick) % std::size(kTradeFuzzWindows)];
        const std::vector<uint8_t> payload(data + 1, data + size);
        if (UIWindow* window = windows.MakeWindow(id))
            window->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(payload.data()),
                            static_cast<intptr_t>(payload.size()));
    } else {
        const uint16_t id = kTradeFuzzIds[data[0] % std::size(kTradeFuzzIds)];
        fixture->Feed(id, false, data + 1, size - 1);
    }
    windows.DeleteRemovedWindows();
    if (++g_tradeRuns % 256 == 0) {
        CGameState& state = GetGameState();
        state.ClearExchangeOffer();
        state.ClearPartnerExchangeOffer();
        state.m_itemLists.inventory.clear();
    }
    return 0;
}
