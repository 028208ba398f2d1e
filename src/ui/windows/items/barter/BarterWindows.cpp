// Installs the window classes of the barter markets, item merge and the companion skill lists.
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/barter/CMergeItemWnd.h"
#include "ui/windows/items/barter/UIBarterItemPurchaseWnd.h"
#include "ui/windows/items/barter/UIBartermarketWnd.h"
#include "ui/windows/items/barter/UIExpandedBarterItemPurchaseWnd.h"
#include "ui/windows/items/barter/UIExpandedBartermarketWnd.h"
#include "ui/windows/items/npcshop/UISkillListWnd.h"

// The lambdas capture nothing and build a new window at each call. The ids are repeated as
// literals and have to agree with the named ones: 334, 335, 341 and 342 with kBarterMarket to
// kExpandedCart, and 227 with CMergeItemWnd::kWindowId. Ids 114 and 126 share one class and differ
// in the kind given to its constructor.
void RegisterBarterWindows() {
    UIWindowMgr::RegisterWindowClass(334, [] { return new UIBartermarketWnd; });
    UIWindowMgr::RegisterWindowClass(335, [] { return new UIBarterItemPurchaseWnd; });
    UIWindowMgr::RegisterWindowClass(341, [] { return new UIExpandedBartermarketWnd; });
    UIWindowMgr::RegisterWindowClass(342, [] { return new UIExpandedBarterItemPurchaseWnd; });
    UIWindowMgr::RegisterWindowClass(227, [] { return new CMergeItemWnd; });
    UIWindowMgr::RegisterWindowClass(114, [] { return new UISkillListWnd(UISkillListWnd::kHomunKind); });
    UIWindowMgr::RegisterWindowClass(126, [] { return new UISkillListWnd(UISkillListWnd::kMercenaryKind); });
}
