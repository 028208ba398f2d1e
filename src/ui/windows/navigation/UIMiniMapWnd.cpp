#include "ui/windows/navigation/UIMiniMapWnd.h"
