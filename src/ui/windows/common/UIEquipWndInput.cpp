// The equipment window's pointer: which worn item is under it, balloons,
// drags of worn items, take-off by double click, descriptions and drops.
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "platform/KeyState.h"
#include "platform/WindowMessages.h"
#include "script/MsgStr.h"
#include "ui/controls/UIChatEditCtrl.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/UIEquipWnd.h"
#include "ui/windows/common/UINpcTextEditDialogWnd.h"

#include <array>
#include <string>

namespace {

// Turns pointer events over the equipment window into balloons, highlights, drags, item links and
// requests to the game mode. Two hit tests share one row calculation: the narrow one covers icons
// and serves clicks and drags, the wide one also covers names and serves balloons and
// descriptions. Both end in GetItemAtSlot, so what can be hit depends on the open tab and on whose
// equipment is shown. Nothing here changes the worn items directly; wearing and taking off are
// sent as messages, and a drop finishes with a message that ends the drag.
constexpr int kEquipRowHeight = 26;
constexpr int kEquipEndDrag = 18;
constexpr int kEquipWear = 19;
constexpr int kEquipTakeOff = 20;
constexpr int kEquipWearAmmunition = 87;
constexpr int kEquipWearSetItem = 305;
constexpr int kEquipExchangeWindow = 31;
constexpr int kEquipDescriptionWindow = 12;
constexpr int kEquipChatWindow = 1;
constexpr int kEquipShowItem = 24;
constexpr int kEquipDragNormal = 2;
constexpr int kEquipDragCostume = 24;
constexpr int kEquipMsgCountOptions = 2551;
constexpr int kEquipMsgCount = 183;
constexpr int kEquipMsgOptions = 2600;

// Position of a left or right row: row 0 is the top headgear column's first.
int EquipSlotOfRow(bool left, int row) {
    // Five rows exist, 0 to 4. Row 3 is position 2 on the left and 4 + 3 - 1 = 6 on the right.
    if (row < 0 || row > 4) return -1;
    if (row == 0) return left ? 8 : 9;
    return (left ? 0 : 4) + row - 1;
}

bool EquipAmmunitionKind(int32_t type) { return type == 10 || type == 16 || type == 17 || type == 19; }

// The first position the item is worn at now.
int EquipFirstWornSlot(const ItemInfo& item) {
    std::array<int, 3> slots{};
    // The slots come from wearState, where the item is worn now, and not from location, which Drop
    // and UpdateHighlights use for where it may be worn.
    CGameState::GetSlotsOfLocation(item.wearState, slots);
    return slots[0];
}

// The first chat edit among the window's descendants.
UIChatEditCtrl* EquipFindChatEdit(UIWindow* window) {
    if (!window) return nullptr;
    // Depth first: each child is tested itself, then its whole subtree, before the next sibling.
    for (UIWindow* child : window->GetChildren()) {
        if (auto* edit = dynamic_cast<UIChatEditCtrl*>(child)) return edit;
        if (UIChatEditCtrl* inner = EquipFindChatEdit(child)) return inner;
    }
    return nullptr;
}

}  // namespace

ItemInfo UIEquipWnd::HitTestIcon(int px, int py, int* slot) const {
    int found = -1;
    // The ammunition box is tested first because it lies within the height of the rows; its edges
    // are exclusive, while those of the rows are inclusive.
    if (px > width / 2 - 25 && px < width / 2 - 1 && py > top + 44 && py < top + 68) {
        found = kAmmunitionSlot;
    } else if (py >= top + 17 && py <= top + 145) {
        // The band is 129 pixels high, so the row runs from 0 to 128 / 26 = 4. With top at 20 and
        // py at 90 the offset is 53 and the row 2, which on the left is position 1.
        const int row = (py - top - 17) / kEquipRowHeight;
        if (px >= 6 && px <= 29) found = EquipSlotOfRow(true, row);
        else if (px >= 251 && px <= 274) found = EquipSlotOfRow(false, row);
    }
    // The position is reported even when nothing is worn there; only a point outside the boxes
    // gives -1. Callers therefore test the returned item, not the slot.
    if (slot) *slot = found;
    return GetItemAtSlot(found);
}

