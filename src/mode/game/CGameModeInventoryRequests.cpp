// The requests of the inventory and the item-count window.
#include "mode/game/CGameMode.h"

bool CGameMode::HandleInventoryWindowRequest(int64_t, int64_t, int64_t, int64_t, int64_t, int64_t& answer) {
    answer = 0;
    return false;
}
