/*
 * Makes the achievement list and tracing windows known to the window manager, which calls these
 * factories when one is asked for by id.
 */
#include "ui/windows/progress_events_options/achievement/AchievementWindows.h"

#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/achievement/UIAchTracingWnd.h"
#include "ui/windows/progress_events_options/achievement/UIAchievementWnd.h"

void RegisterAchievementWindows() {
    UIWindowMgr::RegisterWindowClass(UIAchievementWnd::kWindowId, [] { return new UIAchievementWnd; });
    UIWindowMgr::RegisterWindowClass(UIAchTracingWnd::kWindowId, [] { return new UIAchTracingWnd; });
}
