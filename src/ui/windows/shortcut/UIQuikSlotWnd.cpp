// The quick slots' messages: the saved place, the rebuild of the two copies
// from the game state, and the use of a slot.
#include "ui/windows/shortcut/UIQuikSlotWnd.h"

#include "foundation/StringUtils.h"
#include "gamestate/CGameState.h"
#include "script/CSkillInfo.h"
#include "script/MsgStr.h"
#include "script/ItemInfo.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"

namespace {

// Mirrors two shortcut records of the game state in copies_ and turns a use message into game-mode
// messages. SendMsg is the entrance: a rebuild fills both copies anew, a layout record places the
// window, and a use goes through UseSlot to a skill or on to UseItem. Rebuild changes the copies
// and not the records, so a slot whose item or skill is missing turns empty but can fill again at
// a later rebuild.
constexpr int kQuickFirstRecord = 36;  // the server's index of slot 0 in set 0
constexpr int kQuickUseSkill = 113;
constexpr int kQuickUseItem = 27;
constexpr int kQuickEquip = 19;
constexpr int kQuickTakeOff = 20;
constexpr int kQuickEquipAmmo = 87;
constexpr int kQuickAmmoPosition = 15;
// Bit 15: 1 << 15 = 0x8000, the same number as kQuickAmmoPosition.
constexpr int32_t kQuickWornAsAmmo = 0x8000;
constexpr int kQuickBoxType = 18;
constexpr int kQuickOpenBoxMsg = 1226;
constexpr int kQuickYes = 172;
bool QuickIsUsable(int32_t type) { return type >= 0 && type <= 2; }
// Single values, as a range of 16 to 19 would also take in 18, kQuickBoxType.
bool QuickIsAmmunition(int32_t type) { return type == 10 || type == 16 || type == 17 || type == 19; }

// The player's own skill, else the companions' and the guild's lists in that
// order; an empty record (id 0) when none has it.
CSkillInfo QuickFindOwnedSkill(int skillId, bool& own) {
    CGameState& state = GetGameState();
    own = false;
    if (const CSkillInfo* skill = state.m_skillLists.playerSkills.FindInSkillList(skillId)) {
        own = true;
        return *skill;
    }
    CSkillInfo found = state.GetHomunSkillInfo(skillId);
    if (found.m_id == 0) found = state.GetMercenarySkillInfo(skillId);
    if (found.m_id == 0) found = state.GetGuildSkillInfo(skillId);
    return found;
}

}  // namespace

// Slot 0 gives 5 and slot 1 gives 34. The cool-down clocks are found by these same values, so icon
// and clock positions change together.
int UIQuikSlotWnd::GetSlotX(int slot) {
    if (slot < 0 || slot >= kSlots) return -1;
    return 5 + 29 * slot;
}

// Columns are 29 wide: x 33 gives (33 - 4) / 29 = 1. The last test cuts out the gap between the
// icons, so 31 and 32 hit nothing; integer division rounds toward zero, so 0 to 3 still count as
// slot 0.
int UIQuikSlotWnd::HitTestSlot(int px, int py) const {
    if (py > 23 || (px > kSlotsRight && px < width)) return -1;
    const int column = (px - 4) / 29;
    if (column < 0 || column >= kSlots) return -1;
    return px <= 29 * column + 30 ? column : -1;
}

ShortcutSlot UIQuikSlotWnd::GetCopy(int slot) const {
    if (slot < 0 || slot >= kSlots) return {};
    return copies_[static_cast<size_t>(slot)];
}

int UIQuikSlotWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgRebuild:
    case kMsgListArrived:
        Rebuild();
        return 0;
    case kMsgLayout:
        AttachLayout(reinterpret_cast<UIWndInfo*>(a));
        return 0;
    case kMsgUse:
        UseSlot(static_cast<int>(a));
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

