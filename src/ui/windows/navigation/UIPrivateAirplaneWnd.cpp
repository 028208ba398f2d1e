#include "ui/windows/navigation/UIPrivateAirplaneWnd.h"