ItemInfo UIEquipWnd::HitTestRow(int px, int py, int* slot) const {
    int found = -1;
    if (px > width / 2 - 25 && px < width / 2 - 1 && py > top + 44 && py < top + 68) {
        found = kAmmunitionSlot;
    } else if (py >= top + 17 && py <= top + 145) {
        const int row = (py - top - 17) / kEquipRowHeight;
        // The columns reach over the names: 6 to 105 on the left, 170 to seven pixels short of the
        // right edge. Between them only the ammunition box can be hit.
        if (px >= 6 && px <= 105) found = EquipSlotOfRow(true, row);
        else if (px >= 170 && px <= width - 7) found = EquipSlotOfRow(false, row);
    }
    if (slot) *slot = found;
    return GetItemAtSlot(found);
}

void UIEquipWnd::ShowRowBalloon(int px, int py) {
    ItemInfo item = HitTestRow(px, py);
    CMode* mode = GetModeMgr().GetCurMode();
    if (item.index == 0 || !mode) return;
    // Set on this local copy alone, so the worn item's own record keeps its value.
    item.identified = 1;
    std::string text = item.GetDisplayName();
    // The combined case has to come first; either of the simpler tests below would also match it
    // and drop one of the two numbers.
    if (item.count > 1 && item.optionCount > 0)
        text = tal::FormatMessageText(MsgStr(kEquipMsgCountOptions), {text, item.optionCount, item.count});
    else if (item.count > 1)
        text = tal::FormatMessageText(MsgStr(kEquipMsgCount), {text, item.count});
    else if (item.optionCount > 0)
        text = tal::FormatMessageText(MsgStr(kEquipMsgOptions), {text, item.optionCount});
    // The balloon is aligned to the column and row, not to the pointer, so it stays put while the
    // pointer moves within a row. With top at 20 and py at 90, by is 52 + 17 = 69 before the
    // conversion to screen coordinates.
    int bx = px < 106 ? 6 : px < 170 ? width / 2 - 20 : 175;
    int by = (py - top - 17) / kEquipRowHeight * kEquipRowHeight + top - 3;
    ToScreen(bx, by);
    mode->ShowBalloonText(text, bx, by, CGameState::GetItemNameColor(item), 0);
}

void UIEquipWnd::UpdateHighlights(int px, int py) {
    const std::array<int32_t, 3> before = highlights;
    // Starts from no highlight, so a drag that ended, left the window or carries something else
    // clears the old marks without a separate path.
    highlights = {-1, -1, -1};
    tal::ui::DragHost* host = tal::ui::GetDragHost();
    if (host && px >= 0 && py >= 0 && px < width && py < height) {
        const UIDragRecord& drag = host->GetDragRecord();
        if (drag.sourceKind == UIDragRecord::kInventory && !drag.isSkill) {
            ItemInfo item;
            GetGameState().GetInventoryItemByIndex(item, drag.itemIndex);
            if (item.location != 0) {
                std::array<int, 3> slots{};
                CGameState::GetSlotsOfLocation(item.location, slots);
                highlights = {slots[0], slots[1], slots[2]};
            }
        }
    }
    // This runs on every pointer move; comparing with the previous marks avoids a redraw for each
    // of them.
    if (highlights != before) Invalidate();
}

void UIEquipWnd::OnMouseMove(int px, int py) {
    UIFrameWnd::OnMouseMove(px, py);
    OnMouseHover(px, py);
}

void UIEquipWnd::OnMouseHover(int px, int py) {
    ShowRowBalloon(px, py);
    UpdateHighlights(px, py);
}

void UIEquipWnd::InsertItemTag(const ItemInfo& item) {
    UIWindow* focus = UIWindowMgr::GetInstance().GetFocus();
    if (!focus) return;
    // The id of the focused window decides where the link goes. The casts guard against a window
    // of another class under the same id, in which case nothing is linked.
    switch (focus->windowId) {
        case 475:
        case 479:
            if (auto* edit = dynamic_cast<UIChatEditCtrl*>(focus)) edit->AddItemTag(item);
            break;
        case 478:
            // Here the link does not go to the focused window but to the first chat edit found
            // inside the chat window, if that window is open.
            if (UIChatEditCtrl* edit = EquipFindChatEdit(UIWindowMgr::GetInstance().GetWindow(kEquipChatWindow)))
                edit->AddItemTag(item);
            break;
        case 476:
            UIWindowMgr::GetInstance().AddMailItemTag(item);
            break;
        case 477:
            // The focus may be on a control inside the dialog, so the search climbs through the
            // parents and stops at the first dialog of this class.
            for (UIWindow* w = focus; w; w = w->parent)
                if (auto* megaphone = dynamic_cast<UINpcTextEditDialogWnd*>(w)) {
                    megaphone->AddMegaphoneItemTag(item);
                    break;
                }
            break;
        default: break;
    }
}

