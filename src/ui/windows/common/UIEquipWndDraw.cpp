// The equipment window's picture: chrome, the ten positions, the figure and
// the title tab.
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "gamestate/PlayerValues.h"
#include "script/LuaCall.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UITab.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/windows/common/UIEquipWnd.h"

#include <cstring>
#include <string>

namespace {

// Draws the equipment window and supplies the item lookup that its picture and its pointer tests
// share. GetItemAtSlot chooses the source by tab and by whose equipment is shown, and gives an
// empty record where nothing applies. OnDraw goes from back to front: title bar and body,
// background, highlights, icons and names, then the figure. UpdatePreviewLook fills looks from the
// same lookup just before the figure is drawn, so the figure follows the open tab. A minimised
// window stops after its title.
constexpr int kEquipSlotCount = 10;
constexpr int kEquipNameWidth = 70;
constexpr int kEquipNameSpacing = 12;
constexpr int kEquipOwnTitleMsg = 104;
constexpr int kEquipViewedTitleMsg = 1361;
constexpr int kEquipFigureY = 149;
constexpr uint32_t kEquipTabLine = 0xC3C3C3;
constexpr uint32_t kEquipTitleOutline = 0x646464;
constexpr const char* kEquipPictures = TAL_UI_FOLDER "basic_interface\\";

struct EquipSlotPlace {
    int iconX, nameX, iconY, nameY;
};

// Offsets are relative to top. Positions 8 and 9 share the first row, 0 to 3 run down the left and
// 4 to 7 down the right, 26 pixels apart. Slot 5 gives row 1 on the right: icon at 251, 70 and
// name at 172, 77. The hit tests use the same columns and row height, so a change here has to be
// made there too.
EquipSlotPlace EquipPlaceOf(int slot) {
    if (slot == 8) return {6, 33, 18, 25};
    if (slot == 9) return {251, 172, 18, 25};
    const int row = slot % 4;
    return slot < 4 ? EquipSlotPlace{6, 33, 44 + 26 * row, 51 + 26 * row}
                    : EquipSlotPlace{251, 172, 44 + 26 * row, 51 + 26 * row};
}

CBitmapRes* EquipPicture(const char* name) { return tal::ui::GetUiBitmap(std::string(kEquipPictures) + name); }

// Greyed but in place; only a change redraws the button.
void EquipEnable(UIButton* button, bool on) {
    // disabled and on are opposites, so differing values mean a change is needed: disabled true
    // with on true goes ahead, disabled false with on true returns. OnDraw calls this on each
    // pass, and the early return keeps it from invalidating the button every time. A null button
    // is accepted.
    if (!button || button->disabled != on) return;
    button->disabled = !on;
    button->Invalidate();
}

bool EquipPresent(const ItemInfo& item) { return item.index != 0 && item.count > 0; }

}  // namespace

ItemInfo UIEquipWnd::GetItemAtSlot(int slot) const {
    ItemInfo item;
    // Slot -1 is what the hit tests pass for a miss. On the title tab every slot reads as empty,
    // which also stops balloons, drags and descriptions there.
    if (slot == -1 || curTab == kTitleTab) return item;
    const CGameState& state = GetGameState();
    const bool viewed = viewKind != kOwnView;
    if (slot == kAmmunitionSlot) {
        // Ammunition exists only for the player's own normal tab; the costume tab and a viewed
        // character get the empty record.
        if (!viewed && curTab == kNormalTab) state.GetEquipItem(item, slot);
        return item;
    }
    if (slot < 0 || slot >= kEquipSlotCount) return item;
    if (curTab == kNormalTab)
        viewed ? state.GetViewedEquipItem(item, slot) : state.GetEquipItem(item, slot);
    else
        viewed ? state.GetViewedCostumeItem(item, slot) : state.GetCostumeEquipItem(item, slot);
    return item;
}

