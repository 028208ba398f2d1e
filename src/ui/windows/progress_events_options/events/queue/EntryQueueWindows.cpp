#include "ui/windows/progress_events_options/events/queue/EntryQueueWindows.h"

void RegisterEntryQueueWindows() {}
