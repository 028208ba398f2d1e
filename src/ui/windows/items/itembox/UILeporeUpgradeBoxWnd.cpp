/*
 * Runs the upgrade box as an exchange between a candidate list and a single target slot. SetBox
 * loads the limits and ingredient ids into the list and has it rebuilt. Drops, double clicks and
 * the move button all end in kMsgPut or kMsgTakeOut, where SendMsg moves the item between row and
 * slot. OnProcess keeps the buttons in step with the selection and the slot, and a sent request
 * holds the make button disabled until SetWaiting(false). A target index of 0 means the slot is
 * empty.
 */
#include "ui/windows/items/itembox/UILeporeUpgradeBoxWnd.h"

#include "gamestate/CGameState.h"
#include "platform/Clock.h"
#include "script/MainLuaMgr.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/framework/ItemInfoPopup.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/itembox/LeporeBoxTables.h"
#include "ui/windows/items/itembox/UILeporeUpgradeBox_IngredientInfoWnd.h"
#include "ui/windows/items/itembox/UILeporeUpgradeBox_IngredientListWnd.h"

using namespace tal::itembox;

namespace lepore_upgrade_box {

constexpr int kCaptionMsg = 2896;
constexpr uint32_t kCaptionColour = 0xCD7A51;
constexpr uint32_t kDescriptionColour = 0x844A42;

}  // namespace lepore_upgrade_box

UILeporeUpgradeBoxWnd::~UILeporeUpgradeBoxWnd() {
    target = ItemInfo();
    SendCloseNoticeWhileConnected(kUpgradeBoxClosed);
}

void UILeporeUpgradeBoxWnd::OnCreate(int, int) {
    MakeBaseButton();
    MakeCloseButton("");
    list = new UILeporeUpgradeBox_IngredientListWnd(this);
    list->Create(kListWidth, kListHeight);
    list->Move(kListX, kListY);
    AddChild(list);
    cancelButton = MakeBoxButton(*this, "btn_cancel", kCloseControl, 280, 226);
    makeButton = MakeBoxButton(*this, "btn_make", kUpgradeControl, 340, 226);
    moveButton = MakeBoxButton(*this, "btn_moveitem", kMoveControl, 213, 110);
    // Both start disabled because there is neither a target nor a selected row yet; OnProcess
    // enables them later.
    makeButton->disabled = true;
    moveButton->disabled = true;
}

// Needs OnCreate to have run for the list to receive anything. The limits and ingredients must be
// in place before kMsgRebuild, because the list filters inventory items against them while it adds
// rows.
void UILeporeUpgradeBoxWnd::SetBox(uint32_t itemId) {
    boxItemId = itemId;
    ItemInfo named;
    named.SetItemId(static_cast<int32_t>(itemId));
    named.identified = 1;
    title = DisplayName(this, named);
    CLuaMgr* lua = GetMainLuaMgr();
    const UpgradeBoxTable table = ReadUpgradeBoxBounds(lua, itemId);
    minOptions = table.minOptions;
    if (list) {
        list->minRefine = table.minRefine;
        list->maxRefine = table.maxRefine;
        list->minOptions = minOptions;
    }
    FillUpgradeBoxIngredients(lua, itemId);
    if (list) list->SendMsg(this, kMsgRebuild);
    description = ReadBoxDescription(lua, kTable, itemId);
    Invalidate();
}

void UILeporeUpgradeBoxWnd::AddIngredient(int32_t itemId) {
    // A repeated id is dropped, so the rebuild doesn't search the inventory twice for the same
    // ingredient.
    if (!list || list->HasIngredient(itemId)) return;
    ItemInfo record;
    record.SetItemId(itemId);
    list->ingredients.push_back(record);
}

// Stores a copy of the inventory record, with the hover text added to it. A lookup that leaves
// index 0 is refused and the old target stays. The eligibility checks are not made here but in the
// list's TakeRow, which kMsgPut calls first.
bool UILeporeUpgradeBoxWnd::SetTarget(int32_t inventoryIndex) {
    ItemInfo item;
    GetGameState().GetInventoryItemByIndex(item, inventoryIndex);
    if (item.index == 0) return false;
    item.extraText = CandidateName(this, item);
    target = item;
    Invalidate();
    return true;
}

// The index must match the held item, so a request naming another item leaves the slot as it is.
bool UILeporeUpgradeBoxWnd::ClearTarget(int32_t inventoryIndex) {
    if (target.index == 0 || target.index != inventoryIndex) return false;
    target = ItemInfo();
    Invalidate();
    return true;
}

void UILeporeUpgradeBoxWnd::SetWaiting(bool flag) {
    // While pending is set, OnProcess leaves the make button alone; otherwise it would enable the
    // button again as long as a target is present.
    pending = flag ? 1 : 0;
    SetButtonDisabled(*this, makeButton, flag);
}

bool UILeporeUpgradeBoxWnd::InSlot(int px, int py) const {
    // Both edges count, which makes the slot 125 - 101 + 1 = 25 pixels wide and 25 high.
    return px >= kSlotLeft && px <= kSlotRight && py >= kSlotTop && py <= kSlotBottom;
}

