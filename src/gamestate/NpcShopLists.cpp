// One NPC shop visit: the shop's goods, the goods picked to buy and the
// items picked to sell. A shop count of -1 means unlimited.
#include "gamestate/CGameState.h"
#include "gamestate/ItemListRules.h"
#include "script/ItemInfoEntries.h"

namespace {

constexpr int32_t kUnlimited = -1;

// An unlimited entry stays as it is, since adding pieces to -1 would lose the mark; a limited one
// grows, so 5 and 3 more make 8.
void MergeUnlessUnlimited(ItemList& list, ItemList::iterator it, const ItemInfo& item) {
    if (it == list.end())
        list.push_back(item);
    else if (it->count != kUnlimited)
        it->count = tal::AddCount(it->count, item.count);
}

// Unlimited goods are never used up. The end test comes first because an item not found has no
// count to read.
void RemoveUnlessUnlimited(ItemList& list, ItemList::iterator it, int32_t amount) {
    if (it != list.end() && it->count != kUnlimited) tal::RemoveCount(list, it, amount);
}

// Purchase entries made with a server index are matched by it, others by item id.
ItemList::iterator FindPick(ItemList& list, const ItemInfo& item) {
    // The flag of the item passed in decides, not that of the listed entry, so a pick must be
    // removed with the same flag it was added with.
    return item.indexMatch ? tal::FindByIndex(list, item.index) : tal::FindByItemId(list, item.GetItemId());
}

// A point value is a non-negative amount of at most 16 bits.
int64_t Points(const ItemInfo& shopEntry) { return static_cast<uint16_t>(shopEntry.barterWord); }

// The record comes by value and serves as the base that the entry is written over, so the caller's
// original stays unchanged.
void AppendShopEntry(ItemList& shop, ItemInfo record, const tal::CompactItemEntry& entry) {
    record.FromPacket(entry);
    record.SetItemId(record.GetItemId());
    shop.push_back(record);
}

}  // namespace

// Merges by index, whereas AddShopItemById merges by item id; a shop visit should be filled and
// reduced with the same key.
void CGameState::AddShopItem(const ItemInfo& item) {
    MergeUnlessUnlimited(m_itemLists.npcShop, tal::FindByIndex(m_itemLists.npcShop, item.index), item);
}

void CGameState::AddShopItemById(const ItemInfo& item) {
    MergeUnlessUnlimited(m_itemLists.npcShop, tal::FindByItemId(m_itemLists.npcShop, item.GetItemId()), item);
}

// Adds a separate entry even if the index or item id is already listed.
void CGameState::AppendShopItem(const ItemInfo& item) { m_itemLists.npcShop.push_back(item); }

// With fromInventory the player's own record is the base, so what the entry does not fill in comes
// from the inventory; an index the inventory lacks adds nothing. Otherwise the base is a blank
// record.
void CGameState::AddShopItemFromInventory(const tal::CompactItemEntry& entry, bool fromInventory) {
    if (!fromInventory) {
        AppendShopEntry(m_itemLists.npcShop, ItemInfo(), entry);
        return;
    }
    auto it = tal::FindByIndex(m_itemLists.inventory, entry.index);
    if (it != m_itemLists.inventory.end()) AppendShopEntry(m_itemLists.npcShop, *it, entry);
}

void CGameState::AddShopItemFromEntry(const tal::CompactItemEntry& entry, int32_t count, int16_t barter) {
    ItemInfo record;
    record.FromPacket(entry);
    // These values are set after FromPacket so that they prevail over whatever it filled in.
    record.count = count;
    record.barterWord = barter;
    record.refine = 0;
    record.damaged = 0;
    record.SetItemId(record.GetItemId());
    m_itemLists.npcShop.push_back(record);
}

void CGameState::RemoveShopItemCountByIndex(const ItemInfo& item) {
    RemoveUnlessUnlimited(m_itemLists.npcShop, tal::FindByIndex(m_itemLists.npcShop, item.index), item.count);
}

void CGameState::RemoveShopItemCountById(const ItemInfo& item) {
    RemoveUnlessUnlimited(m_itemLists.npcShop, tal::FindByItemId(m_itemLists.npcShop, item.GetItemId()), item.count);
}

