/*
 * Keeps the rows of inventory stacks that can serve as ingredients and decides which of them may
 * go into the box. The ingredients and refine bounds must be set before a rebuild, which looks up
 * the stacks of each ingredient and makes rows for them. Putting a stack in lowers its row's count
 * and greys or hides the row; AddRow undoes this when the stack comes back. Layout follows such
 * changes, placing the shown rows and forgetting the hidden ones. Refusals are told to the player
 * through the box's notice line.
 */
#include "ui/windows/items/itembox/UILeporeBox_IngredientListWnd.h"

#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/windows/items/itembox/LeporeBoxParts.h"
#include "ui/windows/items/itembox/UIIngredientInfoWnd.h"
#include "ui/windows/items/itembox/UILeporeBoxWnd.h"
#include "ui/windows/items/itembox/UILeporeScrollBar.h"

using namespace tal::itembox;

namespace lepore_list {

constexpr int kNeedAmountMsg = 2898;
constexpr int kRefineLowMsg = 2899;
constexpr int kRefineHighMsg = 3644;
constexpr int kRefineAboveMsg = 3645;
constexpr int kCardMsg = 3646;

ItemInfo InventoryItem(int32_t index) {
    ItemInfo item;
    // The record starts empty, so callers read index 0 as a stack that is not in the inventory.
    GetGameState().GetInventoryItemByIndex(item, index);
    return item;
}

}  // namespace lepore_list

UILeporeBox_IngredientListWnd::UILeporeBox_IngredientListWnd(UILeporeBoxWnd* owner)
    : UIScrollWnd(kListWidth, kListHeight, 0), box(owner) {}

// Only the pointers are dropped here; the row windows themselves were handed over with AddChild.
UILeporeBox_IngredientListWnd::~UILeporeBox_IngredientListWnd() { rows.clear(); }

void UILeporeBox_IngredientListWnd::OnCreate(int w, int h) {
    UIScrollWnd::OnCreate(w, h);
    // The width is set before the new bar is created, because the bar's x position is worked out
    // from it.
    vBarWidth = UILeporeScrollBar::kThickness;
    if (vBar) {
        // The old bar leaves the child list before it is deleted, otherwise the list would keep a
        // pointer to freed memory.
        UIWindow::RemoveChild(vBar, 0);
        delete vBar;
    }
    vBar = new UILeporeScrollBar;
    vBar->Create(w - vBarWidth, 0, 1, h - hBarHeight);
    UIWindow::AddChild(vBar);
}

void UILeporeBox_IngredientListWnd::OnDraw() { FillBox(0, 0, width, height, kListColour); }

void UILeporeBox_IngredientListWnd::OnWheel(int delta) {
    // A negative delta scrolls by a positive number of pixels, a positive one by a negative
    // number.
    if (vShown) SendMsg(this, 7, delta < 0 ? kWheelPixels : -kWheelPixels);
}

void UILeporeBox_IngredientListWnd::DragAndDrop(int, int, void* dragRecord) {
    const auto* drag = static_cast<const UIDragRecord*>(dragRecord);
    // The row is restored first and the box told second, so a refused stack remains in the box.
    if (drag && drag->sourceKind == kDragContents && AddRow(drag->itemIndex) && box)
        box->SendMsg(this, kMsgTakeOut, drag->itemIndex);
    EndDrag();
}

UIIngredientInfoWnd* UILeporeBox_IngredientListWnd::FindRow(int32_t inventoryIndex) const {
    for (UIIngredientInfoWnd* row : rows)
        if (row->item.index == inventoryIndex) return row;
    return nullptr;
}

const ItemInfo* UILeporeBox_IngredientListWnd::FindIngredient(int32_t itemId) const {
    for (const ItemInfo& ingredient : ingredients)
        if (ingredient.GetItemId() == itemId) return &ingredient;
    return nullptr;
}

UIIngredientInfoWnd* UILeporeBox_IngredientListWnd::GetSelectedRow() const {
    for (UIIngredientInfoWnd* row : rows)
        if (row->selected) return row;
    return nullptr;
}

bool UILeporeBox_IngredientListWnd::AddRow(int32_t inventoryIndex) {
    const CGameState& state = GetGameState();
    const ItemInfo item = lepore_list::InventoryItem(inventoryIndex);
    if (item.index == 0) return false;
    if (CGameState::IsId9001To9499(item.GetItemId()) && item.damaged) return false;
    if (state.IsEquippedInSet5Or6(inventoryIndex)) return false;
    const ItemInfo* ingredient = FindIngredient(item.GetItemId());
    if (!ingredient) return false;
    // A row still listed gets back what TakePut took: a stack of 50 with an ingredient amount of
    // 10 went down to 40 and greyed, and returns to 50 and usable. A row that Layout has dropped
    // is not found here and is made anew below.
    if (UIIngredientInfoWnd* row = FindRow(inventoryIndex)) {
        row->item.count += ingredient->count;
        row->unusable = 0;
        row->SetShow(true);
        row->Invalidate();
        Invalidate();
        return true;
    }
    auto* row = new UIIngredientInfoWnd(this);
    row->Create(kRowWidth, kRowHeight);
    row->SetItem(inventoryIndex);
    row->ingredientAmount = ingredient->count;
    AddChild(row);
    // An unfit stack is still listed, only greyed: 8 pieces where 10 are needed, or refine 3 with
    // bounds 5 to 7. This needs the count and refine that SetItem has just loaded.
    row->unusable = row->item.count < ingredient->count || row->item.refine < minRefine || row->item.refine > maxRefine;
    rows.push_back(row);
    Layout();
    return true;
}

