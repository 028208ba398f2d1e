/*
 * Keeps the rows of items that may become the box's target and hands them over on request. Rebuild
 * walks the ingredient ids and offers each matching inventory index to AddRow, which applies the
 * limits. TakeRow checks again, hides the row and lets Layout drop it from the rows vector.
 * SendMsg links rows and box, so moves asked for here go through the box and come back as TakeRow
 * or AddRow calls.
 */
#include "ui/windows/items/itembox/UILeporeUpgradeBox_IngredientListWnd.h"

#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/windows/items/itembox/LeporeBoxParts.h"
#include "ui/windows/items/itembox/UILeporeScrollBar.h"
#include "ui/windows/items/itembox/UILeporeUpgradeBoxWnd.h"
#include "ui/windows/items/itembox/UILeporeUpgradeBox_IngredientInfoWnd.h"

using namespace tal::itembox;

namespace lepore_upgrade_list {

constexpr int kRefineAboveMsg = 3645;
constexpr int kCardMsg = 3646;

ItemInfo InventoryItem(int32_t index) {
    ItemInfo item;
    GetGameState().GetInventoryItemByIndex(item, index);
    return item;
}

}  // namespace lepore_upgrade_list

UILeporeUpgradeBox_IngredientListWnd::UILeporeUpgradeBox_IngredientListWnd(UILeporeUpgradeBoxWnd* owner)
    : UIScrollWnd(kListWidth, kListHeight, 0), box(owner) {}

// Clears the pointers only; the row windows are not deleted here.
UILeporeUpgradeBox_IngredientListWnd::~UILeporeUpgradeBox_IngredientListWnd() { rows.clear(); }

void UILeporeUpgradeBox_IngredientListWnd::OnCreate(int w, int h) {
    UIScrollWnd::OnCreate(w, h);
    // Set before the new bar is created, since its position is worked out from it: a width of 200
    // gives 200 - 9 = 191.
    vBarWidth = UILeporeScrollBar::kThickness;
    if (vBar) {
        // The base class's bar is detached before it is deleted, so the child list doesn't keep a
        // pointer to a destroyed window.
        UIWindow::RemoveChild(vBar, 0);
        delete vBar;
    }
    vBar = new UILeporeScrollBar;
    vBar->Create(w - vBarWidth, 0, 1, h - hBarHeight);
    UIWindow::AddChild(vBar);
}

void UILeporeUpgradeBox_IngredientListWnd::OnDraw() { FillBox(0, 0, width, height, kListColour); }

void UILeporeUpgradeBox_IngredientListWnd::OnWheel(int delta) {
    // A negative delta scrolls forward by 15 pixels, a positive one back by 15. Message 7 has no
    // case in SendMsg below and is handled by the base class.
    if (vShown) SendMsg(this, 7, delta < 0 ? kWheelPixels : -kWheelPixels);
}

void UILeporeUpgradeBox_IngredientListWnd::DragAndDrop(int, int, void* dragRecord) {
    const auto* drag = static_cast<const UIDragRecord*>(dragRecord);
    if (drag && drag->sourceKind == kDragContents) SendMsg(this, kMsgPut, drag->itemIndex);
    EndDrag();
}

UILeporeUpgradeBox_IngredientInfoWnd* UILeporeUpgradeBox_IngredientListWnd::FindRow(int32_t inventoryIndex) const {
    for (UILeporeUpgradeBox_IngredientInfoWnd* row : rows)
        if (row->item.index == inventoryIndex) return row;
    return nullptr;
}

bool UILeporeUpgradeBox_IngredientListWnd::HasIngredient(int32_t itemId) const {
    for (const ItemInfo& ingredient : ingredients)
        if (ingredient.GetItemId() == itemId) return true;
    return false;
}

UILeporeUpgradeBox_IngredientInfoWnd* UILeporeUpgradeBox_IngredientListWnd::GetSelectedRow() const {
    for (UILeporeUpgradeBox_IngredientInfoWnd* row : rows)
        if (row->selected) return row;
    return nullptr;
}

