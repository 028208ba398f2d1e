// The requests of the synthesis and upgrade item boxes.
#include "mode/game/CGameMode.h"

bool CGameMode::HandleItemBoxWindowRequest(int64_t, int64_t, int64_t, int64_t, int64_t, int64_t& answer) {
    answer = 0;
    return false;
}
