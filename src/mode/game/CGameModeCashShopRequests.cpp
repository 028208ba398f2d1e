// The requests of the cash shop: the limited-sale list (at most once per five
// seconds) and the shop opened at a tab.
#include "foundation/ByteWriter.h"
#include "mode/game/CGameMode.h"
#include "network/CConnection.h"
#include "platform/Clock.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindowMgr.h"

#include <string>

namespace {

constexpr int kCashLimitedListMsg = 320;
constexpr int kCashOpenAtTabMsg = 323;
constexpr uint16_t kCashLimitedListRequest = 0x0B4C;
constexpr uint16_t kCashOpenAtTabRequest = 0x0B6D;
constexpr uint32_t kCashLimitedListGapMs = 5000;
constexpr int kCashMsgSecondsToWait = 3230;
constexpr int kCashLastTab = 10;

}  // namespace

// Returns true for the two messages it knows, including a list request refused for coming too
// soon, and false for the rest.
bool CGameMode::HandleCashShopWindowRequest(int64_t message, int64_t a, int64_t, int64_t, int64_t, int64_t& answer) {
    answer = 0;
    tal::ByteWriter w;
    if (message == kCashLimitedListMsg) {
        const uint32_t now = tal::platform::TimeGetTime();
        // The flag lets the first request through whatever the clock reads. The unsigned
        // subtraction stays right when the millisecond counter wraps.
        if (limitedSaleRequested_ && now - lastLimitedSaleRequest_ < kCashLimitedListGapMs) {
            // Whole elapsed seconds are taken from 5, so 1200 ms leaves 4 and 4999 ms leaves 1;
            // the notice never says 0.
            const int left = static_cast<int>(5 - (now - lastLimitedSaleRequest_) / 1000);
            UIWindowMgr::GetInstance().SendMsg(1, std::to_string(left) + MsgStr(kCashMsgSecondsToWait));
            return true;
        }
        limitedSaleRequested_ = true;
        // Refused requests return before this line, so repeated clicks do not lengthen the wait.
        lastLimitedSaleRequest_ = now;
        w.U16(kCashLimitedListRequest);
    } else if (message == kCashOpenAtTabMsg) {
        w.U16(kCashOpenAtTabRequest);
        // The range is tested on the 64-bit value before narrowing; a tab outside 0 to 10 becomes
        // 0.
        w.I32(a >= 0 && a <= kCashLastTab ? static_cast<int32_t>(a) : 0);
    } else {
        return false;
    }
    connection_.Send(static_cast<int>(w.Size()), w.Bytes().data());
    return true;
}
