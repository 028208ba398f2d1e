/*
 * Makes the attendance calendar and the mileage badge creatable by window id, and gives scripts
 * the function that adds banner pictures. It has to run before the banner calls its script, which
 * uses that function.
 */
#include "ui/windows/progress_events_options/events/attendance/AttendanceWindows.h"

#include "script/LuaCFunctions.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/events/attendance/UICheckAttendanceWnd.h"
#include "ui/windows/progress_events_options/events/attendance/UICheckAttendanceWnd_Banner.h"
#include "ui/windows/progress_events_options/events/attendance/UIMileageWnd.h"

void RegisterAttendanceWindows() {
    UIWindowMgr::RegisterWindowClass(UICheckAttendanceWnd::kWindowId, [] { return new UICheckAttendanceWnd; });
    UIWindowMgr::RegisterWindowClass(UIMileageWnd::kWindowId, [] { return new UIMileageWnd; });
    tal::lua::SetMainStateFunction("add_checkAttendance_banner", UICheckAttendanceWnd_Banner::AddFromScript);
}
