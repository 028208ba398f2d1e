#include "ui/windows/progress_events_options/misc/MiscWindows.h"

void RegisterMiscWindows() {}
