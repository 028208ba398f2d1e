/*
 * Registers a maker for each of the four entry-queue windows under its window id, so that the
 * window manager can create them by number. Registration has to come before the first request for
 * one of these ids. Two of the windows go in through a wrapper that builds their controls during
 * creation.
 */
#include "ui/windows/progress_events_options/events/queue/EntryQueueWindows.h"

#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/events/queue/UIEntryQueueHelpWnd.h"
#include "ui/windows/progress_events_options/events/queue/UIEntryQueueRequestWnd.h"
#include "ui/windows/progress_events_options/events/queue/UIEntryQueueStandByWnd.h"
#include "ui/windows/progress_events_options/events/queue/UIEntryQueueWnd.h"

namespace {

// The factory's stand-by and request windows lay themselves out once made.
template <class Dialog>
class Placed : public Dialog {
public:
    // The base creation runs first, then the controls are made, so a SetInfo that follows creation
    // finds the text view in place.
    void OnCreate(int w, int h) override {
        Dialog::OnCreate(w, h);
        Dialog::InitControls();
    }
};

}  // namespace

void RegisterEntryQueueWindows() {
    UIWindowMgr::RegisterWindowClass(UIEntryQueueWnd::kWindowId, [] { return new UIEntryQueueWnd; });
    UIWindowMgr::RegisterWindowClass(UIEntryQueueStandByWnd::kWindowId,
                                     [] { return new Placed<UIEntryQueueStandByWnd>; });
    UIWindowMgr::RegisterWindowClass(UIEntryQueueRequestWnd::kWindowId,
                                     [] { return new Placed<UIEntryQueueRequestWnd>; });
    UIWindowMgr::RegisterWindowClass(UIEntryQueueHelpWnd::kWindowId, [] { return new UIEntryQueueHelpWnd; });
}
