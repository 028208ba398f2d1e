// The requests of the NPC shop, purchase, sell and conversion carts and the para shop.
#include "mode/game/CGameMode.h"

bool CGameMode::HandleNpcDealWindowRequest(int64_t, int64_t, int64_t, int64_t, int64_t, int64_t& answer) {
    answer = 0;
    return false;
}
