// Installs the window classes of the styling shop, its look, preview figure and purchase panel.
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/styling/StylingTabPages.h"
#include "ui/windows/items/styling/UIStylingShopWnd.h"

void RegisterStylingWindows() {
    UIWindowMgr::RegisterWindowClass(UIStylingShopWnd::kWindowId, [] { return new UIStylingShopWnd; });
    RegisterStylingTabPages();
}
