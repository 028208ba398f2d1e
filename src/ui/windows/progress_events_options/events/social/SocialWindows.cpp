/*
 * Hooks the posting window and its capture overlay into the window manager, and binds the hot key
 * that toggles the posting window. The link page's report is passed on by looking the window up by
 * id each time, so a report that arrives while it is closed is dropped. The toggle does nothing
 * until a CConnectSnsMgr instance exists, which the creation step registered here provides.
 */
#include "ui/windows/progress_events_options/events/social/SocialWindows.h"

#include "app/CreateInstances.h"
#include "contents/twitter/SnsWindowLink.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/events/social/CConnectSnsMgr.h"
#include "ui/windows/progress_events_options/events/social/UIConnectTwitterWnd.h"
#include "ui/windows/progress_events_options/events/social/UIControlRectWnd.h"

void ToggleSocialPostingWindow() {
    if (!CConnectSnsMgr::GetInstance()) return;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (UIWindow* posting = windows.GetWindow(UIConnectTwitterWnd::kWindowId)) {
        // Closing goes through the same message as the close button, so both ways end in the
        // kCloseId case of SendMsg.
        posting->SendMsg(nullptr, 6, UIFrameWnd::kCloseId);
        return;
    }
    // Posting belongs to the game: not before the basic window is up.
    if (windows.GetWindow(0)) windows.MakeWindow(UIConnectTwitterWnd::kWindowId);
}

void RegisterSocialWindows() {
    UIWindowMgr::RegisterWindowClass(UIConnectTwitterWnd::kWindowId, [] { return new UIConnectTwitterWnd; });
    UIWindowMgr::RegisterWindowClass(UIControlRectWnd::kWindowId, [] { return new UIControlRectWnd; });
    UIWindowMgr::RegisterHotKeyStep(kSocialPostingBehaviour, ToggleSocialPostingWindow);
    tal::twitter::SetLinkedSetter([](bool linked) {
        if (auto* posting =
                dynamic_cast<UIConnectTwitterWnd*>(UIWindowMgr::GetInstance().GetWindow(UIConnectTwitterWnd::kWindowId)))
            posting->SetLinked(linked ? 1 : 0);
    });
    SetCreationStep("CConnectSnsMgr", CConnectSnsMgr::CreateInstance, CConnectSnsMgr::DestroyInstance);
}
