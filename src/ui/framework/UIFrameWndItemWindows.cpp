// Item helpers of the frame window that open, follow or talk through other windows.
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "script/ItemInfo.h"
#include "ui/framework/StrPrintf.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

constexpr int kComparisonWnd = 250;
constexpr int kItemInfoWnd = 12;
constexpr int kCardCollectionWnd = 82;
constexpr int kComparisonMode = 76;
constexpr int kComparisonItem = 24;
constexpr int kItemTypeCard = 6;
constexpr int kNameCountMsg = 183;

void MoveBeside(UIFrameWnd& self, int id) {
    // The step to the left is the other window's width, not this one's: beside a window at x = 400
    // that is 280 wide, this one goes to 120. If the other is not open, this one stays where it
    // is.
    if (UIWindow* other = UIWindowMgr::GetInstance().GetWindow(id)) self.Move(other->x - other->width, other->y);
}

}  // namespace

void UIFrameWnd::ShowSlotComparison(int slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= slotItemIds.size()) return;
    const int32_t id = slotItemIds[static_cast<size_t>(slot)];
    // These three values open no comparison, so the window is not even made for them.
    if (id == 0 || id == 254 || id == 255) return;
    ItemInfo record;
    record.type = kItemTypeCard;
    record.identified = 1;
    record.SetItemId(id);
    UIWindow* window = UIWindowMgr::GetInstance().MakeWindow(kComparisonWnd);
    if (!window) return;
    // The mode goes first, then the item.
    window->SendMsg(nullptr, kComparisonMode, 1);
    // The record is a local, so its address holds only during this call; the receiver has to copy
    // whatever it keeps.
    window->SendMsg(nullptr, kComparisonItem, reinterpret_cast<intptr_t>(&record), 1);
}

void UIFrameWnd::MoveBesideItemInfo() { MoveBeside(*this, kItemInfoWnd); }

void UIFrameWnd::MoveBesideCardCollection() { MoveBeside(*this, kCardCollectionWnd); }

void UIFrameWnd::ShowInventoryItemBalloon(int px, int py, int index) {
    ItemInfo item;
    GetGameState().GetInventoryItemByIndex(item, index);
    // An empty id is taken to mean that nothing lies at that index.
    if (item.itemId.empty()) return;
    // Turns px and py from window to screen coordinates in place, which is what the balloon is
    // given.
    ToScreen(px, py);
    char text[kStrPrintfSize];
    StrPrintf(text, MsgStrChecked(kNameCountMsg, "sd").c_str(), item.GetDisplayName().c_str(), item.count);
    if (CMode* mode = GetModeMgr().GetCurMode())
        mode->ShowBalloonText(text, px, py, static_cast<int>(CGameState::GetItemNameColor(item)), 0);
}
