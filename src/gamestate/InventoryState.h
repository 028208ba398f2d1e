#pragma once
// The item member groups of the game state; the inventory, shop, vending,
// exchange and mail topics give them their operations.
#include "foundation/NodePoolAllocator.h"
#include "script/ItemInfo.h"

#include <array>
#include <cstdint>
#include <list>
#include <vector>

// The lists are emptied and refilled whole (a replay, a shop, a storage
// window), so their nodes are kept for reuse.
using ItemList = std::list<ItemInfo, tal::NodePoolAllocator<ItemInfo>>;
using TenSlotSet = std::array<ItemInfo, 10>;

struct ItemLists {
    ItemList inventory;
    ItemList npcShop;
    ItemList purchase;
    ItemList spare;  // only the replay chunks write and read it
    ItemList sell;
    ItemList storage;
    ItemList cart;
    ItemList viewedVendingShop;
    ItemList vendingMirror;
    ItemList myVendingShop;
    ItemList vendingPurchase;
    ItemList shopMake;
    ItemList pendingPurchase;
};

using CashShopTabs = std::array<ItemList, 11>;

struct TenSlotSets {
    TenSlotSet equipment;
    TenSlotSet viewedEquipment;
    TenSlotSet costume;
    TenSlotSet viewedCostume;
    TenSlotSet exchangeOffer;
    TenSlotSet partnerExchangeOffer;
};

struct ExchangeMoney {
    int32_t own = 0;
    int32_t partner = 0;
};

struct MailAttachments {
    std::array<ItemInfo, 5> items;
    int16_t word = 0;  // set by the attachment notices, shown by the compose window
    // The items of the mail being read: the server's, kept apart from the
    // records above so that nothing hands them to the bag.
    std::vector<ItemInfo> readItems;
};

// The fifth and sixth equipment sets and the ten-slot set after them.
struct ExtraTenSlotSets {
    TenSlotSet set5;
    TenSlotSet set6;
    TenSlotSet third;
    int32_t set5AmmoIndex = 0;  // inventory index of the fifth set's ammunition, 0 for none
};

struct CartLimits {
    int32_t count = 0;
    int32_t maxCount = 0;
    int32_t weight = 0;
    int32_t maxWeight = 0;
    // What the cart's change notice carries.
    uint32_t value = 0;
    uint16_t words[2] = {};
};
