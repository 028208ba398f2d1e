// Registers the menu icon bar, shortcut guide and skill description windows.
#include "ui/windows/common/CommonWindows.h"

void RegisterMenuBarWindows() {}
