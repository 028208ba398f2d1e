/*
 * Holds the item actions of storage: starting a drag, showing the name balloon, right-clicking,
 * and taking a drop. Moves out of and into storage are sent as game mode messages. A drop runs in
 * two steps: TakeStorageDrop checks it and settles the count, then CompleteStorageDrop sends the
 * request from the shared drag record.
 */
#include "ui/windows/items/storage/StorageItemActions.h"

#include "app/CModeMgr.h"
#include "app/CMode.h"
#include "gamestate/CGameState.h"
#include "network/CReplayMgr.h"
#include "platform/KeyState.h"
#include "platform/WindowMessages.h"
#include "script/MsgStr.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <string>

namespace tal::storage {
namespace {

constexpr int kTradeWindowId = 31;
constexpr int kInventoryWindowId = 8;
constexpr int kCartWindowId = 40;
constexpr int kItemInfoWindowId = 12;
constexpr int kMsgShowItem = 24;
constexpr int kMsgOptionName = 2600;
constexpr int kMsgDropSelf = 38;

}  // namespace

void BeginStorageDrag(const ItemInfo& item) {
    if (g_replayPlaying || item.index == 0 || item.markByte != 0) return;
    tal::ui::DragHost* host = tal::ui::GetDragHost();
    if (!host) return;
    ItemInfo stored;
    // The drag uses a fresh lookup by index rather than the caller's item, so its count is the one
    // held now, and an item that has since gone starts no drag.
    GetGameState().GetStorageItemByIndex(stored, item.index);
    if (stored.index == 0) return;
    host->BeginDragItem(kDragStorage, stored, stored.count, 0);
}

void ShowStorageBalloon(UIWindow& window, const ItemInfo& item, int cellX, int cellY) {
    if (item.index == 0) return;
    CMode* mode = GetModeMgr().GetCurMode();
    if (!mode) return;
    std::string text = item.GetDisplayName();
    // Only an identified item with options gets the count added to its name. The buffer cuts the
    // result at 511 characters.
    if (item.identified && item.optionCount > 0) {
        char buffer[512];
        std::snprintf(buffer, sizeof buffer, MsgStr(kMsgOptionName).c_str(), text.c_str(), item.optionCount);
        text = buffer;
    }
    int sx = cellX, sy = cellY;
    window.ToScreen(sx, sy);
    mode->ShowBalloonText(text, sx, sy, CGameState::GetItemNameColor(item), 0);
}

// A plain click opens the item's information; with Alt held the whole stack moves out. The
// information window is handed the address of the caller's item, which must stay alive during the
// call.
void StorageRightClick(const ItemInfo& item) {
    if (item.index == 0) return;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (!tal::platform::IsKeyHeld(tal::platform::VK_MENU)) {
        if (UIWindow* info = windows.MakeWindow(kItemInfoWindowId))
            info->SendMsg(nullptr, kMsgShowItem, reinterpret_cast<intptr_t>(&item), 0);
        return;
    }
    UIDragRecord* drag = tal::ui::GameModeDragRecord();
    if (!drag || !drag->requestReady) return;
    int request = 0;
    // With both windows open the inventory wins over the cart. With neither, the function leaves
    // before clearing requestReady, so the next request is not blocked.
    if (windows.GetWindow(kInventoryWindowId))
        request = kToInventory;
    else if (windows.GetWindow(kCartWindowId))
        request = kStorageToCart;
    if (request == 0) return;
    drag->requestReady = 0;
    tal::ui::GameModeMsg(request, item.index, item.count);
}

// Refuses a drop while the trade window is open or when the item comes from anywhere but the
// inventory or cart, and cancels the drag in those cases. A single item goes straight on as a
// message to self; a larger stack first asks for a count, with countTarget as the window for the
// answer.
void TakeStorageDrop(UIWindow& self, UIWindow& countTarget) {
    UIDragRecord* drag = tal::ui::GameModeDragRecord();
    if (!drag || UIWindowMgr::GetInstance().GetWindow(kTradeWindowId)) {
        tal::ui::GameModeMsg(kCancelDrag);
        return;
    }
    if (drag->sourceKind != kDragInventory && drag->sourceKind != kDragCart) {
        tal::ui::GameModeMsg(kCancelDrag);
        return;
    }
    if (tal::ui::CheckDraggedSpecialItem()) return;
    if (drag->count == 1) {
        self.SendMsg(nullptr, kMsgDropSelf);
        return;
    }
    tal::ui::AskItemCount(&countTarget, kCountModeStorage);
}

void CompleteStorageDrop() {
    UIDragRecord* drag = tal::ui::GameModeDragRecord();
    if (!drag) return;
    if (drag->sourceKind == kDragInventory)
        tal::ui::GameModeMsg(kToStorage, drag->itemIndex, drag->count);
    else if (drag->sourceKind == kDragCart)
        tal::ui::GameModeMsg(kCartToStorage, drag->itemIndex, drag->count);
    // The cancel comes last because the requests above still read the item's index and count from
    // the drag record. It also ends a drag from any other source, for which nothing was sent.
    tal::ui::GameModeMsg(kCancelDrag);
}

}  // namespace tal::storage
