#include "script/BarterItem.h"

#include <cmath>
#include <cstdint>

namespace {

// The weight truncated toward zero and kept to 16 bits. Weights the 32-bit
// conversion cannot hold (and NaN) give 0, the low bits of what the
// processor's conversion answers for them, instead of undefined behaviour.
int16_t BarterWord(float weight) {
    if (!(std::fabs(weight) < 2147483648.0f)) return 0;
    const auto whole = static_cast<int32_t>(weight);
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(whole) & 0xFFFF));
}

}  // namespace

ItemInfo BarterItem::ToItemInfo() const {
    ItemInfo item;
    item.itemId = itemId;
    item.count = count;
    item.type = type;
    item.price = price;
    item.identified = 1;
    return item;
}

ItemInfo ExpandedBarterItem::ToItemInfo() const {
    ItemInfo item;
    item.type = type;
    item.count = count;
    item.price = price;
    item.itemId = itemId;
    item.refine = refine;
    item.identified = 1;
    item.barterWord = BarterWord(weight);
    return item;
}
