#include "ui/windows/navigation/UINavigationRuideWnd.h"
