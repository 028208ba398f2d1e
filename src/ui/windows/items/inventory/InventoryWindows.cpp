// Installs the window classes of the inventory and the item-count window.
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/inventory/UIItemDropCntWnd.h"
#include "ui/windows/items/inventory/UIItemWnd.h"

void RegisterInventoryWindows() {
    UIWindowMgr::RegisterWindowClass(UIItemWnd::kWindowId, [] { return new UIItemWnd; });
    UIWindowMgr::RegisterWindowClass(UIItemDropCntWnd::kWindowId, [] { return new UIItemDropCntWnd; });
}
