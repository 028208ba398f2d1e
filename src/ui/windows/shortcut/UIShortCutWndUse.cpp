// The shortcut bar's slots in use: the hit test, a slot used by click or
// hot key, a slot dragged out, a skill or item dropped on the bar, the tool
// tip and the right click.
#include "ui/windows/shortcut/UIShortCutWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "app/CMouse.h"
#include "foundation/StringUtils.h"
#include "gamestate/CCooltimerMgr.h"
#include "gamestate/CGameState.h"
#include "gamestate/HotkeyState.h"
#include "gamestate/StatusNoticeState.h"
#include "network/CReplayMgr.h"
#include "script/CSkillInfo.h"
#include "script/MsgStr.h"
#include "script/ItemInfo.h"
#include "ui/controls/UILinkRunner.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// HitTestSlot is the common start for the mouse: it returns the column and leaves the row in the
// game state's nameRow, and the handlers combine the two into a slot number of 9 * row + column.
// Clicks and hot key messages meet in UseSlot, which passes requests on to the current mode. A
// drag begun in OnLBtnDown comes back through DragAndDrop, where the drop is written to the active
// set, the clocks are corrected, and Rebuild refreshes the slots. The records are only read
// through SlotRecord; changes go through the game state.
constexpr int kBarUseLeft = 15;
constexpr int kBarUseRight = 275;
constexpr int kBarIconTop = 4;
constexpr int kBarIconSpan = 30;   // a row's icon ends this far below the row's top
constexpr int kBarColumnSpan = 41;  // and a column's this far right of its left
constexpr int kBarFrameDragX = 276;
constexpr int kBarBoxItem = 12802;
constexpr int kBarBoxItemMsg = 2373;
constexpr int kBarSealedBoxMsg = 1226;
constexpr int kBarItemTipMsg = 184;
constexpr int kBarSkill2036 = 2036;
constexpr int kBarDescribeWnd = 46;
constexpr int kBarShowSkillMsg = 61;
constexpr int kBarYes = 172;
constexpr int kBarNo = 173;
constexpr int32_t kBarSharedCooldown = 9999;
constexpr int32_t kBarWornAmmunition = 0x8000;
const char* const kBarMessageCaption = kMessageBoxCaption;

// Without a current mode the request is dropped and 0 comes back.
int BarModeMsg(int msg, intptr_t a = 0, intptr_t b = 0) {
    CMode* mode = GetModeMgr().GetCurMode();
    return mode ? mode->SendMsg(msg, a, b, 0, 0) : 0;
}

bool BarTypeIn(int32_t type, std::initializer_list<int32_t> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Usable: a skill of a kind that can be used, learned and at least at the slot's level.
bool BarSkillUsable(const CSkillInfo& skill, int level) {
    // With level 5 learned, a slot at level 3 passes and one at level 7 does not.
    return skill.m_type != 0 && skill.m_level != 0 && level != 0 && skill.m_level >= level;
}

// The cool-down a skill's clocks belong to: its own, or the companions' shared one.
CooldownRecord* BarCooldownOf(int32_t skillId) {
    auto& list = GetGameState().m_cooldowns;
    auto find = [&list](int32_t id) -> CooldownRecord* {
        for (CooldownRecord& r : list)
            if (r.skillId == id) return &r;
        return nullptr;
    };
    // The skill's own record wins; the shared one is tried only for companion skills without their
    // own. The result points into m_cooldowns, so it must not be kept across a change to that
    // list, and it is null when neither exists.
    CooldownRecord* own = find(skillId);
    if (!own && (CGameState::IsHomunSkill(skillId) || CGameState::IsMercenarySkill(skillId)))
        return find(kBarSharedCooldown);
    return own;
}

// Looks through the cool-downs in order and stops at the first clock found on the slot, so one
// call removes one clock at most.
void BarRemoveFirstClockAt(int slot) {
    for (CooldownRecord& record : GetGameState().m_cooldowns) {
        auto& clocks = record.shortcutClocks;
        const auto it = std::find_if(clocks.begin(), clocks.end(), [slot](const CCooltimer& c) { return BarClockSlot(c) == slot; });
        if (it != clocks.end()) {
            clocks.erase(it);
            return;
        }
    }
}

// The position matches the icon that OnDraw paints: column 2 of the second row is slot 11 at (74,
// 37). The start time is worked back from the end, so an end of 10000 and a length of 3000 give
// 7000; the subtraction is unsigned, so it wraps with the tick count.
CCooltimer BarClockFor(const CooldownRecord& record, int column, int row) {
    return CCooltimer(column + UIShortCutWnd::kColumns * row, column * UIShortCutWnd::kColumnWidth + 16,
                      row * UIShortCutWnd::kRowHeight + kBarIconTop, record.total,
                      static_cast<uint32_t>(record.endTime) - static_cast<uint32_t>(record.total), 0, 0);
}

}  // namespace

