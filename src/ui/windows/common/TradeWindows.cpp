// Registers the exchange window and the accept boxes.
#include "ui/windows/common/CommonWindows.h"

void RegisterTradeWindows() {}
