/*
 * Holds a target item and up to three extras that leave the local inventory as soon as they are
 * dropped here. OK sends the target with the slot ids and closes without giving the extras back;
 * Cancel sends a zero target and returns them. Taking out a single extra goes in two steps: a
 * click sends a request, and the slot is emptied when the give-back message arrives. The slots and
 * the inventory therefore have to change together, or an item would be shown twice or lost from
 * view.
 */
#include "ui/windows/items/refine/UIMakeTargetProcessWnd.h"

#include "gamestate/CGameState.h"
#include "script/ItemTables.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/NpcDialogCommon.h"
#include "ui/windows/common/WindowStateRecords.h"
#include "resource/CBitmapRes.h"

#include <string>

namespace make_process {

constexpr int kInventoryWindow = 8;
constexpr int kRebuild = 23;
constexpr int kProcessEndDrag = 18;
constexpr int kNeedsLine = 426;
constexpr int kExtrasLine = 427;
constexpr uint32_t kProcessTextWhite = 0xFFFFFF;
constexpr int kSlotLeft[] = {8, 40, 72};

bool IsStone(int32_t id) { return id >= 994 && id <= 997; }
// Ids 998 and 999 fall between the two tests and are refused.
bool IsExtra(int32_t id) { return IsStone(id) || id == 1000; }

void RebuildInventory() {
    if (UIWindow* inventory = UIWindowMgr::GetInstance().GetWindow(kInventoryWindow))
        inventory->SendMsg(nullptr, kRebuild);
}

}  // namespace make_process

using namespace make_process;

// Lets in one stone at most, while item 1000 may fill several slots. With 995 held, 996 is refused
// and 1000 is accepted; the item must pass IsExtra first in either case.
bool UIMakeTargetProcessWnd::Accepts(int32_t itemId, const std::array<ItemInfo, kSlots>& held) {
    if (!IsExtra(itemId)) return false;
    if (!IsStone(itemId)) return true;
    for (const ItemInfo& slot : held)
        if (slot.index != 0 && IsStone(slot.GetItemId())) return false;
    return true;
}

std::array<int32_t, UIMakeTargetProcessWnd::kSlots> UIMakeTargetProcessWnd::SlotIds() const {
    std::array<int32_t, kSlots> ids{};
    // Ids keep their slot positions and an empty slot is 0: extras in the first and last slot give
    // {1000, 0, 994}, not a packed list.
    for (int i = 0; i < kSlots; ++i) ids[i] = slots[i].index != 0 ? slots[i].GetItemId() : 0;
    return ids;
}

void UIMakeTargetProcessWnd::OnCreate(int w, int h) {
    AddBitmapButton(*this, kOkControl, w - 91, h - 24, StemPictures(TAL_UI_FOLDER "btn_ok"), kPressableSize);
    AddBitmapButton(*this, kCancelControl, w - 46, h - 24, StemPictures(TAL_UI_FOLDER "btn_cancel"), kPressableSize);
    defaultControlId = kOkControl;
}

void UIMakeTargetProcessWnd::DragAndDrop(int, int, void* dragRecord) {
    // The extra items' own makes take none: the drag stays on the cursor.
    if (HasNoSlots(targetId)) return;
    const auto* drag = static_cast<const UIDragRecord*>(dragRecord);
    if (drag && drag->sourceKind == UIDragRecord::kInventory) {
        for (ItemInfo& slot : slots) {
            if (slot.index != 0) continue;
            ItemInfo item;
            GetGameState().GetInventoryItemByIndex(item, drag->itemIndex);
            if (item.index != 0 && Accepts(item.GetItemId(), slots)) {
                // One unit leaves the stack however many were dragged, matching the single count
                // removed from the inventory below.
                item.count = 1;
                slot = item;
                GetGameState().RemoveInventoryCount(item.index, 1);
                RebuildInventory();
                Invalidate();
            }
            // Leaves after the first empty slot whether or not the item was accepted, so one drop
            // fills one slot at most.
            break;
        }
    }
    tal::ui::GameModeMsg(kProcessEndDrag);
}

// Tests a band above the button bar and three columns with a one-pixel gap. At height 200, py must
// lie from 145 to 167; px 34 is slot 0, 35 is none and 36 is slot 1.
int UIMakeTargetProcessWnd::SlotAt(int px, int py) const {
    if (HasNoSlots(targetId) || py <= height - 56 || py >= height - 32) return -1;
    if (px >= 4 && px <= 34) return 0;
    if (px >= 36 && px <= 66) return 1;
    if (px >= 68 && px <= 98) return 2;
    return -1;
}

void UIMakeTargetProcessWnd::OnLBtnDown(int px, int py) {
    const int slot = SlotAt(px, py);
    if (slot >= 0 && slots[slot].index != 0) {
        // Only asks: the slot stays filled until GiveBack runs. The pointer is to the slot's own
        // id text, so it is good only while the slot is unchanged.
        tal::ui::GameModeMsg(kTakeOutRequest, reinterpret_cast<intptr_t>(slots[slot].itemId.c_str()));
        return;
    }
    UIFrameWnd::OnLBtnDown(px, py);
}

