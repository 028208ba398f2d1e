/*
 * Registers the options window's class with the window manager.
 */
#include "ui/windows/progress_events_options/options/OptionWindows.h"

#include "ui/windows/progress_events_options/options/UIGraphicSettingWnd.h"

void RegisterOptionWindows() { RegisterGraphicSettingWindow(); }
