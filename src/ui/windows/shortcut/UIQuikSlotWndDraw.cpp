// The quick slots as the player sees and points at them: the drawing, the
// tool tip, the double click that uses a slot and the right click that
// describes it.
#include "ui/windows/shortcut/UIQuikSlotWnd.h"

#include "foundation/StringUtils.h"
#include "gamestate/CCooltimerMgr.h"
#include "gamestate/CGameState.h"
#include "gamestate/StatusNoticeState.h"
#include "script/CSkillInfo.h"
#include "script/MsgStr.h"
#include "ui/controls/ControlBitmaps.h"
#include "script/ItemInfo.h"
#include "ui/controls/UILinkRunner.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

// Each frame OnProcess drops ended cool-downs and asks for a redraw. OnDraw then paints the slots,
// refills the game state's m_quickSlotIcons with the skills it showed, and only after that calls
// AddMissingClocks. The mouse handlers turn a point into a slot through HitTestSlot and work on a
// copy of that slot's record. Skills and items are looked up anew by id each time, so a slot may
// hold an id that currently finds nothing, and such a slot draws no icon.
constexpr const char* kQuickBody = TAL_UI_FOLDER "basic_interface\\quickslot.bmp";
constexpr uint32_t kQuickBodyFallback = 0x00D8D0C8;  // when the body picture is missing
constexpr uint32_t kQuickHoverBox = 0xB4FFB4;
constexpr uint32_t kQuickLevelColour = 0x000000;
constexpr uint32_t kQuickLevelOutline = 0xFFFFFF;
constexpr int kQuickLevelSize = 11;
constexpr int kQuickIconSize = 24;
constexpr int kQuickCountMsg = 183;
constexpr int kQuickDoubleSkill = 2036;  // counts its uses in instant variable 4
constexpr int kQuickUseCounter = 4;
constexpr int kQuickUseBlocked = 5;
constexpr int kQuickDescribeWnd = 46;
constexpr int kQuickDescribeMsg = 61;

}  // namespace

void UIQuikSlotWnd::OnProcess() {
    PruneCooldowns(CooltimerNow());
    // The cool-down clocks move every frame.
    Invalidate();
}

void UIQuikSlotWnd::OnDraw() {
    CBitmapRes* body = tal::ui::GetUiBitmap(kQuickBody);
    // Beyond the body the window is see-through.
    ClearDC(body ? kColourKey : kQuickBodyFallback);
    if (body) DrawBitmap(0, 0, body, false);
    if (hoveredColumn_ >= 0) FillBox(29 * hoveredColumn_ + 5, kIconTop, kQuickIconSize, kQuickIconSize, kQuickHoverBox);
    CGameState& state = GetGameState();
    // The list is rebuilt on each draw, so it must be emptied first or icons of earlier frames
    // would pile up in it.
    state.m_quickSlotIcons.clear();
    for (int n = 0; n < kSlots; ++n) {
        const ShortcutSlot copy = copies_[static_cast<size_t>(n)];
        if (copy.id == 0) continue;
        const int ix = GetSlotX(n), iy = kIconTop;
        if (copy.kind != 0) {
            const CSkillInfo skill = state.GetSkillInfo(static_cast<int>(copy.id));
            // A skill that is not found as a usable kind gets neither picture nor list entry.
            if (skill.m_type == 0) continue;
            std::string path;
            CGameState::MakeItemBmpPath(skill.GetIdName(), path);
            if (CBitmapRes* icon = LoadControlBitmap(path, false)) DrawBitmap(ix, iy, icon, true);
            // The entry is added even when the picture failed to load, because it depends on the
            // skill and not on the bitmap.
            state.m_quickSlotIcons.push_back({static_cast<int32_t>(copy.id), ix, iy, kQuickIconSize, n});
            // A stored level of 0 leaves the icon without a number.
            if (copy.count == 0) continue;
            const std::string level = std::to_string(copy.count);
            DrawTextOutlined(ix + 14, 20, level.c_str(), 0, kQuickLevelColour, kQuickLevelOutline, 0, kQuickLevelSize,
                             false, false);
            continue;
        }
        ItemInfo item;
        state.GetInventoryItemByItemId(item, static_cast<int32_t>(copy.id), true);
        if (item.index != 0) DrawItemIconWithCount(ix, iy, item, false, false);
    }
    AddMissingClocks();
}

