#include "ui/windows/misc/MiscWindows.h"

#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/misc/UIRebirthWnd.h"

void RegisterMiscWindows() {
    UIWindowMgr::RegisterWindowClass(UIRebirthWnd::kWindowId, [] { return new UIRebirthWnd; });
}
