/*
 * Ties five window ids to functions that build their windows. Registering builds no window: each
 * function creates a new object when it is called. The id comes from the window class itself, so
 * the number is kept in one place.
 */
#include "ui/windows/shortcut/ShortcutWindows.h"

#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/shortcut/UIButtonsOfBasicWnd.h"
#include "ui/windows/shortcut/UIEscOptionWnd.h"
#include "ui/windows/shortcut/UIHotKeyWnd.h"
#include "ui/windows/shortcut/UIQuikSlotWnd.h"
#include "ui/windows/shortcut/UIShortCutWnd.h"

void RegisterShortcutWindows() {
    UIWindowMgr::RegisterWindowClass(UIShortCutWnd::kWindowId, [] { return new UIShortCutWnd; });
    UIWindowMgr::RegisterWindowClass(UIQuikSlotWnd::kWindowId, [] { return new UIQuikSlotWnd; });
    UIWindowMgr::RegisterWindowClass(UIHotKeyWnd::kWindowId, [] { return new UIHotKeyWnd; });
    UIWindowMgr::RegisterWindowClass(UIEscOptionWnd::kWindowId, [] { return new UIEscOptionWnd; });
    UIWindowMgr::RegisterWindowClass(UIButtonsOfBasicWnd::kWindowId, [] { return new UIButtonsOfBasicWnd; });
}
