/*
 * Looks up shop entries, moves picked amounts between two lists of the game state and adds up the
 * purchase weight. No window is told of a change, so the caller must refresh what it shows.
 */
#include "ui/windows/items/npcshop/ParaShopLists.h"

#include "gamestate/CGameState.h"

namespace tal::npcshop {

ItemInfo FindParaShopEntry(const ItemInfo& pick) {
    const CGameState& state = GetGameState();
    for (const ItemInfo& entry : state.m_itemLists.npcShop) {
        // The shop entry's flag chooses the key, not the pick's.
        if (entry.indexMatch ? entry.index == pick.index : entry.itemId == pick.itemId) return entry;
    }
    return ItemInfo();
}

void ReturnParaPick(const ItemInfo& pick) {
    CGameState& state = GetGameState();
    ItemInfo item = pick;
    // Runs before the removal because it reads the list the removal changes; without a match the
    // pick's own values stay.
    for (const ItemInfo& entry : state.m_itemLists.purchase)
        if (entry.index == pick.index && entry.itemId == pick.itemId) {
            item.indexMatch = entry.indexMatch;
            item.barterWord = entry.barterWord;
        }
    state.RemovePurchaseCountByIndex(item);
    if (item.indexMatch) state.AddShopItem(item);
    else state.AddShopItemById(item);
}

void TakeParaPick(const ItemInfo& pick) {
    CGameState& state = GetGameState();
    if (pick.indexMatch) state.RemoveShopItemCountByIndex(pick);
    else state.RemoveShopItemCountById(pick);
    state.AddPurchaseItemByIndex(pick);
}

int64_t ParaPurchaseWeight() {
    int64_t total = 0;
    // barterWord is the weight of one unit.
    for (const ItemInfo& entry : GetGameState().m_itemLists.purchase) total += int64_t{entry.count} * entry.barterWord;
    return total;
}

}  // namespace tal::npcshop
