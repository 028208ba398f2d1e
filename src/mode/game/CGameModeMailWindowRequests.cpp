// The requests of the mail inbox and the mail contents window: reading a
// mail (194) and deleting one (196). Both carry the whole 64-bit mail id.
#include "foundation/ByteWriter.h"
#include "mode/game/CGameMode.h"
#include "network/CConnection.h"

namespace {

constexpr int64_t kMailReadMsg = 194;
constexpr int64_t kMailDeleteMsg = 196;
constexpr uint16_t kMailReadRequest = 0x09EA;
constexpr uint16_t kMailDeleteRequest = 0x09F5;

}  // namespace

bool CGameMode::HandleMailWindowRequest(int64_t message, int64_t a, int64_t b, int64_t, int64_t, int64_t& answer) {
    answer = 0;
    if (message != kMailReadMsg && message != kMailDeleteMsg) return false;
    tal::ByteWriter w;
    w.U16(message == kMailReadMsg ? kMailReadRequest : kMailDeleteRequest);
    w.U8(static_cast<uint8_t>(b));
    w.I64(a);
    connection_.Send(static_cast<int>(w.Size()), w.Bytes().data());
    return true;
}
