// Registers the menu icon bar, shortcut guide and skill description windows.
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIHotkeyGuideWnd.h"
#include "ui/windows/common/UIMenuIconWnd.h"
#include "ui/windows/common/UISkillDescribeWnd.h"
#include "ui/windows/common/UISkillNameChangeWnd.h"

// The factories capture nothing, so they remain usable after this function has returned. Each call
// makes a separate window with new and gives it to the caller as a bare pointer, so these lines
// keep no instance to share.
void RegisterMenuBarWindows() {
    UIWindowMgr::RegisterWindowClass(UIMenuIconWnd::kWindowId, [] { return new UIMenuIconWnd; });
    UIWindowMgr::RegisterWindowClass(UIHotkeyGuideWnd::kWindowId, [] { return new UIHotkeyGuideWnd; });
    UIWindowMgr::RegisterWindowClass(UISkillDescribeWnd::kWindowId, [] { return new UISkillDescribeWnd; });
    UIWindowMgr::RegisterWindowClass(UISkillNameChangeWnd::kWindowId, [] { return new UISkillNameChangeWnd; });
}
