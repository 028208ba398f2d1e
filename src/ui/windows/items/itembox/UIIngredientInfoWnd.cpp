/*
 * Shows one candidate stack and turns mouse input on it into a drag, a selection or a direct move
 * into the box. The row leaves the rules and the lowering of its count to the list, and hands the
 * stack to the box only when the list has not refused. Drops and wheel turns over the row are
 * passed on to the list.
 */
#include "ui/windows/items/itembox/UIIngredientInfoWnd.h"

#include "gamestate/CGameState.h"
#include "ui/framework/ItemInfoPopup.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/windows/items/itembox/LeporeBoxParts.h"
#include "ui/windows/items/itembox/UILeporeBoxWnd.h"
#include "ui/windows/items/itembox/UILeporeBox_IngredientListWnd.h"

using namespace tal::itembox;

void UIIngredientInfoWnd::SetItem(int32_t inventoryIndex) {
    GetGameState().GetInventoryItemByIndex(item, inventoryIndex);
    hoverText = CandidateName(this, item);
    item.extraText = hoverText;
    Invalidate();
}

void UIIngredientInfoWnd::DragAndDrop(int px, int py, void* dragRecord) {
    if (list) list->DragAndDrop(px, py, dragRecord);
}

void UIIngredientInfoWnd::OnDraw() {
    DrawCandidateRow(*this, item, selected != 0, unusable != 0);
}

void UIIngredientInfoWnd::OnLBtnDown(int, int) {
    if (unusable || item.index == 0) return;
    BeginBoxDrag(kDragCandidate, item, ingredientAmount);
}

void UIIngredientInfoWnd::OnLBtnUp(int, int) {
    if (unusable) return;
    selected = 1;
    Invalidate();
    if (list) list->SendMsg(this, kMsgRowSelected, 0);
}

void UIIngredientInfoWnd::OnLBtnDblClk(int, int) {
    if (!list) return;
    // A greyed row cannot move, so the double click only runs the list's checks, which report a
    // failed one as a notice.
    if (unusable) {
        list->CheckIngredient(item.index);
        return;
    }
    if (item.index == 0) return;
    UILeporeBoxWnd* box = list->box;
    if (!box || static_cast<int>(box->contents.size()) >= box->requiredCount) return;
    // The list goes first because it may answer -1; putting the item first would leave a refused
    // stack in the box.
    if (list->SendMsg(this, kMsgTakeOut, item.index) >= 0) box->PutItem(item.index, ingredientAmount);
}

void UIIngredientInfoWnd::OnMouseHover(int px, int py) {
    UIFrameWnd::OnMouseMove(px, py);
    ShowRowBalloon(*this, hoverText);
}

void UIIngredientInfoWnd::OnRBtnDown(int, int) {
    if (item.index != 0) ShowItemInfoPopup(&item, 0);
}

void UIIngredientInfoWnd::OnWheel(int delta) {
    if (list) list->OnWheel(delta);
}
