#include "ui/windows/chat/UIBattleMsgOptionWnd.h"
