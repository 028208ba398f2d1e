/*
 * Ties each window id to a function that makes the window, so the window manager can build it from
 * the id. Registration itself creates no window: each lambda captures nothing and runs its new
 * when called. RegisterOccasionWindows therefore has to run before these ids are asked for.
 */
#include "ui/windows/occasions/OccasionWindows.h"

#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/occasions/CUICollectionSystemWnd.h"
#include "ui/windows/occasions/UIChangeNameWnd.h"
#include "ui/windows/occasions/UIMemorialDunWnd.h"
#include "ui/windows/occasions/UIRebirthWnd.h"
#include "ui/windows/occasions/UISelCharForUServerWnd.h"

void RegisterOccasionWindows() {
    UIWindowMgr::RegisterWindowClass(UIRebirthWnd::kWindowId, [] { return new UIRebirthWnd; });
    // ---- character choice, rename, collection ----
    UIWindowMgr::RegisterWindowClass(UIChangeNameWnd::kWindowId, [] { return new UIChangeNameWnd; });
    UIWindowMgr::RegisterWindowClass(CUICollectionSystemWnd::kWindowId, [] { return new CUICollectionSystemWnd; });
    UIWindowMgr::RegisterWindowClass(UISelCharForUServerWnd::kWindowId, [] { return new UISelCharForUServerWnd; });
    // ---- memorial dungeon ----
    UIWindowMgr::RegisterWindowClass(UIMemorialDunWnd::kWindowId, [] { return new UIMemorialDunWnd; });
}
