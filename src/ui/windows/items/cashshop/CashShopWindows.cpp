// Installs the window classes of the cash shop, its cart, goods cells and banner.
#include "ui/windows/items/ItemWindows.h"

void RegisterCashShopWindows() {}
