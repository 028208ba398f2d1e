// Registers the item description, notice, selection list, cart and taming windows.
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/ItemNameComposer.h"
#include "ui/windows/common/UICombinedCardItemCollectionWnd.h"
#include "ui/windows/common/UIItemCollectionWnd.h"

void RegisterItemWindows() {
    tal::ui::InstallItemNameComposer();
    UIWindowMgr::RegisterWindowClass(UIItemCollectionWnd::kWindowId, [] { return new UIItemCollectionWnd; });
    UIWindowMgr::RegisterWindowClass(UIItemCollectionWnd::kComparisonId,
                                     [] { return new UIItemCollection_ComparisonWnd; });
    UIWindowMgr::RegisterWindowClass(UIItemCollectionWnd::kCardId, [] { return new UICombinedCardItemCollectionWnd; });
    UIWindowMgr::RegisterWindowClass(UIItemCollectionWnd::kCardComparisonId,
                                     [] { return new UICombinedCardItemCollection_ComparisonWnd; });
}
