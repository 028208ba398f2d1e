// The answers to wearing and taking off items, and another character's
// equipment shown in window 139.
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/ItemRecords.h"
#include "mode/game/packets/PacketTable.h"
#include "network/EquipPackets.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tal::packets {
namespace {

// Applies the server's answers about worn equipment to the game state. The answers for wearing and
// taking off find the item by its inventory index and act only on result 0 with a location that is
// not 0; a refusal still counts as a handled packet. Taking off splits by location: costumes are
// cleared slot by slot here, other items by the game state. The viewed-equipment packet rebuilds
// the record of another character with both its item sets, and does so before it touches the
// window.
constexpr int kEquipAnswerSize = 11;
constexpr int kTakeOffAnswerSize = 9;
constexpr int kViewedEquipWindow = 139;
constexpr int kViewedNameBytes = 24;

// 0x0999: the item of that inventory index is now worn at the location.
bool OnEquipAnswer(CGameMode&, const uint8_t* packet, int length, int) {
    if (length < kEquipAnswerSize) return false;
    ByteReader r = ReaderAt(packet, length, 2);
    const uint16_t index = r.U16();
    const uint32_t worn = r.U32();
    const uint16_t look = r.U16();
    const uint8_t result = r.U8();
    if (!r.Ok()) return false;
    CGameState& state = GetGameState();
    if (result != 0 || worn == 0 || !state.HasInventoryIndex(index)) return true;
    ItemInfo item;
    state.GetInventoryItemByIndex(item, index);
    item.wearState = static_cast<int32_t>(worn);
    // A look of 0 leaves the lookId that the bag's item already has.
    if (look != 0) item.lookId = look;
    state.OnItemEquipped(item);
    return true;
}

// A costume taken off goes back to the bag like any other worn item.
void TakeOffCostume(CGameState& state, int32_t index) {
    ItemInfo worn;
    int slot = -1;
    state.FindCostumeSlotByIndex(worn, index, slot);
    // The slot stays at -1 when no costume slot holds the index, and then nothing is put into the
    // bag.
    if (slot < 0 || worn.index == 0) return;
    // Cleared before the item is added, or the bag's entry would still carry its worn location.
    worn.wearState = 0;
    state.AddInventoryItem(worn, true);
    // The search above gives one slot, but the same item may fill several: held in slots 3 and 4,
    // it has to be emptied from both.
    for (int s = 0; s < 10; ++s) {
        ItemInfo there;
        state.GetCostumeEquipItem(there, s);
        if (there.index == index) state.SetCostumeSlot(s, ItemInfo());
    }
    state.RefreshEquipWindows();
}

// 0x099A: the item of that index is no longer worn at the location.
bool OnTakeOffAnswer(CGameMode&, const uint8_t* packet, int length, int) {
    if (length < kTakeOffAnswerSize) return false;
    ByteReader r = ReaderAt(packet, length, 2);
    const uint16_t index = r.U16();
    const uint32_t location = r.U32();
    const uint8_t result = r.U8();
    if (!r.Ok()) return false;
    if (result != 0 || location == 0) return true;
    CGameState& state = GetGameState();
    if (CGameState::IsCostumeLocation(static_cast<int32_t>(location)))
        TakeOffCostume(state, index);
    else
        state.OnItemUnequipped(static_cast<int32_t>(location), index);
    return true;
}

// 0x02D7: who the character is, how it looks and what it wears.
bool OnViewedEquipment(CGameMode&, const uint8_t* packet, int length, int) {
    if (length < tal::net::kViewedEquipmentHeader) return false;
    ByteReader r = ReaderAt(packet, length, 4);
    std::array<char, kViewedNameBytes> name{};
    const std::string text = r.FixedString(kViewedNameBytes);
    // The array starts zeroed and takes at most 23 bytes, so its last byte always ends the name.
    std::memcpy(name.data(), text.data(), std::min<size_t>(text.size(), kViewedNameBytes - 1));
    const uint16_t job = r.U16(), hairStyle = r.U16();
    const uint32_t bodyPalette = r.U32(), hairPalette = r.U32();
    const uint16_t bodyStyle = r.U16();
    const uint8_t sex = r.U8();
    if (!r.Ok()) return false;
    CGameState& state = GetGameState();
    ViewedCharacter& viewed = state.m_looks.viewed;
    viewed = {};
    viewed.name = name;
    viewed.looks[0] = job, viewed.looks[1] = sex, viewed.looks[2] = hairStyle;
    viewed.looks[3] = static_cast<int32_t>(bodyPalette), viewed.looks[4] = static_cast<int32_t>(hairPalette);
    viewed.looks[5] = bodyStyle;
    state.ClearViewedEquipItems();
    state.ClearViewedCostumeItems();
    const int count = RecordCount(length, tal::net::kViewedEquipmentHeader, kEquipItemRecordSize);
    ItemInfo item;
    // The reader goes on from the end of the sex field, so the records are read one after another.
    // One that cannot be read ends the loop, and the items stored before it stay.
    for (int i = 0; i < count && ReadEquipItemRecord(r, item); ++i) {
        if (item.wearState == 0) continue;
        if (CGameState::IsCostumeLocation(item.wearState))
            state.SetViewedCostumeItem(item);
        else
            state.SetViewedEquipItem(item);
    }
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // The window is made only when DeleteWindow returns false, so a packet that finds it open
    // closes it.
    if (!windows.DeleteWindow(kViewedEquipWindow)) windows.MakeWindow(kViewedEquipWindow);
    return true;
}

}  // namespace

void AddEquipAnswerHandlers(PacketTable& table) {
    table.Add(tal::net::kEquipAnswer, OnEquipAnswer);
    table.Add(tal::net::kTakeOffAnswer, OnTakeOffAnswer);
    table.Add(tal::net::kViewedEquipment, OnViewedEquipment);
}

}  // namespace tal::packets
