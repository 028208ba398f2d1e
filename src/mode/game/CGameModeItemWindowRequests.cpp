// The requests of the item windows: identify, card composition, pet egg
// hatch, taming, making, cart change and the spell choice.
#include "foundation/ByteWriter.h"
#include "mode/game/CGameMode.h"
#include "network/CConnection.h"

namespace {

constexpr uint16_t kIdentifyRequest = 0x0178;
constexpr uint16_t kCompositionRequest = 0x017C;
constexpr uint16_t kHatchRequest = 0x01A7;
constexpr uint16_t kTamingRequest = 0x019F;
constexpr uint16_t kArrowRequest = 0x01AE;
constexpr uint16_t kMakingRequest = 0x025B;
constexpr uint16_t kCartRequest = 0x01AF;
constexpr uint16_t kCartContextRequest = 0x0980;
constexpr uint16_t kSpellRequest = 0x01CE;
constexpr uint16_t kKindSpellRequest = 0x0443;

}  // namespace

// Always returns 0, so the caller cannot tell a sent request from an ignored one. The casts keep
// only the low bits of a and b, so each value must fit the width its case writes.
int64_t CGameMode::SendItemWindowRequest(int64_t message, int64_t a, int64_t b) {
    tal::ByteWriter w;
    switch (message) {
        case 121:
            w.U16(kIdentifyRequest);
            w.U16(static_cast<uint16_t>(a));
            break;
        case 124:
            w.U16(kCompositionRequest);
            // The packet takes b before a, the reverse of the argument order.
            w.U16(static_cast<uint16_t>(b));
            w.U16(static_cast<uint16_t>(a));
            break;
        case 146:
            // -1 is the list closing without a choice.
            if (a < 0) return 0;
            // Only 0 and above get here; cast to 16 bits, -1 would go out as 65535.
            w.U16(kHatchRequest);
            w.U16(static_cast<uint16_t>(a));
            break;
        case 149:
            w.U16(kTamingRequest);
            w.U32(static_cast<uint32_t>(a));
            break;
        case 153:
            w.U16(kArrowRequest);
            w.I32(static_cast<int32_t>(a));
            break;
        case 207:
            w.U16(kMakingRequest);
            // Again b comes first, in 16 bits, followed by a in 32.
            w.U16(static_cast<uint16_t>(b));
            w.I32(static_cast<int32_t>(a));
            break;
        case 154:
            // The value of b picks the layout. Non-zero sends 7 bytes: the id, a in one byte and b
            // in four. Zero sends 4 bytes, with a in two and b left out.
            if (b != 0) {
                w.U16(kCartContextRequest);
                w.U8(static_cast<uint8_t>(a));
                w.U32(static_cast<uint32_t>(b));
            } else {
                w.U16(kCartRequest);
                w.U16(static_cast<uint16_t>(a));
            }
            break;
        case 163:
            w.U16(kSpellRequest);
            w.I32(static_cast<int32_t>(a));
            break;
        case 256:
            w.U16(kKindSpellRequest);
            w.I32(static_cast<int32_t>(a));
            // Here b follows a, unlike in message 207, which has the same two widths in the
            // opposite order.
            w.U16(static_cast<uint16_t>(b));
            break;
        default:
            // Returning here keeps an empty writer from reaching the send.
            return 0;
    }
    connection_.Send(static_cast<int>(w.Size()), w.Bytes().data());
    return 0;
}
