#include "ui/windows/chat/ChatLogFiles.h"
