#include "ui/windows/navigation/NavigationWindows.h"

#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/navigation/NaviMgrWindowSource.h"
#include "ui/windows/navigation/UIEditctrlWnd.h"
#include "ui/windows/navigation/UIMiniMapWnd.h"
#include "ui/windows/navigation/UINavigationHelpWnd.h"
#include "ui/windows/navigation/UINavigationRuideWnd.h"
#include "ui/windows/navigation/UINavigationV4Wnd.h"
#include "ui/windows/navigation/UINavigationroadiconWnd.h"

void RegisterNavigationWindows() {
    InstallNaviMgrWindowSource();
    UIWindowMgr::RegisterWindowClass(UINavigationV4Wnd::kWindowId, [] { return new UINavigationV4Wnd; });
    UIWindowMgr::SetNaviMinimizeCheck(&NaviWindowWantsAutoMinimize);
    UIWindowMgr::RegisterWindowClass(UINavigationRuideWnd::kWindowId, [] { return new UINavigationRuideWnd; });
    UIWindowMgr::RegisterWindowClass(UINavigationroadiconWnd::kWindowId, [] { return new UINavigationroadiconWnd; });
    UIWindowMgr::RegisterWindowClass(UINavigationHelpWnd::kWindowId, [] { return new UINavigationHelpWnd; });
    UIWindowMgr::RegisterWindowClass(UIMiniMapWnd::kWindowId, [] { return new UIMiniMapWnd; });
    UIWindowMgr::RegisterWindowClass(UIEditctrlWnd::kWindowId, [] { return new UIEditctrlWnd; });
}
