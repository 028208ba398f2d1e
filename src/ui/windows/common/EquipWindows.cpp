// Registers the equipment windows: the player's own (10) and another
// character's (139), one class in two view kinds.
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIEquipWnd.h"

void RegisterEquipWindows() {
    UIWindowMgr::RegisterWindowClass(UIEquipWnd::kWindowId, [] { return new UIEquipWnd(UIEquipWnd::kOwnView); });
    UIWindowMgr::RegisterWindowClass(UIEquipWnd::kViewedWindowId,
                                     [] { return new UIEquipWnd(UIEquipWnd::kViewedView); });
}
