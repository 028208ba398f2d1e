// Registers the item description, notice, selection list, cart and taming windows.
#include "ui/windows/common/CommonWindows.h"

void RegisterCommonItemWindows() {}
