#include "ui/windows/progress_events_options/roulette/RouletteWindows.h"

#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/roulette/CRoulletteMgr.h"

void RegisterRouletteWindows() {
    // Closing the roulette forgets its board; the server sends it again on the next opening.
    UIWindowMgr::RegisterCloseStep(269, [] { CRoulletteMgr::GetInstance().Reset(); });
}
