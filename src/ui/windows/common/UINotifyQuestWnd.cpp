/*
 * A click asks for window 321 and raises it if there is one; the rest is inherited.
 */
#include "ui/windows/common/UINotifyQuestWnd.h"

#include "ui/framework/UIWindowMgr.h"

namespace {

constexpr int kNotifyQuestWindow = 321;

}  // namespace

void UINotifyQuestWnd::OpenTarget() {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    if (UIWindow* quests = mgr.MakeWindow(kNotifyQuestWindow)) mgr.BringToTop(quests);
}
