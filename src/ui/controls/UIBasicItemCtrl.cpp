/*
 * Lets a slot window take an item or a skill from a drag, draw it as an icon and describe it on
 * hover or right click. A drop copies data into the slot and asks for a redraw, and the draw and
 * tip methods then work from what was stored. The item slot keeps a whole item record, while the
 * skill slot keeps an id and a level and looks up the rest in the game state each time. Both drop
 * handlers finish by sending the end-of-drag message, whether or not they took anything.
 */
#include "ui/controls/UIBasicItemCtrl.h"

#include "foundation/StringUtils.h"
#include "gamestate/CGameState.h"
#include "resource/CBitmapRes.h"
#include "script/CSkillInfo.h"
#include "script/MsgStr.h"
#include "ui/controls/ControlBitmaps.h"
#include "ui/controls/UILinkRunner.h"
#include "ui/controls/UIPaths.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/UIWindowMgr.h"

#include <initializer_list>

namespace {

constexpr int kEndDrag = 18;
constexpr int kCountMsg = 183;
constexpr int kOptionCountMsg = 2551;
constexpr int kLevelSize = 11;
constexpr int kIconX = 4;

std::string InterfacePath(const char* folderAndName) { return std::string(kUiFolder) + folderAndName; }

// The drag's record, or null when the manager handed none.
const UIDragRecord* DragOf(void* record) { return static_cast<const UIDragRecord*>(record); }

// A slot that changed redraws the whole window it sits in.
void Redraw(UIWindow& slot) {
    if (slot.parent)
        slot.GetRoot()->InvalidateTree();
    else
        slot.Invalidate();
}

void ShowTip(UIWindow& slot, const std::string& tip) {
    if (tip.empty()) return;
    int sx = 0, sy = 0;
    slot.ToScreen(sx, sy);
    ShowModeBalloon(tip, sx, sy);
}

bool InGroup(int32_t type, std::initializer_list<int32_t> types) {
    for (int32_t t : types)
        if (t == type) return true;
    return false;
}

// Skills whose cost is a share of the SP rather than an amount.
bool CostsShare(int32_t skillId) { return skillId == 2039 || skillId == 2464; }

}  // namespace

// Both filters must agree. The type filter is a group number, one exact type or kAnyFilter; the
// location filter is a bit mask, and one shared bit is enough: filter 2 accepts location 34 (32 +
// 2) but not 32.
bool UIBasicItemCtrl::Accepts(const ItemInfo& candidate) const {
    const int32_t type = candidate.type;
    bool typeOk = false;
    switch (typeFilter) {
        case kAnyFilter: typeOk = true; break;
        case kWeaponGroup: typeOk = InGroup(type, {0, 1, 2, 18}); break;
        case kArmourGroup: typeOk = InGroup(type, {4, 5, 8, 9, 11, 12, 13, 14, 15}); break;
        case kOtherGroup: typeOk = InGroup(type, {3, 6, 7, 10, 16, 17, 19}); break;
        default: typeOk = type == typeFilter; break;
    }
    // kAnyFilter needs its own test: used as a mask, -1 would still refuse an item whose location
    // is 0.
    const bool locationOk = locationFilter == kAnyFilter || (candidate.location & locationFilter) != 0;
    return typeOk && locationOk;
}

void UIBasicItemCtrl::DragAndDrop(int, int, void* dragRecord) {
    const UIDragRecord* drag = DragOf(dragRecord);
    // A drag of a skill is ignored, and the identified flag must equal the slot's setting exactly,
    // so a slot takes one kind or the other, not both.
    if (drag && !drag->isSkill && static_cast<uint8_t>(acceptedIdentified) == drag->identified) {
        // The item is taken in even when the filters refuse it; only the
        // redraw shows whether it counts.
        GetGameState().GetInventoryItemByIndex(item, drag->itemIndex);
        if (Accepts(item) && item.index != 0) Redraw(*this);
    }
    tal::ui::GameModeMsg(kEndDrag);
}

void UIBasicItemCtrl::OnDraw() {
    ClearDC(kColourKey);
    // An item with an id but index 0 gets the no_item frame; an empty slot and an item with an
    // index share the ordinary one.
    const bool outside = item.GetItemId() > 0 && item.index == 0;
    const std::string frame = InterfacePath(outside ? "ExMacro\\no_item.bmp" : "basic_interface\\itemwin_mid.bmp");
    if (CBitmapRes* bitmap = LoadControlBitmap(frame, true)) DrawBitmap(0, 0, bitmap, false);
    DrawItem(kIconX, 0, false);
}

void UIBasicItemCtrl::DrawItem(int ix, int iy, bool small) {
    if (item.GetItemId() <= 0) return;
    std::string path;
    CGameState::GetItemBmpPath(item.itemId, path, item.identified != 0);
    if (CBitmapRes* icon = LoadControlBitmap(path, false)) DrawBitmap(ix, iy, icon, true);
    // The count is left off when the index is 0, just as TipText then gives the name alone.
    if (item.index != 0 && item.count != 0) DrawItemCountOn(*this, ix, iy, item.count, small);
}

