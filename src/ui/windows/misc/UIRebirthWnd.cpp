#include "ui/windows/misc/UIRebirthWnd.h"
