// Registers the equipment windows.
#include "ui/windows/common/CommonWindows.h"

void RegisterEquipWindows() {}
