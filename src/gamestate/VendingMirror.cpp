// The viewed shop list and the mirror list of the player's own items offered
// to the shop set-up and sell windows.
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "gamestate/GameStateShared.h"
#include "gamestate/ItemListRules.h"

#include <algorithm>

namespace {

using tal::gamestate::kMsgRebuild;
// As a price in the viewed shop list, this marks an item that the shop does not take.
constexpr int32_t kNotBought = -1;

// The mirror window of each kind; other kinds have none.
int MirrorWindow(int kind) {
    switch (kind) {
    case 0: return 42;
    case 1: return 175;
    case 2: return 179;
    // The negative answer makes NotifyMirrorWindow send nothing.
    default: return -1;
    }
}

// Options are compared position by position, so the same options in another order do not match.
bool SameOptions(const ItemInfo& a, const ItemInfo& b) {
    if (a.optionCount != b.optionCount || a.optionCount >= ItemInfo::kMaxOptions) return false;
    for (int i = 0; i < a.optionCount; ++i) {
        const ItemOption& x = a.options[i];
        const ItemOption& y = b.options[i];
        if (x.id != y.id || x.value != y.value || x.param != y.param) return false;
    }
    return true;
}

// Index, count and price take no part, so entries from different inventory slots can match.
bool IsSameItem(const ItemInfo& a, const ItemInfo& b) {
    return a.itemId == b.itemId && std::equal(a.cards, a.cards + ItemInfo::kCardSlots, b.cards) &&
           a.identified == b.identified && a.refine == b.refine && SameOptions(a, b);
}

}  // namespace

void CGameState::AddViewedVendingItem(const ItemInfo& item) { tal::MergeByIndex(m_itemLists.viewedVendingShop, item); }

void CGameState::ClearViewedVendingList() { m_itemLists.viewedVendingShop.clear(); }

void CGameState::GetViewedVendingItemAt(ItemInfo& out, int pos) const {
    tal::CopyEntry(out, m_itemLists.viewedVendingShop, tal::FindAt(m_itemLists.viewedVendingShop, pos));
}

int CGameState::GetViewedVendingCount() const { return tal::ListSize(m_itemLists.viewedVendingShop); }

// The result tells whether the list got a new entry, as MergeByIndex reports it. Only a notify of
// exactly 1 has the kind's window rebuilt, so a caller that adds several items can ask for it with
// the last one alone.
bool CGameState::AddMirrorItem(const ItemInfo& item, int kind, int notify) {
    const bool appended = tal::MergeByIndex(m_itemLists.vendingMirror, item);
    if (notify == 1) NotifyMirrorWindow(kind);
    return appended;
}

// The entry is found by the item's index. Kind 0 takes off item.count; other kinds drop the whole
// entry, whatever the count. The window is told even when nothing was found, and the result is
// then false.
bool CGameState::RemoveVendingItem(const ItemInfo& item, int kind, int notify) {
    ItemList& mirror = m_itemLists.vendingMirror;
    auto it = tal::FindByIndex(mirror, item.index);
    const bool found = it != mirror.end();
    if (found) {
        if (kind == 0)
            tal::RemoveCount(mirror, it, item.count);
        else
            mirror.erase(it);
    }
    if (notify == 1) NotifyMirrorWindow(kind);
    return found;
}

// Replaces the mirror with copies of the cart's entries, so taking items out of the mirror leaves
// the cart as it is. No window is told.
void CGameState::FillMirrorFromCart() {
    ItemList& mirror = m_itemLists.vendingMirror;
    mirror.clear();
    mirror.insert(mirror.end(), m_itemLists.cart.begin(), m_itemLists.cart.end());
}

void CGameState::FillMirrorFromInventory() {
    ItemList& mirror = m_itemLists.vendingMirror;
    mirror.clear();
    for (const ItemInfo& e : m_itemLists.inventory)
        if (IsBuyingStoreItem(e.GetItemId())) mirror.push_back(e);
}

// The viewed shop list must be filled before this call, since it supplies the wanted items and
// their prices. With that list empty, the mirror ends up empty too.
void CGameState::FillMirrorFromInventoryPriced() {
    FillMirrorFromInventory();
    const ItemList& viewed = m_itemLists.viewedVendingShop;
    // The predicate both filters and prices. An item that is not wanted, is marked kNotBought or
    // is worn in set 5 or 6 goes; one wanted at 500 stays with price and secondPrice both 500,
    // replacing what the inventory entry carried.
    m_itemLists.vendingMirror.remove_if([&](ItemInfo& e) {
        auto wanted = tal::FindByItemId(viewed, e.GetItemId());
        if (wanted == viewed.end() || wanted->price == kNotBought || IsEquippedInSet5Or6(e.index)) return true;
        e.price = wanted->price;
        e.secondPrice = wanted->price;
        return false;
    });
}

void CGameState::ClearMirrorList() { m_itemLists.vendingMirror.clear(); }

void CGameState::GetMirrorItemByIndex(ItemInfo& out, int32_t index) const {
    tal::CopyEntry(out, m_itemLists.vendingMirror, tal::FindByIndex(m_itemLists.vendingMirror, index));
}

void CGameState::GetMirrorItemAt(ItemInfo& out, int pos) const {
    tal::CopyEntry(out, m_itemLists.vendingMirror, tal::FindAt(m_itemLists.vendingMirror, pos));
}

int32_t CGameState::GetMirrorCountByIndex(int32_t index) const {
    return tal::CountOf(m_itemLists.vendingMirror, tal::FindByIndex(m_itemLists.vendingMirror, index));
}

int CGameState::GetMirrorCount() const { return tal::ListSize(m_itemLists.vendingMirror); }

// Gives a copy of the first match in list order, so changing it does not touch the mirror. Without
// a match the flag is false and the item is a default one that must not be used.
std::pair<bool, ItemInfo> CGameState::FindMirrorMatch(const ItemInfo& item) const {
    for (const ItemInfo& e : m_itemLists.vendingMirror)
        if (IsSameItem(e, item)) return {true, e};
    return {false, ItemInfo()};
}

void CGameState::NotifyMirrorWindow(int kind) {
    if (int window = MirrorWindow(kind); window >= 0) tal::GetGameStateHost().SendWindowMsg(window, kMsgRebuild);
}
