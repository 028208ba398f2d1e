// The ten-slot equipment and costume sets, location masks, the equip and
// unequip notices and the ammunition registration.
#include "gamestate/ActiveStatusList.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "gamestate/GameStateShared.h"
#include "gamestate/ItemListRules.h"
#include "script/MsgStr.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

using tal::gamestate::kMsgRefresh;
using tal::gamestate::kParamChangeWindow;
using tal::gamestate::kAmmunitionLocation;
using tal::gamestate::kAmmunitionSlot;
using tal::gamestate::kUnequippedColour;
using tal::gamestate::kEquipLineKind;
using tal::gamestate::IsSetSlot;
constexpr uint32_t kEquippedColour = 0xC8FF00;

// Ties a costume location to the equipment mask whose slots it uses, so that the costume sets can
// share the slot numbers 0 to 9. Location 7168, for instance, has the mask 769 = 512 + 256 + 1,
// which is slots 0, 8 and 9.
struct CostumeBase {
    int32_t location;
    int32_t baseMask;
};
constexpr CostumeBase kCostumeBases[] = {
    {1024, 256},  {2048, 512},  {3072, 768},     {4096, 1},    {5120, 257},   {6144, 513},
    {7168, 769},  {8192, 4},    {0x4000, 2},     {0x10000, 16}, {0x20000, 2}, {0x40000, 32},
    {0x80000, 64}, {0x100000, 8}, {0x200000, 128},
};

// Where a worn item of each kind of location is looked for; costume slots
// are marked by the flag.
struct LocationSlot {
    int32_t location;
    bool costume;
    int slot;
};
// Matched by the exact location value and not bit by bit, so each combination needs a row of its
// own: 34 (32 + 2) leads to slot 1 and 136 (128 + 8) to slot 3. An item with several slots is
// looked for in just one of them, which is enough because each of its slots holds a copy. A
// location without a row finds nothing.
constexpr LocationSlot kLocationSlots[] = {
    {1, false, 0},        {2, false, 1},        {34, false, 1},      {4, false, 2},       {136, false, 3},
    {16, false, 4},       {32, false, 5},       {64, false, 6},      {256, false, 8},     {257, false, 8},
    {768, false, 8},      {769, false, 8},      {512, false, 9},     {513, false, 9},     {4096, true, 0},
    {0x20000, true, 1},   {8192, true, 2},      {0x100000, true, 3}, {0x10000, true, 4},  {0x40000, true, 5},
    {0x80000, true, 6},   {0x200000, true, 7},  {1024, true, 8},     {3072, true, 8},     {5120, true, 8},
    {7168, true, 8},      {2048, true, 9},      {6144, true, 9},
};

// A slot number outside the set empties the record, so the caller can't go on with what it held
// before.
void CopySlot(ItemInfo& out, const TenSlotSet& set, int slot) {
    if (IsSetSlot(slot))
        out = set[slot];
    else
        out.Clear();
}

// Each slot of the worn location (below 10) takes a copy marked occupied.
void WearInSet(TenSlotSet& set, const ItemInfo& item) {
    std::array<int, 3> slots;
    CGameState::GetSlotsOfLocation(item.wearState, slots);
    for (int s : slots) {
        // Unused entries are -1 and would index outside the array. The ammunition slot is passed
        // over here too, as ammunition has no place in a ten-slot set.
        if (!IsSetSlot(s)) continue;
        set[s] = item;
        // A count of 1 is the mark of an occupied slot that the lookups and the unequip notice
        // test. The count the item came with is lost in the copy.
        set[s].count = 1;
    }
}

// The first slot with the index answers, which is the lowest one for an item worn in several. On a
// miss the record is emptied but outSlot keeps its old value, so a caller that reads it must set
// it beforehand.
void FindSlotByIndex(const TenSlotSet& set, ItemInfo& out, int32_t index, int& outSlot) {
    for (int s = 0; s < 10; ++s) {
        if (set[s].index != index) continue;
        out = set[s];
        outSlot = s;
        return;
    }
    out.Clear();
}

void PrintEquipLine(const ItemInfo& item, int msg, uint32_t colour) {
    tal::GetGameStateHost().PrintChatLine(item.GetDisplayName() + MsgStr(msg), colour, kEquipLineKind);
}

