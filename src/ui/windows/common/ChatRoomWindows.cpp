// Registers chat rooms and their set-up boxes.
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"

void RegisterChatRoomWindows() {}
