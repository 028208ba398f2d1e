// Registers the tip box and the tip of the day.
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"

void RegisterTipWindows() {}
