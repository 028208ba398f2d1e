#pragma once
// The item text tables: the item table (item id to ITEM_DESC), the card
// names, the book list, the metal-process lists and the move restrictions,
// filled by LoadItemTables from the item table files. Their texts point into
// the kept file buffers and CItemInfoMgr's records; a reload ends every text
// taken before it. Main thread only, never read during a load.
#include "script/ItemDesc.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct CardNameEntry {
    const char* illustName = nullptr;
    const char* prefixName = nullptr;
    const char* suffixName = nullptr;
};

struct ItemMoveInfo {
    int32_t itemId = 0;  // 0: the item has no restrictions
    // 1 no drop, 2 no trade, 3 no storage, 4 no cart, 5 no sale to an NPC,
    // 6 no mail, 7 kept but not shown, 8 no guild storage; each 0 or 1.
    uint8_t flags[8] = {};
};

// What the loader and the display names ask of the layers above; unset
// members answer the home service's way.
struct ItemTextSources {
    int serviceType = 0;
    // CLanguage::LocalizePath, for the move-restriction file.
    std::function<std::string(const std::string&)> localizePath;
    // The player-name dictionary (GetPlayerName): a name, or a stand-in
    // while the server is asked.
    std::function<std::string(int32_t characterId)> playerName;
};

void SetItemTextSources(ItemTextSources sources);
const ItemTextSources& GetItemTextSources();

// Rebuilds every table but the move restrictions, which only gain ids.
void LoadItemTables();

// Never null; ids the table lacks read through one fallback record.
const ITEM_DESC* GetItemTableEntry(int32_t itemId);
const CardNameEntry* GetCardNameEntry(int32_t cardId);
bool IsCardItem(int32_t id);
bool IsBookItem(int32_t itemId);
// An empty list for an absent group.
const std::vector<const char*>& GetMetalProcessItems(int32_t group);
// A record with item id 0 for an absent id.
const ItemMoveInfo& GetItemMoveInfo(int32_t itemId);
// Item ids in ascending order whose identified name (or, for cards, prefix or
// suffix) equals the text, or contains it with wholeOrPart.
std::vector<int32_t> SearchItemIdsByText(const std::string& text, bool wholeOrPart, bool cardsOnly);

// The numbers of a file of integers, each ended by a blank or a tab; "//"
// comments to the end of the line. False when the file cannot be read.
bool ReadIntegerFile(const std::string& path, std::vector<int32_t>& out);
