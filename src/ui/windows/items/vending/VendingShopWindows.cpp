// Installs the window classes of the cart, the sale stock, the own and other
// players' shops and the sale log.
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/vending/UIMerchantItemLogWnd.h"
#include "ui/windows/items/vending/UIMerchantItemMyShopWnd.h"
#include "ui/windows/items/vending/UIMerchantItemPurchaseMSGWnd.h"
#include "ui/windows/items/vending/UIMerchantItemPurchaseWnd.h"
#include "ui/windows/items/vending/UIMerchantItemShopWnd.h"
#include "ui/windows/items/vending/UIMerchantItemWnd.h"
#include "ui/windows/items/vending/UIMerchantMirrorItemWnd.h"

// Registers under fixed number ids. Where one class serves several ids, the constructor argument
// tells its forms apart, so an id and its argument have to be changed as a pair.
void RegisterVendingShopWindows() {
    UIWindowMgr::RegisterWindowClass(40, [] { return new UIMerchantItemWnd; });
    // Three ids share this class: 42 gets 0, 175 gets 1 and 179 gets 2.
    UIWindowMgr::RegisterWindowClass(42, [] { return new UIMerchantMirrorItemWnd(0); });
    UIWindowMgr::RegisterWindowClass(175, [] { return new UIMerchantMirrorItemWnd(1); });
    UIWindowMgr::RegisterWindowClass(179, [] { return new UIMerchantMirrorItemWnd(2); });
    // This class and the next two come in pairs of ids, 0 for the lower id and 1 for the higher:
    // 45 and 176, 43 and 177, 44 and 178.
    UIWindowMgr::RegisterWindowClass(45, [] { return new UIMerchantItemMyShopWnd(0); });
    UIWindowMgr::RegisterWindowClass(176, [] { return new UIMerchantItemMyShopWnd(1); });
    UIWindowMgr::RegisterWindowClass(43, [] { return new UIMerchantItemShopWnd(0); });
    UIWindowMgr::RegisterWindowClass(177, [] { return new UIMerchantItemShopWnd(1); });
    UIWindowMgr::RegisterWindowClass(44, [] { return new UIMerchantItemPurchaseWnd(0); });
    UIWindowMgr::RegisterWindowClass(178, [] { return new UIMerchantItemPurchaseWnd(1); });
    UIWindowMgr::RegisterWindowClass(230, [] { return new UIMerchantItemPurchaseMSGWnd; });
    // Here the argument is the window id itself, not a small form number.
    UIWindowMgr::RegisterWindowClass(257, [] { return new UIMerchantItemLogWnd(257); });
    UIWindowMgr::RegisterWindowClass(258, [] { return new UIMerchantItemLogWnd(258); });
}
