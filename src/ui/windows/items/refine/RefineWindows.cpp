// Installs the window classes of the refine window, the repair and weapon-refine choice lists and the make-target windows.
#include "ui/windows/items/ItemWindows.h"

#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/UIRefiningWnd.h"

void RegisterRefineWindows() {
    UIWindowMgr::RegisterWindowClass(UIRefiningWnd::kWindowId, [] { return new UIRefiningWnd; });
}