int UIShortCutWnd::HitTestSlot(int px, int py) {
    hoverRow_ = -1;
    // These exits leave nameRow at its former value, so callers may read it only after a column of
    // 0 or more came back.
    if (py <= 3 || py >= rowCount_ * kRowHeight || px < kBarUseLeft || px > kBarUseRight) return -1;
    // Rows start at the icon top: y = 36 is still row 0 and y = 37 is row 1.
    const int row = (py - kBarIconTop) / kRowHeight;
    hoverRow_ = row;
    GetGameState().m_shortcutMaps.nameRow = static_cast<uint8_t>(row);
    // The gap under a row's icons hovers nothing, but still names the row.
    if (py > row * kRowHeight + kBarIconSpan) hoverRow_ = -1;
    // Columns are 29 wide but only the first 27 pixels count: column 1 takes x from 44 to 70,
    // while 71 and 72 belong to the gap and give -1.
    const int column = (px - kBarUseLeft) / kColumnWidth;
    return px <= column * kColumnWidth + kBarColumnSpan ? column : -1;
}

void UIShortCutWnd::UseSlot(int column, int row) {
    CGameState& state = GetGameState();
    const int slot = column + kColumns * row;
    // The column and row are tested as well as the slot, because a negative one could still add up
    // to a valid number: column -1 in row 1 would be slot 8.
    if (state.GetKeyedOption(kVarUseBlocked) >= 1 || column < 0 || row < 0 || slot < 0 || slot >= kSlots) return;
    const ShortcutSlot* record = SlotRecord(slot);
    if (!record || record->id == 0) return;
    if (record->kind != 0) {
        CSkillInfo skill = state.GetSkillInfo(static_cast<int>(record->id));
        // The mode receives the address of a local copy, which is valid only for the duration of
        // this call.
        if (BarSkillUsable(skill, record->count)) BarModeMsg(kReqUseSkill, reinterpret_cast<intptr_t>(&skill), record->count);
        return;
    }
    UseItem(*record);
}

// The slot stores an item id, while the requests need the inventory index, so the item is looked
// up at the moment of use. The type then decides which request is sent.
void UIShortCutWnd::UseItem(const ShortcutSlot& record) {
    CGameState& state = GetGameState();
    ItemInfo item;
    state.GetInventoryItemByItemId(item, static_cast<int32_t>(record.id), true);
    // None of this item is held, so there is nothing to use.
    if (item.index == 0) return;
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    if (BarTypeIn(item.type, {0, 1, 2})) {
        if (item.GetItemId() == kBarBoxItem &&
            mgr.MessageBox(MsgStr(kBarBoxItemMsg), 2, 1, 0, 0, kBarMessageCaption, 280, 120) == kBarNo)
            return;
        BarModeMsg(kReqUseItem, item.index);
    } else if (BarTypeIn(item.type, {10, 16, 17, 19})) {
        // Only ammunition already in the ammunition place is sent again.
        if (item.wearState == kBarWornAmmunition) BarModeMsg(kReqEquipAmmo, item.index, item.location);
    } else if (item.type == 18) {
        // A negative value stops the use before the player is asked.
        if (state.m_boxOpenValue < 0) return;
        const std::string text = FormatString(MsgStr(kBarSealedBoxMsg).c_str(), item.GetDisplayName().c_str());
        // Here only a yes goes on, whereas the question for item 12802 above is stopped only by a
        // no.
        if (mgr.MessageBox(text, 2, 1, 0, 0, kBarMessageCaption, 280, 120) == kBarYes) BarModeMsg(kReqUseItem, item.index);
    } else if (item.location != 0 && item.wearState == 0 && item.identified) {
        // Reached only by identified equipment that has a place and is not being worn.
        BarModeMsg(kReqEquip, item.index, item.location);
    }
}

