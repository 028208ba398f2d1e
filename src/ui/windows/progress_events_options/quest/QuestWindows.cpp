/*
 * Tells the window manager how to create the three quest windows and ties the detail window's life
 * to the list's. Creation sits in the lambdas, so registering builds no window by itself.
 */
#include "ui/windows/progress_events_options/quest/QuestWindows.h"

#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/quest/UIQuestDisplay.h"
#include "ui/windows/progress_events_options/quest/UIRenewDetailQuestInfoWnd.h"
#include "ui/windows/progress_events_options/quest/UIRenewQuestWnd.h"

void RegisterQuestWindows() {
    UIWindowMgr::RegisterWindowClass(UIRenewQuestWnd::kWindowId, [] { return new UIRenewQuestWnd; });
    UIWindowMgr::RegisterWindowClass(UIRenewDetailQuestInfoWnd::kWindowId,
                                     [] { return new UIRenewDetailQuestInfoWnd; });
    UIWindowMgr::RegisterWindowClass(UIQuestDisplay::kWindowId, [] { return new UIQuestDisplay; });
    // The detail belongs to the list: it closes with it.
    UIWindowMgr::RegisterCloseStep(UIRenewQuestWnd::kWindowId, [] {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        // The list can close with no detail open, so the window is looked up before it is deleted.
        if (windows.GetWindow(UIRenewDetailQuestInfoWnd::kWindowId))
            windows.DeleteWindow(UIRenewDetailQuestInfoWnd::kWindowId);
    });
}
