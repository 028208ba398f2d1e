// Installs the window classes of the NPC shop, purchase, sell and conversion carts and the para shop.
#include "ui/windows/items/ItemWindows.h"

void RegisterNpcShopWindows() {}
