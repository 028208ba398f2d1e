/*
 * Lists the para shop's goods and takes back picks from its own cart. A drop from the purchase
 * cart returns at once or asks for a count first; ReturnFromCart then undoes the pick, rebuilds
 * both windows and ends the drag.
 */
#include "ui/windows/items/npcshop/UIParaItemShopWnd.h"

#include "gamestate/CGameState.h"
#include "ui/controls/UICheckBox.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/windows/items/npcshop/NpcShopCommon.h"
#include "ui/windows/items/npcshop/ParaShopLists.h"

using namespace tal::npcshop;

namespace {
constexpr int kParaShopCountMode = 22;
}

void UIParaItemShopWnd::SetMode(intptr_t a, intptr_t) {
    cashMode = 0;
    sellMode = a == 1;
    showCount = sellMode;
    SetTitle(a == 1 ? kSellTitleMsg : kBuyTitleMsg);
    if (dragAllBox) dragAllBox->disabled = a != 1;
    Invalidate();
}

void UIParaItemShopWnd::HandleDrop(const UIDragRecord& drag) {
    if (drag.sourceKind != kDragPurchase) {
        ModeMsg(kModeEndDrag);
        return;
    }
    if (drag.count == 1) {
        SendMsg(this, kMsgDrop, 0);
        return;
    }
    tal::ui::AskItemCount(this, kParaShopCountMode);
}

void UIParaItemShopWnd::ReturnFromCart() {
    UIDragRecord* drag = CurrentDrag();
    if (!drag) return;
    ReturnParaPick(ItemFromDrag(*drag));
    SendTo(kParaCartWnd, kMsgRebuild);
    SendMsg(this, kMsgRebuild);
    ModeMsg(kModeEndDrag);
}

int UIParaItemShopWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == kMsgDrop) {
        // A nonzero value, which the base class reads as a return from the sell cart, is swallowed
        // here, so its TakeBack is not reached.
        if (a == 0) ReturnFromCart();
        return 0;
    }
    return UIItemShopWnd::SendMsg(sender, msg, a, b, c, d);
}

void UIParaItemShopWnd::DrawRow(const ItemInfo& item, int row) {
    const int top = CellY(row);
    // Only a count of 0 outside sell mode leaves the count out; -1, the unlimited stock, still
    // takes the first branch.
    if (sellMode || item.count != 0)
        DrawItemIconWithCount(44, top + 4, item, false, false);
    else
        DrawItemIconScaled(0, 44, top + 4, item, item.identified != 0, false);
    DrawItemName(76, top + 12, 100, item, 12);
    const std::string price = PriceText(item, UIFrameWnd::kMoneyUnit);
    DrawTextRight(width - 18, top + 12, price.c_str(), 0, 0, 12, 0, false);
}
