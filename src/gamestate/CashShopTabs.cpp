// The eleven cash-shop tab lists; tab numbers come from packets and windows,
// so any number outside 0 to 10 reads as an empty tab.
#include "gamestate/CGameState.h"
#include "gamestate/ItemListRules.h"

#include <algorithm>

namespace {

// Guards the array index: 0 and 10 pass, -1 and 11 do not.
bool IsTab(int tab) { return tab >= 0 && tab < 11; }

// IsInItemIdList searches this tab; the other functions treat it like the rest, so
// ClearAllCashTabs empties it too.
constexpr int kItemIdListTab = 10;

}  // namespace

void CGameState::GetCashTabItemAt(ItemInfo& out, int tab, int pos) const {
    if (!IsTab(tab)) {
        out.Clear();
        return;
    }
    const ItemList& list = m_cashShopTabs[tab];
    // Only the tab is checked above; the position is left to FindAt.
    tal::CopyEntry(out, list, tal::FindAt(list, pos));
}

int CGameState::GetCashTabCount(int tab) const { return IsTab(tab) ? tal::ListSize(m_cashShopTabs[tab]) : 0; }

void CGameState::ClearCashTab(int tab) {
    if (IsTab(tab)) m_cashShopTabs[tab].clear();
}

void CGameState::AddCashTabItem(int tab, const ItemInfo& item) {
    // Appends without merging, so an item added twice takes two positions.
    if (IsTab(tab)) m_cashShopTabs[tab].push_back(item);
}

void CGameState::ClearAllCashTabs() {
    for (ItemList& tab : m_cashShopTabs) tab.clear();
}

// Tab 10 counts as well, so an item there alone makes this false.
bool CGameState::AreCashTabsEmpty() const {
    return std::all_of(m_cashShopTabs.begin(), m_cashShopTabs.end(), [](const ItemList& t) { return t.empty(); });
}

bool CGameState::IsInItemIdList(int32_t itemId) const {
    const ItemList& list = m_cashShopTabs[kItemIdListTab];
    return tal::FindByItemId(list, itemId) != list.end();
}