void UILeporeUpgradeBoxWnd::DragAndDrop(int, int, void* dragRecord) {
    const auto* drag = static_cast<const UIDragRecord*>(dragRecord);
    // Accepts just a row dragged from the list, and only into an empty slot. The drag is ended
    // below even when the drop is refused.
    if (drag && drag->sourceKind == kDragCandidate && !HasTarget()) SendMsg(this, kMsgPut, drag->itemIndex);
    EndDrag();
}

void UILeporeUpgradeBoxWnd::OnProcess() {
    const bool selected = list && list->GetSelectedRow();
    if (moveButton) {
        // With the slot filled, selecting another row doesn't enable the button. It goes off once
        // no row is selected, which also happens when the selected row is taken into the slot.
        if (selected && moveButton->disabled && !HasTarget())
            SetButtonDisabled(*this, moveButton, false);
        else if (!selected && !moveButton->disabled)
            SetButtonDisabled(*this, moveButton, true);
    }
    // Equality here means the button is out of step: a target with a disabled button, or no target
    // with an enabled one. Testing for that avoids setting the button again on every pass.
    if (!pending && makeButton && HasTarget() == makeButton->disabled)
        SetButtonDisabled(*this, makeButton, !HasTarget());
    notice.Expire(tal::platform::TimeGetTime());
}

void UILeporeUpgradeBoxWnd::OnDraw() {
    DrawBitmap(0, 0, tal::ui::GetUiBitmap(BoxBitmap("bg_leporeUpgrade.bmp")), false);
    if (!title.empty()) DrawTitleBar(true, title.c_str());
    DrawTextCentered(35, 47, MsgStr(lepore_upgrade_box::kCaptionMsg).c_str(), 156, 0, 11, lepore_upgrade_box::kCaptionColour, false);
    DrawTextCentered(35, 63, description.c_str(), 156, 0, 11, lepore_upgrade_box::kDescriptionColour, false);
    if (HasTarget()) DrawItemIconByName(kSlotLeft, kSlotTop, target, false);
    notice.Draw(*this, tal::platform::TimeGetTime());
}

void UILeporeUpgradeBoxWnd::OnLBtnDown(int px, int py) {
    // The top strip, y 0 to 16, is left to the frame's own handling; presses below it don't reach
    // the base class.
    if (py <= 16) return UIFrameWnd::OnLBtnDown(px, py);
    if (!InSlot(px, py) || !HasTarget()) return;
    // The kDragContents kind is what the list accepts as an item coming back from the slot.
    BeginBoxDrag(kDragContents, target, 1);
}

void UILeporeUpgradeBoxWnd::OnLBtnDblClk(int px, int py) {
    if (InSlot(px, py) && HasTarget()) SendMsg(this, kMsgTakeOut, target.index);
}

void UILeporeUpgradeBoxWnd::OnMouseHover(int px, int py) {
    UIFrameWnd::OnMouseMove(px, py);
    if (InSlot(px, py) && HasTarget()) ShowBalloonAt(*this, target.extraText, kSlotLeft, 145);
}

void UILeporeUpgradeBoxWnd::OnRBtnDown(int px, int py) {
    if (InSlot(px, py) && HasTarget()) ShowItemInfoPopup(&target, 0);
}

void UILeporeUpgradeBoxWnd::RequestUpgrade() {
    if (!HasTarget()) return;
    // The server gets the box's item id and the target's inventory index, not the item record
    // itself.
    SendToServer(BuildUpgradeRequest(boxItemId, target.index));
    SetWaiting(true);
}

int UILeporeUpgradeBoxWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case 6:
            if (a == kCloseControl) UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
            if (a == kMoveControl && list)
                if (UILeporeUpgradeBox_IngredientInfoWnd* row = list->GetSelectedRow())
                    SendMsg(this, kMsgPut, row->item.index);
            if (a == kUpgradeControl) RequestUpgrade();
            return 0;
        case kMsgRebuild:
            SetBox(static_cast<uint32_t>(a));
            return 0;
        case kMsgPut: {
            const auto index = static_cast<int32_t>(a);
            // TakeRow comes first because it can refuse; the slot is filled only after the row has
            // left the list.
            if (!HasTarget() && list && list->TakeRow(index)) SetTarget(index);
            return 0;
        }
        case kMsgTakeOut: {
            const auto index = static_cast<int32_t>(a);
            // A stale index is ignored. The slot is emptied first, then AddRow tests the item
            // against the limits again before it gives it a row.
            if (HasTarget() && target.index == index) {
                ClearTarget(index);
                if (list) list->AddRow(index);
            }
            return 0;
        }
        case kMsgNotice:
            // The text travels as a pointer inside the integer argument. The time passed along
            // belongs to the same clock that OnProcess uses to expire the notice.
            notice.Set(reinterpret_cast<const char*>(a), tal::platform::TimeGetTime());
            Invalidate();
            return 0;
        default:
            return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
