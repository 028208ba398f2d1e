#include "ui/windows/navigation/UINavigationroadiconWnd.h"
