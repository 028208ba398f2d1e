// Handlers of pet, homunculus, mercenary and monster information.
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/UIItemCollectionWnd.h"
#include "ui/windows/common/UIItemIdentifyWnd.h"
#include "ui/windows/common/UIPetInfoWnd.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace tal::packets {

namespace {

// Turns three server packets about the player's pet into changes of the single pet record in the
// game state, then redraws the pet window if there is one. The information packet fills the whole
// record, except for a pet still in its egg, whose data goes to an item window and leaves the
// record alone. The status packet changes one value or completes a hatching, and the name packet
// replaces only the name. Each handler reads its fields and checks the reader before touching any
// state, so a packet that is too short returns false and changes nothing.
constexpr int kPetItemInfoWindow = 12;
constexpr int kPetHatchListWindow = 90;
constexpr int kPetEggLevelOffset = 10000;  // a level above 9999: the pet still in its egg
constexpr int kPetNameBytes = 24;

enum PetStatusKind : uint8_t {
    kPetHatched = 0,
    kPetIntimacy = 1,
    kPetHunger = 2,
    kPetAccessory = 3,
};

UIPetInfoWnd* OpenPetWindow() {
    return dynamic_cast<UIPetInfoWnd*>(UIWindowMgr::GetInstance().GetWindow(UIPetInfoWnd::kWindowId));
}

void StorePetName(PetRecord& pet, const std::string& name) {
    // Clearing the whole array first wipes the tail of a longer earlier name. At most size minus
    // one bytes are copied, so the last byte stays zero and ends the name.
    pet.name.fill(0);
    std::memcpy(pet.name.data(), name.data(), std::min(name.size(), pet.name.size() - 1));
}

// 0x01A2: the pet's name, name flag, level, hunger, intimacy, accessory and class.
bool OnPetInformation(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const std::string name = r.FixedString(kPetNameBytes);
    const uint8_t renamed = r.U8();
    const int level = r.U16();
    const int16_t hunger = r.I16();
    const int16_t intimacy = r.I16();
    const int16_t accessory = r.I16();
    const int16_t classId = r.I16();
    if (!r.Ok()) return false;
    if (level > 9999) {
        auto* info = dynamic_cast<UIItemCollectionWnd*>(UIWindowMgr::GetInstance().GetWindow(kPetItemInfoWindow));
        if (!info) return true;
        // The offset comes off again here: 10005 in the packet becomes level 5, while 9999 is
        // taken as a plain level and goes to the pet record below.
        info->pet.level = static_cast<int16_t>(level - kPetEggLevelOffset);
        info->pet.hunger = hunger;
        info->pet.intimacy = intimacy;
        info->pet.accessory = accessory;
        info->pet.renamed = renamed;
        info->pet.name = name;
        info->SendMsg(nullptr, 29);
        return true;
    }
    PetRecord& pet = GetGameState().m_pet;
    StorePetName(pet, name);
    pet.nameFlag = renamed;
    pet.level = level;
    pet.hunger = hunger;
    pet.intimacy = intimacy;
    pet.accessoryId = accessory;
    pet.classId = classId;
    if (UIPetInfoWnd* window = OpenPetWindow()) {
        window->Refresh();
        window->ResetName();
        window->Invalidate();
    }
    return true;
}

// 0x01A4: one pet value changed, or the hatching the player asked for was accepted.
bool OnPetStatus(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint8_t kind = r.U8();
    const uint32_t actor = r.U32();
    const int32_t value = r.I32();
    if (!r.Ok()) return false;
    CGameState& state = GetGameState();
    PetRecord& pet = state.m_pet;
    switch (kind) {
    case kPetHatched: {
        pet.id = static_cast<int32_t>(actor);
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        auto* eggs = dynamic_cast<UIItemIdentifyWnd*>(windows.GetWindow(kPetHatchListWindow));
        // Without the hatch list the new pet id is still kept, but no egg is marked and itemIndex
        // keeps its former value.
        if (!eggs) return true;
        bool found = false;
        const ItemInfo& egg = eggs->GetSelectedItem(found);
        if (found) {
            // The egg is marked as the one whose pet is out.
            ItemInfo marked = egg;
            marked.damaged = 1;
            state.UpdateInventoryItem(marked, false);
            pet.itemIndex = marked.index;
        }
        // The reference egg was handed out by this window, so the window goes only after its last
        // use.
        windows.DeleteWindow(kPetHatchListWindow);
        return true;
    }
    case kPetIntimacy: pet.intimacy = value; break;
    case kPetHunger: pet.hunger = value; break;
    case kPetAccessory: pet.accessoryId = value; break;
    default: return true;
    }
    // Reached only by the three value changes; an unknown kind has already returned and leaves the
    // id as it was.
    pet.id = static_cast<int32_t>(actor);
    if (UIPetInfoWnd* window = OpenPetWindow()) {
        window->Refresh();
        window->Invalidate();
    }
    return true;
}

// 0x08DA: the pet's new name.
bool OnPetName(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const std::string name = r.FixedString(kPetNameBytes);
    if (!r.Ok()) return false;
    StorePetName(GetGameState().m_pet, name);
    if (UIPetInfoWnd* window = OpenPetWindow()) {
        window->ResetName();
        window->Invalidate();
    }
    return true;
}

}  // namespace

void AddCompanionHandlers(PacketTable& table) {
    table.Add(0x01A2, OnPetInformation);
    table.Add(0x01A4, OnPetStatus);
    table.Add(0x08DA, OnPetName);
    AddHomunHandlers(table);
}

}  // namespace tal::packets
