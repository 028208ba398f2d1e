/*
 * Answers lookups in the item text tables, which live in one state object that the loader fills.
 * Item and card lookups share a find-or-fallback step, so an unknown id still yields a record,
 * while absent lists and move restrictions read static empty objects. The text search walks the
 * item table in id order and tries a card's prefix and suffix after the item's own name.
 */
#include "script/ItemTables.h"

#include "script/ItemTablesState.h"

#include "foundation/MissingNames.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

ItemTextSources g_itemTextSources;

bool MatchItemText(std::string_view candidate, const std::string& text, bool wholeOrPart) {
    if (candidate == text) return true;
    // An empty text is found in every candidate, so with wholeOrPart it matches them all.
    return wholeOrPart && candidate.find(text) != std::string_view::npos;
}

}  // namespace

void SetItemTextSources(ItemTextSources sources) { g_itemTextSources = std::move(sources); }

const ItemTextSources& GetItemTextSources() { return g_itemTextSources; }

ItemTablesState& ItemTables() {
    static ItemTablesState state;
    return state;
}

ITEM_DESC& ItemEntryOrFallback(int32_t itemId) {
    ItemTablesState& state = ItemTables();
    auto it = state.items.find(itemId);
    // Using find rather than operator[] keeps lookups from adding ids. Writing through the
    // fallback changes what every absent id reads.
    return it == state.items.end() ? state.fallbackItem : it->second;
}

CardNameEntry& CardEntryOrFallback(int32_t cardId) {
    ItemTablesState& state = ItemTables();
    auto it = state.cards.find(cardId);
    return it == state.cards.end() ? state.fallbackCard : it->second;
}

const ITEM_DESC* GetItemTableEntry(int32_t itemId) {
    const ItemTablesState& state = ItemTables();
    // Reported only for positive ids and once the table has items; before a load every id would
    // count as missing.
    if (itemId > 0 && !state.items.empty() && state.items.count(itemId) == 0)
        tal::LogMissingName("the item table", "item " + std::to_string(itemId));
    return &ItemEntryOrFallback(itemId);
}

const CardNameEntry* GetCardNameEntry(int32_t cardId) { return &CardEntryOrFallback(cardId); }

bool IsCardItem(int32_t id) { return ItemTables().cards.count(id) != 0; }

bool IsBookItem(int32_t itemId) { return ItemTables().books.count(itemId) != 0; }

const std::vector<const char*>& GetMetalProcessItems(int32_t group) {
    static const std::vector<const char*> empty;
    const auto& lists = ItemTables().metalProcess;
    auto it = lists.find(group);
    return it == lists.end() ? empty : it->second;
}

const ItemMoveInfo& GetItemMoveInfo(int32_t itemId) {
    static const ItemMoveInfo none;
    const auto& moves = ItemTables().moves;
    auto it = moves.find(itemId);
    return it == moves.end() ? none : it->second;
}

std::vector<int32_t> SearchItemIdsByText(const std::string& text, bool wholeOrPart, bool cardsOnly) {
    const ItemTablesState& state = ItemTables();
    std::vector<int32_t> found;
    for (const auto& [id, entry] : state.items) {
        auto card = state.cards.find(id);
        const bool isCard = card != state.cards.end();
        if (cardsOnly && !isCard) continue;
        // A string view cannot be built from null. This also skips a card that has no item name,
        // even if its prefix would match.
        if (!entry.identifiedName || !*entry.identifiedName) continue;
        if (MatchItemText(entry.identifiedName, text, wholeOrPart)) {
            found.push_back(id);
            // Leaving at the first match keeps an id from being listed twice.
            continue;
        }
        if (!isCard) continue;
        const CardNameEntry& names = card->second;
        if (names.prefixName && MatchItemText(names.prefixName, text, wholeOrPart)) {
            found.push_back(id);
            continue;
        }
        if (names.suffixName && MatchItemText(names.suffixName, text, wholeOrPart)) found.push_back(id);
    }
    return found;
}