void UIMakeTargetProcessWnd::Make() {
    const std::array<int32_t, kSlots> ids = SlotIds();
    // The ids travel as a pointer to a local array, valid just for this call.
    tal::ui::GameModeMsg(kMakeRequest, targetId, reinterpret_cast<intptr_t>(ids.data()));
    UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
}

void UIMakeTargetProcessWnd::GiveBackAll() {
    // A zero target with no ids is the refusal, the same one the make-target list sends.
    tal::ui::GameModeMsg(kMakeRequest, 0, 0);
    bool gaveBack = false;
    for (ItemInfo& slot : slots) {
        if (slot.index == 0) continue;
        GetGameState().AddInventoryItem(slot, false);
        slot = ItemInfo();
        gaveBack = true;
    }
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // Refreshes once after the loop, and only if something went back, instead of once per slot.
    if (gaveBack) windows.RefreshItemWindows();
    RebuildInventory();
    windows.DeleteWindow(kWindowId);
}

void UIMakeTargetProcessWnd::GiveBack(const char* idText) {
    if (!idText) return;
    // Searches from the last slot down, so of two equal extras in slots 0 and 2 the one in slot 2
    // goes back first. Only one is returned per message.
    for (int i = kSlots - 1; i >= 0; --i) {
        if (slots[i].index == 0 || slots[i].itemId != idText) continue;
        GetGameState().AddInventoryItem(slots[i], true);
        slots[i] = ItemInfo();
        Invalidate();
        return;
    }
}

int UIMakeTargetProcessWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case 6:
            if (a == kOkControl) Make();
            if (a == kCancelControl) GiveBackAll();
            return 0;
        case kMsgTarget:
            targetId = static_cast<int32_t>(a);
            Invalidate();
            return 0;
        case kMsgGiveBack:
            GiveBack(reinterpret_cast<const char*>(a));
            return 0;
        case 123: {
            const std::span<const uint8_t> given = tal::ui::StatePayload(a, b);
            // The span only views the sender's memory; the walk works on a copy, as its callback
            // sends further messages.
            const std::vector<uint8_t> payload(given.begin(), given.end());
            tal::ui::WalkWindowState(payload, kStateBegin, [&](const tal::ui::StateRecord& record) {
                uint32_t id = 0;
                if (record.tag == kStateBegin + 2 && record.U32(id)) SendMsg(this, kMsgTarget, static_cast<int32_t>(id));
            });
            return 0;
        }
        default:
            return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

std::vector<uint8_t> UIMakeTargetProcessWnd::GetStateData() {
    tal::ui::WindowStateWriter writer(kStateBegin);
    // Saves the target alone; extras in the slots are not part of the record.
    writer.U32(kStateBegin + 2, static_cast<uint32_t>(targetId));
    return writer.Finish();
}

int UIMakeTargetProcessWnd::ButtonBarHeight() const {
    const CBitmapRes* bar = tal::ui::GetUiBitmap(TAL_UI_FOLDER "basic_interface\\btnbar_right2.bmp");
    // Without the picture the height counts as 0, and the slots are drawn at the bottom edge
    // instead of above the bar.
    return bar ? bar->height : 0;
}

void UIMakeTargetProcessWnd::OnDraw() {
    DrawTitleBar(false, "");
    DrawBody(17, 0, nullptr);
    DrawButtonBar(2, 0, 1);
    if (!HasNoSlots(targetId)) {
        const int bar = ButtonBarHeight();
        for (int i = 0; i < kSlots; ++i) {
            // The frame starts 4 pixels left of and above the icon, at 4, 36 and 68, which are the
            // left edges SlotAt tests. Move them together.
            DrawItemWinMid(kSlotLeft[i] - 4, height - bar - 32);
            if (slots[i].index != 0) DrawItemIconByName(kSlotLeft[i], height - bar - 28, slots[i], true);
        }
    }
    ItemInfo target;
    // A throwaway item, built only to get the display name; marked identified before the name is
    // asked for.
    target.SetItemId(targetId);
    target.identified = 1;
    const std::string name = target.GetDisplayName();
    const std::string needs = name + MsgStr(kNeedsLine);
    const std::string extras = name + MsgStr(kExtrasLine);
    DrawTextShadow(16, 2, needs.c_str(), 0, kProcessTextWhite, 0, 0, 12, false);
    DrawTextShadow(16, 22, extras.c_str(), 0, kProcessTextWhite, 0, 0, 12, false);
    const std::vector<const char*>& lines = GetMetalProcessItems(targetId);
    // Material lines start at 42 and step by 20, so the third is drawn at 82.
    for (size_t i = 0; i < lines.size(); ++i)
        TextOut(16, 42 + 20 * static_cast<int>(i), lines[i], 0, 0, 12, 0, false, false);
}
