// Registers the tip box and the tip of the day; a "<TIPBOX>" link opens the
// tip box at the tip it names.
#include "ui/controls/UILinkRunner.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UITipOfTheDayWnd.h"
#include "ui/windows/common/UITipboxWnd.h"

void RegisterTipWindows() {
    UIWindowMgr::RegisterWindowClass(UITipboxWnd::kWindowId, [] { return static_cast<UIWindow*>(new UITipboxWnd); });
    UIWindowMgr::RegisterWindowClass(UITipOfTheDayWnd::kWindowId,
                                     [] { return static_cast<UIWindow*>(new UITipOfTheDayWnd); });
    SetTipLinkHandler([](int tip) {
        if (auto* box = dynamic_cast<UITipboxWnd*>(UIWindowMgr::GetInstance().MakeWindow(UITipboxWnd::kWindowId)))
            box->ShowTip(tip);
    });
}
