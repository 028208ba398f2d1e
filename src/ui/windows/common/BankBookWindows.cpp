// Registers the bank and the book.
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"

void RegisterBankBookWindows() {}
