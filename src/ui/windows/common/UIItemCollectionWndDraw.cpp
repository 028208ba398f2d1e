// The description window's picture: frame, illustration, name, option boxes
// and the card row.
#include "ui/windows/common/UIItemCollectionWnd.h"

#include "script/ItemTables.h"
#include "ui/framework/UIBitmapCache.h"

#include <algorithm>
#include <string>

namespace {

constexpr uint32_t kCollectionGrey = 0x808080;
constexpr int kCollectionCellStep = 25;
constexpr int kCollectionOptionLineGap = 15;

// Both comparison kinds share one set of frame tiles; the other kinds get the plain set.
const char* CollectionTiles(int kind) {
    return kind == UIItemCollectionWnd::kComparisonId || kind == UIItemCollectionWnd::kCardComparisonId
               ? TAL_UI_FOLDER "basic_interface\\sysbox_comparison_"
               : TAL_UI_FOLDER "sysbox_";
}

}  // namespace

// Paints back to front: frame, background, illustration, name, then the card row from the main
// height downward. The main frame covers only the part above that row, and without an item nothing
// but frame and background appears.
void UIItemCollectionWnd::OnDraw() {
    ClearToColorKey();
    const int main = MainHeight();
    DrawSysBoxEx(CollectionTiles(kind), 0, 0, width, main, true);
    const char* background = IsComparison() ? TAL_UI_FOLDER "basic_interface\\collection_Comparison_bg.bmp"
                                            : TAL_UI_FOLDER "basic_interface\\collection_bg.bmp";
    if (CBitmapRes* back = tal::ui::GetUiBitmap(background)) DrawBitmap(0, 0, back, true);
    if (!hasItem) return;
    // An empty path means there is no illustration, and a bitmap that can't be had is skipped, so
    // the name is still drawn.
    if (!illustPath.empty())
        if (CBitmapRes* picture = tal::ui::GetUiBitmap(illustPath)) DrawBitmap(10, 11, picture, true);
    DrawItemNameParts(90, 10, item, item.identified ? 0 : kCollectionGrey, 0);
    if (cardRow) DrawCardRow(main);
}

// Stacks one box per option group from top downward and puts the card strip under the last one;
// boxTop is the running lower edge. An unidentified item shows no option boxes, so its strip
// starts right at top.
void UIItemCollectionWnd::DrawCardRow(int top) {
    const char* tiles = kind == kComparisonId ? TAL_UI_FOLDER "basic_interface\\sysbox_comparison_"
                                              : TAL_UI_FOLDER "sysbox_";
    int boxTop = top;
    if (item.identified) {
        for (const std::vector<std::string>& lines : optionGroups) {
            // Three lines give a box 3 * 15 + 14 = 59 high, with text at 8, 23 and 38 below its
            // top edge.
            const int h = static_cast<int>(lines.size()) * kCollectionOptionLineGap + 14;
            DrawSysBoxEx(tiles, 0, boxTop, width, h, true);
            int ly = boxTop + 8;
            for (const std::string& line : lines) {
                TextOut(12, ly, line.c_str(), static_cast<int>(line.size()), 0, 12, 0, false, false);
                ly += kCollectionOptionLineGap;
            }
            boxTop += h;
        }
    }
    // A forged or named item keeps no cards in its slots.
    if (item.IsForged()) return;
    DrawSysBoxEx(tiles, 0, boxTop, width, kCardRowHeight, true);
    const int slots = item.GetSlotCount();
    for (int cell = 0; cell < ItemInfo::kCardSlots; ++cell) {
        const int cx = 4 + cell * kCollectionCellStep, cy = boxTop + 2;
        const int32_t card = item.cards[cell];
        // Tested before the slot count, so a card is drawn even in a cell past that count. Cell 2
        // starts at x = 4 + 2 * 25 = 54.
        if (card != 0 && IsCardItem(card)) {
            DrawItemIconOfName(cx, cy, std::to_string(card), true);
            continue;
        }
        // With two slots, cells 0 and 1 get the empty picture and the later ones the disabled
        // picture.
        const bool within = cell < slots;
        const char* name = kind == kComparisonId
                               ? (within ? TAL_UI_FOLDER "basic_interface\\comparison_empty_card_slot.bmp"
                                         : TAL_UI_FOLDER "basic_interface\\comparison_disable_card_slot.bmp")
                               : (within ? TAL_UI_FOLDER "empty_card_slot.bmp" : TAL_UI_FOLDER "disable_card_slot.bmp");
        if (CBitmapRes* slot = tal::ui::GetUiBitmap(name)) DrawBitmap(cx, cy, slot, true);
    }
}
