// Game-mode requests of the companion windows: the pet's and the
// homunculus's new names and the mercenary's dismissal.
#include "foundation/ByteWriter.h"
#include "mode/game/CGameMode.h"
#include "network/CConnection.h"

#include <cstring>

namespace {

constexpr uint16_t kPetNameRequest = 0x01A5;
constexpr uint16_t kHomunNameRequest = 0x0A16;
constexpr uint16_t kMercenaryCommand = 0x084E;
constexpr size_t kCompanionNameBytes = 24;

}  // namespace

int64_t CGameMode::SendCompanionRequest(int64_t message, int64_t a) {
    tal::ByteWriter w;
    switch (message) {
    case 145:
    case 185: {
        const char* name = reinterpret_cast<const char*>(static_cast<intptr_t>(a));
        if (!name) return 0;
        // The box allows longer names than the packet holds: the window refuses them, this cuts.
        w.U16(message == 145 ? kPetNameRequest : kHomunNameRequest);
        w.FixedString(std::string(name, strnlen(name, kCompanionNameBytes - 1)), kCompanionNameBytes);
        break;
    }
    case 186:
        w.U16(kMercenaryCommand);
        w.U16(0);
        w.U8(static_cast<uint8_t>(a));
        break;
    default:
        return 0;
    }
    connection_.Send(static_cast<int>(w.Size()), w.Bytes().data());
    return 0;
}
