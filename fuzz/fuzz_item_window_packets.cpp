// Feeds each input to the handlers that open and feed the item windows
// (storage, the NPC deals, the player shops and their sales, the barter
// lists, merge, refining, crafting, the para shop, the cash shop and the item
// boxes) and to the item windows' replay readers. The first byte picks:
// below 0xC0 a packet, its id from the table, the rest of the input its body
// after the id (and after the length for ids whose packets carry one), from a
// buffer of exactly its length; from 0xC0 a message-123 payload for one of
// the windows that restore state. The item windows are registered, so the
// packets reach the real windows; closed windows are freed after each input
// and the lists emptied now and then so that they cannot only grow.
#include "FuzzGameMode.h"
#include "FuzzQuiet.h"
#include "gamestate/CGameState.h"
#include "network/CPacketLengthTable.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/items/ItemWindows.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace {

constexpr uint16_t kItemWindowIds[] = {
    0x00F2, 0x0A0A, 0x00F6, 0x00F8, 0x0B08, 0x0B09, 0x0B0A, 0x0B0B, 0x00C6, 0x00C7, 0x0287, 0x07E3, 0x00CA,
    0x00CB, 0x012D, 0x0810, 0x0A7E, 0x0A93, 0x0A81, 0x0A28, 0x0813, 0x0A8D, 0x0A91, 0x09E5, 0x0137, 0x09E6,
    0x081B, 0x0B0E, 0x0B56, 0x096D, 0x096F, 0x0AA0, 0x0AA2, 0x0188, 0x01FC, 0x01FE, 0x0221, 0x0223, 0x018D,
    0x018F, 0x0AA9, 0x0AAB, 0x0845, 0x0A2B, 0x0B6E, 0x08D3, 0x0849, 0x08CA, 0x0B4D, 0x0A4E, 0x0A50, 0x0AB4,
    0x0AB7, 0x0121};
// The deal carts, the shop set-up, the player shops' windows, the repair,
// weapon-refine and make windows.
constexpr int kReplayWindows[] = {23, 24, 161, 255, 41, 174, 42, 45, 176, 177, 179, 107, 111, 79, 80};
constexpr uint8_t kReplayPick = 0xC0;
uint64_t g_itemWindowRuns = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static tal::fuzz::FuzzGameMode* fixture = [] {
        tal::fuzz::Quiet();
        RegisterCommonWindows();
        RegisterItemFamilyWindows();
        return new tal::fuzz::FuzzGameMode;
    }();
    if (size < 1 || size > 0xFFFF - 4) return 0;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (data[0] >= kReplayPick) {
        const int id = kReplayWindows[(data[0] - kReplayPick) % std::size(kReplayWindows)];
        const std::vector<uint8_t> payload(data + 1, data + size);
        if (UIWindow* window = windows.MakeWindow(id))
            window->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(payload.data()),
                            static_cast<intptr_t>(payload.size()));
    } else {
        const uint16_t id = kItemWindowIds[data[0] % std::size(kItemWindowIds)];
        const bool withLength = PacketLengthTable().Find(id).first == 0;
        fixture->Feed(id, withLength, data + 1, size - 1);
    }
    windows.DeleteRemovedWindows();
    if (++g_itemWindowRuns % 256 == 0) {
        CGameState& state = GetGameState();
        state.ClearStorageList();
        state.ClearShopLists();
        state.ClearShopMakeList();
        state.ClearMyVendingList();
        state.ClearViewedVendingList();
        state.ClearMirrorList();
        for (int tab = 0; tab <= 10; ++tab) state.ClearCashTab(tab);
    }
    return 0;
}
