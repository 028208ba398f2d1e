// Dragging out of the quick slots and dropping onto them. Whatever a drop
// makes of the drag, the drag ends with it, so that none stays pending.
#include "ui/windows/shortcut/UIQuikSlotWnd.h"

#include "gamestate/CGameState.h"
#include "network/CReplayMgr.h"
#include "script/CSkillInfo.h"
#include "script/ItemInfo.h"
#include "ui/framework/UIDragRecord.h"

namespace {

constexpr int kQuickEndDrag = 18;
constexpr int kQuickFromStorage = 6;

// Item types a slot keeps: usable items and ammunition always, equipment
// only when it can be worn somewhere.
bool QuickSlotTakes(const ItemInfo& item) {
    switch (item.type) {
    case 0: case 1: case 2: case 10: case 16: case 17: case 19:
        return true;
    case 4: case 5: case 8: case 9: case 11: case 12: case 13: case 14: case 15:
        return item.location != 0;
    default:
        return false;
    }
}

}  // namespace

void UIQuikSlotWnd::OnLBtnDown(int px, int py) {
    if (px >= kHandleX && px < width) {
        UIFrameWnd::OnLBtnDown(px, py);
        return;
    }
    if (g_replayPlaying) return;
    const int slot = HitTestSlot(px, py);
    if (slot < 0) return;
    tal::ui::DragHost* host = tal::ui::GetDragHost();
    if (!host) return;
    const ShortcutSlot copy = copies_[static_cast<size_t>(slot)];
    if (copy.id == 0) return;
    CGameState& state = GetGameState();
    if (copy.kind != 0) {
        const CSkillInfo skill = state.GetSkillInfo(static_cast<int>(copy.id));
        if (skill.m_type != 0 && skill.m_level != 0)
            host->BeginDragSkill(kDragSource, static_cast<int>(copy.id), skill.GetName(), copy.count, slot);
        return;
    }
    ItemInfo item;
    state.GetInventoryItemByItemId(item, static_cast<int32_t>(copy.id), true);
    if (item.index != 0) host->BeginDragItem(kDragSource, item, item.count, -1);
}

void UIQuikSlotWnd::DragAndDrop(int px, int py, void* dragRecord) {
    const auto* drag = static_cast<const UIDragRecord*>(dragRecord);
    if (drag && drag->IsActive()) {
        // Message 18 clears the game mode's record; work from a copy.
        const UIDragRecord held = *drag;
        const int slot = HitTestSlot(px, py);
        if (held.isSkill)
            DropSkill(slot, held);
        else
            DropItem(slot, held);
    }
    tal::ui::GameModeMsg(kQuickEndDrag);
}

void UIQuikSlotWnd::DropSkill(int slot, const UIDragRecord& drag) {
    CGameState& state = GetGameState();
    const int skillId = drag.itemIndex;
    const bool fromHere = drag.sourceKind == kDragSource;
    if (slot < 0) {
        // Dragged out of a slot and let go beside them: the slot empties.
        if (!fromHere || drag.setSlot < 0 || drag.setSlot >= kSlots) return;
        RemoveSkillClock(skillId, drag.setSlot);
        state.SetExtraShortcutSlot(1, 0, 0, drag.setSlot);
        Rebuild();
        return;
    }
    const CSkillInfo skill = state.GetSkillInfo(skillId);
    if (skill.m_type == 0 || skill.m_level == 0) return;
    state.SetExtraShortcutSlot(1, static_cast<uint32_t>(skillId), drag.skillLevel, slot);
    if (slot != drag.setSlot) RemoveClockAt(slot);
    if (fromHere) MoveSkillClock(skillId, drag.setSlot, slot);
    Rebuild();
}

void UIQuikSlotWnd::DropItem(int slot, const UIDragRecord& drag) {
    if (drag.sourceKind == kQuickFromStorage) return;
    CGameState& state = GetGameState();
    ItemInfo item;
    state.GetInventoryItemByIndex(item, drag.itemIndex);
    if (item.index == 0 || item.identified == 0 || !QuickSlotTakes(item) || slot < 0) return;
    const int32_t id = item.GetItemId();
    if (id <= 0) return;
    state.SetExtraShortcutSlot(0, static_cast<uint32_t>(id), 0, slot);
    if (slot != drag.setSlot) RemoveClockAt(slot);
    Rebuild();
}
