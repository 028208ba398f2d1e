#pragma once
// The barter market, an NPC shop paid in items: the offer as the server sent
// it, the player's purchase list, and what that list costs per currency item,
// recomputed at every move so that the windows only draw and check.
// One instance while the game state lives; main thread only.
#include "script/BarterItem.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CBarterMarketItemMgr {
public:
    static constexpr int kMarketWindowId = 334;
    static constexpr int kPurchaseWindowId = 335;

    // False when the instance exists already.
    static bool CreateInstance();
    static void DestroyInstance();
    // Null before CreateInstance and after DestroyInstance.
    static CBarterMarketItemMgr* GetInstance();

    virtual ~CBarterMarketItemMgr() = default;

    void ClearAll();
    // Appended as it is: two offers of one slot stay two entries.
    void AddItem(const ItemCombineEntry& entry);
    // The entry's count moves from the market to the chosen list (the
    // entry's slot index is the key).
    void SelectItem(const ItemCombineEntry& entry);
    void UnselectItem(const ItemCombineEntry& entry);
    void ComputeNeedItems();

    const std::vector<ItemCombineEntry>& GetItemList() const { return marketList; }
    const std::vector<ItemCombineEntry>& GetSelectedItemList() const { return chosenList; }
    int GetSelectedItemCount() const { return static_cast<int>(chosenList.size()); }
    // Currency item id -> units the chosen list costs of it. 64-bit: a
    // price times a count passes 32 bits easily.
    const std::map<int32_t, int64_t>& GetNeedItemMap() const { return needMap; }

    // A default entry and false when the slot index is not listed.
    bool FindItem(int32_t slotIndex, ItemCombineEntry& out) const;
    bool FindSelectedItem(int32_t slotIndex, ItemCombineEntry& out) const;
    int32_t GetItemCount(int32_t slotIndex) const;  // 0 when none
    int32_t GetSelectedCount(int32_t slotIndex) const;  // 0 when none
    int32_t GetItemWeight(int32_t slotIndex) const;  // -1 when none
    float GetSelectedWeight() const;
    bool IsSelectedItemId(const std::string& itemId) const;
    int64_t GetSelectedCountByItemId(const std::string& itemId) const;

    bool IsInitialised() const { return initialised; }

private:
    CBarterMarketItemMgr();

    bool initialised = false;
    std::vector<ItemCombineEntry> marketList;
    std::vector<ItemCombineEntry> chosenList;
    std::map<int32_t, int64_t> needMap;
};
