/*
 * Ties the ids of the misc folder's windows to lambdas that create them, so the window manager can
 * make each one by id without knowing its class.
 */
#include "ui/windows/misc/MiscWindows.h"

#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/misc/CUICollectionSystemWnd.h"
#include "ui/windows/misc/UIChangeNameWnd.h"
#include "ui/windows/misc/UIMemorialDunWnd.h"
#include "ui/windows/misc/UIRebirthWnd.h"
#include "ui/windows/misc/UISelCharForUServerWnd.h"

// Ids come from each class's kWindowId, so changing one in its header, such as 129, changes it
// here too.
void RegisterMiscWindows() {
    UIWindowMgr::RegisterWindowClass(UIRebirthWnd::kWindowId, [] { return new UIRebirthWnd; });
    // ---- character choice, rename, collection ----
    UIWindowMgr::RegisterWindowClass(UIChangeNameWnd::kWindowId, [] { return new UIChangeNameWnd; });
    UIWindowMgr::RegisterWindowClass(CUICollectionSystemWnd::kWindowId, [] { return new CUICollectionSystemWnd; });
    UIWindowMgr::RegisterWindowClass(UISelCharForUServerWnd::kWindowId, [] { return new UISelCharForUServerWnd; });
    // ---- memorial dungeon ----
    UIWindowMgr::RegisterWindowClass(UIMemorialDunWnd::kWindowId, [] { return new UIMemorialDunWnd; });
}