// Unlike the two removals above, this has no test for unlimited goods, so the caller must know
// that the entry has a real count.
void CGameState::RemoveShopCount(const ItemInfo& item) {
    tal::RemoveCount(m_itemLists.npcShop, tal::FindByIndex(m_itemLists.npcShop, item.index), item.count);
}

bool CGameState::HasShopItemIndex(int32_t index) const {
    return tal::FindByIndex(m_itemLists.npcShop, index) != m_itemLists.npcShop.end();
}

void CGameState::GetShopItemAt(ItemInfo& out, int pos) const {
    tal::CopyEntry(out, m_itemLists.npcShop, tal::FindAt(m_itemLists.npcShop, pos));
}

int CGameState::GetShopItemCount() const { return tal::ListSize(m_itemLists.npcShop); }

int32_t CGameState::GetShopCountByIndex(int32_t index) const {
    return tal::CountOf(m_itemLists.npcShop, tal::FindByIndex(m_itemLists.npcShop, index));
}

int32_t CGameState::GetShopCountByItemId(int32_t itemId) const {
    return tal::CountOf(m_itemLists.npcShop, tal::FindByItemId(m_itemLists.npcShop, itemId));
}

// The stored word is read as unsigned, so -25536 means 40000 points. The result 0 stands both for
// goods without points and for an index that is not listed.
uint16_t CGameState::GetShopPointsByIndex(int32_t index) const {
    auto it = tal::FindByIndex(m_itemLists.npcShop, index);
    return it == m_itemLists.npcShop.end() ? 0 : static_cast<uint16_t>(it->barterWord);
}

uint16_t CGameState::GetShopPointsByItemId(int32_t itemId) const {
    auto it = tal::FindByItemId(m_itemLists.npcShop, itemId);
    return it == m_itemLists.npcShop.end() ? 0 : static_cast<uint16_t>(it->barterWord);
}

// Merges by item id whatever the item's indexMatch says; AddPurchaseItemByIndex is the one that
// heeds the flag.
void CGameState::AddPurchaseItem(const ItemInfo& item) {
    ItemList& list = m_itemLists.purchase;
    auto it = tal::FindByItemId(list, item.GetItemId());
    if (it == list.end())
        list.push_back(item);
    else
        it->count = tal::AddCount(it->count, item.count);
}

void CGameState::AddPurchaseItemByIndex(const ItemInfo& item) {
    ItemList& list = m_itemLists.purchase;
    auto it = FindPick(list, item);
    if (it == list.end())
        list.push_back(item);
    else
        it->count = tal::AddCount(it->count, item.count);
}

void CGameState::RemovePurchaseCount(const ItemInfo& item) {
    ItemList& list = m_itemLists.purchase;
    tal::RemoveCount(list, tal::FindByItemId(list, item.GetItemId()), item.count);
}

// Finds the entry by the same rule as AddPurchaseItemByIndex, so the two belong together.
void CGameState::RemovePurchaseCountByIndex(const ItemInfo& item) {
    ItemList& list = m_itemLists.purchase;
    tal::RemoveCount(list, FindPick(list, item), item.count);
}

void CGameState::GetPurchaseItemAt(ItemInfo& out, int pos) const {
    tal::CopyEntry(out, m_itemLists.purchase, tal::FindAt(m_itemLists.purchase, pos));
}

void CGameState::GetPurchaseItemByIdText(ItemInfo& out, const std::string& text) const {
    tal::CopyEntry(out, m_itemLists.purchase, tal::FindByIdText(m_itemLists.purchase, text));
}

int CGameState::GetPurchaseListCount() const { return tal::ListSize(m_itemLists.purchase); }

// Takes the same text as GetPurchaseItemByIdText, as both search with FindByIdText.
int32_t CGameState::GetPurchaseCountByName(const std::string& text) const {
    return tal::CountOf(m_itemLists.purchase, tal::FindByIdText(m_itemLists.purchase, text));
}

int32_t CGameState::GetPurchaseCountByIndex(int32_t index) const {
    return tal::CountOf(m_itemLists.purchase, tal::FindByIndex(m_itemLists.purchase, index));
}

