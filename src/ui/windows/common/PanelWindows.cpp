// Registers the basic information, status and level-up notice windows.
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIBasicInfoWnd.h"
#include "ui/windows/common/UINotifyJobLevelUpWnd.h"
#include "ui/windows/common/UINotifyLevelUpWnd.h"
#include "ui/windows/common/UINotifyQuestWnd.h"
#include "ui/windows/common/UIStatusWnd.h"

// The ids are read from the classes' own constants, so changing a kWindowId needs no edit here.
// The level, job level and quest notices each have their own class and factory, so one can be
// given a different construction without touching the other two.
void RegisterPanelWindows() {
    UIWindowMgr::RegisterWindowClass(UIBasicInfoWnd::kWindowId, [] { return new UIBasicInfoWnd; });
    UIWindowMgr::RegisterWindowClass(UIStatusWnd::kWindowId, [] { return new UIStatusWnd; });
    UIWindowMgr::RegisterWindowClass(UINotifyLevelUpWnd::kWindowId, [] { return new UINotifyLevelUpWnd; });
    UIWindowMgr::RegisterWindowClass(UINotifyJobLevelUpWnd::kWindowId, [] { return new UINotifyJobLevelUpWnd; });
    UIWindowMgr::RegisterWindowClass(UINotifyQuestWnd::kWindowId, [] { return new UINotifyQuestWnd; });
}
