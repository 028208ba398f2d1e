/*
 * Moves counts between the offer and the purchase list of a shop paid in items, pairing entries by
 * slot index. Selecting adds to the chosen entry and takes from a limited offer, unselecting does
 * the reverse, and both end by rebuilding the currency costs from the chosen list. An entry whose
 * count runs out is erased, and its window is told to rebuild if it is open. The single instance
 * hangs on a file-level pointer that the create and destroy calls manage.
 */
#include "contents/barter/CBarterMarketItemMgr.h"

#include "contents/barter/BarterLists.h"
#include "gamestate/GameStateHost.h"

#include <algorithm>

namespace {

using tal::barter::FindSlot;

constexpr int kBarterRebuildMessage = 23;

CBarterMarketItemMgr* g_barterMarket = nullptr;

void RebuildIfOpen(int windowId) {
    tal::GameStateHost& host = tal::GetGameStateHost();
    if (host.IsWindowOpen(windowId)) host.SendWindowMsg(windowId, kBarterRebuildMessage);
}

}  // namespace

bool CBarterMarketItemMgr::CreateInstance() {
    if (g_barterMarket) return false;
    g_barterMarket = new CBarterMarketItemMgr;
    return true;
}

void CBarterMarketItemMgr::DestroyInstance() {
    delete g_barterMarket;
    g_barterMarket = nullptr;
}

CBarterMarketItemMgr* CBarterMarketItemMgr::GetInstance() { return g_barterMarket; }

CBarterMarketItemMgr::CBarterMarketItemMgr() { initialised = true; }

void CBarterMarketItemMgr::ClearAll() {
    chosenList.clear();
    marketList.clear();
    needMap.clear();
}

void CBarterMarketItemMgr::AddItem(const ItemCombineEntry& entry) { marketList.push_back(entry); }

// With 10 on offer, selecting 3 leaves 3 chosen and 7 on offer; selecting the other 7 merges into
// the same chosen entry and erases the offer.
void CBarterMarketItemMgr::SelectItem(const ItemCombineEntry& entry) {
    const int32_t slot = entry.entryIndex;
    if (auto chosen = FindSlot(chosenList, slot); chosen != chosenList.end())
        chosen->count = tal::barter::AddCount(chosen->count, entry.count);
    else
        chosenList.push_back(entry);

    // An unlimited offer is not reduced: a count of -1 would otherwise meet the erase test below.
    if (auto offer = FindSlot(marketList, slot); offer != marketList.end() && !offer->unlimited) {
        // The count is widened before its sign is turned, since negating the lowest 32-bit value
        // would overflow.
        offer->count = tal::barter::AddCount(offer->count, -static_cast<int64_t>(entry.count));
        if (offer->count <= 0) {
            marketList.erase(offer);
            RebuildIfOpen(kMarketWindowId);
        }
    }
    ComputeNeedItems();
}

void CBarterMarketItemMgr::UnselectItem(const ItemCombineEntry& entry) {
    const int32_t slot = entry.entryIndex;
    if (auto chosen = FindSlot(chosenList, slot); chosen != chosenList.end()) {
        chosen->count = tal::barter::AddCount(chosen->count, -static_cast<int64_t>(entry.count));
        if (chosen->count <= 0) {
            chosenList.erase(chosen);
            RebuildIfOpen(kPurchaseWindowId);
        }
    }

    if (auto offer = FindSlot(marketList, slot); offer != marketList.end()) {
        if (!offer->unlimited) offer->count = tal::barter::AddCount(offer->count, entry.count);
    } else {
        // An offer erased when it ran out comes back here, at the end of the list and with just
        // the returned count.
        marketList.push_back(entry);
    }
    ComputeNeedItems();
}

void CBarterMarketItemMgr::ComputeNeedItems() {
    needMap.clear();
    for (const ItemCombineEntry& e : chosenList) {
        // operator[] starts a new currency at 0; two entries paid in one item, 5 x 3 and 10 x 2,
        // add up to 35.
        int64_t& total = needMap[e.exchangeItemId];
        total = tal::barter::AddTotal(total, static_cast<int64_t>(e.price) * e.count);
    }
}

bool CBarterMarketItemMgr::FindItem(int32_t slotIndex, ItemCombineEntry& out) const {
    auto it = FindSlot(marketList, slotIndex);
    out = it != marketList.end() ? *it : ItemCombineEntry{};
    return it != marketList.end();
}

bool CBarterMarketItemMgr::FindSelectedItem(int32_t slotIndex, ItemCombineEntry& out) const {
    auto it = FindSlot(chosenList, slotIndex);
    out = it != chosenList.end() ? *it : ItemCombineEntry{};
    return it != chosenList.end();
}

int32_t CBarterMarketItemMgr::GetItemCount(int32_t slotIndex) const {
    auto it = FindSlot(marketList, slotIndex);
    return it != marketList.end() ? it->count : 0;
}

int32_t CBarterMarketItemMgr::GetSelectedCount(int32_t slotIndex) const {
    auto it = FindSlot(chosenList, slotIndex);
    return it != chosenList.end() ? it->count : 0;
}

int32_t CBarterMarketItemMgr::GetItemWeight(int32_t slotIndex) const {
    auto it = FindSlot(marketList, slotIndex);
    return it != marketList.end() ? it->weight : -1;
}

float CBarterMarketItemMgr::GetSelectedWeight() const {
    int64_t sum = 0;
    for (const ItemCombineEntry& e : chosenList)
        sum = tal::barter::AddTotal(sum, static_cast<int64_t>(e.weight) * e.count);
    // Added up as integers; only the final sum is rounded to float.
    return static_cast<float>(sum);
}

bool CBarterMarketItemMgr::IsSelectedItemId(const std::string& itemId) const {
    return std::any_of(chosenList.begin(), chosenList.end(),
                       [&itemId](const ItemCombineEntry& e) { return e.itemId == itemId; });
}

// One item id can be listed under several slots, so the counts of all matching entries are added.
int64_t CBarterMarketItemMgr::GetSelectedCountByItemId(const std::string& itemId) const {
    int64_t sum = 0;
    for (const ItemCombineEntry& e : chosenList)
        if (e.itemId == itemId) sum += e.count;
    return sum;
}
