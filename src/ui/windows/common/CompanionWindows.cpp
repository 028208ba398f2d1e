// Registers companion and monster information windows.
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIHomunInfoWnd.h"
#include "ui/windows/common/UIMerInfoWnd.h"
#include "ui/windows/common/UIMonsterInfoWnd.h"
#include "ui/windows/common/UIPetInfoWnd.h"

// Ties each window id to a lambda that runs new only when called, so no window is built during
// registration. The id and the class on one line must belong together, because a mismatched pair
// would still compile.
void RegisterCompanionWindows() {
    UIWindowMgr::RegisterWindowClass(UIPetInfoWnd::kWindowId, [] { return new UIPetInfoWnd; });
    UIWindowMgr::RegisterWindowClass(UIMonsterInfoWnd::kWindowId, [] { return new UIMonsterInfoWnd; });
    // ---- homunculus and mercenary ----
    UIWindowMgr::RegisterWindowClass(UIHomunInfoWnd::kWindowId, [] { return new UIHomunInfoWnd; });
    UIWindowMgr::RegisterWindowClass(UIMerInfoWnd::kWindowId, [] { return new UIMerInfoWnd; });
}
