#include "ui/windows/shortcut/UIShortCutWnd.h"
