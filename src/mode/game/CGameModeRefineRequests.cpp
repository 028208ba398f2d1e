// The requests of the refine window, the repair and weapon-refine choice lists and the make-target windows.
#include "mode/game/CGameMode.h"

bool CGameMode::HandleRefineWindowRequest(int64_t, int64_t, int64_t, int64_t, int64_t, int64_t& answer) {
    answer = 0;
    return false;
}
