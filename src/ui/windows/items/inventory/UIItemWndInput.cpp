// The inventory's mouse: picking items up, using and wearing them, the item
// description, whole-stack moves and identifying; and what other windows
// drop into it.
#include "ui/windows/items/inventory/UIItemWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "foundation/StringUtils.h"
#include "gamestate/CGameState.h"
#include "network/CConnection.h"
#include "network/CReplayMgr.h"
#include "platform/KeyState.h"
#include "platform/WindowMessages.h"
#include "script/MsgStr.h"
#include "ui/controls/UITab.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/UIEquipWnd.h"
#include "ui/windows/items/refine/UIRefiningWnd.h"

#include <string>

namespace {

using tal::platform::IsKeyHeld;

constexpr int kInputEndDrag = 18;
constexpr int kInputTakeOff = 20;
constexpr int kInputUse = 27;
constexpr int kInputToTrade = 51;
constexpr int kInputToStorage = 55;
constexpr int kInputFromStorage = 56;
constexpr int kInputToCart = 76;
constexpr int kInputFromCart = 77;
constexpr int kInputEquipAmmo = 87;
constexpr int kInputEquip = 19;
constexpr int kInputUseCard = 123;
constexpr int kInputToSwapSet = 302;
constexpr int kInputFromSwapSet = 303;

constexpr int kInputCountWindow = 15;
constexpr int kInputAskCount = 13;
constexpr int kInputCountToInventory = 6;
constexpr int kInputItemInfoWindow = 12;
constexpr int kInputShowItem = 24;
constexpr int kInputNpcDialog = 16, kInputNpcMenu = 17;
constexpr int kInputTradeWindow = 31, kInputStorageWindow = 33, kInputCartWindow = 40;
constexpr int kInputCraftWindow = 80, kInputRefineWindow = 295, kInputMailCompose = 264;
constexpr int kInputMailTakeBack = 104;
constexpr int kInputCraftExtraItem = 75;

constexpr int kInputFromEquipment = 2, kInputFromStorageKind = 6, kInputFromCartKind = 9, kInputFromCraft = 14, kInputFromMail = 15;
constexpr int kInputFromCostumeSlot = 24, kInputFromRefine = 28;

constexpr int kInputBoundBoxItem = 12802;
constexpr int kInputMsgBoundBox = 2373;
constexpr int kInputMsgUseQuestion = 1226;
constexpr int kInputMsgNoMagnifier = 2735;
constexpr int kInputMsgNameCountOptions = 2551;
constexpr int kInputMsgNameCount = 183;
constexpr int kInputMagnifiers[] = {611, 12325};
constexpr int kInputYes = 172, kInputNo = 173;
constexpr uint32_t kInputRed = 0x0000FF;

bool InputWindowOpen(int id) { return UIWindowMgr::GetInstance().GetWindow(id) != nullptr; }

// Looks for each known magnifier id in turn and stops at the first with a positive count. A fresh
// record for each id keeps one lookup's result out of the next.
bool InputHoldsMagnifier() {
    for (int id : kInputMagnifiers) {
        ItemInfo item;
        GetGameState().GetInventoryItemByItemId(item, id, false);
        if (item.count > 0) return true;
    }
    return false;
}

void InputSendOwnRequest(const std::vector<uint8_t>& packet) {
    CTalConnection::GetInstance().Send(static_cast<int>(packet.size()), packet.data());
}

// SetPanelFlag is asked only while Ctrl is held, and both must be true for a double click to go to
// the swap set.
bool InputSwapModeHeld() { return IsKeyHeld(tal::platform::VK_CONTROL) && UIEquipWnd::SetPanelFlag(); }

}  // namespace

// Points left of the grid or in the rightmost 20 pixels give a default ItemInfo. Callers recognise
// "no item" by index 0, so a new caller must test that before using the result.
ItemInfo UIItemWnd::GetItemAt(int x, int y) const {
    if (x < kGridLeft || x >= width - 20) return ItemInfo();
    return GetItemByIndex(PositionInCell(CellAt(x, y, kGridLeft)));
}