void UIBasicItemCtrl::OnLBtnDblClk(int, int) {
    item.Clear();
    Redraw(*this);
}

std::string UIBasicItemCtrl::TipText() const {
    // With index 0 the tip is the bare item name, or the slot's own toolTip if there is no item id
    // either.
    if (item.index == 0) return item.GetItemId() > 0 ? item.GetDisplayName() : toolTip;
    const std::string name = item.GetDisplayName();
    if (item.optionCount > 0)
        return FormatString(MsgStrChecked(kOptionCountMsg, "sdd").c_str(), name.c_str(), item.optionCount,
                            item.count);
    return FormatString(MsgStrChecked(kCountMsg, "sd").c_str(), name.c_str(), item.count);
}

void UIBasicItemCtrl::OnMouseHover(int, int) { ShowTip(*this, TipText()); }

void UIBasicItemCtrl::OnRBtnDown(int, int) {
    if (item.GetItemId() > 0) ShowItemWindow(item);
}

void UIBasicSkillCtrl::DragAndDrop(int, int, void* dragRecord) {
    const UIDragRecord* drag = DragOf(dragRecord);
    if (drag && drag->isSkill) {
        // For a skill drag, itemIndex holds the skill id. The skill is looked up and refused if
        // its level, id or listed flag is 0, so the drag record alone cannot fill the slot.
        const CSkillInfo known = GetGameState().GetSkillInfo(drag->itemIndex);
        if (known.m_level != 0 && known.m_id != 0 && known.m_listed != 0) {
            skillId = drag->itemIndex;
            level = drag->skillLevel;
            Redraw(*this);
        }
    }
    tal::ui::GameModeMsg(kEndDrag);
}

void UIBasicSkillCtrl::OnDraw() {
    ClearDC(kColourKey);
    // An empty slot skips the lookup and uses a blank record. An id the game state returns without
    // a skill id is drawn like an empty slot.
    const CSkillInfo skill = skillId >= 0 ? GetGameState().GetSkillInfo(skillId) : CSkillInfo();
    if (skillId < 0 || skill.m_id == 0) {
        if (CBitmapRes* empty = LoadControlBitmap(InterfacePath("basic_interface\\no_skill.bmp"), true))
            DrawBitmap(0, 0, empty, false);
        return;
    }
    std::string path;
    CGameState::MakeItemBmpPath(skill.GetIdName(), path);
    if (CBitmapRes* icon = LoadControlBitmap(path, false)) DrawBitmap(0, 0, icon, true);
    const int shown = ShownLevel(skill.m_level);
    if (shown == 0) return;
    const std::string text = std::to_string(shown);
    // The level is set against the right edge: width 24 and text 6 wide give tx = 18. Four white
    // copies at 18, 16, 17 and 17 surround the black one at (17, 15) as an outline, so the black
    // text must come last.
    const int tx = width - GetTextWidth(text.c_str(), 0, 0, kLevelSize, false, false);
    for (auto [px, py] : {std::pair{tx, 15}, {tx - 2, 15}, {tx - 1, 16}, {tx - 1, 14}})
        TextOut(px, py, text.c_str(), 0, 0, kLevelSize, 0xFFFFFF, false, false);
    TextOut(tx - 1, 15, text.c_str(), 0, 0, kLevelSize, 0x000000, false, false);
}

void UIBasicSkillCtrl::OnLBtnDblClk(int, int) {
    // An id of -1 is what marks the slot empty. 0 would not do, since the other methods test for
    // ids below 0.
    skillId = -1;
    Redraw(*this);
}

std::string UIBasicSkillCtrl::TipText() const {
    if (skillId < 0) return {};
    const CSkillInfo skill = GetGameState().GetSkillInfo(skillId);
    if (skill.m_id == 0) return {};
    const int sp = skill.GetLevelUseSpAmount(skill.m_level);
    // The doubled percent signs print one, so a cost of 10 reads "Sp : 10%" for a share and "Sp :
    // 10" for an amount.
    return FormatString(CostsShare(skillId) ? "%s Use Lv %d (Sp : %d%%)" : "%s Use Lv %d (Sp : %d)",
                        skill.GetName().c_str(), skill.m_level, sp);
}

void UIBasicSkillCtrl::OnMouseHover(int, int) { ShowTip(*this, TipText()); }

void UIBasicSkillCtrl::OnRBtnDown(int px, int py) {
    if (skillId < 0) return;
    UIWindow* describe = UIWindowMgr::GetInstance().MakeWindow(kDescribeWindowId);
    if (!describe) return;
    describe->SendMsg(this, kMsgShowSkill, skillId);
    int sx = 0, sy = 0;
    ToScreen(sx, sy);
    // The window opens 24 pixels right of the click: a slot at screen (100, 200) clicked at (5, 6)
    // moves it to (129, 206).
    describe->Move(sx + px + 24, sy + py);
}
