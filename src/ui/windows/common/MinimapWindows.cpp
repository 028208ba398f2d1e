// Registers the minimap button, monster picture, graffiti, auto-reply and older cash shop windows.
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIAutoMessageWnd.h"
#include "ui/windows/common/UIGraffiStrboxWnd.h"
#include "ui/windows/common/UIMinimapZoomWnd.h"
#include "ui/windows/common/UIMonsterDisplayWnd.h"
#include "ui/windows/common/UInCashWnd.h"
#include "ui/windows/common/UInCash_CallWnd.h"

// The cast inside each lambda makes its deduced return type UIWindow* instead of a pointer to the
// concrete class, so the six factories have the same signature. The compiler needs the full class
// for both the new and the cast, so each window's header must stay included above, and a class
// unrelated to UIWindow is refused at compile time.
void RegisterMinimapWindows() {
    UIWindowMgr::RegisterWindowClass(UIMinimapZoomWnd::kWindowId, [] { return static_cast<UIWindow*>(new UIMinimapZoomWnd); });
    UIWindowMgr::RegisterWindowClass(UIMonsterDisplayWnd::kWindowId,
                                     [] { return static_cast<UIWindow*>(new UIMonsterDisplayWnd); });
    UIWindowMgr::RegisterWindowClass(UIGraffiStrboxWnd::kWindowId,
                                     [] { return static_cast<UIWindow*>(new UIGraffiStrboxWnd); });
    UIWindowMgr::RegisterWindowClass(UIAutoMessageWnd::kWindowId, [] { return static_cast<UIWindow*>(new UIAutoMessageWnd); });
    UIWindowMgr::RegisterWindowClass(UInCashWnd::kWindowId, [] { return static_cast<UIWindow*>(new UInCashWnd); });
    UIWindowMgr::RegisterWindowClass(UInCash_CallWnd::kWindowId, [] { return static_cast<UIWindow*>(new UInCash_CallWnd); });
}
