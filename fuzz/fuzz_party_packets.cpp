// Feeds each input to the party option and emotion handlers with the party
// setting window open, so that the options it is refreshed with reach its
// radios. The first byte picks the packet id, the rest is the packet after
// its id, handed over from a buffer of exactly its length so that a read past
// its end is caught.
#include "FuzzGameMode.h"
#include "FuzzQuiet.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace {

constexpr uint16_t kPartyFuzzIds[] = {0x07D8, 0x00C0, 0x0101};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static tal::fuzz::FuzzGameMode* fixture = [] {
        tal::fuzz::Quiet();
        RegisterPartyEmotionWindows();
        return new tal::fuzz::FuzzGameMode;
    }();
    if (size < 1 || size > 0xFFFF - 4) return 0;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.MakeWindow(data[0] & 0x80 ? 207 : 53);
    const uint16_t id = kPartyFuzzIds[data[0] % std::size(kPartyFuzzIds)];
    fixture->Feed(id, false, data + 1, size - 1);
    windows.DeleteWindow(53);
    windows.DeleteRemovedWindows();
    return 0;
}
