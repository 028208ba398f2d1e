// Registers the NPC dialog and warp choice windows.
#include "ui/windows/common/CommonWindows.h"

void RegisterNpcWindows() {}
