// Registers the item description, notice, selection list, cart and taming windows.
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/ItemNameComposer.h"
#include "ui/windows/common/UICombinedCardItemCollectionWnd.h"
#include "ui/windows/common/UICardItemIllustWnd.h"
#include "ui/windows/common/UIItemCollectionWnd.h"
#include "ui/windows/common/UIItemParamChangeDisplayWnd.h"
#include "ui/windows/common/UINotifyItemObtainWnd.h"
#include "ui/windows/common/UIPetTamingDeceiveWnd.h"
#include "ui/windows/common/UISelectCartWnd.h"
#include "ui/windows/common/UIItemCompositionWnd.h"
#include "ui/windows/common/UIItemIdentifyWnd.h"
#include "ui/windows/common/UIMakingArrowListWnd.h"
#include "ui/windows/common/UIPetEggListWnd.h"
#include "ui/windows/common/UISpellListWnd.h"

void RegisterCommonItemWindows() {
    tal::ui::InstallItemNameComposer();
    UIWindowMgr::RegisterWindowClass(UIItemCollectionWnd::kWindowId, [] { return new UIItemCollectionWnd; });
    UIWindowMgr::RegisterWindowClass(UIItemCollectionWnd::kComparisonId,
                                     [] { return new UIItemCollection_ComparisonWnd; });
    UIWindowMgr::RegisterWindowClass(UIItemCollectionWnd::kCardId, [] { return new UICombinedCardItemCollectionWnd; });
    UIWindowMgr::RegisterWindowClass(UIItemCollectionWnd::kCardComparisonId,
                                     [] { return new UICombinedCardItemCollection_ComparisonWnd; });
    UIWindowMgr::RegisterWindowClass(UIItemIdentifyWnd::kWindowId, [] { return new UIItemIdentifyWnd; });
    UIWindowMgr::RegisterWindowClass(UIItemCompositionWnd::kWindowId, [] { return new UIItemCompositionWnd; });
    UIWindowMgr::RegisterWindowClass(UIMakingArrowListWnd::kWindowId, [] { return new UIMakingArrowListWnd; });
    UIWindowMgr::RegisterWindowClass(UIPetEggListWnd::kWindowId, [] { return new UIPetEggListWnd; });
    UIWindowMgr::RegisterWindowClass(UISpellListWnd::kWindowId, [] { return new UISpellListWnd; });
    UIWindowMgr::RegisterWindowClass(UINotifyItemObtainWnd::kWindowId, [] { return new UINotifyItemObtainWnd; });
    UIWindowMgr::RegisterWindowClass(UICardItemIllustWnd::kWindowId, [] { return new UICardItemIllustWnd; });
    UIWindowMgr::RegisterWindowClass(UIItemParamChangeDisplayWnd::kWindowId,
                                     [] { return new UIItemParamChangeDisplayWnd; });
    UIWindowMgr::RegisterWindowClass(UISelectCartWnd::kWindowId, [] { return new UISelectCartWnd; });
    UIWindowMgr::RegisterWindowClass(UIPetTamingDeceiveWnd::kWindowId, [] { return new UIPetTamingDeceiveWnd; });
}
