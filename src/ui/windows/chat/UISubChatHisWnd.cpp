#include "ui/windows/chat/UISubChatHisWnd.h"
