// The requests of the synthesis and upgrade item boxes. The boxes build and
// send their make, upgrade and close packets themselves: no game-mode
// message is theirs.
#include "mode/game/CGameMode.h"

bool CGameMode::HandleItemBoxWindowRequest(int64_t, int64_t, int64_t, int64_t, int64_t, int64_t& answer) {
    answer = 0;
    return false;
}
