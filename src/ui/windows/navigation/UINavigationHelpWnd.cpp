#include "ui/windows/navigation/UINavigationHelpWnd.h"
