// The requests of the cash shop, its cart, goods cells and banner.
#include "mode/game/CGameMode.h"

bool CGameMode::HandleCashShopWindowRequest(int64_t, int64_t, int64_t, int64_t, int64_t, int64_t& answer) {
    answer = 0;
    return false;
}
