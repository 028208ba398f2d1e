#include "ui/windows/progress_events_options/quest/QuestWindows.h"

void RegisterQuestWindows() {}
