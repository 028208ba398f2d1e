#include "ui/windows/progress_events_options/options/OptionWindows.h"

void RegisterOptionWindows() {}
