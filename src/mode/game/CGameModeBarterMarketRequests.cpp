// The requests of the barter markets, item merge and the companion skill lists.
#include "mode/game/CGameMode.h"

bool CGameMode::HandleBarterMarketWindowRequest(int64_t, int64_t, int64_t, int64_t, int64_t, int64_t& answer) {
    answer = 0;
    return false;
}
