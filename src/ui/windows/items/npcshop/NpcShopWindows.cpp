// Installs the window classes of the NPC shop, purchase, sell and conversion carts and the para shop.
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/npcshop/UIItemPurchaseWnd.h"
#include "ui/windows/items/npcshop/UIItemSellWnd2.h"
#include "ui/windows/items/npcshop/UIItemShopWnd2.h"
#include "ui/windows/items/npcshop/UIParaItemPurchaseWnd.h"
#include "ui/windows/items/npcshop/UIParaItemShopWnd.h"
#include "ui/windows/items/npcshop/UIParaResultWnd.h"

// Each lambda makes a new window whenever it runs and keeps no pointer to it, so the object
// belongs to whoever called it. The id is read from the class itself: a class that only inherited
// kWindowId would be registered under its base's id, so a new window class needs its own constant
// as well as a line here.
void RegisterNpcShopWindows() {
    UIWindowMgr::RegisterWindowClass(UIItemShopWnd::kWindowId, [] { return new UIItemShopWnd; });
    UIWindowMgr::RegisterWindowClass(UIItemShopWnd2::kWindowId, [] { return new UIItemShopWnd2; });
    UIWindowMgr::RegisterWindowClass(UIItemPurchaseWnd::kWindowId, [] { return new UIItemPurchaseWnd; });
    UIWindowMgr::RegisterWindowClass(UIItemSellWnd::kWindowId, [] { return new UIItemSellWnd; });
    UIWindowMgr::RegisterWindowClass(UIItemSellWnd2::kWindowId, [] { return new UIItemSellWnd2; });
    UIWindowMgr::RegisterWindowClass(UIParaItemShopWnd::kWindowId, [] { return new UIParaItemShopWnd; });
    UIWindowMgr::RegisterWindowClass(UIParaItemPurchaseWnd::kWindowId, [] { return new UIParaItemPurchaseWnd; });
    UIWindowMgr::RegisterWindowClass(UIParaResultWnd::kWindowId, [] { return new UIParaResultWnd; });
}
