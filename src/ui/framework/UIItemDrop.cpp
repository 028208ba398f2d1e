// Drops on the cash window; while the exchange window is
// open they offer nothing (its own drop is the window's).
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "ui/controls/ItemInfo.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UInCashWnd.h"

namespace {

constexpr int kEndDrag = 18;
constexpr int kItemCountWnd = 15;
constexpr int kAskCount = 13;
constexpr int kExchangeWindowId = 31;
constexpr int kCountToSell = 19;
constexpr int kCountToBuy = 20;

bool ExchangeOpen() { return UIWindowMgr::GetInstance().GetWindow(kExchangeWindowId) != nullptr; }

}  // namespace

namespace tal::ui {

int GameModeMsg(int msg, intptr_t a, intptr_t b) {
    if (!GetGameMode()) return 0;
    CMode* mode = GetModeMgr().GetCurMode();
    return mode ? mode->SendMsg(msg, a, b, 0, 0) : 0;
}

int AskItemCount(UIWindow* sender, int purpose, intptr_t limit) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    mgr.ShowWindowById(kItemCountWnd, 1);
    UIWindow* counter = mgr.GetWindow(kItemCountWnd);
    return counter ? counter->SendMsg(sender, kAskCount, purpose, limit) : 0;
}

}  // namespace tal::ui

void UInCashWnd::DragAndDrop(int px, int py, void* dragRecord) {
    if (!dragRecord) {
        tal::ui::GameModeMsg(kEndDrag);
        return;
    }
    Drop(px, py, *static_cast<const UIDragRecord*>(dragRecord));
}

int UInCashWnd::Drop(int px, int, const UIDragRecord& drag) {
    if (ExchangeOpen()) {
        UIWindow::DragAndDrop(px, 0, nullptr);
        return 0;
    }
    if (drag.sourceKind == UIDragRecord::kCashGoods && px <= kLeftPaneRight) {
        const int32_t most = GetGameState().GetPurchaseCountByName(drag.itemName);
        if (most <= 1) return SendMsg(this, kAddDraggedItem);
        return tal::ui::AskItemCount(this, kCountToBuy, most);
    }
    if (drag.sourceKind == UIDragRecord::kCashSelection && px > kLeftPaneRight)
        return tal::ui::AskItemCount(this, kCountToSell);
    return tal::ui::GameModeMsg(kEndDrag);
}
