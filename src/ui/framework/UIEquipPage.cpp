// The equipment window's slot page.
#include "gamestate/CGameState.h"
#include "ui/controls/ItemInfo.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIEquipWnd.h"

namespace {

constexpr int kSlots = 10;
constexpr int kNameWidth = 70;
constexpr int kNameSpacing = 12;

struct SlotPlace {
    int iconX, nameX, iconY, nameY;
};

// Slots 0 to 3 run down the left column and 4 to 7 down the right, 26 pixels apart; 8 and 9 stand
// above them at y 18. Slot 6 is row 2 on the right: icon at (251, 96), name at (172, 103).
SlotPlace PlaceOf(int slot) {
    if (slot == 8) return {6, 33, 18, 25};
    if (slot == 9) return {251, 172, 18, 25};
    const int row = slot % 4;
    return slot < 4 ? SlotPlace{6, 33, 44 + 26 * row, 51 + 26 * row} : SlotPlace{251, 172, 44 + 26 * row, 51 + 26 * row};
}

}  // namespace

void UIEquipWnd::DrawEquipPage() {
    const bool costume = page == kCostumePage;
    // The background goes down first because the icons and names are drawn over it; without the
    // picture the slots are still drawn.
    if (costume)
        if (CBitmapRes* back = tal::ui::GetUiBitmap(TAL_UI_FOLDER "basic_interface\\equipwin_special.bmp"))
            DrawBitmap(0, top + 14, back, false);
    const CGameState& state = GetGameState();
    for (int slot = 0; slot < kSlots; ++slot) {
        ItemInfo item;
        if (costume)
            viewing ? state.GetViewedCostumeItem(item, slot) : state.GetCostumeEquipItem(item, slot);
        else
            viewing ? state.GetViewedEquipItem(item, slot) : state.GetEquipItem(item, slot);
        // An empty slot has index 0, and a count other than 1 is skipped as well.
        if (item.index == 0 || item.count != 1) continue;
        const SlotPlace place = PlaceOf(slot);
        DrawItemIconByName(place.iconX, top + place.iconY, item, false);
        DrawItemName(place.nameX, top + place.nameY, kNameWidth, item, kNameSpacing);
    }
}
