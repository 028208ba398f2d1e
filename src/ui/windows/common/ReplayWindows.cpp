// Registers replay file list, playback and recording controls.
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"

void RegisterReplayWindows() {}
