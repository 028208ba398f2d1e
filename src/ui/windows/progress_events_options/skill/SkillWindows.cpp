#include "ui/windows/progress_events_options/skill/SkillWindows.h"

void RegisterSkillWindows() {}
