/*
 * Hands UIWindowMgr one factory for each small window, keyed by the kWindowId its class declares,
 * so other code can ask for a window by number without including its header. The note's scroll
 * panel and wrapped label have no entry because UINoteWnd creates them itself as children.
 */
#include "ui/windows/progress_events_options/utility/small/SmallWindows.h"

#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/utility/small/UIIllustWnd.h"
#include "ui/windows/progress_events_options/utility/small/UINoteWnd.h"
#include "ui/windows/progress_events_options/utility/small/UIOpenMailBoxWnd.h"
#include "ui/windows/progress_events_options/utility/small/UIRPImageWnd2.h"
#include "ui/windows/progress_events_options/utility/small/UISecondCostumeWnd.h"
#include "ui/windows/progress_events_options/utility/small/UIShowWarpWnd.h"
#include "ui/windows/progress_events_options/utility/small/UITransMenuWnd.h"
#include "ui/windows/progress_events_options/utility/small/UIViewCameraInfoWnd.h"

// The factories capture nothing and pass no arguments, so a class listed here needs a default
// constructor; UIRPImageWnd2, for example, gives its base the argument 1 itself.
void RegisterSmallWindows() {
    UIWindowMgr::RegisterWindowClass(UIIllustWnd::kWindowId, [] { return new UIIllustWnd; });
    UIWindowMgr::RegisterWindowClass(UISecondCostumeWnd::kWindowId, [] { return new UISecondCostumeWnd; });
    UIWindowMgr::RegisterWindowClass(UIOpenMailBoxWnd::kWindowId, [] { return new UIOpenMailBoxWnd; });
    UIWindowMgr::RegisterWindowClass(UIViewCameraInfoWnd::kWindowId, [] { return new UIViewCameraInfoWnd; });
    UIWindowMgr::RegisterWindowClass(UITransMenuWnd::kWindowId, [] { return new UITransMenuWnd; });
    UIWindowMgr::RegisterWindowClass(UIShowWarpWnd::kWindowId, [] { return new UIShowWarpWnd; });
    UIWindowMgr::RegisterWindowClass(UIRPImageWnd2::kWindowId, [] { return new UIRPImageWnd2; });
    UIWindowMgr::RegisterWindowClass(UINoteWnd::kWindowId, [] { return new UINoteWnd; });
}
