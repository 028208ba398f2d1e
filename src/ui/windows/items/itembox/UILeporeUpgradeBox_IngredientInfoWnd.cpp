/*
 * Shows one candidate and turns mouse input on it into messages for the owning list. A press
 * starts a drag, a release selects the row, and a double click asks for the item to be moved into
 * the slot. The row changes no box state itself.
 */
#include "ui/windows/items/itembox/UILeporeUpgradeBox_IngredientInfoWnd.h"

#include "gamestate/CGameState.h"
#include "ui/framework/ItemInfoPopup.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/windows/items/itembox/LeporeBoxParts.h"
#include "ui/windows/items/itembox/UILeporeUpgradeBox_IngredientListWnd.h"

using namespace tal::itembox;

void UILeporeUpgradeBox_IngredientInfoWnd::SetItem(int32_t inventoryIndex) {
    GetGameState().GetInventoryItemByIndex(item, inventoryIndex);
    hoverText = CandidateName(this, item);
    item.extraText = hoverText;
    Invalidate();
}

void UILeporeUpgradeBox_IngredientInfoWnd::DragAndDrop(int px, int py, void* dragRecord) {
    // Adding the row's own position turns row coordinates into list coordinates.
    if (list) list->DragAndDrop(px + x, py + y, dragRecord);
}

void UILeporeUpgradeBox_IngredientInfoWnd::OnDraw() { DrawCandidateRow(*this, item, selected != 0, false); }

void UILeporeUpgradeBox_IngredientInfoWnd::OnLBtnDown(int, int) {
    if (item.index == 0) return;
    BeginBoxDrag(kDragCandidate, item, 1);
}

void UILeporeUpgradeBox_IngredientInfoWnd::OnLBtnUp(int, int) {
    // Marks itself first; the list then clears the mark on the other rows and skips the sender.
    selected = 1;
    Invalidate();
    if (list) list->SendMsg(this, kMsgRowSelected, 0);
}

void UILeporeUpgradeBox_IngredientInfoWnd::OnLBtnDblClk(int, int) {
    // From the list's side the item is taken out; the list passes this on to the box as kMsgPut.
    if (list && item.index != 0) list->SendMsg(this, kMsgTakeOut, item.index);
}

void UILeporeUpgradeBox_IngredientInfoWnd::OnMouseHover(int px, int py) {
    UIFrameWnd::OnMouseMove(px, py);
    ShowRowBalloon(*this, hoverText);
}

void UILeporeUpgradeBox_IngredientInfoWnd::OnRBtnDown(int, int) {
    if (item.index != 0) ShowItemInfoPopup(&item, 0);
}

void UILeporeUpgradeBox_IngredientInfoWnd::OnWheel(int delta) {
    if (list) list->OnWheel(delta);
}
