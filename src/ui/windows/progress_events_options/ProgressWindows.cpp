#include "ui/windows/progress_events_options/ProgressWindows.h"

#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/achievement/AchievementWindows.h"
#include "ui/windows/progress_events_options/events/UICaptchaPreviewWnd.h"
#include "ui/windows/progress_events_options/events/UICaptchaRegisterWnd.h"
#include "ui/windows/progress_events_options/events/UIMacroDetectorWnd.h"
#include "ui/windows/progress_events_options/events/UIMacroReporterWnd.h"
#include "ui/windows/progress_events_options/quest/QuestWindows.h"
#include "ui/windows/progress_events_options/roulette/RouletteWindows.h"
#include "ui/windows/progress_events_options/skill/SkillWindows.h"

void RegisterProgressWindows() {
    UIWindowMgr::RegisterWindowClass(UICaptchaRegisterWnd::kWindowId, [] { return new UICaptchaRegisterWnd; });
    UIWindowMgr::RegisterWindowClass(UIMacroDetectorWnd::kWindowId, [] { return new UIMacroDetectorWnd; });
    UIWindowMgr::RegisterWindowClass(UIMacroReporterWnd::kWindowId, [] { return new UIMacroReporterWnd; });
    UIWindowMgr::RegisterWindowClass(UICaptchaPreviewWnd::kWindowId, [] { return new UICaptchaPreviewWnd; });
    RegisterAchievementWindows();
    RegisterQuestWindows();
    RegisterRouletteWindows();
    RegisterSkillWindows();
}