void UIShortCutWnd::OnLBtnDblClk(int px, int py) {
    const int column = HitTestSlot(px, py);
    if (column < 0) return;
    CGameState& state = GetGameState();
    // The hit test above has just set this row, and also for a click in the gap below the icons.
    const int row = state.m_shortcutMaps.nameRow;
    const ShortcutSlot* record = SlotRecord(column + kColumns * row);
    // Counted before UseSlot sends the request. An empty slot or another skill or item flushes the
    // variable instead.
    if (record && record->kind != 0 && record->id == kBarSkill2036) {
        const int value = state.GetKeyedOption(kVarSkill2036Count) + 1;
        state.SetKeyedOption(kVarSkill2036Count, value, 0);
    } else {
        state.FlushInstantVar1();
    }
    UseSlot(column, row);
}

void UIShortCutWnd::OnLBtnDown(int px, int py) {
    // The left edge, the strip from 276 on and the top four pixels belong to the frame, which
    // handles the press itself.
    if (px >= kBarFrameDragX || px < kBarUseLeft || py < kBarIconTop) {
        UIFrameWnd::OnLBtnDown(px, py);
        return;
    }
    if (g_replayPlaying) return;
    const int column = HitTestSlot(px, py);
    if (column < 0) return;
    CGameState& state = GetGameState();
    const int slot = column + kColumns * state.m_shortcutMaps.nameRow;
    const ShortcutSlot* record = SlotRecord(slot);
    tal::ui::DragHost* drag = tal::ui::GetDragHost();
    if (!record || record->id == 0 || !drag) return;
    if (record->kind != 0) {
        const CSkillInfo skill = state.GetSkillInfo(static_cast<int>(record->id));
        // The same test as for using: a skill that could not be used from the slot cannot be
        // dragged out either. The slot number travels with the drag, so that DropSkill can tell
        // where it came from.
        if (BarSkillUsable(skill, record->count))
            drag->BeginDragSkill(kDragSourceBar, skill.m_id, skill.GetName(), record->count, slot);
        return;
    }
    ItemInfo item;
    state.GetInventoryItemByItemId(item, static_cast<int32_t>(record->id), true);
    // An item is dragged with -1 in place of the slot number. Letting it go beside the slots
    // changes nothing, as DropItem needs a column.
    if (item.index != 0) drag->BeginDragItem(kDragSourceBar, item, item.count, -1);
}

void UIShortCutWnd::DragAndDrop(int px, int py, void* dragRecord) {
    const auto* drag = static_cast<const UIDragRecord*>(dragRecord);
    if (drag) {
        // Besides the column, this sets the row that both drop methods read from nameRow.
        const int column = HitTestSlot(px, py);
        if (drag->isSkill)
            DropSkill(*drag, column);
        else
            DropItem(*drag, column);
    }
    // Whatever happened, the drag ends here.
    BarModeMsg(kReqEndDrag);
}

