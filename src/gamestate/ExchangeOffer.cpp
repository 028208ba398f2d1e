// The items and money the player and the partner offer in an exchange. A
// slot is free when its count is 0; freed records stay in place.
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "gamestate/GameStateShared.h"
#include "gamestate/ItemListRules.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr int kExchangeWindow = 31;
using tal::gamestate::kMsgRebuild;

void Rebuild() { tal::GetGameStateHost().SendWindowMsg(kExchangeWindow, kMsgRebuild); }

bool IsFull(const TenSlotSet& offer) {
    return std::all_of(offer.begin(), offer.end(), [](const ItemInfo& s) { return s.count != 0; });
}

ItemInfo* FirstFree(TenSlotSet& offer) {
    auto it = std::find_if(offer.begin(), offer.end(), [](const ItemInfo& s) { return s.count == 0; });
    return it == offer.end() ? nullptr : &*it;
}

// A freed slot is copied like a taken one, with its old fields and a count of 0, so the caller
// must test the count. Only a slot number outside the offer gives an emptied record.
void CopyOfferSlot(ItemInfo& out, const TenSlotSet& offer, int slot) {
    if (slot >= 0 && slot < static_cast<int>(offer.size()))
        out = offer[slot];
    else
        out.Clear();
}

void FreeAll(TenSlotSet& offer) {
    for (ItemInfo& s : offer) s.count = 0;
}

}  // namespace

// Moves units from the inventory into the player's offer. Units of an item already on offer join
// its slot instead of taking a second one.
bool CGameState::AddExchangeItem(const ItemInfo& item) {
    TenSlotSet& offer = m_tenSlotSets.exchangeOffer;
    // Tested before the inventory is touched, so a refusal leaves everything as it was. With all
    // slots taken, even more units of an item already on offer are refused.
    if (IsFull(offer)) return false;
    RemoveInventoryCount(item.index, item.count);
    // Freed records keep their old index. Without the count test, new units could be merged into a
    // slot that was given up earlier.
    auto same = std::find_if(offer.begin(), offer.end(),
                             [&item](const ItemInfo& s) { return s.count != 0 && s.index == item.index; });
    if (same != offer.end())
        same->count = tal::AddCount(same->count, item.count);
    else if (ItemInfo* free = FirstFree(offer))
        *free = item;
    Rebuild();
    return true;
}

// Replaces the amount on offer and does not add to it. The player's money in m_identity is not
// changed here.
void CGameState::SetExchangeMoney(int32_t amount) {
    m_exchangeMoney.own = amount;
    Rebuild();
}

// Each call takes a slot of its own, without merging by index as AddExchangeItem does. With no
// slot free the offer stays unchanged, but the window is still rebuilt.
void CGameState::AddPartnerExchangeItem(const ItemInfo& item) {
    if (ItemInfo* free = FirstFree(m_tenSlotSets.partnerExchangeOffer)) *free = item;
    Rebuild();
}

void CGameState::SetPartnerExchangeMoney(int32_t amount) {
    m_exchangeMoney.partner = amount;
    Rebuild();
}

void CGameState::GetExchangeItem(ItemInfo& out, int slot) const { CopyOfferSlot(out, m_tenSlotSets.exchangeOffer, slot); }

void CGameState::GetPartnerExchangeItem(ItemInfo& out, int slot) const {
    CopyOfferSlot(out, m_tenSlotSets.partnerExchangeOffer, slot);
}

// Drops the offer without giving anything back and without rebuilding the window.
// ReturnPendingItems is the way to get the items back.
void CGameState::ClearExchangeOffer() {
    m_exchangeMoney.own = 0;
    FreeAll(m_tenSlotSets.exchangeOffer);
}

void CGameState::ClearPartnerExchangeOffer() {
    m_exchangeMoney.partner = 0;
    FreeAll(m_tenSlotSets.partnerExchangeOffer);
}

bool CGameState::IsExchangeOfferFull() const { return IsFull(m_tenSlotSets.exchangeOffer); }

bool CGameState::IsIndexInExchangeOffer(int32_t index) const {
    const TenSlotSet& offer = m_tenSlotSets.exchangeOffer;
    return std::any_of(offer.begin(), offer.end(),
                       [index](const ItemInfo& s) { return s.count != 0 && s.index == index; });
}

bool CGameState::IsPartnerExchangeOfferFull() const { return IsFull(m_tenSlotSets.partnerExchangeOffer); }

// Puts the offered items back into the inventory. They must be added before the offer is cleared,
// because clearing sets the counts to 0 and the loop would then find nothing.
void CGameState::ReturnPendingItems() {
    for (const ItemInfo& slot : m_tenSlotSets.exchangeOffer)
        if (slot.count != 0) AddInventoryItem(slot, false);
    ClearExchangeOffer();
    tal::GetGameStateHost().RefreshItemWindows();
    Rebuild();
}

// Returns the money as well as the items. The money has to be credited first, since
// ReturnPendingItems clears the offer and with it the own amount.
void CGameState::ReturnPendingItems2() {
    // Summed in 64 bits and then clamped, so a large total can't wrap to a negative one:
    // 2000000000 + 500000000 ends as 2147483647.
    const int64_t money = static_cast<int64_t>(m_identity.money) + m_exchangeMoney.own;
    m_identity.money = static_cast<int32_t>(std::clamp<int64_t>(money, std::numeric_limits<int32_t>::min(),
                                                                std::numeric_limits<int32_t>::max()));
    ReturnPendingItems();
}
