// Registers the pop-up menu, command list and small input windows.
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UICommandListWnd.h"
#include "ui/windows/common/UIMenuWnd.h"
#include "ui/windows/common/UITalkboxTrapInputWnd.h"

// The cast changes only the pointer type that the lambdas return. The object is still the concrete
// class, so virtual calls made through the UIWindow pointer reach that class's own overrides.
void RegisterPopupWindows() {
    UIWindowMgr::RegisterWindowClass(UIMenuWnd::kWindowId, [] { return static_cast<UIWindow*>(new UIMenuWnd); });
    UIWindowMgr::RegisterWindowClass(UICommandListWnd::kWindowId,
                                     [] { return static_cast<UIWindow*>(new UICommandListWnd); });
    UIWindowMgr::RegisterWindowClass(UITalkboxTrapInputWnd::kWindowId,
                                     [] { return static_cast<UIWindow*>(new UITalkboxTrapInputWnd); });
}
