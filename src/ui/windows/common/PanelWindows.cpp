// Registers the basic information, status and level-up notice windows.
#include "ui/windows/common/CommonWindows.h"

void RegisterPanelWindows() {}
