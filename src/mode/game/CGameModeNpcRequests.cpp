// The requests of NPC dialogs and the warp choice.
#include "mode/game/CGameMode.h"

bool CGameMode::HandleNpcRequest(int64_t message, int64_t a, int64_t b, int64_t c, int64_t d, int64_t& answer) {
    (void)message, (void)a, (void)b, (void)c, (void)d, (void)answer;
    return false;
}