void UILeporeBox_IngredientListWnd::Rebuild() {
    const CGameState& state = GetGameState();
    for (const ItemInfo& ingredient : std::vector<ItemInfo>(ingredients))
        for (int32_t index : state.GetInventoryIndexesByItemId(ingredient.GetItemId(), true)) AddRow(index);
    // Rows whose stack has left the inventory are only hidden here; the Layout call below removes
    // them from the vector.
    for (UIIngredientInfoWnd* row : rows)
        if (lepore_list::InventoryItem(row->item.index).index == 0) row->SetShow(false);
    Layout();
}

void UILeporeBox_IngredientListWnd::Layout() {
    // Rows follow each other without gaps at y = 7, 37, 67 and so on; a hidden row takes no place.
    int y = 7;
    std::vector<UIIngredientInfoWnd*> kept;
    for (UIIngredientInfoWnd* row : rows) {
        row->Invalidate();
        if (row->shown != 1) continue;
        SetChildPos(row, 0, y);
        y += kRowHeight;
        kept.push_back(row);
    }
    // Rows not shown fall out of the vector here, so FindRow no longer finds them and a returning
    // stack gets a new row.
    rows.swap(kept);
    UpdateScrollBars();
    Invalidate();
}

int UILeporeBox_IngredientListWnd::TakePut(int32_t inventoryIndex) {
    UIIngredientInfoWnd* row = FindRow(inventoryIndex);
    // Only -1 means refused. An unknown row or ingredient gives 0, which callers take as leave to
    // go on.
    if (!row) return 0;
    const ItemInfo* ingredient = FindIngredient(row->item.GetItemId());
    if (!ingredient) return 0;
    if (row->item.count < ingredient->count) {
        SendNotice(box, tal::FormatMessageText(MsgStr(lepore_list::kNeedAmountMsg), {static_cast<int64_t>(ingredient->count)}));
        return -1;
    }
    if (row->item.refine < ingredient->refine) {
        SendNotice(box, MsgStr(lepore_list::kRefineLowMsg));
        return -1;
    }
    // With an ingredient amount of 10, a stack of 25 keeps 15 and stays as a greyed row, while a
    // stack of 10 reaches 0, is hidden and is dropped by Layout.
    row->item.count -= ingredient->count;
    if (row->item.count > 0) {
        // A stack goes into the box once, whatever is left of it.
        row->unusable = 1;
        row->Invalidate();
    } else {
        row->SetShow(false);
    }
    Layout();
    return 0;
}

bool UILeporeBox_IngredientListWnd::CheckIngredient(int32_t inventoryIndex) {
    UIIngredientInfoWnd* row = FindRow(inventoryIndex);
    if (!row) return false;
    const ItemInfo* ingredient = FindIngredient(row->item.GetItemId());
    if (!ingredient) return false;
    // These checks change no row. The first failed one sends its notice and ends the method, so
    // the count is reported before the refine.
    if (row->item.count < ingredient->count) {
        SendNotice(box, tal::FormatMessageText(MsgStr(lepore_list::kNeedAmountMsg), {static_cast<int64_t>(ingredient->count)}));
        return false;
    }
    const int refine = row->item.refine;
    if (refine < minRefine) {
        SendNotice(box, MsgStr(lepore_list::kRefineLowMsg));
        return false;
    }
    if (refine > maxRefine) {
        SendNotice(box, MsgStr(lepore_list::kRefineHighMsg));
        return false;
    }
    // From here the stack passes and the notices are only hints: with bounds 5 to 9, refine 7 is
    // accepted but remarked on. A lower bound of 0 turns this hint off. The card hint is sent
    // after it, and both can be sent.
    if (minRefine != 0 && refine > minRefine) SendNotice(box, MsgStr(lepore_list::kRefineAboveMsg));
    if (HasInsertedCard(row->item)) SendNotice(box, MsgStr(lepore_list::kCardMsg));
    return true;
}

bool UILeporeBox_IngredientListWnd::MoveToBox(int32_t inventoryIndex, int32_t amount) {
    if (!box || static_cast<int>(box->contents.size()) >= box->requiredCount) return false;
    if (SendMsg(this, kMsgTakeOut, inventoryIndex) < 0) return false;
    return box->PutItem(inventoryIndex, amount);
}

int UILeporeBox_IngredientListWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                           intptr_t d) {
    switch (msg) {
        case kMsgRowSelected:
            // The sending row has already marked itself, so clearing the others keeps a single
            // selection, which GetSelectedRow relies on.
            for (UIIngredientInfoWnd* row : rows) {
                if (row == sender) continue;
                row->selected = 0;
                row->Invalidate();
            }
            Invalidate();
            break;
        case kMsgRebuild:
            Rebuild();
            break;
        case kMsgLayout:
            Layout();
            break;
        case kMsgTakeOut:
            // The refusal goes straight back to the sender, whose test for a result of at least 0
            // then keeps the stack out of the box.
            if (TakePut(static_cast<int32_t>(a)) < 0) return -1;
            // Row and ingredient found or not, the scroll window answers.
            break;
        default:
            break;
    }
    return UIScrollWnd::SendMsg(sender, msg, a, b, c, d);
}