void UIItemWnd::OnLBtnDown(int x, int y) {
    BuildIfPending();
    if (y < kGridTop) UIFrameWnd::OnLBtnDown(x, y);
    // During a replay no drag may start and no item link is inserted.
    if (g_replayPlaying) return;
    const ItemInfo shown = GetItemAt(x, y);
    if (shown.index == 0 || shown.markByte) return;
    ItemInfo item;
    // The drag takes the game state's current record, not the copy in the window's list, so the
    // count it carries is the current one.
    GetGameState().GetInventoryItemByIndex(item, shown.index);
    if (tal::ui::DragHost* host = tal::ui::GetDragHost()) host->BeginDragItem(UIDragRecord::kInventory, item, item.count, -1);
    // Shift-click also links the item, but only if some window has the focus and the item is
    // identified. The drag has already begun by then.
    if (IsKeyHeld(tal::platform::VK_SHIFT) && UIWindowMgr::GetInstance().GetFocus() && item.identified)
        UIEquipWnd::InsertItemTag(item);
}

void UIItemWnd::OnLBtnDblClk(int x, int y) {
    BuildIfPending();
    if (y < kGridTop) {
        // A double click on the title acts as if the minimise button had been pressed, by sending
        // the same control message.
        SendMsg(this, kMsgControl, kMinimiseId);
        return;
    }
    // Shift is the linking key in OnLBtnDown, so a quick pair of shift-clicks must not use or wear
    // the item.
    if (IsKeyHeld(tal::platform::VK_SHIFT)) return;
    const ItemInfo item = GetItemAt(x, y);
    if (item.index == 0) return;
    UseOrEquip(item);
}

// Chooses the action from item.type alone: use, use as a card, equip as ammunition, or wear. Types
// without a case do nothing. The window changes no item data here; it only passes on the index,
// with the location where something is worn.
void UIItemWnd::UseOrEquip(const ItemInfo& item) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    CGameState& state = GetGameState();
    switch (item.type) {
        case 0: case 1: case 2:
            // The question is asked only for this one item id, and only an answer of No stops the
            // use. Type 18 below is the other way round and goes on only after a Yes.
            if (item.GetItemId() == kInputBoundBoxItem &&
                mgr.MessageBox(MsgStr(kInputMsgBoundBox), 2, 0, 0, 0, {}, 280, 120) == kInputNo)
                return;
            tal::ui::GameModeMsg(kInputUse, item.index);
            return;
        case 18: {
            // A negative ban value ends the attempt before the player is asked anything.
            if (state.m_inventoryFlags.useBanValue < 0) return;
            const std::string question = FormatString(MsgStrChecked(kInputMsgUseQuestion, "s").c_str(),
                                                      item.GetDisplayName().c_str());
            if (mgr.MessageBox(question, 2, 0, 0, 0, {}, 280, 120) == kInputYes) tal::ui::GameModeMsg(kInputUse, item.index);
            return;
        }
        case 6:
            tal::ui::GameModeMsg(kInputUseCard, item.index);
            return;
        case 10: case 16: case 17: case 19:
            // An item that is already worn is left alone, in swap mode as well.
            if (item.wearState != 0) return;
            tal::ui::GameModeMsg(InputSwapModeHeld() ? kInputToSwapSet : kInputEquipAmmo, item.index, item.location);
            return;
        case 4: case 5: case 8: case 9: case 11: case 12: case 13: case 14: case 15: {
            if (!item.identified) return;
            // Wearing needs a location and an item not yet worn. A pet accessory passes the next
            // test without either, so an item with location 0 goes on only if IsPetAccessory
            // accepts it.
            const bool wearable = item.location != 0 && item.wearState == 0;
            if (!wearable && !state.IsPetAccessory(item.GetItemId())) return;
            // The order decides who gets the item: swap mode comes before an open refine window,
            // and that comes before ordinary wearing. With the refine window open, a plain double
            // click therefore hands over the index and wears nothing.
            if (InputSwapModeHeld()) {
                tal::ui::GameModeMsg(kInputToSwapSet, item.index, item.location);
            } else if (UIWindow* refine = mgr.GetWindow(kInputRefineWindow)) {
                refine->SendMsg(this, kMsgRebuild, item.index);
            } else {
                tal::ui::GameModeMsg(kInputEquip, item.index, item.location);
            }
            return;
        }
        default:
            return;
    }
}