int64_t CGameState::GetPurchaseTotal() const {
    int64_t total = 0;
    // The count is widened before the multiplication: 30,000 pieces at 100,000 make 3,000,000,000,
    // which does not fit 32 bits.
    for (const ItemInfo& e : m_itemLists.purchase) total += int64_t{e.count} * e.secondPrice;
    return total;
}

// The points are read from the shop's entry, not from the pick: 3 pieces of goods at 40 points add
// 120. A pick whose item id the shop does not list adds nothing.
int64_t CGameState::GetPurchasePointsById() const {
    int64_t total = 0;
    for (const ItemInfo& e : m_itemLists.purchase) {
        auto shop = tal::FindByItemId(m_itemLists.npcShop, e.GetItemId());
        if (shop != m_itemLists.npcShop.end()) total += int64_t{e.count} * Points(*shop);
    }
    return total;
}

// The same sum with the shop entry found by index, for shops where one item id may stand in
// several entries.
int64_t CGameState::GetPurchasePointsByIndex() const {
    int64_t total = 0;
    for (const ItemInfo& e : m_itemLists.purchase) {
        auto shop = tal::FindByIndex(m_itemLists.npcShop, e.index);
        if (shop != m_itemLists.npcShop.end()) total += int64_t{e.count} * Points(*shop);
    }
    return total;
}

void CGameState::AddSellItem(const ItemInfo& item) {
    // A pick of no pieces or fewer would lower a listed count, or list one
    // that sells nothing.
    if (item.count < 1) return;
    auto inv = tal::FindByIndex(m_itemLists.inventory, item.index);
    // An inventory record with index 0 is refused like a missing one.
    if (inv == m_itemLists.inventory.end() || inv->index == 0) return;
    ItemList& sell = m_itemLists.sell;
    auto listed = tal::FindByIndex(sell, item.index);
    if (listed != sell.end()) {
        // The sum is made in 64 bits so that it cannot overflow before the test. With 10 in the
        // inventory and 7 listed, 3 more are accepted, but 4 more would make 11 and leave the 7
        // unchanged; nothing is added in part.
        const int64_t n = int64_t{listed->count} + item.count;
        if (inv->count >= n) listed->count = static_cast<int32_t>(n);
        return;
    }
    if (inv->count >= item.count) sell.push_back(item);
}

void CGameState::RemoveSellCount(const ItemInfo& item) {
    tal::RemoveCount(m_itemLists.sell, tal::FindByIndex(m_itemLists.sell, item.index), item.count);
}

// Compares the picks with the inventory as it is now, which may have shrunk since AddSellItem
// tested them. An empty sell list gives true.
bool CGameState::CanSellAll() const {
    for (const ItemInfo& e : m_itemLists.sell) {
        auto inv = tal::FindByIndex(m_itemLists.inventory, e.index);
        if (inv == m_itemLists.inventory.end() || inv->count < e.count) return false;
    }
    return true;
}

void CGameState::GetSellItemAt(ItemInfo& out, int pos) const {
    tal::CopyEntry(out, m_itemLists.sell, tal::FindAt(m_itemLists.sell, pos));
}

void CGameState::GetSellItemByIndex(ItemInfo& out, int32_t index) const {
    tal::CopyEntry(out, m_itemLists.sell, tal::FindByIndex(m_itemLists.sell, index));
}

int CGameState::GetSellListCount() const { return tal::ListSize(m_itemLists.sell); }

int32_t CGameState::GetSellCountByIndex(int32_t index) const {
    return tal::CountOf(m_itemLists.sell, tal::FindByIndex(m_itemLists.sell, index));
}

// Ends the visit's state as a whole, since the point totals look picks up in the shop list. The
// inventory is not touched.
void CGameState::ClearShopLists() {
    m_itemLists.purchase.clear();
    m_itemLists.sell.clear();
    m_itemLists.npcShop.clear();
}

// Drops the picks only; the shop's goods and the sell list stay.
void CGameState::ClearPurchaseList() { m_itemLists.purchase.clear(); }

// Appends to the same list as the NPC shop goods without merging, so ClearShopLists empties these
// as well.
void CGameState::AddParaShopItem(const ItemInfo& item) { m_itemLists.npcShop.push_back(item); }
