#include "ui/windows/shortcut/UIButtonsOfBasicWnd.h"
