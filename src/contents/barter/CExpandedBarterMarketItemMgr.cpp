/*
 * Keeps an offer whose entries cost money and any number of currency items, and moves counts
 * between it and the purchase list by slot index. Each move adjusts the currency needs by that
 * entry's share, whereas the money total is recomputed from the whole purchase list. The material
 * check copies identified inventory items into a map sorted by refine level and spends from those
 * copies, so the inventory itself is untouched.
 */
#include "contents/barter/CExpandedBarterMarketItemMgr.h"

#include "contents/barter/BarterLists.h"
#include "gamestate/CGameState.h"

#include <algorithm>

namespace {

using tal::barter::FindSlot;

CExpandedBarterMarketItemMgr* g_expandedBarterMarket = nullptr;

}  // namespace

bool CExpandedBarterMarketItemMgr::CreateInstance() {
    if (g_expandedBarterMarket) return false;
    g_expandedBarterMarket = new CExpandedBarterMarketItemMgr;
    return true;
}

void CExpandedBarterMarketItemMgr::DestroyInstance() {
    delete g_expandedBarterMarket;
    g_expandedBarterMarket = nullptr;
}

CExpandedBarterMarketItemMgr* CExpandedBarterMarketItemMgr::GetInstance() { return g_expandedBarterMarket; }

CExpandedBarterMarketItemMgr::CExpandedBarterMarketItemMgr() { initialised = true; }

void CExpandedBarterMarketItemMgr::ClearAll() {
    priceTotal = 0;
    chosenItems.clear();
    marketItems.clear();
    needItems.clear();
}

void CExpandedBarterMarketItemMgr::AddItem(const ExpandedBarterOfferItem& received) {
    ItemListEntry entry;
    entry.type = received.type;
    entry.count = received.count;
    entry.price = received.price;
    entry.itemId = std::to_string(received.itemId);
    entry.identified = 1;
    // Divided as an integer before the conversion, so 105 becomes 10.0 and not 10.5.
    entry.weight = static_cast<float>(received.weight / 10);
    entry.unlimited = received.count == -1;
    entry.entryIndex = received.slotIndex;
    entry.exchangeItems = received.currencies;
    marketItems.push_back(std::move(entry));
}

void CExpandedBarterMarketItemMgr::SelectItem(const ItemListEntry& entry) {
    const int32_t slot = entry.entryIndex;
    const int64_t count = entry.count;
    if (auto chosen = FindSlot(chosenItems, slot); chosen != chosenItems.end())
        chosen->count = tal::barter::AddCount(chosen->count, count);
    else
        chosenItems.push_back(entry);

    // An entry sold out stays listed with count 0.
    auto offer = std::find_if(marketItems.begin(), marketItems.end(),
                              [slot](const ItemListEntry& e) { return e.entryIndex == slot && !e.unlimited; });
    // The entry keeps its place, so UnselectItem later finds it and only adds the count back; the
    // floor keeps the count from going negative.
    if (offer != marketItems.end()) offer->count = std::max(0, tal::barter::AddCount(offer->count, -count));

    for (const BarterCurrency& currency : entry.exchangeItems) {
        const int64_t amount = static_cast<int64_t>(currency.amount) * count;
        // Needs merge by item and minimum refine: 2 units a piece for 3 pieces record 6, and 4
        // more pieces raise that to 14. The same item at another minimum refine gets its own need.
        // extra takes no part in the match, so the first one recorded stays.
        auto need = std::find_if(needItems.begin(), needItems.end(),
                                 [&currency](const BarterNeed& n) { return n.SameAs(currency); });
        if (need != needItems.end())
            need->total = tal::barter::AddTotal(need->total, amount);
        else
            needItems.push_back({currency.itemId, currency.minRefine, amount, currency.extra});
    }
    ComputePriceTotal();
}

void CExpandedBarterMarketItemMgr::UnselectItem(const ItemListEntry& entry) {
    const int32_t slot = entry.entryIndex;
    const int64_t count = entry.count;
    if (auto chosen = FindSlot(chosenItems, slot); chosen != chosenItems.end()) {
        chosen->count = tal::barter::AddCount(chosen->count, -count);
        if (chosen->count <= 0) chosenItems.erase(chosen);
    }

    if (auto offer = FindSlot(marketItems, slot); offer != marketItems.end()) {
        if (!offer->unlimited) offer->count = tal::barter::AddCount(offer->count, count);
    } else {
        marketItems.push_back(entry);
    }

    for (const BarterCurrency& currency : entry.exchangeItems) {
        auto need = std::find_if(needItems.begin(), needItems.end(),
                                 [&currency](const BarterNeed& n) { return n.SameAs(currency); });
        if (need == needItems.end()) continue;
        need->total = tal::barter::AddTotal(need->total, -(count * currency.amount));
        // The search starts afresh for each currency, so erasing here leaves no stale iterator in
        // use.
        if (need->total <= 0) needItems.erase(need);
    }
    ComputePriceTotal();
}