// Returns true when the item has a row afterwards, including one it already had, so a repeated
// rebuild adds no duplicates. A new row goes to the end, which is where an item returned from the
// slot shows up.
bool UILeporeUpgradeBox_IngredientListWnd::AddRow(int32_t inventoryIndex) {
    const ItemInfo item = lepore_upgrade_list::InventoryItem(inventoryIndex);
    if (item.index == 0) return false;
    // The refine bounds are inclusive: with the defaults 0 and 20, refine 20 passes and 21 fails.
    if (item.refine < minRefine || item.refine > maxRefine || item.optionCount < minOptions) return false;
    if (CGameState::IsId9001To9499(item.GetItemId()) && item.damaged) return false;
    if (GetGameState().IsEquippedInSet5Or6(inventoryIndex)) return false;
    if (!HasIngredient(item.GetItemId())) return false;
    if (FindRow(inventoryIndex)) return true;
    auto* row = new UILeporeUpgradeBox_IngredientInfoWnd(this);
    row->Create(kRowWidth, kRowHeight);
    row->SetItem(inventoryIndex);
    row->ingredientAmount = 1;
    AddChild(row);
    rows.push_back(row);
    Layout();
    return true;
}

bool UILeporeUpgradeBox_IngredientListWnd::TakeRow(int32_t inventoryIndex) {
    UILeporeUpgradeBox_IngredientInfoWnd* row = FindRow(inventoryIndex);
    // Checks the row's stored copy of the item, not a fresh inventory lookup.
    if (!row || !HasIngredient(row->item.GetItemId())) return false;
    const int refine = row->item.refine;
    if (refine < minRefine || refine > maxRefine) return false;
    // A notice, not a refusal: with minRefine 7 and refine 9 the notice is sent and the checks go
    // on. A minimum of 0 gives no notice. An inserted card is likewise only announced.
    if (minRefine != 0 && refine > minRefine) SendNotice(box, MsgStr(lepore_upgrade_list::kRefineAboveMsg));
    if (HasInsertedCard(row->item)) SendNotice(box, MsgStr(lepore_upgrade_list::kCardMsg));
    if (row->item.optionCount < minOptions) return false;
    // Layout keeps only shown rows, so after these two steps FindRow and GetSelectedRow no longer
    // see this one.
    row->SetShow(false);
    Layout();
    return true;
}

void UILeporeUpgradeBox_IngredientListWnd::Rebuild() {
    const CGameState& state = GetGameState();
    // Loops over a copy, so the walk doesn't depend on the ingredients vector staying unchanged.
    for (const ItemInfo& ingredient : std::vector<ItemInfo>(ingredients))
        for (int32_t index : state.GetInventoryIndexesByItemId(ingredient.GetItemId(), true)) AddRow(index);
    // An index that no longer yields an item means the stack has left the inventory; its row is
    // hidden here and dropped by Layout.
    for (UILeporeUpgradeBox_IngredientInfoWnd* row : rows)
        if (lepore_upgrade_list::InventoryItem(row->item.index).index == 0) row->SetShow(false);
    Layout();
}

// Stacks the shown rows from y = 7 without gaps, so row n, counted from 0, sits at 7 + n *
// kRowHeight. Hidden rows are left out of the new vector, and the scroll bars are updated after
// the swap.
void UILeporeUpgradeBox_IngredientListWnd::Layout() {
    int y = 7;
    std::vector<UILeporeUpgradeBox_IngredientInfoWnd*> kept;
    for (UILeporeUpgradeBox_IngredientInfoWnd* row : rows) {
        row->Invalidate();
        if (row->shown != 1) continue;
        SetChildPos(row, 0, y);
        y += kRowHeight;
        kept.push_back(row);
    }
    rows.swap(kept);
    UpdateScrollBars();
    Invalidate();
}

int UILeporeUpgradeBox_IngredientListWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                                  intptr_t d) {
    switch (msg) {
        case kMsgRowSelected:
            for (UILeporeUpgradeBox_IngredientInfoWnd* row : rows) {
                if (row == sender) continue;
                row->selected = 0;
                row->Invalidate();
            }
            Invalidate();
            break;
        case kMsgRebuild:
            Rebuild();
            break;
        // The two move messages swap meaning on the way: what is put into the list is taken out of
        // the box, and kMsgTakeOut below is the reverse.
        case kMsgPut:
            if (box) box->SendMsg(this, kMsgTakeOut, a);
            break;
        case kMsgLayout:
            Layout();
            break;
        case kMsgTakeOut:
            if (box) box->SendMsg(this, kMsgPut, a);
            break;
        default:
            break;
    }
    // Handled messages reach the base class as well, because the cases break instead of returning.
    return UIScrollWnd::SendMsg(sender, msg, a, b, c, d);
}
