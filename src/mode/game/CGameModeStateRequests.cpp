// The requests of restart and quit from the state windows.
#include "mode/game/CGameMode.h"

bool CGameMode::HandleStateWindowRequest(int64_t message, int64_t a, int64_t b, int64_t c, int64_t d, int64_t& answer) {
    (void)message, (void)a, (void)b, (void)c, (void)d, (void)answer;
    return false;
}
