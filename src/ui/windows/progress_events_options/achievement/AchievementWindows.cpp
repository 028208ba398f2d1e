#include "ui/windows/progress_events_options/achievement/AchievementWindows.h"

void RegisterAchievementWindows() {}
