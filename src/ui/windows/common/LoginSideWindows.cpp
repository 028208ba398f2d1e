// Registers the second-password keypad and the notice window.
#include "ui/windows/common/CommonWindows.h"

void RegisterLoginSideWindows() {}
