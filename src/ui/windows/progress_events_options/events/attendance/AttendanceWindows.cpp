#include "ui/windows/progress_events_options/events/attendance/AttendanceWindows.h"

void RegisterAttendanceWindows() {}
