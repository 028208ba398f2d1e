/*
 * Holds the stacks chosen for a synthesis and trades them with the candidate list beside it. A
 * stack enters in two steps, the list giving up the amount and the box then storing a copy, and
 * leaves in the reverse way, the list taking it back before the box forgets it. The two windows
 * ask each other with the same take-out message, which lowers a row in the list and erases an
 * entry here. Button states are not set by these moves but worked out in OnProcess from the
 * selection, the stack count and the pending flag.
 */
#include "ui/windows/items/itembox/UILeporeBoxWnd.h"

#include "gamestate/CGameState.h"
#include "platform/Clock.h"
#include "script/LuaCall.h"
#include "script/MainLuaMgr.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/framework/ItemInfoPopup.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/itembox/LeporeBoxTables.h"
#include "ui/windows/items/itembox/UIIngredientInfoWnd.h"
#include "ui/windows/items/itembox/UILeporeBox_IngredientListWnd.h"

#include <algorithm>

using namespace tal::itembox;

namespace lepore_box {

constexpr int kCaptionMsg = 2896;
constexpr uint32_t kCaptionColour = 0xCD7A51;
constexpr uint32_t kDescriptionColour = 0x844A42;
constexpr uint32_t kCountColour = 0xFFFFFF;
constexpr int kSlotSize = 24;

}  // namespace lepore_box

UILeporeBoxWnd::~UILeporeBoxWnd() {
    contents.clear();
    SendCloseNoticeWhileConnected(kBoxClosed);
}

void UILeporeBoxWnd::OnCreate(int, int) {
    MakeBaseButton();
    MakeCloseButton("");
    list = new UILeporeBox_IngredientListWnd(this);
    list->Create(kListWidth, kListHeight);
    list->Move(kListX, kListY);
    AddChild(list);
    cancelButton = MakeBoxButton(*this, "btn_cancel", kCloseControl, 280, 226);
    makeButton = MakeBoxButton(*this, "btn_make", kMakeControl, 340, 226);
    moveButton = MakeBoxButton(*this, "btn_moveitem", kMoveControl, 213, 110);
    // Both start disabled since nothing is selected or put in yet; OnProcess enables them later.
    makeButton->disabled = true;
    moveButton->disabled = true;
}

void UILeporeBoxWnd::SetBox(uint32_t itemId) {
    boxItemId = itemId;
    ItemInfo boxItem;
    GetGameState().GetInventoryItemByItemId(boxItem, static_cast<int32_t>(itemId), false);
    title = DisplayName(this, boxItem);
    // Index 0 marks an empty record, so the box item was not found; OnDraw then leaves out the
    // title bar.
    if (boxItem.index == 0) title.clear();
    // This call also fills the list's ingredients through AddIngredient, so it has to come before
    // the rebuild below.
    const SynthesisBoxTable table = ReadSynthesisBoxTable(GetMainLuaMgr(), itemId);
    if (list) {
        // The bounds must be in place before the rebuild, because the list compares each new row's
        // refine with them to decide whether it is greyed.
        list->minRefine = table.minRefine;
        list->maxRefine = table.maxRefine;
        list->SendMsg(this, kMsgRebuild);
    }
    requiredCount = table.needCount;
    description = table.description;
    Invalidate();
}

void UILeporeBoxWnd::AddIngredient(int32_t itemId, int32_t amount) {
    // The first entry for an item id wins; a repeated one is ignored and its amount is not added.
    if (!list || list->FindIngredient(itemId)) return;
    ItemInfo record;
    record.SetItemId(itemId);
    record.count = amount;
    list->ingredients.push_back(record);
}

bool UILeporeBoxWnd::PutItem(int32_t inventoryIndex, int32_t amount) {
    if (static_cast<int>(contents.size()) >= kMaxStacks) return false;
    // An inventory index appears here at most once, which lets the take-out message stop at the
    // first match.
    for (const ItemInfo& entry : contents)
        if (entry.index == inventoryIndex) return false;
    ItemInfo item;
    GetGameState().GetInventoryItemByIndex(item, inventoryIndex);
    if (item.index == 0) return false;
    // The copy carries the amount put in, not the size of the inventory stack; this number is
    // drawn on the icon and returned with a drag.
    item.count = amount;
    item.extraText = CandidateName(this, item);
    contents.push_back(item);
    Invalidate();
    return true;
}