// Alt moves the whole stack, Ctrl asks to identify, and neither opens the description. Alt is
// tested first, so Alt and Ctrl together still move the stack.
void UIItemWnd::OnRBtnDown(int x, int y) {
    BuildIfPending();
    const ItemInfo shown = GetItemAt(x, y);
    if (shown.index == 0) return;
    if (IsKeyHeld(tal::platform::VK_MENU)) {
        MoveWholeStack(shown);
        return;
    }
    if (!IsKeyHeld(tal::platform::VK_CONTROL)) {
        // The message carries the address of a local record, which is valid only until this
        // handler returns. The receiver has to copy what it wants to keep.
        if (UIWindow* info = UIWindowMgr::GetInstance().MakeWindow(kInputItemInfoWindow))
            info->SendMsg(this, kInputShowItem, reinterpret_cast<intptr_t>(&shown), 0);
        return;
    }
    if (CGameState::IsId9001To9499(shown.GetItemId())) return;
    AskIdentify(shown);
}

// Moves a stack without a mouse drag by starting a real drag with the full count and then sending
// the request for whichever target window is open. An open NPC dialog or menu blocks it.
void UIItemWnd::MoveWholeStack(const ItemInfo& shown) {
    if (InputWindowOpen(kInputNpcDialog) || InputWindowOpen(kInputNpcMenu)) return;
    ItemInfo item;
    GetGameState().GetInventoryItemByIndex(item, shown.index);
    tal::ui::DragHost* host = tal::ui::GetDragHost();
    UIDragRecord* drag = tal::ui::GameModeDragRecord();
    if (!host || !drag) return;
    host->BeginDragItem(UIDragRecord::kInventory, item, item.count, -1);
    // The check is given no item and works on what is being dragged, so the drag has to begin
    // before it.
    if (host->CheckDraggedSpecialItem()) return;
    // With several windows open the first match wins: storage, then trade, then cart. Zero means
    // there is nowhere to move the stack.
    const int request = InputWindowOpen(kInputStorageWindow) ? kInputToStorage
                        : InputWindowOpen(kInputTradeWindow) ? kInputToTrade
                        : InputWindowOpen(kInputCartWindow)  ? kInputToCart
                                                   : 0;
    if (request == 0 || !drag->requestReady) return;
    // The flag is cleared before the request goes out, so another right click sends nothing until
    // the flag has been set again.
    drag->requestReady = 0;
    tal::ui::GameModeMsg(request, item.index, item.count);
}

void UIItemWnd::AskIdentify(const ItemInfo& item) {
    // Without a magnifier nothing can identify the item: the refusal is all that happens.
    if (!InputHoldsMagnifier()) {
        UIWindowMgr::GetInstance().SendMsg(1, MsgStr(kInputMsgNoMagnifier), kInputRed);
        return;
    }
    // Only an unidentified item in the equipment tab leads to a request. In other tabs, or for an
    // identified item, holding a magnifier changes nothing and no message appears.
    if (curTab == kEquipmentTab && !item.identified) InputSendOwnRequest(BuildIdentifyRequest(item.index));
}

void UIItemWnd::OnMouseHover(int x, int y) {
    BuildIfPending();
    const int position = GetIndexAt(x, y);
    const ItemInfo item = GetItemAt(x, y);
    if (position < 0 || item.index == 0 || columnCount <= 0) return;
    // The position counts from the start of the list, so the scrolled-off rows are taken away to
    // get the cell on screen. With firstRow 2 and 7 columns, position 17 becomes cell 3, which is
    // column 3 of row 0.
    const int cell = position - firstRow * columnCount;
    int sx = kGridLeft + kCell * (cell % columnCount), sy = 1 + kCell * (cell / columnCount);
    ToScreen(sx, sy);
    std::string text;
    // Options are mentioned only for an identified item, so the balloon does not reveal them
    // early.
    if (item.identified && item.optionCount > 0)
        text = FormatString(MsgStrChecked(kInputMsgNameCountOptions, "sdd").c_str(), item.GetDisplayName().c_str(),
                            item.optionCount, item.count);
    else
        text = FormatString(MsgStrChecked(kInputMsgNameCount, "sd").c_str(), item.GetDisplayName().c_str(), item.count);
    if (CMode* mode = GetModeMgr().GetCurMode())
        mode->ShowBalloonText(text.c_str(), sx, sy, static_cast<int>(CGameState::GetItemNameColor(item)), 0);
}

