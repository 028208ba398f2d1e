// The fifth and sixth equipment sets with the fifth's ammunition, the item
// worn at a location, the counts of worn items and the merchant mirror list.
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "gamestate/GameStateShared.h"
#include "gamestate/ItemListRules.h"
#include "script/MsgStr.h"

#include <array>
#include <set>

namespace {

using tal::gamestate::kAmmunitionLocation;
using tal::gamestate::kUnequippedMsg;
using tal::gamestate::kUnequippedColour;
using tal::gamestate::kEquipLineKind;
using tal::gamestate::IsSetSlot;
using tal::gamestate::kAmmunitionSlot;

// Gives a copy, so changes to the result don't reach the set. A slot number outside the set gives
// an empty record.
ItemInfo SlotOf(const TenSlotSet& set, int slot) { return IsSetSlot(slot) ? set[slot] : ItemInfo(); }

// Counts items and not slots. An item worn in several slots has a copy with the same index in
// each, and the std::set keeps that index once: index 7 in slots 0, 8 and 9 and index 12 in slot 1
// make 2. Empty records have index 0 and are left out.
int CountDistinct(const TenSlotSet& set) {
    std::set<int32_t> seen;
    for (const ItemInfo& slot : set)
        if (slot.index != 0) seen.insert(slot.index);
    return static_cast<int>(seen.size());
}

}  // namespace

void CGameState::RefreshExtraSets() {
    tal::GameStateHost& host = tal::GetGameStateHost();
    host.RefreshEquipSubView();
    host.RefreshItemWindows();
}

ItemInfo CGameState::GetEquipSet5Item(int slot) const {
    // The set stores just the index of its ammunition; the record itself comes from the inventory.
    if (slot == kAmmunitionSlot) {
        ItemInfo ammo;
        GetInventoryItemByIndex(ammo, m_extraTenSlotSets.set5AmmoIndex);
        return ammo;
    }
    return SlotOf(m_extraTenSlotSets.set5, slot);
}

ItemInfo CGameState::GetEquipSet6Item(int slot) const { return SlotOf(m_extraTenSlotSets.set6, slot); }

void CGameState::SetEquipSet5Item(const ItemInfo& item) {
    // Ammunition is registered by index only. The loop below then stores nothing, as its slot is
    // not one of the ten.
    if (item.wearState == kAmmunitionLocation) SetSet5AmmoIndex(item.index);
    std::array<int, 3> slots;
    GetSlotsOfLocation(item.wearState, slots);
    for (int s : slots) {
        // Stopping is enough here: GetSlotsOfLocation fills the entries from the front, so nothing
        // usable follows a -1.
        if (!IsSetSlot(s)) break;
        m_extraTenSlotSets.set5[s] = item;
        m_extraTenSlotSets.set5[s].count = 1;  // the mark of a worn copy
    }
    RefreshExtraSets();
}

// Ammunition leaves no trace in this set, because its slot is not one of the ten and no index is
// registered for it.
void CGameState::SetEquipSet6Item(const ItemInfo& item) {
    std::array<int, 3> slots;
    GetSlotsOfLocation(item.wearState, slots);
    for (int s : slots) {
        if (!IsSetSlot(s)) continue;
        m_extraTenSlotSets.set6[s] = item;
        m_extraTenSlotSets.set6[s].count = 1;
    }
    RefreshExtraSets();
}

// Takes off whatever is worn at the location. The index serves only to name the ammunition in the
// chat line; for other locations it is not compared with the worn item. Nothing is added to the
// inventory here.
void CGameState::UnequipSet5Location(int32_t index, int32_t location) {
    if (location == kAmmunitionLocation) {
        const ItemInfo worn = BuildEquipItem(index, kAmmunitionLocation);
        // The line is left out when the ammunition can't be found any more, but the registration
        // is ended in either case.
        if (worn.index != 0)
            tal::GetGameStateHost().PrintChatLine(worn.GetDisplayName() + MsgStr(kUnequippedMsg), kUnequippedColour,
                                                  kEquipLineKind);
        SetSet5AmmoIndex(0);
    } else {
        std::array<int, 3> slots;
        GetSlotsOfLocation(location, slots);
        if (slots[0] < 10) {
            TenSlotSet& set = m_extraTenSlotSets.set5;
            // A location without any slot gives -1 here, which passes the test above and must not
            // be used as an array index.
            if (slots[0] != -1) set[slots[0]].Clear();
            for (int s : {slots[1], slots[2]})
                if (IsSetSlot(s)) set[s].Clear();
        }
    }
    RefreshExtraSets();
}

void CGameState::UnequipSet6Location(int32_t, int32_t location) {
    if (location == kAmmunitionLocation) {
        // The sixth set has no ammunition of its own.
        SetSet5AmmoIndex(0);
    } else {
        std::array<int, 3> slots;
        GetSlotsOfLocation(location, slots);
        for (int s : slots)
            if (IsSetSlot(s)) m_extraTenSlotSets.set6[s].Clear();
    }
    RefreshExtraSets();
}

// The registered ammunition index of the set is kept.
void CGameState::ClearEquipSet5() {
    for (ItemInfo& slot : m_extraTenSlotSets.set5) slot.Clear();
    tal::GetGameStateHost().RefreshItemWindows();
}

void CGameState::ClearEquipSet6() {
    for (ItemInfo& slot : m_extraTenSlotSets.set6) slot.Clear();
    tal::GetGameStateHost().RefreshItemWindows();
}

// This registration is separate from the one SetAmmoIndex makes, but both steer the same status
// entry, so the later call decides whether it is shown.
void CGameState::SetSet5AmmoIndex(int32_t index) {
    m_extraTenSlotSets.set5AmmoIndex = index;
    RefreshEquipWindows();
    ShowAmmunitionStatus(index);
}

// Finds an item by index whether it is carried or worn. The inventory is asked first, and then the
// slots of the location in either the costume or the equipment set. For location 769 these are
// slots 0, 8 and 9, tried in that order until the index matches.
ItemInfo CGameState::BuildEquipItem(int32_t index, int32_t location) const {
    if (index == 0) return ItemInfo();
    if (HasInventoryIndex(index)) {
        ItemInfo item;
        GetInventoryItemByIndex(item, index);
        return item;
    }
    std::array<int, 3> slots;
    GetSlotsOfLocation(location, slots);
    const bool costume = IsCostumeLocation(location);
    ItemInfo worn;
    for (int s : slots) {
        if (s == -1) continue;
        if (costume)
            GetCostumeEquipItem(worn, s);
        else
            GetEquipItem(worn, s);
        if (worn.index == index) break;
    }
    // The last record looked at answers, also when it is another item.
    return worn.index != 0 ? worn : ItemInfo();
}

int CGameState::CountEquipItems() const { return CountDistinct(m_tenSlotSets.equipment); }

int CGameState::CountCostumeItems() const { return CountDistinct(m_tenSlotSets.costume); }

// Rebuilds the list as copies of inventory records in the order of the given indexes. Indexes not
// in the inventory are skipped, and a repeated index gives a repeated entry. A null pointer or a
// count of 0 leaves the list empty.
void CGameState::FillMirrorList(int count, const uint16_t* indexes) {
    ItemList& mirror = m_itemLists.vendingMirror;
    mirror.clear();
    for (int i = 0; indexes && i < count; ++i) {
        auto it = tal::FindByIndex(m_itemLists.inventory, indexes[i]);
        if (it != m_itemLists.inventory.end()) mirror.push_back(*it);
    }
}
