// The goods placed into the shop being set up, with their prices. Window 41
// sets up a vending shop, window 174 a buying store.
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "gamestate/GameStateShared.h"
#include "gamestate/ItemListRules.h"

#include <iterator>

namespace {

constexpr int kVendingSetupWindow = 41;
constexpr int kBuyingSetupWindow = 174;
using tal::gamestate::kMsgRebuild;

}  // namespace

// Returns true only when a new entry was appended. False is not always a refusal: when selling, an
// item already listed has its count raised and still gives false.
bool CGameState::AddShopMakeItem(const ItemInfo& item, bool buying, int notify) {
    ItemList& list = m_itemLists.shopMake;
    auto it = tal::FindByIndex(list, item.index);
    if (it != list.end()) {
        // A buying store lists each item once.
        if (buying) return false;
        // Only the count is merged; the entry keeps the price it already had.
        it->count = tal::AddCount(it->count, item.count);
        if (notify == 1) NotifyShopMakeWindow(false, 0);
        return false;
    }
    list.push_back(item);
    if (notify == 1) NotifyShopMakeWindow(buying, 0);
    return true;
}

// The flag whole has two effects: it drops the entry whatever its count, and it is handed to
// NotifyShopMakeWindow as buying, so true notifies window 174 and false window 41.
bool CGameState::RemoveShopMakeCount(const ItemInfo& item, bool whole) {
    ItemList& list = m_itemLists.shopMake;
    auto it = tal::FindByIndex(list, item.index);
    if (it == list.end()) {
        NotifyShopMakeWindow(whole, 0);
        return false;
    }
    if (whole) {
        list.erase(it);
        NotifyShopMakeWindow(true, 0);
        return true;
    }
    // Taken before the erase, which invalidates the iterator. It counts from 1, so removing the
    // third entry sends 3, while 0 is what the other notifications send.
    const int position = static_cast<int>(std::distance(list.begin(), it)) + 1;
    // A negative count subtracts nothing, but an entry that already stands below 1 is still
    // removed below.
    if (item.count >= 0) it->count = tal::SubtractCount(it->count, item.count);
    if (it->count < 1) {
        list.erase(it);
        NotifyShopMakeWindow(false, position);
    } else {
        NotifyShopMakeWindow(false, 0);
    }
    return true;
}

// Stores the count as given: an entry set to 0 stays in the list, and no window is told. A
// position that finds no entry changes nothing.
void CGameState::SetShopMakeCountAt(int pos, int32_t count) {
    auto it = tal::FindAt(m_itemLists.shopMake, pos);
    if (it != m_itemLists.shopMake.end()) it->count = count;
}

void CGameState::SetShopMakePriceAt(int pos, int32_t price) {
    auto it = tal::FindAt(m_itemLists.shopMake, pos);
    if (it == m_itemLists.shopMake.end()) return;
    // Both price fields are kept equal here.
    it->price = price;
    it->secondPrice = price;
}

void CGameState::ClearShopMakeList() { m_itemLists.shopMake.clear(); }

void CGameState::GetShopMakeItemByIndex(ItemInfo& out, int32_t index) const {
    tal::CopyEntry(out, m_itemLists.shopMake, tal::FindByIndex(m_itemLists.shopMake, index));
}

void CGameState::GetShopMakeItemAt(ItemInfo& out, int pos) const {
    tal::CopyEntry(out, m_itemLists.shopMake, tal::FindAt(m_itemLists.shopMake, pos));
}

int32_t CGameState::GetShopMakeCountByIndex(int32_t index) const {
    return tal::CountOf(m_itemLists.shopMake, tal::FindByIndex(m_itemLists.shopMake, index));
}

int CGameState::GetShopMakeCount() const { return tal::ListSize(m_itemLists.shopMake); }

void CGameState::NotifyShopMakeWindow(bool buying, int arg) {
    tal::GetGameStateHost().SendWindowMsgWithArg(buying ? kBuyingSetupWindow : kVendingSetupWindow, kMsgRebuild, arg);
}
