// Drops on the equipment window; while the exchange window is open it
// offers nothing (its own drop is the window's).
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "ui/controls/ItemInfo.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIEquipWnd.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

constexpr int kEndDrag = 18;
constexpr int kWearItem = 19;
constexpr int kWearListedType = 87;
constexpr int kSwitchSetItem = 305;
constexpr int kItemCountWnd = 15;
constexpr int kAskCount = 13;
constexpr int kExchangeWindowId = 31;

bool ExchangeOpen() { return UIWindowMgr::GetInstance().GetWindow(kExchangeWindowId) != nullptr; }

// Types worn through the plain request without the usual checks.
bool IsListedType(int32_t type) { return type == 10 || type == 16 || type == 17 || type == 19; }

}  // namespace

namespace tal::ui {

int GameModeMsg(int msg, intptr_t a, intptr_t b) {
    if (!GetGameMode()) return 0;
    CMode* mode = GetModeMgr().GetCurMode();
    return mode ? mode->SendMsg(msg, a, b, 0, 0) : 0;
}

int AskItemCount(UIWindow* sender, int purpose, intptr_t limit) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    mgr.ShowWindowById(kItemCountWnd, 1);
    UIWindow* counter = mgr.GetWindow(kItemCountWnd);
    return counter ? counter->SendMsg(sender, kAskCount, purpose, limit) : 0;
}

}  // namespace tal::ui

void UIEquipWnd::DragAndDrop(int, int, void* dragRecord) {
    // Another player's equipment takes nothing, but the drag still ends.
    if (viewing) {
        tal::ui::GameModeMsg(kEndDrag);
        return;
    }
    if (ExchangeOpen()) {
        UIWindow::DragAndDrop(0, 0, dragRecord);
        return;
    }
    if (dragRecord)
        Drop(*static_cast<const UIDragRecord*>(dragRecord));
    else
        tal::ui::GameModeMsg(kEndDrag);
}

void UIEquipWnd::Drop(const UIDragRecord& drag) {
    const CGameState& state = GetGameState();
    ItemInfo item;
    bool setItem = false;
    switch (drag.sourceKind) {
    case UIDragRecord::kInventory: state.GetInventoryItemByIndex(item, drag.itemIndex); break;
    case UIDragRecord::kEquipSet5: item = state.GetEquipSet5Item(drag.setSlot), setItem = true; break;
    case UIDragRecord::kEquipSet6: item = state.GetEquipSet6Item(drag.setSlot), setItem = true; break;
    default: break;
    }
    if (item.index != 0) {
        if (IsListedType(item.type))
            tal::ui::GameModeMsg(kWearListedType, drag.itemIndex, item.location);
        else if (setItem)
            tal::ui::GameModeMsg(kSwitchSetItem, reinterpret_cast<intptr_t>(&item));
        else if (item.identified && item.location != 0 && item.wearState == 0)
            tal::ui::GameModeMsg(kWearItem, drag.itemIndex, item.location);
    }
    tal::ui::GameModeMsg(kEndDrag);
}
