#include "ui/windows/shortcut/UIEscOptionWnd.h"
