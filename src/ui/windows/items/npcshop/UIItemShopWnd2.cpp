/*
 * Adapts the shop list to items an NPC converts: whatever mode is asked for, the list stays in
 * selling mode, and its double clicks go to the conversion cart. Picking works from the item under
 * the pointer, with the selected row as a fallback.
 */
#include "ui/windows/items/npcshop/UIItemShopWnd2.h"

#include "script/MsgStr.h"
#include "ui/controls/UICheckBox.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/windows/items/npcshop/NpcShopCommon.h"

using namespace tal::npcshop;

int UIItemShopWnd2::SellCartId() const { return kConvertCartWnd; }

void UIItemShopWnd2::SetMode(intptr_t, intptr_t) {
    sellMode = 1;
    showCount = 1;
    SetTitle(kConvertTitleMsg);
    if (dragAllBox) dragAllBox->disabled = 0;
    Invalidate();
}

void UIItemShopWnd2::HandleDrop(const UIDragRecord& drag) {
    if (drag.sourceKind == kDragPurchase || drag.sourceKind == kDragSell) {
        if (drag.count == 1 || DragAll()) {
            // Both source kinds are sent on as a return from the sell cart, which is the cart
            // SellCartId names here.
            SendMsg(this, kMsgDrop, 1);
            return;
        }
        tal::ui::AskItemCount(this, SellCountMode());
        return;
    }
    ModeMsg(kModeEndDrag);
}

ItemInfo UIItemShopWnd2::PickForDrag(int x, int y) {
    ItemInfo item = GetItemAt(x, y);
    if (item.index != 0) return item;
    // No item lies right under the point, so the row OnLBtnDown has just selected is used, and its
    // information is shown as well.
    item = GetItemByIndex(selected);
    if (item.index != 0) ShowItemInfo(item, 1);
    return item;
}

void UIItemShopWnd2::OnRBtnDown(int x, int y) {
    const ItemInfo item = GetItemAt(x, y);
    if (item.index != 0) ShowItemInfo(item, 0);
}

std::string UIItemShopWnd2::BalloonText(const ItemInfo& item) const {
    const std::string name = item.GetDisplayName();
    const std::string count = sellMode ? " " + std::to_string(item.count) + " " + MsgStr(kUnitWordMsg) : std::string();
    const std::string deal = Thousands(item.secondPrice);
    if (item.price == item.secondPrice) return name + count + " " + deal + " Florin";
    return name + count + " " + std::to_string(item.price) + " -> " + deal + " Florin";
}

void UIItemShopWnd2::DrawRow(const ItemInfo& item, int row) {
    const int top = CellY(row);
    DrawItemIconWithCount(44, top + 4, item, false, false);
    DrawItemNameParts(76, top + 12, item, 0, 12);
}
