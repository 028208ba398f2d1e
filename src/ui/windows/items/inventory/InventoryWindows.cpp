// Installs the window classes of the inventory and the item-count window.
#include "ui/windows/items/ItemWindows.h"

void RegisterInventoryWindows() {}
