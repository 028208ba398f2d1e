#pragma once
// How a para-shop pick moves between the shop list and the purchase list:
// entries the server gave an index are matched by it, others by item id.
#include "script/ItemInfo.h"

#include <cstdint>

namespace tal::npcshop {

// The shop entry the pick came from, or an empty record.
ItemInfo FindParaShopEntry(const ItemInfo& pick);
// The pick's amount back from the purchase list to the shop list.
void ReturnParaPick(const ItemInfo& pick);
// The pick's amount from the shop list into the purchase list.
void TakeParaPick(const ItemInfo& pick);
// The purchase list's total weight in tenths' units of the shop, in 64 bits.
int64_t ParaPurchaseWeight();

}  // namespace tal::npcshop