void UIShortCutWnd::DropSkill(const UIDragRecord& drag, int column) {
    CGameState& state = GetGameState();
    const int set = ActiveSet();
    const int skillId = drag.itemIndex;
    if (column < 0) {
        // Dragged off the bar onto its edge: the slot it came from empties.
        if (drag.sourceKind == kDragSourceBar) {
            // Only the clock on the source slot goes; the same skill may stand in other slots and
            // keeps its clocks there.
            if (CooldownRecord* record = BarCooldownOf(skillId)) {
                auto& clocks = record->shortcutClocks;
                const int from = drag.setSlot;
                const auto it = std::find_if(clocks.begin(), clocks.end(), [from](const CCooltimer& c) { return BarClockSlot(c) == from; });
                if (it != clocks.end()) clocks.erase(it);
            }
            state.SetShortcutSlot(1, 0, 0, drag.setSlot, set);
            Rebuild();
            Invalidate();
        }
        return;
    }
    const int row = state.m_shortcutMaps.nameRow;
    const int target = column + kColumns * row;
    const CSkillInfo skill = state.GetSkillInfo(skillId);
    if (skill.m_type == 0 && skill.m_level == 0) return;
    state.SetShortcutSlot(1, static_cast<uint32_t>(skillId), drag.skillLevel, target, set);
    const bool fromBar = drag.sourceKind == kDragSourceBar;
    // The clock of whatever was in the target goes, unless the skill was dropped back on its own
    // slot. This must come before the search below: done later it could remove the skill's new
    // clock, and erasing would upset the iterator.
    if (!fromBar || target != drag.setSlot) BarRemoveFirstClockAt(target);
    CooldownRecord* record = BarCooldownOf(skillId);
    // Without a running cool-down the slot needs no clock.
    if (record && CooldownRunning(*record, CooltimerNow())) {
        auto& clocks = record->shortcutClocks;
        const int from = drag.setSlot;
        const auto it = fromBar ? std::find_if(clocks.begin(), clocks.end(), [from](const CCooltimer& c) { return BarClockSlot(c) == from; })
                                : clocks.end();
        // From slot 3 to slot 5 only x changes, from 103 to 161. A skill from another row or from
        // outside the bar gets a fresh clock for the target instead.
        if (it != clocks.end() && it->y == row * kRowHeight + kBarIconTop) {
            it->x = column * kColumnWidth + 16;  // the same row: the clock moves along
        } else {
            clocks.push_back(BarClockFor(*record, column, row));
        }
    }
    Rebuild();
    Invalidate();
}

void UIShortCutWnd::DropItem(const UIDragRecord& drag, int column) {
    if (drag.sourceKind == kDragSourceStorage) return;
    CGameState& state = GetGameState();
    ItemInfo item;
    // The drag carries an inventory index, which may no longer lead to an item, hence the test
    // below.
    state.GetInventoryItemByIndex(item, drag.itemIndex);
    if (item.index == 0 || !item.identified) return;
    // Usable items and ammunition are always taken, equipment types only when they have a place to
    // be worn.
    const bool taken = BarTypeIn(item.type, {0, 1, 2, 10, 16, 17, 19}) ||
                       (item.location != 0 && BarTypeIn(item.type, {4, 5, 8, 9, 11, 12, 13, 14, 15}));
    if (!taken || column < 0) return;
    const int target = column + kColumns * state.m_shortcutMaps.nameRow;
    // The id is stored rather than the index, which is why the other methods look the item up
    // again by id.
    state.SetShortcutSlot(0, static_cast<uint32_t>(item.GetItemId()), 0, target, ActiveSet());
    // An item brings no clock with it, so one left by a skill in this slot has to go.
    if (target != drag.setSlot) BarRemoveFirstClockAt(target);
    Rebuild();
    Invalidate();
}