// Erases a single entry. That is enough for the entries added here, since ShowAmmunitionStatus
// adds one only when none is present.
void RemoveFirstAmmunitionStatus() {
    ActiveStatusList& statuses = GetActiveStatuses();
    auto it = std::find_if(statuses.begin(), statuses.end(),
                           [](const ActiveStatus& s) { return s.id == kAmmunitionStatus; });
    if (it != statuses.end()) statuses.erase(it);
}

bool HasAmmunitionStatus() {
    const ActiveStatusList& statuses = GetActiveStatuses();
    return std::any_of(statuses.begin(), statuses.end(),
                       [](const ActiveStatus& s) { return s.id == kAmmunitionStatus; });
}

// The inventory entry registered as ammunition; index 0 registers none.
const ItemInfo* FindAmmunitionItem(const CGameState& gs) {
    // Ammunition is worn by reference: only its index is registered and the record stays in the
    // inventory. It is therefore looked up anew on each call, and an index that has left the
    // inventory gives null. The pointer leads into the inventory list and must not be kept across
    // changes to that list.
    const int32_t ammo = gs.m_identity.ammunitionIndex;
    if (ammo == 0) return nullptr;
    auto it = tal::FindByIndex(gs.m_itemLists.inventory, ammo);
    return it == gs.m_itemLists.inventory.end() ? nullptr : &*it;
}

}  // namespace

// Turns a location into at most three slot numbers, lowest first, with -1 in the unused entries.
// 136 = 8 + 128 gives 3, 7, -1. A costume location is first replaced by its equipment mask, so
// 7168 becomes 769 and gives 0, 8, 9. A location of 0 gives three times -1.
void CGameState::GetSlotsOfLocation(int32_t location, std::array<int, 3>& slots) {
    slots = {-1, -1, -1};
    if (location == kAmmunitionLocation) {
        slots[0] = kAmmunitionSlot;
        return;
    }
    // The loop runs on after a match with the replaced value. This is harmless because no mask in
    // the table is also a costume location, so a second replacement can't happen.
    for (const CostumeBase& c : kCostumeBases)
        if (c.location == location) location = c.baseMask;
    size_t next = 0;
    // Bits from 10 upwards are ignored, and the search ends once three slots are found, so a
    // fourth bit would be dropped.
    for (int bit = 0; bit < 10 && next < slots.size(); ++bit)
        if (location & (1 << bit)) slots[next++] = bit;
}

// Only the exact values of the table count. 3072 (1024 + 2048) has a row and is a costume
// location, while 12288 (4096 + 8192) has none and is not.
bool CGameState::IsCostumeLocation(int32_t location) {
    return std::any_of(std::begin(kCostumeBases), std::end(kCostumeBases),
                       [location](const CostumeBase& c) { return c.location == location; });
}

// Puts the item on without a chat line and without taking anything from the inventory;
// OnItemEquipped does both.
bool CGameState::EquipItem(const ItemInfo& item) {
    WearInSet(m_tenSlotSets.equipment, item);
    RefreshEquipWindows();
    return true;
}

// Stores the record as it is, count included, so the caller decides whether the slot reads as
// occupied. No window is refreshed.
void CGameState::SetEquipSlot(int slot, const ItemInfo& item) {
    if (IsSetSlot(slot)) m_tenSlotSets.equipment[slot] = item;
}

void CGameState::FindEquipSlotByIndex(ItemInfo& out, int32_t index, int& outSlot) const {
    FindSlotByIndex(m_tenSlotSets.equipment, out, index, outSlot);
}

void CGameState::GetEquipItem(ItemInfo& out, int slot) const {
    // The ammunition slot has no record in the set and is answered from the inventory instead.
    if (slot == kAmmunitionSlot) {
        if (const ItemInfo* ammo = FindAmmunitionItem(*this))
            out = *ammo;
        else
            out.Clear();
        return;
    }
    CopySlot(out, m_tenSlotSets.equipment, slot);
}

