// Installs the window classes of storage and its category and search windows.
#include "ui/windows/items/ItemWindows.h"

void RegisterStorageWindows() {}
