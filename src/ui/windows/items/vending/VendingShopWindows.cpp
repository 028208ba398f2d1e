// Installs the window classes of the cart, the own and other players' shops and the sale log.
#include "ui/windows/items/ItemWindows.h"

void RegisterVendingShopWindows() {}
