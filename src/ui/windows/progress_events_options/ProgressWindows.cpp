/*
 * Gathers the registration of the whole family in one call, handing over to one function per group
 * of windows. It creates no window itself. It must run before code asks the window manager for one
 * of these windows by id, and a group added later needs its own call here, or its ids stay unknown
 * to the factory.
 */
#include "ui/windows/progress_events_options/ProgressWindows.h"

#include "ui/windows/progress_events_options/achievement/AchievementWindows.h"
#include "ui/windows/progress_events_options/events/AntiBotWindows.h"
#include "ui/windows/progress_events_options/events/attendance/AttendanceWindows.h"
#include "ui/windows/progress_events_options/events/queue/EntryQueueWindows.h"
#include "ui/windows/progress_events_options/events/social/SocialWindows.h"
#include "ui/windows/progress_events_options/utility/UtilityWindows.h"
#include "ui/windows/progress_events_options/utility/small/SmallWindows.h"
#include "ui/windows/progress_events_options/options/OptionWindows.h"
#include "ui/windows/progress_events_options/quest/QuestWindows.h"
#include "ui/windows/progress_events_options/roulette/RouletteWindows.h"
#include "ui/windows/progress_events_options/skill/SkillWindows.h"

void RegisterProgressWindows() {
    RegisterAchievementWindows();
    RegisterQuestWindows();
    RegisterRouletteWindows();
    RegisterSkillWindows();
    RegisterAntiBotWindows();
    RegisterAttendanceWindows();
    RegisterEntryQueueWindows();
    RegisterSocialWindows();
    RegisterUtilityWindows();
    RegisterSmallWindows();
    RegisterOptionWindows();
}