void UIEquipWnd::OnLBtnDown(int px, int py) {
    if (py <= kTitleBarHeight - 1) {
        UIFrameWnd::OnLBtnDown(px, py);
        return;
    }
    if (viewKind != kOwnView) return;
    int slot = -1;
    const ItemInfo item = HitTestIcon(px, py, &slot);
    if (item.index == 0) return;
    if (item.count > 0)
        if (tal::ui::DragHost* host = tal::ui::GetDragHost())
            host->BeginDragItem(curTab == kCostumeTab ? kEquipDragCostume : kEquipDragNormal, item, item.count,
                                slot == kAmmunitionSlot ? slot : EquipFirstWornSlot(item));
    // Holding shift does not prevent the drag; both can happen on one press. An unidentified item
    // can be dragged but not linked.
    if (tal::platform::IsKeyHeld(tal::platform::VK_SHIFT) && item.identified) InsertItemTag(item);
}

void UIEquipWnd::OnLBtnDblClk(int px, int py) {
    if (py < kTitleBarHeight) {
        // Goes through the window's own button message, so a double click on the title bar and the
        // minimise button share one path.
        SendMsg(this, 6, kMinimiseId);
        return;
    }
    if (viewKind != kOwnView) return;
    const ItemInfo item = HitTestIcon(px, py);
    if (item.index == 0 || item.count <= 0) return;
    const int slot = EquipFirstWornSlot(item);
    if (slot < 0) return;
    // The second argument tells the mode which set the slot belongs to: 1 for costume, 0 for
    // normal.
    tal::ui::GameModeMsg(kEquipTakeOff, slot, curTab == kCostumeTab ? 1 : 0);
}

void UIEquipWnd::OnRBtnDown(int px, int py) {
    // There is no check for the player's own view, so descriptions also open for another
    // character's equipment.
    ItemInfo item = HitTestRow(px, py);
    if (item.index == 0) return;
    if (UIWindow* description = UIWindowMgr::GetInstance().MakeWindow(kEquipDescriptionWindow))
        description->SendMsg(this, kEquipShowItem, reinterpret_cast<intptr_t>(&item));
}

void UIEquipWnd::DragAndDrop(int px, int py, void* dragRecord) {
    // Another player's equipment takes nothing, but the drag still ends.
    if (viewKind != kOwnView || !dragRecord) {
        tal::ui::GameModeMsg(kEquipEndDrag);
        return;
    }
    // While the exchange window is open the base class handles the drop, so nothing is put on
    // during a trade.
    if (UIWindowMgr::GetInstance().GetWindow(kEquipExchangeWindow)) {
        UIWindow::DragAndDrop(px, py, dragRecord);
        return;
    }
    Drop(*static_cast<const UIDragRecord*>(dragRecord));
}

void UIEquipWnd::Drop(const UIDragRecord& drag) {
    const CGameState& state = GetGameState();
    ItemInfo item;
    bool setItem = false;
    switch (drag.sourceKind) {
        case UIDragRecord::kInventory: state.GetInventoryItemByIndex(item, drag.itemIndex); break;
        case UIDragRecord::kEquipSet5: item = state.GetEquipSet5Item(drag.setSlot), setItem = true; break;
        case UIDragRecord::kEquipSet6: item = state.GetEquipSet6Item(drag.setSlot), setItem = true; break;
        // Any other source leaves the item empty, so nothing is worn and only the end of the drag
        // is sent.
        default: break;
    }
    if (item.index != 0) {
        // The order matters: ammunition has its own message and is sorted out before the set and
        // ordinary cases, and it skips the checks made for ordinary equipment.
        if (EquipAmmunitionKind(item.type))
            tal::ui::GameModeMsg(kEquipWearAmmunition, drag.itemIndex, item.location);
        else if (setItem)
            tal::ui::GameModeMsg(kEquipWearSetItem, reinterpret_cast<intptr_t>(&item));
        else if (item.identified && item.location != 0 && item.wearState == 0)
            tal::ui::GameModeMsg(kEquipWear, drag.itemIndex, item.location);
    }
    tal::ui::GameModeMsg(kEquipEndDrag);
}
