#include "ui/windows/chat/UISubChatMiniWnd.h"
