#pragma once
// The storage windows' list rules: which category an item belongs to, the
// storage items of a category, and sorting and filtering by the drawn name.
// The storage window, its category windows and its search window share them.
#include "script/ItemInfo.h"

#include <list>
#include <string>

class UIFrameWnd;

namespace tal::storage {

inline constexpr int kCategoryCount = 8;
inline constexpr int kAllCategories = -1;
// The category of items whose item-table flag is set, whatever their kind.
inline constexpr int kFlaggedCategory = 4;

// The window id of each category's window (0..7).
int CategoryWindowId(int category);
// The category of a category window's id; -1 for another id.
int CategoryOfWindow(int windowId);
// The category of an item kind (-1 for a kind in none); a set item-table
// flag puts the item in the flagged category only.
int CategoryOf(int kind, int32_t itemFlag);
// The item-table flag of the item; 0 when its id text is not a decimal
// number or the table is not loaded.
int32_t ItemFlagOf(const ItemInfo& item);

// The storage items (index not 0) of the category, in storage order.
void CollectStorageItems(std::list<ItemInfo>& out, int category);

// Every entry's second text becomes its full drawn name; false for an empty list.
bool ComposeSortNames(std::list<ItemInfo>& items, UIFrameWnd* window);
// By the composed names, byte by byte as unsigned characters; stable.
void SortByNameAscending(std::list<ItemInfo>& items, UIFrameWnd* window);
// The ascending order reversed, so equal names end in reverse storage order.
void SortByNameDescending(std::list<ItemInfo>& items, UIFrameWnd* window);
// Keeps the entries whose composed name contains the text; false when the
// list was empty. The byte-wise search may match inside a double-byte
// character; the multibyte one starts matches at character starts only.
bool FilterByName(std::list<ItemInfo>& items, const std::string& text, UIFrameWnd* window);
bool FilterByNameMultibyte(std::list<ItemInfo>& items, const std::string& text, int codePage, UIFrameWnd* window);
// Whether text holds needle starting at a character start of the code page.
bool ContainsMultibyte(const std::string& text, const std::string& needle, int codePage);

}  // namespace tal::storage
