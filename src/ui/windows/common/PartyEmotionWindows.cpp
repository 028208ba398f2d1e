// Registers party settings, invitation and emotions.
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIEmotionListWnd.h"
#include "ui/windows/common/UIEmotionWnd.h"
#include "ui/windows/common/UIPartyInvitationToWnd.h"
#include "ui/windows/common/UIPartySettingWnd.h"

void RegisterPartyEmotionWindows() {
    // One class serves both ids. The lambda does not capture id, so the constructor is not told
    // which of the two was asked for; a difference between the two forms cannot come from this
    // factory. Capturing id would be needed to pass it on.
    for (int id : {UIPartySettingWnd::kWindowId, UIPartySettingWnd::kFormWindowId})
        UIWindowMgr::RegisterWindowClass(id, [] { return static_cast<UIWindow*>(new UIPartySettingWnd); });
    UIWindowMgr::RegisterWindowClass(UIPartyInvitationToWnd::kWindowId,
                                     [] { return static_cast<UIWindow*>(new UIPartyInvitationToWnd); });
    UIWindowMgr::RegisterWindowClass(UIEmotionWnd::kWindowId, [] { return static_cast<UIWindow*>(new UIEmotionWnd); });
    UIWindowMgr::RegisterWindowClass(UIEmotionListWnd::kWindowId,
                                     [] { return static_cast<UIWindow*>(new UIEmotionListWnd); });
}
