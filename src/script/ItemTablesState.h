#pragma once
// The item text tables' storage, shared by their loader and their lookups.
#include "script/CCommonObject.h"
#include "script/ItemTables.h"

#include <map>
#include <memory>

struct ItemTablesState {
    std::map<int32_t, ITEM_DESC> items;
    std::map<int32_t, CardNameEntry> cards;
    std::map<int32_t, std::vector<const char*>> books;
    std::map<int32_t, std::vector<const char*>> metalProcess;
    std::map<int32_t, ItemMoveInfo> moves;
    // Holds the buffers every text above points into; replaced at a reload.
    std::unique_ptr<CCommonObject> reader = std::make_unique<CCommonObject>();
    std::vector<const char*> tokens;
    // What absent ids read; step 11 of each load writes them afresh.
    ITEM_DESC fallbackItem;
    CardNameEntry fallbackCard;
};

ItemTablesState& ItemTables();
// The writable records that GetItemTableEntry and GetCardNameEntry answer.
ITEM_DESC& ItemEntryOrFallback(int32_t itemId);
CardNameEntry& CardEntryOrFallback(int32_t cardId);
