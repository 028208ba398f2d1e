// The requests of the mail protocol, the mail inbox and the mail contents window.
#include "mode/game/CGameMode.h"

bool CGameMode::HandleMailWindowRequest(int64_t, int64_t, int64_t, int64_t, int64_t, int64_t& answer) {
    answer = 0;
    return false;
}
