// The requests of the cart, the own and other players' shops and the sale log.
#include "mode/game/CGameMode.h"

bool CGameMode::HandleVendingShopWindowRequest(int64_t, int64_t, int64_t, int64_t, int64_t, int64_t& answer) {
    answer = 0;
    return false;
}
