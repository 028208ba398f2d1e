/*
 * Finds, copies, merges and removes entries of an item list while the remaining entries keep their
 * order. The lookups hand back an iterator, with list.end() for no match, and CopyEntry, CountOf
 * and RemoveCount accept that end value, so a caller can pass a lookup straight on. Changes of a
 * count pass through one saturating helper. Nothing is kept between calls: the list belongs to the
 * caller.
 */
#include "gamestate/ItemListRules.h"

#include <algorithm>
#include <limits>

namespace tal {
namespace {

// The callers widen one operand to 64 bits first, so the sum itself cannot overflow: 2147483647
// plus 1 comes back as 2147483647.
int32_t Saturate(int64_t value) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(value, lo, hi));
}

template <typename List, typename Pred>
auto FindIf(List& list, Pred pred) {
    return std::find_if(list.begin(), list.end(), pred);
}

}  // namespace

int32_t AddCount(int32_t count, int32_t amount) { return Saturate(int64_t{count} + amount); }
int32_t SubtractCount(int32_t count, int32_t amount) { return Saturate(int64_t{count} - amount); }

int ListSize(const ItemList& list) {
    return static_cast<int>(std::min<size_t>(list.size(), std::numeric_limits<int>::max()));
}

ItemList::iterator FindByIndex(ItemList& list, int32_t index) {
    return FindIf(list, [index](const ItemInfo& e) { return e.index == index; });
}
ItemList::const_iterator FindByIndex(const ItemList& list, int32_t index) {
    return FindIf(list, [index](const ItemInfo& e) { return e.index == index; });
}
ItemList::iterator FindByItemId(ItemList& list, int32_t itemId) {
    return FindIf(list, [itemId](const ItemInfo& e) { return e.GetItemId() == itemId; });
}
ItemList::const_iterator FindByItemId(const ItemList& list, int32_t itemId) {
    return FindIf(list, [itemId](const ItemInfo& e) { return e.GetItemId() == itemId; });
}
ItemList::const_iterator FindByIdText(const ItemList& list, const std::string& text) {
    return FindIf(list, [&text](const ItemInfo& e) { return e.itemId == text; });
}

ItemList::iterator FindAt(ItemList& list, int pos) {
    if (pos < 0 || static_cast<size_t>(pos) >= list.size()) return list.end();
    return std::next(list.begin(), pos);
}
ItemList::const_iterator FindAt(const ItemList& list, int pos) {
    if (pos < 0 || static_cast<size_t>(pos) >= list.size()) return list.end();
    return std::next(list.begin(), pos);
}

void CopyEntry(ItemInfo& out, const ItemList& list, ItemList::const_iterator it) {
    if (it == list.end())
        out.Clear();
    else
        out = *it;
}

int32_t CountOf(const ItemList& list, ItemList::const_iterator it) { return it == list.end() ? 0 : it->count; }

bool MergeByIndex(ItemList& list, const ItemInfo& item) {
    auto it = FindByIndex(list, item.index);
    if (it != list.end()) {
        // Only the count of the entry already there changes. Its position and its other fields
        // stay, even where the incoming item differs in them.
        it->count = AddCount(it->count, item.count);
        return false;
    }
    list.push_back(item);
    return true;
}

void RemoveCount(ItemList& list, ItemList::iterator it, int32_t amount) {
    // The end test has to come first, because the next step writes through the iterator.
    if (it == list.end() || amount < 0) return;
    it->count = SubtractCount(it->count, amount);
    // Taking 5 from a count of 5, or 9 from 5, erases the entry. The caller's iterator must not be
    // used after that.
    if (it->count <= 0) list.erase(it);
}

}  // namespace tal
