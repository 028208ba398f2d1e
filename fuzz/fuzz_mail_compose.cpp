// Feeds each input to the replies of the mail being written: the first byte
// picks the compose reply (0x0A12), the recipient check (0x0A51), an item
// attached (0x0A05) or taken back (0x0A07); the rest follows the id, handed
// over from a buffer of exactly its length so a read past its end is
// caught. The window opens on the first compose reply and stays; closed
// windows are freed after each input, and the reserved records and the bag
// are refilled now and then so that they cannot only drain.
#include "FuzzGameMode.h"
#include "FuzzQuiet.h"
#include "gamestate/CGameState.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace {

constexpr uint16_t kComposeFuzzIds[] = {0x0A12, 0x0A51, 0x0A05, 0x0A07};
uint64_t g_composeRuns = 0;

void FillComposeBag() {
    CGameState& state = GetGameState();
    state.ClearInventoryAndEquip();
    for (ItemInfo& r : state.m_mailAttachments.items) r.Clear();
    for (int32_t index = 2; index < 6; ++index) {
        ItemInfo item;
        item.index = index;
        item.count = 30;
        item.SetItemId(11701);
        state.AddInventoryItem(item, false);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static tal::fuzz::FuzzGameMode* fixture = [] {
        tal::fuzz::Quiet();
        RegisterMailComposeWindows();
        FillComposeBag();
        return new tal::fuzz::FuzzGameMode;
    }();
    if (size < 1 || size > 0xFFFF - 4) return 0;
    fixture->Feed(kComposeFuzzIds[data[0] % std::size(kComposeFuzzIds)], false, data + 1, size - 1);
    UIWindowMgr::GetInstance().DeleteRemovedWindows();
    if (++g_composeRuns % 256 == 0) FillComposeBag();
    return 0;
}
