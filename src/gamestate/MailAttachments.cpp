// The items attached to the mail being composed: five slots, a slot free
// when its count is 0. The attachments go back to the inventory when the
// mail is sent or abandoned.
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "gamestate/GameStateShared.h"
#include "gamestate/ItemListRules.h"

#include <algorithm>

namespace {

constexpr int kMailComposeWindow = 264;
using tal::gamestate::kMsgRebuild;

// Gives the lowest free slot, or null when all five are taken. The pointer leads into the array
// itself, so callers fill the slot by writing through it.
ItemInfo* FirstFree(std::array<ItemInfo, 5>& slots) {
    auto it = std::find_if(slots.begin(), slots.end(), [](const ItemInfo& s) { return s.count == 0; });
    return it == slots.end() ? nullptr : &*it;
}

}  // namespace

// Pieces of an inventory index already attached join its slot; another index takes the first free
// one. With no slot free nothing is stored, but the window is still told to rebuild.
void CGameState::AddReservedItem(const ItemInfo& item) {
    auto& slots = m_mailAttachments.items;
    // The count is tested as well as the index because a slot emptied by ReturnReservedItem keeps
    // its old index.
    auto same = std::find_if(slots.begin(), slots.end(),
                             [&item](const ItemInfo& s) { return s.count != 0 && s.index == item.index; });
    if (same != slots.end())
        same->count = tal::AddCount(same->count, item.count);
    else if (ItemInfo* free = FirstFree(slots))
        *free = item;
    tal::GetGameStateHost().SendWindowMsg(kMailComposeWindow, kMsgRebuild);
}

// Takes a new slot even when the index is already attached, and sends no window message.
void CGameState::AddReservedItemNoMerge(const ItemInfo& item) {
    if (ItemInfo* free = FirstFree(m_mailAttachments.items)) *free = item;
}

void CGameState::GetReservedItem(ItemInfo& out, int slot) const {
    const auto& slots = m_mailAttachments.items;
    if (slot >= 0 && slot < static_cast<int>(slots.size()))
        out = slots[slot];
    else
        out.Clear();
}

void CGameState::AddMailItem(const ItemInfo& item) {
    // A mail carries five at most; a reply announcing more adds nothing.
    if (m_mailAttachments.readItems.size() < m_mailAttachments.items.size()) m_mailAttachments.readItems.push_back(item);
}

int CGameState::CountReservedItems() const {
    const auto& slots = m_mailAttachments.items;
    return static_cast<int>(std::count_if(slots.begin(), slots.end(), [](const ItemInfo& s) { return s.count != 0; }));
}

// The loop only reads the slots; emptying them is left to the caller.
void CGameState::ReturnReservedItems() {
    bool returned = false;
    for (const ItemInfo& s : m_mailAttachments.items) {
        if (s.count == 0) continue;
        AddInventoryItem(s, false);
        returned = true;
    }
    if (returned) tal::GetGameStateHost().RefreshItemWindows();
}

// Gives back at most what the slot holds: from a slot of 10, a count of 3 returns 3 and leaves 7,
// while a count of 20 returns 10 and leaves 0, which frees the slot.
void CGameState::ReturnReservedItem(int32_t index, int32_t count) {
    auto& slots = m_mailAttachments.items;
    auto slot = std::find_if(slots.begin(), slots.end(),
                             [index](const ItemInfo& s) { return s.count != 0 && s.index == index; });
    if (slot == slots.end() || count <= 0) return;
    ItemInfo returned = *slot;
    returned.count = std::min(count, slot->count);
    slot->count -= returned.count;
    AddInventoryItem(returned, false);
    tal::GetGameStateHost().RefreshItemWindows();
    tal::GetGameStateHost().SendWindowMsg(kMailComposeWindow, kMsgRebuild);
}
