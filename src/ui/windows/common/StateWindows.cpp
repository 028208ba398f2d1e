// Registers the wait, loading, tool tip, restart, notice-confirm, quit and disconnect windows.
#include "ui/windows/common/CommonWindows.h"

void RegisterStateWindows() {}
