// Feeds each input to the equipment answers and to the handler of another
// character's equipment. The first byte picks the id, the rest of the input
// follows the id, handed over from a buffer of exactly its length so that a
// read past its end is caught. The viewed window opens and closes as packets
// arrive; closed windows are freed after each input as a frame would, and the
// bag is refilled now and then so that answers find items to move.
#include "FuzzGameMode.h"
#include "FuzzQuiet.h"
#include "gamestate/CGameState.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace {

constexpr uint16_t kEquipFuzzIds[] = {0x0999, 0x099A, 0x02D7};
uint64_t g_equipRuns = 0;

void EquipFuzzBag() {
    CGameState& state = GetGameState();
    state.ClearInventoryAndEquip();
    for (int32_t index = 2; index < 6; ++index) {
        ItemInfo item;
        item.index = index, item.count = 1, item.identified = 1, item.type = 4;
        item.location = index == 2 ? 0x0002 : index == 3 ? 0x0300 : index == 4 ? 0x1C00 : 0x8000;
        item.SetItemId(1200 + index);
        state.AddInventoryItem(item, false);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static tal::fuzz::FuzzGameMode* fixture = [] {
        tal::fuzz::Quiet();
        RegisterEquipWindows();
        EquipFuzzBag();
        return new tal::fuzz::FuzzGameMode;
    }();
    if (size < 1 || size > 0xFFFF - 4) return 0;
    fixture->Feed(kEquipFuzzIds[data[0] % std::size(kEquipFuzzIds)], false, data + 1, size - 1);
    UIWindowMgr::GetInstance().DeleteRemovedWindows();
    if (++g_equipRuns % 256 == 0) EquipFuzzBag();
    return 0;
}