void UIEquipWnd::DrawEquippedItems() {
    if (curTab == kCostumeTab)
        if (CBitmapRes* back = EquipPicture("equipwin_special.bmp")) DrawBitmap(0, top + 14, back, false);
    for (int slot = 0; slot < kEquipSlotCount; ++slot) {
        const ItemInfo item = GetItemAtSlot(slot);
        // Positions hold single items, so a record with any count other than 1 is skipped.
        // Ammunition, which comes in stacks, lies outside this loop and is drawn by OnDraw.
        if (item.index == 0 || item.count != 1) continue;
        const EquipSlotPlace place = EquipPlaceOf(slot);
        DrawItemIconByName(place.iconX, top + place.iconY, item, false);
        DrawItemName(place.nameX, top + place.nameY, kEquipNameWidth, item, kEquipNameSpacing);
    }
}

// Rebuilds looks from the current state on each draw. Base looks come from the viewed record or
// the player's own values, then the headgear and robe come from the worn items of the open tab.
void UIEquipWnd::UpdatePreviewLook() {
    CGameState& state = GetGameState();
    if (viewKind != kOwnView) {
        // The order of this array is fixed by the reads below: job, sex, head, body palette, head
        // palette, costume.
        const auto& v = state.m_looks.viewed.looks;
        looks.job = static_cast<int16_t>(v[0]);
        looks.sex = static_cast<uint8_t>(v[1]);
        looks.head = static_cast<int16_t>(v[2]);
        looks.bodyPalette = v[3];
        looks.headPalette = v[4];
        looks.costume = static_cast<int16_t>(v[5]);
    } else {
        looks.job = static_cast<int16_t>(state.GetDisplayJob());
        looks.sex = static_cast<uint8_t>(state.GetSex());
        looks.head = static_cast<int16_t>(state.m_looks.own.hairStyle);
        looks.bodyPalette = state.m_looks.own.bodyPalette;
        looks.headPalette = state.m_looks.own.hairPalette;
        looks.costume = static_cast<int16_t>(GetPlayerValues().costumeId);
    }
    // Cleared first, because the lines below write a field only when its position holds an item;
    // without this a removed item would stay on the figure.
    looks.top = looks.middle = looks.bottom = 0;
    looks.robe = 0;
    // One item over several positions shows once, as the highest of them.
    const ItemInfo top8 = GetItemAtSlot(8), middle9 = GetItemAtSlot(9), lower0 = GetItemAtSlot(0);
    const ItemInfo robe2 = GetItemAtSlot(2);
    if (EquipPresent(top8)) looks.top = static_cast<int16_t>(top8.lookId);
    // Records are compared by index. If one item fills 8 and 9 and another fills 0, top and bottom
    // are set and middle stays 0. If one item fills all three, only top is set.
    if (EquipPresent(middle9) && middle9.index != top8.index) looks.middle = static_cast<int16_t>(middle9.lookId);
    if (EquipPresent(lower0) && lower0.index != top8.index && lower0.index != middle9.index)
        looks.bottom = static_cast<int16_t>(lower0.lookId);
    if (EquipPresent(robe2)) looks.robe = robe2.lookId;
    looks.variantJob = 0;
    looks.mountVariant = GetPlayerValues().mountVariant;
    looks.action = 0;
    looks.motionIndex = 0;
    // The start comes from createdAt and not from the time of this draw, so a redraw alone does
    // not restart the figure's motion.
    looks.startTime = static_cast<int>(createdAt);
}

// Layer 2 asks about the middle headgear, 3 about the top one, any other value about the bottom
// one. The answer depends on looks, so UpdatePreviewLook has to have run for the current
// equipment.
bool UIEquipWnd::IsIgnoredRidingLayer(int layer) const {
    const int look = layer == 2 ? looks.middle : layer == 3 ? looks.top : looks.bottom;
    bool ignored = false;
    // Only a successful call that yields true decides here. A failed call or a false answer falls
    // through to the fixed list, which is checked for layer 2 alone.
    if (CallLuaTableFunction(GetGameState().GetLuaMgr(), "TB_Layer_Priority", "IsIgnoredRidingState", "d>b", look,
                             &ignored) &&
        ignored)
        return true;
    if (layer != 2) return false;
    for (int id : {1582, 1656, 1669, 1705, 1715, 1741, 1754, 1756, 1757, 1804, 1812, 1815, 1818})
        if (looks.middle == id) return true;
    return false;
}

