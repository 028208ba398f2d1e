// Registers whisper windows and the prohibition list.
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"

void RegisterWhisperWindows() {}
