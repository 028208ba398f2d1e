// Registers whisper windows and the prohibition list.
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIProhibitListWnd.h"
#include "ui/windows/common/UIWhisperWnd.h"

void RegisterWhisperWindows() {
    // Whisper windows come only from the manager's message 14, never by id.
    UIWindowMgr::RegisterWhisperWindowClass([] { return static_cast<UIWindow*>(new UIWhisperWnd); });
    UIWindowMgr::RegisterWindowClass(UIProhibitListWnd::kWindowId,
                                     [] { return static_cast<UIWindow*>(new UIProhibitListWnd); });
}
