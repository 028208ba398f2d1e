#include "ui/windows/shortcut/UIHotKeyWnd.h"
