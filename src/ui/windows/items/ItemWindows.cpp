#include "ui/windows/items/ItemWindows.h"

#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/UILeporeBoxWnd.h"
#include "ui/windows/items/UIRefiningWnd.h"

void RegisterItemFamilyWindows() {
    UIWindowMgr::RegisterWindowClass(UILeporeBoxWnd::kWindowId, [] { return new UILeporeBoxWnd; });
    UIWindowMgr::RegisterWindowClass(UIRefiningWnd::kWindowId, [] { return new UIRefiningWnd; });
    RegisterInventoryWindows();
    RegisterStorageWindows();
    RegisterNpcShopWindows();
    RegisterVendingSetupWindows();
    RegisterVendingShopWindows();
    RegisterBarterWindows();
}
