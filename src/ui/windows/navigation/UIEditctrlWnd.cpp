#include "ui/windows/navigation/UIEditctrlWnd.h"
