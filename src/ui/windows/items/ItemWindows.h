#pragma once
// Installs the window classes of the item family with the window factory
// (start-up, and tests that need them).
void RegisterItemFamilyWindows();

// One family each; RegisterItemFamilyWindows calls them all.
void RegisterInventoryWindows();
void RegisterStorageWindows();
void RegisterNpcShopWindows();
void RegisterVendingSetupWindows();
void RegisterVendingShopWindows();
void RegisterBarterWindows();
void RegisterRefineWindows();
void RegisterCashShopWindows();
void RegisterEquipmentWindows();
void RegisterStylingWindows();
void RegisterItemBoxWindows();
