// The requests of the mini party windows, the friend and party lists window and the friend options.
#include "mode/game/CGameMode.h"

bool CGameMode::HandlePartyWindowRequest(int64_t, int64_t, int64_t, int64_t, int64_t, int64_t& answer) {
    answer = 0;
    return false;
}
