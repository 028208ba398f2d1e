/*
 * Registers with the window manager a factory that creates the skill list window under its id.
 */
#include "ui/windows/progress_events_options/skill/SkillWindows.h"

#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/skill/UINewSkillListWnd.h"

void RegisterSkillWindows() {
    UIWindowMgr::RegisterWindowClass(UINewSkillListWnd::kWindowId, [] { return new UINewSkillListWnd; });
}
