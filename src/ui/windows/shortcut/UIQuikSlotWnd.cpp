#include "ui/windows/shortcut/UIQuikSlotWnd.h"