void UIEquipWnd::OnDraw() {
    const bool own = viewKind == kOwnView;
    ClearDC(kColourKey);
    if (CBitmapRes* bar = EquipPicture("titlebar_fix.bmp")) DrawBitmap(0, 0, bar, false);
    DrawBody(kTitleBarHeight, 0, nullptr);
    // The line continues from the right end of the tabs to the window's edge; without tabs it
    // starts at 0 and spans the full width.
    const int lineFrom = tabs ? tabs->x + tabs->width : 0;
    if (lineFrom < width) FillBox(lineFrom, 34, width - lineFrom, 1, kEquipTabLine);

    std::string title;
    if (own) {
        title = MsgStr(kEquipOwnTitleMsg);
    } else {
        const auto& name = GetGameState().m_looks.viewed.name;
        // The name sits in a fixed-size array that may be filled to its last byte, so strnlen
        // bounds the read instead of relying on a terminator.
        title = tal::FormatMessageText(MsgStr(kEquipViewedTitleMsg), {std::string(name.data(), strnlen(name.data(), name.size()))});
    }
    // White text one pixel right and down, then black on top of it, gives the title a light edge.
    // Swapping the two calls would bury the black text.
    TextOut(17, 4, title.c_str(), 0, 0, 12, 0xFFFFFF, false, false);
    TextOut(16, 3, title.c_str(), 0, 0, 12, 0x000000, false, false);
    // At title bar height the window is minimised: no contents are drawn and the set panel gets no
    // message.
    if (height == kTitleBarHeight) return;

    if (CBitmapRes* back = EquipPicture(own ? "equipwin_bg2.bmp" : "equipwin_bg.bmp"))
        DrawBitmap(0, top + 17, back, false);
    if (curTab == kTitleTab) {
        FillBox(1, top + 15, width - 2, 131, 0xFFFFFF);
        DrawRect(2, top + 38, width - 4, 107, kEquipTitleOutline);
        CGameState& state = GetGameState();
        const std::string current = state.GetTitleString(state.m_achievements.currentTitle);
        DrawTextCentered(1, top + 20, current.c_str(), width - 2, 0, 13, 0x000000, false);
        EquipEnable(dismountButton, true);
        EquipEnable(cartItemsButton, true);
    } else {
        CBitmapRes* invert = EquipPicture("item_invert.bmp");
        for (int slot : highlights) {
            // Unused entries are -1 and the ammunition slot is 15; neither has a row to invert.
            if (slot < 0 || slot > 9 || !invert) continue;
            const bool left = slot < 4 || slot == 8;
            const int row = slot == 8 || slot == 9 ? 0 : slot % 4 + 1;
            // Row 0 is the top headgear row. Slot 5 gives row 2, so the bar lies at x 248 and y
            // top + 77, the height of that position's name. It is drawn before the items so that
            // icons and names stay on top.
            DrawBitmap(left ? 4 : 248, row == 0 ? top + 25 : top + 51 + 26 * (row - 1), invert, true);
        }
        DrawEquippedItems();
        UpdatePreviewLook();
        DrawCharacterPreview();
        if (own && curTab == kCostumeTab) {
            // The buttons are greyed on the costume tab and enabled again on the other two, so
            // each tab's branch has to set them.
            EquipEnable(dismountButton, false);
            EquipEnable(cartItemsButton, false);
        } else if (own) {
            const ItemInfo ammo = GetItemAtSlot(kAmmunitionSlot);
            if (ammo.index != 0) {
                DrawItemIconByName(width / 2 - 25, top + 44, ammo, false);
                DrawItemNameParts(width / 2 - 25, top + 68, ammo, 0x000000, 0);
            }
            EquipEnable(dismountButton, true);
            EquipEnable(cartItemsButton, true);
        }
    }
    if (setPanel) setPanel->SendMsg(this, 60);
}
