// Installs the window classes of the shop set-up windows.
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/vending/UIMerchantShopMakeWnd.h"

void RegisterVendingSetupWindows() {
    UIWindowMgr::RegisterWindowClass(UIMerchantShopMakeWnd::kVendingWindowId, [] { return new UIMerchantShopMakeWnd(0); });
    UIWindowMgr::RegisterWindowClass(UIMerchantShopMakeWnd::kBuyingWindowId, [] { return new UIMerchantShopMakeWnd(1); });
}
