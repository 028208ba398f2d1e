// The requests of the equipment preview, the equipment swap panel and the NPC sprite window.
#include "mode/game/CGameMode.h"

bool CGameMode::HandleEquipmentWindowRequest(int64_t, int64_t, int64_t, int64_t, int64_t, int64_t& answer) {
    answer = 0;
    return false;
}
