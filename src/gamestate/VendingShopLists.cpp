// The player's own open shop, the goods picked from a viewed shop and the
// copy of those picks taken when the purchase request goes out.
#include "gamestate/CGameState.h"
#include "gamestate/ItemListRules.h"

namespace {

// The seller names what was sold from the entry's item id.
void Sell(ItemList& shop, ItemList::iterator it, ItemInfo& item) {
    // Without an entry both the shop and the caller's item stay unchanged, so item.itemId still
    // holds what the caller put there.
    if (it == shop.end()) return;
    // The id is copied before RemoveCount, because the iterator could no longer be read if the
    // entry were erased.
    item.itemId = it->itemId;
    tal::RemoveCount(shop, it, item.count);
}

}  // namespace

void CGameState::AddMyVendingItem(const ItemInfo& item) { tal::MergeByIndex(m_itemLists.myVendingShop, item); }

// The item goes both ways: its index and count say what was sold, and its itemId is filled in from
// the shop entry.
void CGameState::SellMyVendingItemByIndex(ItemInfo& item) {
    ItemList& shop = m_itemLists.myVendingShop;
    Sell(shop, tal::FindByIndex(shop, item.index), item);
}

// For sales known by item id instead of index; the count still comes from the caller's item.
void CGameState::SellMyVendingItemById(ItemInfo& item) {
    ItemList& shop = m_itemLists.myVendingShop;
    Sell(shop, tal::FindByItemId(shop, item.GetItemId()), item);
}

void CGameState::ClearMyVendingList() { m_itemLists.myVendingShop.clear(); }

void CGameState::GetMyVendingItemByIndex(ItemInfo& out, int32_t index) const {
    tal::CopyEntry(out, m_itemLists.myVendingShop, tal::FindByIndex(m_itemLists.myVendingShop, index));
}

void CGameState::GetMyVendingItemByItemId(ItemInfo& out, int32_t itemId) const {
    tal::CopyEntry(out, m_itemLists.myVendingShop, tal::FindByItemId(m_itemLists.myVendingShop, itemId));
}

// Here pos is a place in the list, not the item's index that GetMyVendingItemByIndex looks for.
void CGameState::GetMyVendingItemAt(ItemInfo& out, int pos) const {
    tal::CopyEntry(out, m_itemLists.myVendingShop, tal::FindAt(m_itemLists.myVendingShop, pos));
}

int CGameState::GetMyVendingCount() const { return tal::ListSize(m_itemLists.myVendingShop); }

void CGameState::AddVendingBuyItem(const ItemInfo& item) { tal::MergeByIndex(m_itemLists.vendingPurchase, item); }

// Only the index and count of the item are used; the count is how many to take off the pick, not
// how many to leave.
void CGameState::RemoveVendingBuyCount(const ItemInfo& item) {
    ItemList& list = m_itemLists.vendingPurchase;
    tal::RemoveCount(list, tal::FindByIndex(list, item.index), item.count);
}

// The picks go together with the shop list they were made from. The pending copy stays, so the
// items of a request already sent can still be looked up.
void CGameState::ClearVendingBuyLists() {
    m_itemLists.vendingPurchase.clear();
    m_itemLists.viewedVendingShop.clear();
}

void CGameState::GetVendingBuyItemByIndex(ItemInfo& out, int32_t index) const {
    tal::CopyEntry(out, m_itemLists.vendingPurchase, tal::FindByIndex(m_itemLists.vendingPurchase, index));
}

void CGameState::GetVendingBuyItemByIdText(ItemInfo& out, const std::string& text) const {
    tal::CopyEntry(out, m_itemLists.vendingPurchase, tal::FindByIdText(m_itemLists.vendingPurchase, text));
}

void CGameState::GetVendingBuyItemAt(ItemInfo& out, int pos) const {
    tal::CopyEntry(out, m_itemLists.vendingPurchase, tal::FindAt(m_itemLists.vendingPurchase, pos));
}

int32_t CGameState::GetVendingBuyCountByIndex(int32_t index) const {
    return tal::CountOf(m_itemLists.vendingPurchase, tal::FindByIndex(m_itemLists.vendingPurchase, index));
}

int32_t CGameState::GetVendingBuyCountByIdText(const std::string& text) const {
    return tal::CountOf(m_itemLists.vendingPurchase, tal::FindByIdText(m_itemLists.vendingPurchase, text));
}

int CGameState::GetVendingBuyCount() const { return tal::ListSize(m_itemLists.vendingPurchase); }

// Sums count times secondPrice; the price field is not used. The count is widened before the
// multiplication, since 30,000 pieces at 100,000 make 3,000,000,000, more than 32 signed bits
// hold. An empty list gives 0.
int64_t CGameState::GetVendingBuyTotal() const {
    int64_t total = 0;
    for (const ItemInfo& e : m_itemLists.vendingPurchase) total += int64_t{e.count} * e.secondPrice;
    return total;
}

// Replaces the earlier pending list instead of adding to it. The entries are copies, so later
// changes to the picks do not reach them; call this before ClearVendingBuyLists, or there is
// nothing left to copy.
void CGameState::CopyVendingBuyToPending() {
    ItemList& pending = m_itemLists.pendingPurchase;
    pending.clear();
    pending.insert(pending.end(), m_itemLists.vendingPurchase.begin(), m_itemLists.vendingPurchase.end());
}

void CGameState::ClearPendingPurchaseList() { m_itemLists.pendingPurchase.clear(); }

// Reads the copy made by CopyVendingBuyToPending, so it finds the picks as they stood then, even
// if the purchase list has changed since.
void CGameState::GetPendingPurchaseItemByIndex(ItemInfo& out, int32_t index) const {
    tal::CopyEntry(out, m_itemLists.pendingPurchase, tal::FindByIndex(m_itemLists.pendingPurchase, index));
}
