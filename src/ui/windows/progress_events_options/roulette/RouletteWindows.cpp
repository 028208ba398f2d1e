/*
 * Hooks the roulette into the program: the window manager learns how to make both windows by id
 * and what to reset on closing the board, and the start-up list gets the manager's create and
 * destroy steps.
 */
#include "ui/windows/progress_events_options/roulette/RouletteWindows.h"

#include "app/CreateInstances.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/roulette/CRoulletteMgr.h"
#include "ui/windows/progress_events_options/roulette/UIOpenRoulletteWnd.h"
#include "ui/windows/progress_events_options/roulette/UIRoulletteWnd.h"

void RegisterRouletteWindows() {
    UIWindowMgr::RegisterWindowClass(UIOpenRoulletteWnd::kWindowId, [] { return new UIOpenRoulletteWnd; });
    UIWindowMgr::RegisterWindowClass(UIRoulletteWnd::kWindowId, [] { return new UIRoulletteWnd; });
    // Closing the board sends the close and puts the square and the stage back.
    UIWindowMgr::RegisterCloseStep(UIRoulletteWnd::kWindowId, [] { CRoulletteMgr::GetInstance().Reset(); });
    SetCreationStep("CRoulletteMgr", CRoulletteMgr::CreateInstance, CRoulletteMgr::DestroyInstance);
}
