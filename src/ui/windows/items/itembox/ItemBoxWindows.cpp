// Installs the window classes of the synthesis and upgrade item boxes and
// the Lua functions through which their tables name the ingredients.
#include "ui/windows/items/ItemWindows.h"

#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/itembox/LeporeBoxTables.h"
#include "ui/windows/items/itembox/UILeporeBoxWnd.h"
#include "ui/windows/items/itembox/UILeporeUpgradeBoxWnd.h"

void RegisterItemBoxWindows() {
    UIWindowMgr::RegisterWindowClass(UILeporeBoxWnd::kWindowId, [] { return new UILeporeBoxWnd; });
    UIWindowMgr::RegisterWindowClass(UILeporeUpgradeBoxWnd::kWindowId, [] { return new UILeporeUpgradeBoxWnd; });
    tal::itembox::InstallBoxLuaFunctions();
}
