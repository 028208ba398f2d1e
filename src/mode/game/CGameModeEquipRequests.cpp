// The equipment window's requests that are not about one item: whether
// others may see the player's equipment, and getting off a cart or a mount.
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "network/CConnection.h"

namespace {

constexpr uint16_t kEquipPublishRequest = 0x02D8;
constexpr uint16_t kEquipDismountRequest = 0x0B35;
constexpr int64_t kEquipMaxDismountCode = 6;

}  // namespace

bool CGameMode::HandleEquipRequest(int64_t message, int64_t a, int64_t& answer) {
    answer = 0;
    tal::ByteWriter w;
    switch (message) {
        case 253:
            // The box shows what was asked for until the server says otherwise.
            GetGameState().m_equipFlags.published = a != 0 ? 1 : 0;
            w.U16(kEquipPublishRequest);
            w.U32(0);
            w.U32(a != 0 ? 1 : 0);
            break;
        case 80:
            if (a < 0 || a > kEquipMaxDismountCode) return true;
            w.U16(kEquipDismountRequest);
            w.U8(static_cast<uint8_t>(a));
            break;
        default: return false;
    }
    connection_.Send(static_cast<int>(w.Size()), w.Bytes().data());
    return true;
}
