// Registers the bank and the book.
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIBank_NewWnd.h"
#include "ui/windows/common/UIBookWnd.h"

// Each captureless lambda is a factory that returns a new window on every call, filed under that
// class's own id.
void RegisterBankBookWindows() {
    UIWindowMgr::RegisterWindowClass(UIBank_NewWnd::kWindowId, [] { return new UIBank_NewWnd; });
    UIWindowMgr::RegisterWindowClass(UIBookWnd::kWindowId, [] { return new UIBookWnd; });
}