// For an item that is not worn, finds what is worn at its location now, or null when that slot is
// free. For ammunition marked as worn it gives the registered ammunition, but null when the item
// is that ammunition itself. The pointer leads into live state, so a later change of the set or
// the inventory shows through it.
const ItemInfo* CGameState::GetEquipItemByLocation(const ItemInfo& item) const {
    if (item.wearState == 0) {
        for (const LocationSlot& l : kLocationSlots) {
            if (l.location != item.location) continue;
            const ItemInfo& worn = (l.costume ? m_tenSlotSets.costume : m_tenSlotSets.equipment)[l.slot];
            // Occupancy is judged by the count alone.
            return worn.count != 0 ? &worn : nullptr;
        }
        return nullptr;
    }
    if (item.wearState == kAmmunitionLocation && item.index != m_identity.ammunitionIndex) return FindAmmunitionItem(*this);
    return nullptr;
}

// Empties the set only. The ammunition registration is kept apart in m_identity and survives this
// call.
void CGameState::ClearEquipItems() {
    for (ItemInfo& slot : m_tenSlotSets.equipment) slot.Clear();
    RefreshEquipWindows();
}

void CGameState::RefreshEquipWindows() { tal::GetGameStateHost().RefreshStateWindows(); }

bool CGameState::SetCostumeItem(const ItemInfo& item) {
    WearInSet(m_tenSlotSets.costume, item);
    RefreshEquipWindows();
    return true;
}

void CGameState::SetCostumeSlot(int slot, const ItemInfo& item) {
    if (IsSetSlot(slot)) m_tenSlotSets.costume[slot] = item;
}

void CGameState::FindCostumeSlotByIndex(ItemInfo& out, int32_t index, int& outSlot) const {
    FindSlotByIndex(m_tenSlotSets.costume, out, index, outSlot);
}

void CGameState::GetCostumeEquipItem(ItemInfo& out, int slot) const { CopySlot(out, m_tenSlotSets.costume, slot); }

// The windows are not refreshed here, unlike in ClearEquipItems.
void CGameState::ClearCostumeEquipItems() {
    for (ItemInfo& slot : m_tenSlotSets.costume) slot.Clear();
}

// The viewed sets follow the same slot rules as the player's own but don't refresh any window.
void CGameState::SetViewedEquipItem(const ItemInfo& item) { WearInSet(m_tenSlotSets.viewedEquipment, item); }

void CGameState::GetViewedEquipItem(ItemInfo& out, int slot) const {
    CopySlot(out, m_tenSlotSets.viewedEquipment, slot);
}

void CGameState::ClearViewedEquipItems() {
    for (ItemInfo& slot : m_tenSlotSets.viewedEquipment) slot.Clear();
}

void CGameState::SetViewedCostumeItem(const ItemInfo& item) { WearInSet(m_tenSlotSets.viewedCostume, item); }

void CGameState::GetViewedCostumeItem(ItemInfo& out, int slot) const {
    CopySlot(out, m_tenSlotSets.viewedCostume, slot);
}

void CGameState::ClearViewedCostumeItems() {
    for (ItemInfo& slot : m_tenSlotSets.viewedCostume) slot.Clear();
}

// Handles the notice that an item was put on: it prints the line, stores the worn copy and takes
// one unit out of the inventory.
bool CGameState::OnItemEquipped(ItemInfo& item) {
    PrintEquipLine(item, 170, kEquippedColour);
    // Changes the caller's record too, and must come before the copying below so that the worn
    // copy carries the new value.
    if (item.bindWord == 1) item.bindWord = 2;
    if (IsCostumeLocation(item.wearState)) {
        SetCostumeItem(item);
    } else {
        WearInSet(m_tenSlotSets.equipment, item);
        RefreshEquipWindows();
    }
    // Ammunition has to stay in the inventory, because FindAmmunitionItem reads its record from
    // there. Any other item now lives in its set, so one unit leaves the inventory.
    if (item.wearState != kAmmunitionLocation) RemoveInventoryCount(item.index, 1);
    tal::GetGameStateHost().SendWindowMsg(kParamChangeWindow, kMsgRefresh);
    return true;
}