void CExpandedBarterMarketItemMgr::ComputePriceTotal() {
    priceTotal = 0;
    for (const ItemListEntry& e : chosenItems)
        priceTotal = tal::barter::AddTotal(priceTotal, static_cast<int64_t>(e.price) * e.count);
}

bool CExpandedBarterMarketItemMgr::FindItem(int32_t slotIndex, ItemListEntry& out) const {
    auto it = FindSlot(marketItems, slotIndex);
    out = it != marketItems.end() ? *it : ItemListEntry{};
    return it != marketItems.end();
}

bool CExpandedBarterMarketItemMgr::FindSelectedItem(int32_t slotIndex, ItemListEntry& out) const {
    auto it = FindSlot(chosenItems, slotIndex);
    out = it != chosenItems.end() ? *it : ItemListEntry{};
    return it != chosenItems.end();
}

int32_t CExpandedBarterMarketItemMgr::GetItemCount(int32_t slotIndex) const {
    auto it = FindSlot(marketItems, slotIndex);
    return it != marketItems.end() ? it->count : 0;
}

int32_t CExpandedBarterMarketItemMgr::GetSelectedCount(int32_t slotIndex) const {
    auto it = FindSlot(chosenItems, slotIndex);
    return it != chosenItems.end() ? it->count : 0;
}

float CExpandedBarterMarketItemMgr::GetItemWeight(int32_t slotIndex) const {
    auto it = FindSlot(marketItems, slotIndex);
    return it != marketItems.end() ? it->weight : -1.0f;
}

float CExpandedBarterMarketItemMgr::GetSelectedWeight() const {
    float sum = 0.0f;
    for (const ItemListEntry& e : chosenItems) sum += static_cast<float>(e.count) * e.weight;
    return sum;
}

bool CExpandedBarterMarketItemMgr::IsSelectedItemId(const std::string& itemId) const {
    return std::any_of(chosenItems.begin(), chosenItems.end(),
                       [&itemId](const ItemListEntry& e) { return e.itemId == itemId; });
}

// For a need of 5 at minimum refine 7, with stacks of 3 at refine 7 and 4 at refine 9, the first
// stack is used up and erased and the second drops to 2, so the need is paid.
bool CExpandedBarterMarketItemMgr::HasMaterials() {
    inventoryCandidates.clear();
    const CGameState& state = GetGameState();
    const int inventoryCount = state.GetInventoryCount();
    for (int pos = 0; pos < inventoryCount; ++pos) {
        ItemInfo item;
        state.GetInventoryItemAt(item, pos);
        // A multimap keeps equal keys in insertion order.
        if (item.identified) inventoryCandidates.emplace(item.refine, item);
    }

    for (const BarterNeed& need : needItems) {
        int64_t remaining = need.total;
        // Nothing to pay is paid, whatever the inventory holds.
        if (remaining <= 0) continue;
        // The loop header has no step: the iterator is advanced on a mismatch or replaced by what
        // erase returns, and a partly used stack ends the loop through remaining.
        for (auto it = inventoryCandidates.begin(); it != inventoryCandidates.end() && remaining > 0;) {
            const ItemInfo& item = it->second;
            // Both ids are widened to 64 bits so that mixing signed and unsigned cannot make
            // different ids equal. A minimum of 0 or less takes any refine level.
            const bool matches = static_cast<int64_t>(item.GetItemId()) == static_cast<int64_t>(need.currencyId) &&
                                 (need.minRefine <= 0 || it->first >= need.minRefine);
            if (!matches) {
                ++it;
                continue;
            }
            // A negative count pays nothing, and its stack is erased like an empty one.
            const int64_t held = std::max(0, item.count);
            // Strictly less: a stack that covers the rest exactly is used up and erased, not kept
            // with 0.
            if (remaining < held) {
                it->second.count = static_cast<int32_t>(held - remaining);
                remaining = 0;
            } else {
                remaining -= held;
                it = inventoryCandidates.erase(it);
            }
        }
        // Stops at the first unpaid need, so the needs after it are not tried and the candidates
        // stay as far spent as they are.
        if (remaining > 0) return false;
    }
    return true;
}
