/*
 * A click asks for window 37 and raises it if there is one; the icon and message handling are
 * inherited.
 */
#include "ui/windows/common/UINotifyJobLevelUpWnd.h"

#include "ui/framework/UIWindowMgr.h"

namespace {

constexpr int kNotifyJobSkillListWnd = 37;

}  // namespace

void UINotifyJobLevelUpWnd::OpenTarget() {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    if (UIWindow* skills = mgr.MakeWindow(kNotifyJobSkillListWnd)) mgr.BringToTop(skills);
}
