// Registers party settings, invitation and emotions.
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"

void RegisterPartyEmotionWindows() {}
