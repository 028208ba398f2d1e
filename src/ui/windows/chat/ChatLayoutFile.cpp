#include "ui/windows/chat/ChatLayoutFile.h"
