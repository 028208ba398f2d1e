// The requests of the party recruitment board, its register and apply windows, the party join requests and the clan windows.
#include "mode/game/CGameMode.h"

bool CGameMode::HandleRecruitmentWindowRequest(int64_t, int64_t, int64_t, int64_t, int64_t, int64_t& answer) {
    answer = 0;
    return false;
}
