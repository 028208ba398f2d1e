// Installs the window classes of the styling shop, its look, preview figure and purchase panel.
#include "ui/windows/items/ItemWindows.h"

void RegisterStylingWindows() {}