void UILeporeBoxWnd::GetSlotPos(int n, int& sx, int& sy) const {
    const int stacks = static_cast<int>(contents.size());
    sx = sy = 0;
    // n equal to the number of stacks is allowed and gives the place of the next stack; beyond
    // that the position stays (0, 0).
    if (n < 0 || n > stacks) return;
    // Up to five stacks share one row, more split into two. Of three stacks, n = 2 lies at (33 +
    // 68, 162) = (101, 162); of seven, n = 2 moves to (93, 152) and n = 6 lies at (42 + 34, 183) =
    // (76, 183).
    if (n >= 5) {
        sy = 183;
        sx = 42 + 34 * (n % 5);
    } else if (stacks <= 5) {
        sy = 162;
        sx = 33 + 34 * n;
    } else {
        sy = 152;
        sx = 25 + 34 * n;
    }
}

ItemInfo UILeporeBoxWnd::GetItemAt(int px, int py) const {
    for (size_t i = 0; i < contents.size(); ++i) {
        int sx = 0, sy = 0;
        GetSlotPos(static_cast<int>(i), sx, sy);
        // Both edges count, so a slot takes 25 pixels each way; slots stand 34 apart, which leaves
        // 9 pixels between neighbours that hit nothing.
        if (px >= sx && px <= sx + lepore_box::kSlotSize && py >= sy && py <= sy + lepore_box::kSlotSize) return contents[i];
    }
    return ItemInfo();
}

void UILeporeBoxWnd::SetWaiting(bool flag) {
    // While this is set OnProcess leaves the make button alone; without it the full box would
    // enable the button again on the next pass.
    pending = flag ? 1 : 0;
    SetButtonDisabled(*this, makeButton, flag);
}

void UILeporeBoxWnd::DragAndDrop(int, int, void* dragRecord) {
    const auto* drag = static_cast<const UIDragRecord*>(dragRecord);
    // The take-out message comes last in the condition because it already lowers the row's count:
    // kind and room must be settled before it is sent.
    if (drag && drag->sourceKind == kDragCandidate && list &&
        static_cast<int>(contents.size()) < requiredCount && list->SendMsg(this, kMsgTakeOut, drag->itemIndex) >= 0)
        PutItem(drag->itemIndex, drag->count);
    EndDrag();
}

void UILeporeBoxWnd::OnProcess() {
    const bool selected = list && list->GetSelectedRow();
    if (moveButton) {
        if (selected && moveButton->disabled && static_cast<int>(contents.size()) < requiredCount)
            SetButtonDisabled(*this, moveButton, false);
        else if (!selected && !moveButton->disabled)
            SetButtonDisabled(*this, moveButton, true);
    }
    if (!pending && makeButton) {
        const bool ready = static_cast<int>(contents.size()) == requiredCount;
        // The two flags being equal means the button is in the wrong state: with 3 of 3 stacks
        // ready is true, and a button still disabled is enabled. The button is touched only on
        // such a change.
        if (ready == makeButton->disabled) SetButtonDisabled(*this, makeButton, !ready);
    }
    notice.Expire(tal::platform::TimeGetTime());
}

void UILeporeBoxWnd::OnDraw() {
    DrawBitmap(0, 0, tal::ui::GetUiBitmap(BoxBitmap("bg_lepore.bmp")), false);
    if (!title.empty()) DrawTitleBar(true, title.c_str());
    DrawTextCentered(33, 47, MsgStr(lepore_box::kCaptionMsg).c_str(), 160, 0, 11, lepore_box::kCaptionColour, false);
    DrawTextCentered(33, 63, description.c_str(), 160, 0, 11, lepore_box::kDescriptionColour, false);
    const std::string held = std::to_string(contents.size()), needed = std::to_string(requiredCount);
    DrawTextCentered(98, 76, held.c_str(), 14, 0, 11, lepore_box::kCountColour, false);
    DrawTextCentered(115, 76, needed.c_str(), 14, 0, 11, lepore_box::kCountColour, false);
    CBitmapRes* shadow = tal::ui::GetUiBitmap(BoxBitmap("shadow_item_off.bmp"));
    for (size_t i = 0; i < contents.size(); ++i) {
        int sx = 0, sy = 0;
        GetSlotPos(static_cast<int>(i), sx, sy);
        // The shadow goes down first so that the icon covers it.
        DrawBitmap(sx - 4, sy + 11, shadow, true);
        DrawItemIconWithCount(sx, sy, contents[i], false, false);
    }
    notice.Draw(*this, tal::platform::TimeGetTime());
}