void UIQuikSlotWnd::AttachLayout(UIWndInfo* record) {
    // Only the pointer is kept, and StoreInfo writes through it later, so the record must stay
    // alive until another one or null is attached.
    layout_ = record;
    if (!record) return;
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    record->Validate("QUICKSLOTWNDINFO", mgr.m_screenWidth, mgr.m_screenHeight);
    Rebuild();
    Move(record->x, record->y);
}

void UIQuikSlotWnd::StoreInfo() {
    if (!layout_) return;
    layout_->x = x;
    layout_->y = y;
    layout_->width = width;
    layout_->height = height;
}

void UIQuikSlotWnd::Rebuild() {
    CGameState& state = GetGameState();
    for (int i = 0; i < kSlots; ++i) {
        ShortcutSlot& copy = copies_[static_cast<size_t>(i)];
        // Emptied first, so that each early continue below leaves an empty slot.
        copy = ShortcutSlot{};
        const ShortcutSlot record = state.GetShortcutSlot(0, kQuickFirstRecord + i);
        if (record.id == 0) continue;
        const int id = static_cast<int>(record.id);
        if (record.kind != 0) {
            bool own = false;
            const CSkillInfo skill = QuickFindOwnedSkill(id, own);
            if (!own) RemoveSkillClock(id, i);
            if (skill.m_id == 0 || skill.m_level == 0) continue;
            // With a stored level of 3 and a known level of 10, the copy gets 3 when GetSkillValue
            // is not 0, else 10.
            const int level = state.GetSkillValue(id) != 0 ? record.count : skill.m_level;
            copy = {1, record.id, static_cast<uint16_t>(level)};
        } else {
            ItemInfo item;
            state.GetInventoryItemByItemId(item, id, true);
            if (item.index != 0) copy = {0, record.id, 0};
        }
    }
    Invalidate();
}

void UIQuikSlotWnd::UseSlot(int slot) {
    if (slot < 0 || slot >= kSlots) return;
    const ShortcutSlot copy = copies_[static_cast<size_t>(slot)];
    if (copy.id == 0) return;
    CGameState& state = GetGameState();
    if (copy.kind != 0) {
        // Unlike the bar, the stored level is used as it is.
        CSkillInfo skill = state.GetSkillInfo(static_cast<int>(copy.id));
        if (skill.m_level == 0 || skill.m_type == 0) return;
        // The skill is a local, so the receiver can use its address only until this call returns.
        tal::ui::GameModeMsg(kQuickUseSkill, reinterpret_cast<intptr_t>(&skill), copy.count);
        return;
    }
    ItemInfo item;
    // Looked up afresh for the current inventory index: the copy has only the item's id, and the
    // item may be gone since the rebuild.
    state.GetInventoryItemByItemId(item, static_cast<int32_t>(copy.id), true);
    if (item.index != 0) UseItem(item);
}

// The first matching type decides. An item that fits no branch, such as an unidentified or already
// worn piece of equipment, is passed over without a message.
void UIQuikSlotWnd::UseItem(const ItemInfo& item) {
    if (QuickIsUsable(item.type)) {
        tal::ui::GameModeMsg(kQuickUseItem, item.index);
    } else if (QuickIsAmmunition(item.type)) {
        // Only ammunition already worn is swapped; the inventory equips the rest.
        if (item.wearState != kQuickWornAsAmmo) return;
        tal::ui::GameModeMsg(kQuickTakeOff, kQuickAmmoPosition, 0);
        tal::ui::GameModeMsg(kQuickEquipAmmo, item.index, item.location);
    } else if (item.type == kQuickBoxType) {
        const std::string text = FormatString(MsgStrChecked(kQuickOpenBoxMsg, "s").c_str(), item.GetDisplayName().c_str());
        if (UIWindowMgr::GetInstance().MessageBox(text, 2, 1, 0, 0, kMessageBoxCaption) == kQuickYes)
            tal::ui::GameModeMsg(kQuickUseItem, item.index);
    } else if (item.location != 0 && item.wearState == 0 && item.identified != 0) {
        tal::ui::GameModeMsg(kQuickEquip, item.index, item.location);
    }
}
