// Registers the minimap button, monster picture, graffiti, auto-reply and older cash shop windows.
#include "ui/windows/common/CommonWindows.h"

void RegisterMinimapWindows() {}
