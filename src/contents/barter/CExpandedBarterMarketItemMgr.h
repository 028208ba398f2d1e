#pragma once
// The expanded barter market: each offer costs a money price plus any number
// of currency items, each with an amount and a minimum refine level. Keeps
// the offer, the player's purchase list, what that list needs per currency
// and refine level, and its money total; and checks the needs against the
// inventory. One instance while the game state lives; main thread only.
#include "script/BarterItem.h"
#include "script/ItemInfo.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// What the chosen list costs of one currency item at one minimum refine.
struct BarterNeed {
    uint32_t currencyId = 0;
    int32_t minRefine = 0;
    int64_t total = 0;  // 64-bit: amount times count passes 32 bits easily
    int32_t extra = 0;

    bool SameAs(const BarterCurrency& currency) const {
        return currencyId == currency.itemId && minRefine == currency.minRefine;
    }
};

// One item of an expanded offer as the server sends it.
struct ExpandedBarterOfferItem {
    uint32_t itemId = 0;
    int32_t type = 0;
    int32_t count = 0;   // -1: unlimited
    int32_t weight = 0;  // tenths
    int32_t slotIndex = 0;
    int32_t price = 0;
    std::vector<BarterCurrency> currencies;
};

class CExpandedBarterMarketItemMgr {
public:
    static constexpr int kMarketWindowId = 341;
    static constexpr int kPurchaseWindowId = 342;

    static bool CreateInstance();
    static void DestroyInstance();
    static CExpandedBarterMarketItemMgr* GetInstance();

    virtual ~CExpandedBarterMarketItemMgr() = default;

    void ClearAll();
    void AddItem(const ExpandedBarterOfferItem& received);
    void SelectItem(const ItemListEntry& entry);
    void UnselectItem(const ItemListEntry& entry);

    const std::vector<ItemListEntry>& GetItems() const { return marketItems; }
    const std::vector<ItemListEntry>& GetSelectedItems() const { return chosenItems; }
    int GetSelectedItemCount() const { return static_cast<int>(chosenItems.size()); }
    const std::vector<BarterNeed>& GetMaterialTotals() const { return needItems; }
    int64_t GetPriceTotal() const { return priceTotal; }

    bool FindItem(int32_t slotIndex, ItemListEntry& out) const;
    bool FindSelectedItem(int32_t slotIndex, ItemListEntry& out) const;
    int32_t GetItemCount(int32_t slotIndex) const;   // 0 when none
    int32_t GetSelectedCount(int32_t slotIndex) const;   // 0 when none
    float GetItemWeight(int32_t slotIndex) const;    // -1 when none
    float GetSelectedWeight() const;
    bool IsSelectedItemId(const std::string& itemId) const;

    // Whether the inventory pays every need, lower refine levels first; each
    // need takes what the needs before it left. The candidates are rebuilt
    // from the inventory first and consumed by the check.
    bool HasMaterials();
    // The candidates the last check left, by refine level.
    const std::multimap<int32_t, ItemInfo>& GetInventoryCandidates() const { return inventoryCandidates; }

    bool IsInitialised() const { return initialised; }

private:
    CExpandedBarterMarketItemMgr();
    void ComputePriceTotal();

    bool initialised = false;
    std::vector<ItemListEntry> marketItems;
    std::vector<ItemListEntry> chosenItems;
    std::vector<BarterNeed> needItems;
    std::multimap<int32_t, ItemInfo> inventoryCandidates;
    int64_t priceTotal = 0;
};
