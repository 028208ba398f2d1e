// Installs the window classes of the barter markets, item merge and the companion skill lists.
#include "ui/windows/items/ItemWindows.h"

void RegisterBarterWindows() {}