// Sorts a drop by where it came from. Cases that break out of the switch are finished and end the
// drag at the bottom. Cases that return leave it open, because the completion step or the count
// window still needs the drag record.
void UIItemWnd::DragAndDrop(int x, int y, void* dragRecord) {
    BuildIfPending();
    auto* drag = static_cast<UIDragRecord*>(dragRecord);
    // While a trade is open no drop is taken; the drag simply ends.
    if (!drag || InputWindowOpen(kInputTradeWindow)) {
        tal::ui::GameModeMsg(kInputEndDrag);
        return;
    }
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    switch (drag->sourceKind) {
        case UIDragRecord::kInventory:
            // The strip hands its drops on in its own coordinates.
            if (tabStrip && drag->dropTarget == tabStrip) {
                const int tab = tabStrip->HitTab(x, y);
                // The request's flag is false only for a drop on the personal tab; every other
                // result of HitTab sends true. An inventory item dropped anywhere but on the strip
                // sends nothing.
                InputSendOwnRequest(BuildTabMoveRequest(drag->itemIndex, tab != kPersonalTab));
            }
            break;
        case kInputFromEquipment:
        case UIDragRecord::kEquipSet5:
        case UIDragRecord::kEquipSet6:
        case kInputFromCostumeSlot:
            SendMsg(this, kMsgCompleteDrop);
            return;
        case kInputFromStorageKind:
        case kInputFromCartKind:
        case kInputFromMail:
            // A single item needs no question and completes at once. Any other count opens the
            // count window first, told that the answer is meant for the inventory.
            if (drag->count == 1) {
                SendMsg(this, kMsgCompleteDrop);
            } else {
                mgr.ShowWindowById(kInputCountWindow, 1);
                if (UIWindow* counter = mgr.GetWindow(kInputCountWindow)) counter->SendMsg(this, kInputAskCount, kInputCountToInventory);
            }
            return;
        case kInputFromCraft:
            if (UIWindow* craft = mgr.GetWindow(kInputCraftWindow))
                craft->SendMsg(this, kInputCraftExtraItem, reinterpret_cast<intptr_t>(drag->itemName.c_str()));
            break;
        case kInputFromRefine:
            // Back in the bag: the refine window gives the item up.
            if (auto* refine = dynamic_cast<UIRefiningWnd*>(mgr.GetWindow(kInputRefineWindow))) refine->Reset();
            break;
        default:
            break;
    }
    tal::ui::GameModeMsg(kInputEndDrag);
}

// Sends the request that fits the drag's source and then ends the drag in every case. Worn and set
// items are named by setSlot; storage, cart and mail items by itemIndex and count.
void UIItemWnd::CompleteDrop(const UIDragRecord& drag) {
    switch (drag.sourceKind) {
        case kInputFromEquipment:
            tal::ui::GameModeMsg(kInputTakeOff, drag.setSlot, 0);
            break;
        case kInputFromStorageKind:
            tal::ui::GameModeMsg(kInputFromStorage, drag.itemIndex, drag.count);
            break;
        case kInputFromCartKind:
            tal::ui::GameModeMsg(kInputFromCart, drag.itemIndex, drag.count);
            break;
        case kInputFromMail:
            if (UIWindow* mail = UIWindowMgr::GetInstance().GetWindow(kInputMailCompose))
                mail->SendMsg(this, kInputMailTakeBack, drag.itemIndex, drag.count);
            break;
        case UIDragRecord::kEquipSet5:
            tal::ui::GameModeMsg(kInputFromSwapSet, drag.setSlot, 0);
            break;
        case UIDragRecord::kEquipSet6:
            // The last argument tells the two sets apart: 0 for set 5 and 1 for set 6. Taking off
            // uses it the same way, with 0 for equipment and 1 for a costume slot.
            tal::ui::GameModeMsg(kInputFromSwapSet, drag.setSlot, 1);
            break;
        case kInputFromCostumeSlot:
            tal::ui::GameModeMsg(kInputTakeOff, drag.setSlot, 1);
            break;
        default:
            break;
    }
    tal::ui::GameModeMsg(kInputEndDrag);
}