// Builds the text from the hot key's name and the slot's content. An empty slot, or a skill that
// is not learned up to the slot's level, gives just the key's name, which may itself be empty.
std::string UIShortCutWnd::SlotToolTip(int slot) {
    const ShortcutSlot* record = SlotRecord(slot);
    if (!record) return {};
    CGameState& state = GetGameState();
    const HotKeyDefinition key = state.GetHotKey(ActiveSet(), slot);
    // The first text is used only when the key also has a second one.
    const std::string prefix = key.secondText.empty() ? std::string() : key.firstText;
    if (record->id == 0) return prefix;
    if (record->kind != 0) {
        const CSkillInfo skill = state.GetSkillInfo(static_cast<int>(record->id));
        if (skill.m_level < record->count || skill.m_type == 0) return prefix;
        const int level = static_cast<int16_t>(record->count);
        const char* format = CGameState::IsId2039Or2464(skill.m_id) ? "%s %s Use Lv %d (Sp : %d%%)" : "%s %s Use Lv %d (Sp : %d)";
        return FormatString(format, prefix.c_str(), skill.GetName().c_str(), level, skill.GetLevelUseSpAmount(level));
    }
    ItemInfo item;
    state.GetInventoryItemByItemId(item, static_cast<int32_t>(record->id), true);
    std::string name;
    if (item.index != 0) {
        name = item.GetDisplayName();
    } else {
        // An item no longer held is still named, from its id alone, and shown with a count of 0.
        ItemInfo named;
        named.SetItemId(static_cast<int32_t>(record->id));
        name = named.GetDisplayName();
    }
    return FormatString(MsgStr(kBarItemTipMsg).c_str(), prefix.c_str(), name.c_str(), item.index != 0 ? item.count : 0);
}

void UIShortCutWnd::OnMouseHover(int px, int py) {
    const int column = HitTestSlot(px, py);
    if (column != hoverColumn_) {
        hoverColumn_ = column;
        Invalidate();
    }
    // In the gap below the icons there is a column but no hovered row, so no tip appears.
    if (column < 0 || hoverRow_ < 0) return;
    const std::string text = SlotToolTip(column + kColumns * GetGameState().m_shortcutMaps.nameRow);
    CMode* mode = GetModeMgr().GetCurMode();
    if (text.empty() || !mode) return;
    // The division drops the remainder, so the balloon stays put within a column: x = 80 gives 2 *
    // 29 + 15 = 73. It hangs 17 pixels above the bar's top for whichever row is hovered.
    int sx = (px - kBarUseLeft) / kColumnWidth * kColumnWidth + kBarUseLeft, sy = -17;
    ToScreen(sx, sy);
    mode->ShowBalloonText(text, sx, sy, 0xFFFFFFFF, 0);
}

void UIShortCutWnd::OnRBtnDown(int px, int py) {
    const int column = HitTestSlot(px, py);
    if (column < 0) return;
    CGameState& state = GetGameState();
    const ShortcutSlot* record = SlotRecord(column + kColumns * state.m_shortcutMaps.nameRow);
    if (!record || record->id == 0) return;
    if (record->kind == 0) {
        ItemInfo item;
        state.GetInventoryItemByItemId(item, static_cast<int32_t>(record->id), true);
        if (item.index != 0) ShowItemWindow(item);
        return;
    }
    const CSkillInfo skill = state.GetSkillInfo(static_cast<int>(record->id));
    // A slot set above the learned level opens no description.
    if (skill.m_level < record->count) return;
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    // The window's value holds the skill it was opened for, set further down, so a second right
    // click on the same skill closes it and another skill replaces the content.
    if (UIWindow* open = mgr.GetWindow(kBarDescribeWnd); open && open->value == skill.m_id) {
        mgr.DeleteWindow(kBarDescribeWnd);
        return;
    }
    UIWindow* describe = mgr.MakeWindow(kBarDescribeWnd);
    if (!describe) return;
    describe->SendMsg(this, kBarShowSkillMsg, skill.m_id);
    describe->value = skill.m_id;
    int sx = 0, sy = 0;
    ToScreen(sx, sy);
    int dx = sx + px;
    // Only the part beyond the right edge is taken off: on a screen 1024 wide, a 280 wide window
    // at 900 sticks out by 156 and moves to 744.
    dx -= std::max(0, dx + describe->width - mgr.m_screenWidth);
    // Rounded down to the row that was clicked: y = 70 gives 66. In the lower half of the screen
    // the window ends at that line, otherwise it starts one row below it, so the clicked row stays
    // visible.
    const int rowTop = sy + py / kRowHeight * kRowHeight;
    const int dy = sy > mgr.m_screenHeight / 2 ? rowTop - describe->height : rowTop + kRowHeight;
    describe->Move(dx, dy);
}
