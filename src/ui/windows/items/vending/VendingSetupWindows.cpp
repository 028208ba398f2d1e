// Installs the window classes of the shop set-up windows.
#include "ui/windows/items/ItemWindows.h"

void RegisterVendingSetupWindows() {}
