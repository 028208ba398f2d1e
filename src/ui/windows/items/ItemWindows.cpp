/*
 * Forwards to one registration function per window family, in a fixed order; a new family needs
 * its own call here.
 */
#include "ui/windows/items/ItemWindows.h"

void RegisterItemFamilyWindows() {
    RegisterInventoryWindows();
    RegisterStorageWindows();
    RegisterNpcShopWindows();
    RegisterVendingSetupWindows();
    RegisterVendingShopWindows();
    RegisterBarterWindows();
    RegisterRefineWindows();
    RegisterCashShopWindows();
    RegisterEquipmentWindows();
    RegisterStylingWindows();
    RegisterItemBoxWindows();
}