void UILeporeBoxWnd::OnLBtnDown(int px, int py) {
    // The top 17 pixel rows belong to the base window's own handling; item drags start only below
    // them.
    if (py <= 16) return UIFrameWnd::OnLBtnDown(px, py);
    const ItemInfo entry = GetItemAt(px, py);
    if (entry.index == 0) return;
    BeginBoxDrag(kDragContents, entry, entry.count);
}

void UILeporeBoxWnd::TakeBack(int32_t inventoryIndex) {
    // The entry is erased only once the list has accepted the stack. If AddRow refuses, for
    // instance because the stack has left the inventory, it stays in the box.
    if (list && list->AddRow(inventoryIndex)) SendMsg(this, kMsgTakeOut, inventoryIndex);
}

void UILeporeBoxWnd::OnLBtnDblClk(int px, int py) {
    const ItemInfo entry = GetItemAt(px, py);
    if (entry.index != 0) TakeBack(entry.index);
}

void UILeporeBoxWnd::OnMouseHover(int px, int py) {
    UIFrameWnd::OnMouseMove(px, py);
    const ItemInfo entry = GetItemAt(px, py);
    if (entry.index == 0) return;
    // GetItemAt returns a copy without its slot number, so the entry is looked up again by index
    // to place the balloon 20 pixels above its slot.
    for (size_t i = 0; i < contents.size(); ++i) {
        if (contents[i].index != entry.index) continue;
        int sx = 0, sy = 0;
        GetSlotPos(static_cast<int>(i), sx, sy);
        ShowBalloonAt(*this, entry.extraText, sx, sy - 20);
        return;
    }
}

void UILeporeBoxWnd::OnRBtnDown(int px, int py) {
    const ItemInfo entry = GetItemAt(px, py);
    if (entry.index != 0) ShowItemInfoPopup(&entry, 0);
}

void UILeporeBoxWnd::RequestMake() {
    SendToServer(BuildMakeRequest(boxItemId, contents));
    // The contents stay as they are after sending; only the make button is blocked, so the same
    // request is not sent twice by a second click.
    SetWaiting(true);
}

void UILeporeBoxWnd::MoveSelected() {
    UIIngredientInfoWnd* row = list ? list->GetSelectedRow() : nullptr;
    if (!row || row->unusable) return;
    // Both values are read before the message, since the list may hide the row and drop it while
    // handling it.
    const int32_t index = row->item.index;
    const int32_t amount = row->ingredientAmount;
    if (list->SendMsg(this, kMsgTakeOut, index) >= 0) PutItem(index, amount);
}

int UILeporeBoxWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case 6:
            // The argument holds one control id, so at most one branch acts, and nothing of the
            // box is used after DeleteWindow.
            if (a == kCloseControl) UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
            if (a == kMakeControl) RequestMake();
            if (a == kMoveControl) MoveSelected();
            return 0;
        case kMsgTakeOut: {
            const auto it = std::find_if(contents.begin(), contents.end(),
                                         [&](const ItemInfo& entry) { return entry.index == static_cast<int32_t>(a); });
            // An index that is not in the box is ignored, and the answer is 0 either way.
            if (it != contents.end()) {
                contents.erase(it);
                Invalidate();
            }
            return 0;
        }
        case kMsgNotice:
            notice.Set(reinterpret_cast<const char*>(a), tal::platform::TimeGetTime());
            Invalidate();
            return 0;
        default:
            return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
