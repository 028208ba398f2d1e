#include "ui/windows/progress_events_options/misc/small/SmallWindows.h"

void RegisterSmallWindows() {}
