// Installs the window classes of the equipment preview, the equipment swap panel and the NPC sprite window.
#include "ui/windows/items/ItemWindows.h"

void RegisterEquipmentWindows() {}