bool CGameState::OnItemUnequipped(int32_t location, int32_t index) {
    tal::GameStateHost& host = tal::GetGameStateHost();
    if (location == kAmmunitionLocation) {
        // The lookup serves the chat line only. The registration is dropped even when the item is
        // no longer in the inventory.
        auto it = tal::FindByIndex(m_itemLists.inventory, index);
        if (it != m_itemLists.inventory.end()) PrintEquipLine(*it, 171, kUnequippedColour);
        m_identity.ammunitionIndex = 0;
        RefreshEquipWindows();
        if (host.IsGameModeRunning()) {
            RemoveFirstAmmunitionStatus();
            host.NotifyAmmunitionDisplay();
        }
    } else {
        std::array<int, 3> slots;
        GetSlotsOfLocation(location, slots);
        // A notice for a slot that holds nothing must not put an empty
        // record into the inventory.
        if (IsSetSlot(slots[0]) && m_tenSlotSets.equipment[slots[0]].count != 0) {
            // A copy is taken because the slots are cleared below. The first slot speaks for the
            // whole item: one worn in slots 0, 8 and 9 has three copies but returns to the
            // inventory once.
            ItemInfo worn = m_tenSlotSets.equipment[slots[0]];
            PrintEquipLine(worn, 171, kUnequippedColour);
            // Must be reset before the item is added, or the inventory would hold it as still
            // worn.
            worn.wearState = 0;
            AddInventoryItem(worn, true);
            for (int s : slots)
                if (IsSetSlot(s)) m_tenSlotSets.equipment[s].Clear();
        }
    }
    RefreshEquipWindows();
    host.SendWindowMsg(kParamChangeWindow, kMsgRefresh);
    return true;
}

// The index is stored before the refresh, so that a read through GetEquipItem already meets the
// new ammunition. An index of 0 ends the registration.
void CGameState::SetAmmoIndex(int32_t index) {
    m_identity.ammunitionIndex = index;
    RefreshEquipWindows();
    ShowAmmunitionStatus(index);
}

// Brings the ammunition status in line with the index: added when missing and the index is not 0,
// removed when present and the index is 0, otherwise left alone. A repeated call adds no second
// entry but still notifies the display. SetSet5AmmoIndex goes through here as well.
void CGameState::ShowAmmunitionStatus(int32_t index) {
    tal::GameStateHost& host = tal::GetGameStateHost();
    if (!host.IsGameModeRunning()) return;
    const bool marked = HasAmmunitionStatus();
    if (!marked && index != 0)
        GetActiveStatuses().push_back({kAmmunitionStatus});
    else if (marked && index == 0)
        RemoveFirstAmmunitionStatus();
    host.NotifyAmmunitionDisplay();
}

bool CGameState::IsItemEquippedRefined(int32_t itemId, int32_t minRefine) const {
    // Ammunition matches by item id alone; minRefine does not apply to it.
    if (const ItemInfo* ammo = FindAmmunitionItem(*this); ammo && ammo->GetItemId() == itemId) return true;
    for (const TenSlotSet* set : {&m_tenSlotSets.equipment, &m_tenSlotSets.costume})
        for (const ItemInfo& slot : *set)
            if (slot.refine >= minRefine && slot.GetItemId() == itemId) return true;
    return false;
}

bool CGameState::IsItemEquipped(int32_t itemId) const {
    // No refine value lies below the smallest int32_t, so the refine test passes for every slot.
    return IsItemEquippedRefined(itemId, std::numeric_limits<int32_t>::min());
}

bool CGameState::IsIndexEquippedOrAmmo(int32_t index) const {
    // An ammunition index of 0 means none is registered, so without the first test a query for 0
    // would be answered with true.
    if (index != 0 && index == m_identity.ammunitionIndex) return true;
    return std::any_of(m_tenSlotSets.equipment.begin(), m_tenSlotSets.equipment.end(),
                       [index](const ItemInfo& slot) { return slot.count == 1 && slot.index == index; });
}

bool CGameState::IsEquippedInSet5Or6(int32_t index) const {
    // Index 0 stands for an empty record and would otherwise match any free slot.
    if (index == 0) return false;
    for (const TenSlotSet* set : {&m_extraTenSlotSets.set5, &m_extraTenSlotSets.set6})
        for (const ItemInfo& slot : *set)
            if (slot.index == index) return true;
    return false;
}