// An empty string means that there is nothing to tell, and OnMouseHover then shows no balloon. For
// a skill the SP figure is taken at the slot's level, not at the learned one.
std::string UIQuikSlotWnd::TipText(int slot) const {
    const ShortcutSlot copy = GetCopy(slot);
    if (copy.id == 0) return {};
    CGameState& state = GetGameState();
    if (copy.kind != 0) {
        const CSkillInfo skill = state.GetSkillInfo(static_cast<int>(copy.id));
        const char* format = CGameState::IsId2039Or2464(static_cast<int>(copy.id)) ? "%s Use Lv %d (Sp : %d%%)"
                                                                                    : "%s Use Lv %d (Sp : %d)";
        return FormatString(format, skill.GetName().c_str(), static_cast<int>(copy.count),
                            skill.GetLevelUseSpAmount(copy.count));
    }
    ItemInfo item;
    state.GetInventoryItemByItemId(item, static_cast<int32_t>(copy.id), true);
    if (item.index == 0) return {};
    return FormatString(MsgStrChecked(kQuickCountMsg, "sd").c_str(), item.GetDisplayName().c_str(), item.count);
}

void UIQuikSlotWnd::OnMouseHover(int px, int py) {
    const int column = HitTestSlot(px, py);
    if (column != hoveredColumn_) {
        hoveredColumn_ = column;
        Invalidate();
    }
    if (column < 0) return;
    const std::string text = TipText(column);
    if (text.empty()) return;
    // The balloon is anchored to the column and not to the pointer: column 3 gives x = 29 * 3 + 4
    // = 91, with y 17 pixels above the window's top.
    int sx = 29 * column + 4, sy = -17;
    ToScreen(sx, sy);
    ShowModeBalloon(text, sx, sy);
}

void UIQuikSlotWnd::OnLBtnDblClk(int px, int py) {
    CGameState& state = GetGameState();
    if (state.GetKeyedOption(kQuickUseBlocked) >= 1) return;
    const int slot = HitTestSlot(px, py);
    if (slot < 0) return;
    const ShortcutSlot copy = copies_[static_cast<size_t>(slot)];
    // The counter has to be settled before the use message goes out. An empty slot takes the else
    // branch too, and its message is still sent.
    if (copy.kind != 0 && copy.id == kQuickDoubleSkill)
        state.SetKeyedOption(kQuickUseCounter, state.GetKeyedOption(kQuickUseCounter) + 1, 0);
    else
        state.FlushInstantVar1();
    SendMsg(this, kMsgUse, slot);
}

void UIQuikSlotWnd::OnRBtnDown(int px, int py) {
    if ((px > kSlotsRight && px < width) || py > 23) return;
    const int slot = HitTestSlot(px, py);
    if (slot < 0) return;
    const ShortcutSlot copy = copies_[static_cast<size_t>(slot)];
    if (copy.id == 0) return;
    if (copy.kind == 0) {
        ItemInfo item;
        GetGameState().GetInventoryItemByItemId(item, static_cast<int32_t>(copy.id), true);
        if (item.index != 0) ShowItemWindow(item);
        return;
    }
    ToggleSkillDescription(static_cast<int>(copy.id), px);
}

// The window alone does not tell which skill it shows, so describedSkill_ remembers it. Both tests
// are needed: the remembered id can outlast a window that was closed some other way.
void UIQuikSlotWnd::ToggleSkillDescription(int skillId, int px) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    if (mgr.GetWindow(kQuickDescribeWnd) && describedSkill_ == skillId) {
        mgr.DeleteWindow(kQuickDescribeWnd);
        describedSkill_ = 0;
        return;
    }
    UIWindow* describe = mgr.MakeWindow(kQuickDescribeWnd);
    if (!describe) return;
    describe->SendMsg(this, kQuickDescribeMsg, skillId);
    describedSkill_ = skillId;
    int sx = 0, sy = 0;
    ToScreen(sx, sy);
    int dx = sx + px;
    // Pushed left to stay on the screen: at 1024 pixels wide, a 280 pixel window wanted at 900
    // lands at 744.
    if (dx + describe->width > mgr.m_screenWidth) dx = mgr.m_screenWidth - describe->width;
    // Above the slots in the lower half of the screen, below them in the upper.
    const int dy = sy >= mgr.m_screenHeight / 2 ? sy - describe->height : sy + 33;
    describe->Move(dx, dy);
}
