// The game state makes the barter-market managers through its host: they
// live above it, with the content stores. Its companion skill lists rebuild
// their windows through it too.
#include "contents/barter/CBarterMarketItemMgr.h"
#include "contents/barter/CExpandedBarterMarketItemMgr.h"
#include "mode/game/GameModeHosts.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

namespace tal {

bool GameModeStateHost::CreateBarterMarketItemMgr() { return CBarterMarketItemMgr::CreateInstance(); }
bool GameModeStateHost::CreateExpandedBarterMarketItemMgr() { return CExpandedBarterMarketItemMgr::CreateInstance(); }

void GameModeStateHost::DestroyBarterMarketItemMgrs() {
    CBarterMarketItemMgr::DestroyInstance();
    CExpandedBarterMarketItemMgr::DestroyInstance();
}

void GameModeStateHost::RedrawHomunSkillWindows() {
    if (UIWindow* list = UIWindowMgr::GetInstance().GetWindow(114)) list->SendMsg(nullptr, 23);
}

void GameModeStateHost::RedrawMercSkillWindows() {
    if (UIWindow* list = UIWindowMgr::GetInstance().GetWindow(126)) list->SendMsg(nullptr, 23);
}

}  // namespace tal
