// Registers companion and monster information windows.
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"

void RegisterCompanionWindows() {}
