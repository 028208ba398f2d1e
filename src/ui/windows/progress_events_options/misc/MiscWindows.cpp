/*
 * Registers three window classes with the window manager under their ids; no window is made here,
 * as each factory creates a new one only when it is called.
 */
#include "ui/windows/progress_events_options/misc/MiscWindows.h"

#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/misc/UIAccountLimitedToolWnd.h"
#include "ui/windows/progress_events_options/misc/UIGuild_Storage_Log.h"
#include "ui/windows/progress_events_options/misc/UIPetEvolutionWnd.h"

void RegisterProgressMiscWindows() {
    UIWindowMgr::RegisterWindowClass(UIGuild_Storage_Log::kWindowId, [] { return new UIGuild_Storage_Log; });
    UIWindowMgr::RegisterWindowClass(UIAccountLimitedToolWnd::kWindowId, [] { return new UIAccountLimitedToolWnd; });
    UIWindowMgr::RegisterWindowClass(UIPetEvolutionWnd::kWindowId, [] { return new UIPetEvolutionWnd; });
}
