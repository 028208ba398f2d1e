/*
 * Ties the window ids of the guild storage log, the account-limited tool and the pet evolution
 * window to factories, each returning a newly allocated window, so that UIWindowMgr can create
 * them from the id alone.
 */
#include "ui/windows/progress_events_options/utility/UtilityWindows.h"

#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/utility/UIAccountLimitedToolWnd.h"
#include "ui/windows/progress_events_options/utility/UIGuild_Storage_Log.h"
#include "ui/windows/progress_events_options/utility/UIPetEvolutionWnd.h"

void RegisterUtilityWindows() {
    UIWindowMgr::RegisterWindowClass(UIGuild_Storage_Log::kWindowId, [] { return new UIGuild_Storage_Log; });
    UIWindowMgr::RegisterWindowClass(UIAccountLimitedToolWnd::kWindowId, [] { return new UIAccountLimitedToolWnd; });
    UIWindowMgr::RegisterWindowClass(UIPetEvolutionWnd::kWindowId, [] { return new UIPetEvolutionWnd; });
}
