// Registers the pop-up menu, command list and small input windows.
#include "ui/windows/common/CommonWindows.h"

void RegisterPopupWindows() {}
