// Installs the window classes of the synthesis and upgrade item boxes.
#include "ui/windows/items/ItemWindows.h"

#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/UILeporeBoxWnd.h"

void RegisterItemBoxWindows() {
    UIWindowMgr::RegisterWindowClass(UILeporeBoxWnd::kWindowId, [] { return new UILeporeBoxWnd; });
}
