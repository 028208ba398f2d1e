#pragma once
// The goods of the two barter markets, as the list handlers fill them and
// the market managers and windows copy them.
#include "script/ItemInfo.h"

#include <cstdint>
#include <string>
#include <vector>

// An offer of the barter market: items bought with one other item.
struct BarterItem {
    std::string itemId;          // decimal text
    int32_t count = 0;           // market: stock, -1 unlimited; chosen goods: quantity chosen
    int32_t type = 0;
    int32_t reserved0 = 0;
    uint8_t identified = 1;
    int32_t price = 0;           // exchange items per unit
    int32_t exchangeItemId = 0;  // the item paid
    int32_t weight = 0;          // per unit
    int32_t reserved1 = 0;
    bool unlimited = false;
    int32_t entryIndex = -1;     // the entry's key in the market's offer

    // A cleared record with the id, count, type and price, identified.
    ItemInfo ToItemInfo() const;
};
using ItemCombineEntry = BarterItem;

// One exchange item that an expanded barter offer costs per unit.
struct BarterCurrency {
    uint32_t itemId = 0;
    int32_t minRefine = 0;  // 16 bits on the wire
    int32_t amount = 0;
    int32_t extra = 0;      // 16 bits on the wire, carried along
};

// An offer of the expanded barter market: items bought with a price and any
// number of exchange items.
struct ExpandedBarterItem {
    int32_t type = 0;
    int32_t count = 0;      // stock, -1 unlimited; chosen goods: quantity chosen
    int32_t price = 0;
    std::string itemId;     // decimal text
    uint8_t identified = 1;
    int32_t refine = 0;
    float weight = 0.0f;    // per unit
    bool unlimited = false;
    int32_t entryIndex = 0;
    std::vector<BarterCurrency> exchangeItems;

    // A cleared record with the type, count, price, id and refine level,
    // identified, its barter word the weight truncated toward zero.
    ItemInfo ToItemInfo() const;
};
using ItemListEntry = ExpandedBarterItem;
