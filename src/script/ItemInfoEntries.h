#pragma once
// The item entries that ItemInfo::FromPacket and ItemInfo::FromListEntry
// take: the game state builds the compact entry from shop packets, the item
// windows the list entry from the dragged item.
#include "script/ItemInfo.h"

#include <cstdint>
#include <string>

namespace tal {

struct CompactItemEntry {
    int32_t index = -1;  // -1 when the item is not from the inventory
    int32_t price = 0;
    int32_t secondPrice = 0;
    int32_t type = 0;
    uint8_t identified = 0;
    std::string itemId;  // decimal text
};

struct ShopListEntry {
    int32_t index = 0;
    int32_t price = 0;
    int32_t secondPrice = 0;
    int32_t count = 0;
    std::string itemId;  // decimal text
    int32_t type = 0;
    uint8_t identified = 0;
    int32_t refine = 0;
    int32_t cards[ItemInfo::kCardSlots] = {};
    int32_t optionCount = 0;
    ItemOption options[ItemInfo::kMaxOptions] = {};
    uint8_t indexMatch = 0;
};

}  // namespace tal
