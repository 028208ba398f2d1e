// Installs the window classes of the cash shop, its cart, goods cells and banner.
#include "script/LuaCFunctions.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/cashshop/UICashShopWnd.h"
#include "ui/windows/items/cashshop/UICashShopWnd_Banner.h"

void RegisterCashShopWindows() {
    UIWindowMgr::RegisterWindowClass(UICashShopWnd::kWindowId, [] { return new UICashShopWnd; });
    tal::lua::SetMainStateFunction("add_cashshop_banner", UICashShopWnd_Banner::AddFromScript);
}
