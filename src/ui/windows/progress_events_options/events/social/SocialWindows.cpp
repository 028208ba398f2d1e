#include "ui/windows/progress_events_options/events/social/SocialWindows.h"

void RegisterSocialWindows() {}
