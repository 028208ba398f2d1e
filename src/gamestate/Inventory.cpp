// The inventory: merged by index, in arrival order.
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "gamestate/ItemListRules.h"

namespace {

void RefreshItemWindows() { tal::GetGameStateHost().RefreshItemWindows(); }

}  // namespace

// Returns true only when a new entry was appended. For an index already held, the counts are added
// and just thirdFlag and newMark are taken over; the rest of the old record stays. Pass refresh as
// false to add many items and refresh the windows once at the end.
bool CGameState::AddInventoryItem(const ItemInfo& item, bool refresh) {
    ItemList& inv = m_itemLists.inventory;
    auto it = tal::FindByIndex(inv, item.index);
    const bool appended = it == inv.end();
    if (appended) {
        inv.push_back(item);
    } else {
        it->count = tal::AddCount(it->count, item.count);
        it->thirdFlag = item.thirdFlag;
        it->newMark = item.newMark;
    }
    if (refresh) RefreshItemWindows();
    return appended;
}

// Unlike AddInventoryItem, the count here is the new total: holding 5 and receiving 3 leaves 3,
// not 8. A count of 0 for a held index removes the entry.
void CGameState::UpdateInventoryItem(const ItemInfo& item, bool refresh) {
    ItemList& inv = m_itemLists.inventory;
    auto it = tal::FindByIndex(inv, item.index);
    if (it == inv.end())
        inv.push_back(item);
    else if (item.count != 0)
        *it = item;
    else
        inv.erase(it);
    if (refresh) RefreshItemWindows();
}

void CGameState::RemoveInventoryCount(int32_t index, int32_t n) {
    ItemList& inv = m_itemLists.inventory;
    tal::RemoveCount(inv, tal::FindByIndex(inv, index), n);
    // Looked up again because the earlier iterator would dangle if RemoveCount erased the entry.
    auto left = tal::FindByIndex(inv, index);
    if (left != inv.end()) left->markByte = 0;
    RefreshItemWindows();
}

void CGameState::ClearInventory() {
    m_itemLists.inventory.clear();
    RefreshItemWindows();
}

// Together with RemoveOtherKindItems this splits the inventory in two by item type, so either half
// can be emptied while the other stays.
void CGameState::RemoveEquipKindItems() {
    m_itemLists.inventory.remove_if([](const ItemInfo& e) { return IsKind4To15(e.type); });
    RefreshItemWindows();
}

void CGameState::RemoveOtherKindItems() {
    m_itemLists.inventory.remove_if([](const ItemInfo& e) { return !IsKind4To15(e.type); });
    RefreshItemWindows();
}

// Also empties the ten equipment slots and the ping samples, and unlike ClearInventory it does not
// refresh the item windows.
void CGameState::ClearInventoryAndEquip() {
    m_itemLists.inventory.clear();
    m_pingAndEmotions.pingSamples.clear();
    for (ItemInfo& slot : m_tenSlotSets.equipment) slot.Clear();
}

// Resets only the value 1; other values of newMark are left as they are.
void CGameState::ClearInventoryNewFlags() {
    for (ItemInfo& e : m_itemLists.inventory)
        if (e.newMark == 1) e.newMark = 0;
}

int CGameState::GetInventoryCount() const { return tal::ListSize(m_itemLists.inventory); }

bool CGameState::HasInventoryIndex(int32_t index) const {
    return tal::FindByIndex(m_itemLists.inventory, index) != m_itemLists.inventory.end();
}

void CGameState::GetInventoryItemByIndex(ItemInfo& out, int32_t index) const {
    tal::CopyEntry(out, m_itemLists.inventory, tal::FindByIndex(m_itemLists.inventory, index));
}

// Here pos is the place in arrival order, not the item's own index; it shifts when an earlier
// entry is removed.
void CGameState::GetInventoryItemAt(ItemInfo& out, int pos) const {
    tal::CopyEntry(out, m_itemLists.inventory, tal::FindAt(m_itemLists.inventory, pos));
}

// Takes the first match in arrival order.
void CGameState::GetInventoryItemByItemId(ItemInfo& out, int32_t itemId, bool identifiedOnly) const {
    for (const ItemInfo& e : m_itemLists.inventory) {
        if (identifiedOnly && !e.identified) continue;
        if (e.GetItemId() == itemId) {
            out = e;
            return;
        }
    }
    // Without this, the caller would go on reading whatever the record held before the search.
    out.Clear();
}

uint16_t CGameState::GetInventoryIndexByItemId(int32_t itemId) const {
    auto it = tal::FindByItemId(m_itemLists.inventory, itemId);
    // 0xFFFF means not found, since 0 could be mistaken for an index.
    return it == m_itemLists.inventory.end() ? 0xFFFF : static_cast<uint16_t>(it->index);
}

// The same item id can sit under several indexes, so all of them are returned in arrival order; no
// match gives an empty list.
std::vector<int32_t> CGameState::GetInventoryIndexesByItemId(int32_t itemId, bool identifiedOnly) const {
    std::vector<int32_t> indexes;
    for (const ItemInfo& e : m_itemLists.inventory) {
        if (identifiedOnly && !e.identified) continue;
        if (e.GetItemId() == itemId) indexes.push_back(e.index);
    }
    return indexes;
}
