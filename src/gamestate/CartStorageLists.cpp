// The cart and storage lists and the move-pending marks.
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "gamestate/GameStateShared.h"
#include "gamestate/GameStateShared.h"
#include "gamestate/ItemListRules.h"

namespace {

constexpr int kStorageWindow = 33;
constexpr int kCartWindow = 40;
using tal::gamestate::kMsgRebuild;

void Rebuild(int windowId) { tal::GetGameStateHost().SendWindowMsg(windowId, kMsgRebuild); }

// Removal by the item's count; the stack that is left is no longer busy.
bool RemoveAndUnmark(ItemList& list, const ItemInfo& item) {
    auto it = tal::FindByIndex(list, item.index);
    if (it == list.end()) return false;
    tal::RemoveCount(list, it, item.count);
    // Looked up again because the removal can take the entry out of the list, which would leave
    // the first iterator dangling.
    auto left = tal::FindByIndex(list, item.index);
    if (left != list.end()) left->markByte = 0;
    return true;
}

// An index that is not in the list changes nothing and asks for no refresh.
void SetMark(ItemList& list, int32_t index, uint8_t mark, bool refresh) {
    auto it = tal::FindByIndex(list, index);
    if (it == list.end()) return;
    it->markByte = mark;
    if (refresh) tal::GetGameStateHost().RefreshItemWindows();
}

}  // namespace

// The window is rebuilt for a merge as well as for a new entry; the result tells the two apart.
bool CGameState::AddCartItem(const ItemInfo& item) {
    const bool appended = tal::MergeByIndex(m_itemLists.cart, item);
    Rebuild(kCartWindow);
    return appended;
}

// The rebuild goes out even when no entry matched and nothing was removed.
bool CGameState::RemoveCartCount(const ItemInfo& item) {
    const bool found = RemoveAndUnmark(m_itemLists.cart, item);
    Rebuild(kCartWindow);
    return found;
}

// Sends no rebuild, so a caller that wants an open cart window to follow calls RefreshWindowB
// afterwards.
void CGameState::ClearCartList() { m_itemLists.cart.clear(); }

void CGameState::GetCartItemByIndex(ItemInfo& out, int32_t index) const {
    // A miss is passed on as the list's end, so the reads by index and by position share
    // CopyEntry's handling of an absent item.
    tal::CopyEntry(out, m_itemLists.cart, tal::FindByIndex(m_itemLists.cart, index));
}

void CGameState::GetCartItemAt(ItemInfo& out, int pos) const {
    tal::CopyEntry(out, m_itemLists.cart, tal::FindAt(m_itemLists.cart, pos));
}

int32_t CGameState::GetCartCountByIndex(int32_t index) const {
    return tal::CountOf(m_itemLists.cart, tal::FindByIndex(m_itemLists.cart, index));
}

int CGameState::GetCartCount() const { return tal::ListSize(m_itemLists.cart); }

// Rebuilds the cart window, number 40; RefreshWindowA does the same for the storage window, number
// 33.
void CGameState::RefreshWindowB() { Rebuild(kCartWindow); }

bool CGameState::IsCartItemId(int32_t itemId) const {
    return tal::FindByItemId(m_itemLists.cart, itemId) != m_itemLists.cart.end();
}

// With notify false a caller can add many items and rebuild once through RefreshWindowA. A true
// result does not prove that the item was stored, because a replay that hides the storage also
// returns true.
bool CGameState::AddStorageItem(const ItemInfo& item, bool notify) {
    // A replay recorded without the storage shows none of it.
    if (tal::GetGameStateHost().IsReplayHidingStorage()) return true;
    const bool appended = tal::MergeByIndex(m_itemLists.storage, item);
    if (notify) Rebuild(kStorageWindow);
    return appended;
}

bool CGameState::RemoveStorageCount(const ItemInfo& item) {
    const bool found = RemoveAndUnmark(m_itemLists.storage, item);
    Rebuild(kStorageWindow);
    return found;
}

void CGameState::ClearStorageList() { m_itemLists.storage.clear(); }

void CGameState::RefreshWindowA() { Rebuild(kStorageWindow); }

void CGameState::GetStorageItemByIndex(ItemInfo& out, int32_t index) const {
    tal::CopyEntry(out, m_itemLists.storage, tal::FindByIndex(m_itemLists.storage, index));
}

void CGameState::GetStorageItemAt(ItemInfo& out, int pos) const {
    tal::CopyEntry(out, m_itemLists.storage, tal::FindAt(m_itemLists.storage, pos));
}

int32_t CGameState::GetStorageCountByIndex(int32_t index) const {
    return tal::CountOf(m_itemLists.storage, tal::FindByIndex(m_itemLists.storage, index));
}

int CGameState::GetStorageCount() const { return tal::ListSize(m_itemLists.storage); }

// Marking refreshes the item windows as soon as the entry is found. RemoveCartCount and
// RemoveStorageCount also clear the mark on a stack they leave behind.
void CGameState::MarkInventoryItem(int32_t index) { SetMark(m_itemLists.inventory, index, 1, true); }
void CGameState::MarkCartItem(int32_t index) { SetMark(m_itemLists.cart, index, 1, true); }
void CGameState::MarkStorageItem(int32_t index) { SetMark(m_itemLists.storage, index, 1, true); }
// Unmarking asks for no refresh, so a caller that needs the change drawn has to request one
// itself.
void CGameState::UnmarkInventoryItem(int32_t index) { SetMark(m_itemLists.inventory, index, 0, false); }
void CGameState::UnmarkCartItem(int32_t index) { SetMark(m_itemLists.cart, index, 0, false); }
void CGameState::UnmarkStorageItem(int32_t index) { SetMark(m_itemLists.storage, index, 0, false); }

// Replaces all three values together and sends no window message.
void CGameState::SetCartValues(uint32_t value, uint16_t word1, uint16_t word2) {
    m_cartLimits.value = value;
    m_cartLimits.words[0] = word1;
    m_cartLimits.words[1] = word2;
}
