/*
 * Registers the small windows' classes with the window manager, pairing each class's own kWindowId
 * with a factory that makes it.
 */
#include "ui/windows/progress_events_options/misc/small/SmallWindows.h"

#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/misc/small/UIIllustWnd.h"
#include "ui/windows/progress_events_options/misc/small/UINoteWnd.h"
#include "ui/windows/progress_events_options/misc/small/UIOpenMailBoxWnd.h"
#include "ui/windows/progress_events_options/misc/small/UIRPImageWnd2.h"
#include "ui/windows/progress_events_options/misc/small/UISecondCostumeWnd.h"
#include "ui/windows/progress_events_options/misc/small/UIShowWarpWnd.h"
#include "ui/windows/progress_events_options/misc/small/UITransMenuWnd.h"
#include "ui/windows/progress_events_options/misc/small/UIViewCameraInfoWnd.h"

// Must run before one of these windows is asked for by id. The factories capture nothing and keep
// no instance, so each call gives a fresh, default-constructed window. A new small window needs
// its header included above and a line here, with a kWindowId that no other registered class uses.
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
