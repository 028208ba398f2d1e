// The game state makes the barter-market managers through its host: they
// live above it, with the content stores.
#include "contents/barter/CBarterMarketItemMgr.h"
#include "contents/barter/CExpandedBarterMarketItemMgr.h"
#include "mode/game/GameModeHosts.h"

namespace tal {

bool GameModeStateHost::CreateBarterMarketItemMgr() { return CBarterMarketItemMgr::CreateInstance(); }
bool GameModeStateHost::CreateExpandedBarterMarketItemMgr() { return CExpandedBarterMarketItemMgr::CreateInstance(); }

void GameModeStateHost::DestroyBarterMarketItemMgrs() {
    CBarterMarketItemMgr::DestroyInstance();
    CExpandedBarterMarketItemMgr::DestroyInstance();
}

}  // namespace tal
