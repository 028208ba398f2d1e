// The requests of the styling shop, its look, preview figure and purchase panel.
#include "mode/game/CGameMode.h"

bool CGameMode::HandleStylingWindowRequest(int64_t, int64_t, int64_t, int64_t, int64_t, int64_t& answer) {
    answer = 0;
    return false;
}
