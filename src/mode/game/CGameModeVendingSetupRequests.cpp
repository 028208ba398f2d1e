// The requests of the shop set-up windows.
#include "mode/game/CGameMode.h"

bool CGameMode::HandleVendingSetupWindowRequest(int64_t, int64_t, int64_t, int64_t, int64_t, int64_t& answer) {
    answer = 0;
    return false;
}
