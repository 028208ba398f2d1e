#pragma once
// The rules every item list of the game state follows: arrival order,
// stable positions, the first match wins, nothing sorts. Getters copy into
// a caller's record with the record's own copy, or clear it when there is
// no match. Counts come from packets, so their arithmetic saturates instead
// of overflowing.
#include "gamestate/InventoryState.h"

#include <cstdint>
#include <string>

namespace tal {

int32_t AddCount(int32_t count, int32_t amount);
int32_t SubtractCount(int32_t count, int32_t amount);
// Positions and sizes as the lists' callers count them.
int ListSize(const ItemList& list);

ItemList::iterator FindByIndex(ItemList& list, int32_t index);
ItemList::const_iterator FindByIndex(const ItemList& list, int32_t index);
// Item ids compare as the numbers their texts read as.
ItemList::iterator FindByItemId(ItemList& list, int32_t itemId);
ItemList::const_iterator FindByItemId(const ItemList& list, int32_t itemId);
// Item id texts compare byte for byte.
ItemList::const_iterator FindByIdText(const ItemList& list, const std::string& text);
// list.end() for a position before the start or past the end.
ItemList::iterator FindAt(ItemList& list, int pos);
ItemList::const_iterator FindAt(const ItemList& list, int pos);

// A copy of the entry, or a cleared record at list.end().
void CopyEntry(ItemInfo& out, const ItemList& list, ItemList::const_iterator it);
// The entry's count, 0 at list.end().
int32_t CountOf(const ItemList& list, ItemList::const_iterator it);

// Raises the first entry with the item's index by its count, or appends a
// copy; true when appended.
bool MergeByIndex(ItemList& list, const ItemInfo& item);
// Lowers the entry by amount and erases it at 0 or less. A negative amount
// would raise a stack that is being taken from, so it changes nothing.
void RemoveCount(ItemList& list, ItemList::iterator it, int32_t amount);

}  // namespace tal
