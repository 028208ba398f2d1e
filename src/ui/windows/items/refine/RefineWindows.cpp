// Installs the window classes of the refine window, the repair and weapon-refine choice lists and the make-target windows.
#include "ui/windows/items/ItemWindows.h"

#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/refine/UIItemRepairWnd.h"
#include "ui/windows/items/refine/UIMakeTargetListWnd.h"
#include "ui/windows/items/refine/UIMakeTargetProcessWnd.h"
#include "ui/windows/items/refine/UIMakeTargetResultWnd.h"
#include "ui/windows/items/refine/UIRefiningWnd.h"
#include "ui/windows/items/refine/UIWeaponRefineWnd.h"

// Pairs a window id with a small factory for each class, so registering builds no window; the
// lambda makes a fresh object on the heap when it is called. The id has to be the class's own
// kWindowId, since the windows find and delete themselves and each other by that number. The
// make-target list opens the process window this way, by id alone.
void RegisterRefineWindows() {
    UIWindowMgr::RegisterWindowClass(UIRefiningWnd::kWindowId, [] { return new UIRefiningWnd; });
    UIWindowMgr::RegisterWindowClass(UIItemRepairWnd::kWindowId, [] { return new UIItemRepairWnd; });
    UIWindowMgr::RegisterWindowClass(UIWeaponRefineWnd::kWindowId, [] { return new UIWeaponRefineWnd; });
    UIWindowMgr::RegisterWindowClass(UIMakeTargetListWnd::kWindowId, [] { return new UIMakeTargetListWnd; });
    UIWindowMgr::RegisterWindowClass(UIMakeTargetProcessWnd::kWindowId, [] { return new UIMakeTargetProcessWnd; });
    UIWindowMgr::RegisterWindowClass(UIMakeTargetResultWnd::kWindowId, [] { return new UIMakeTargetResultWnd; });
}
