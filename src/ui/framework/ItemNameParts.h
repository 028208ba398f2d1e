#pragma once
// An item's display name cut into pieces (refine, maker, card prefixes, the
// item's own name) for drawing each in its colour. The windows above this
// library compose the pieces and install the composer at start-up; until
// then a name is one piece, the item's display name, in black.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class UIFrameWnd;
struct ItemInfo;

struct ItemNameParts {
    std::string text;
    std::vector<int> ends;  // the end of every piece in text, in order
    int mainStart = 0;      // where the item's own name starts
    uint32_t mainColour = 0;
};

namespace tal::ui {

using ItemNamePartsBuilder =
    std::function<void(UIFrameWnd* window, const ItemInfo& item, bool wrapped, int option, ItemNameParts& out)>;
void SetItemNamePartsBuilder(ItemNamePartsBuilder builder);
ItemNameParts BuildItemNameParts(UIFrameWnd* window, const ItemInfo& item, bool wrapped, int option);

}  // namespace tal::ui
