// The requests of the refine window, the repair and weapon-refine choice lists and the make-target windows.
#include "foundation/ByteWriter.h"
#include "mode/game/CGameMode.h"
#include "network/CConnection.h"
#include "script/ItemInfo.h"
#include "ui/framework/UIWindowMgr.h"

#include <array>
#include <cstring>
#include <vector>

namespace refine_requests {

// Turns choices in the make, repair and weapon-refine windows into packets. The three Build
// functions return the complete bytes, request number first, and HandleRefineWindowRequest sends
// them in one place after its switch. Refusing to make or repair is also a packet, not silence.
// Message 134 sends nothing: it fills dragRecord with an item to be dragged.
constexpr uint16_t kMakeRequest = 0x018E;
constexpr uint16_t kRepairRequest = 0x01FD;
constexpr uint16_t kWeaponRefineRequest = 0x0222;
constexpr int kChoiceRecordSize = 23;
constexpr int kMakeSlots = 3;
constexpr int kExtraItemDragKind = 14;
constexpr int kItemCountWindow = 15;

}  // namespace refine_requests

using namespace refine_requests;

// The packet has 2 + 4 + 3 * 4 = 18 bytes. slotIds must be null, which gives zeros, or point to
// three values.
std::vector<uint8_t> CGameMode::BuildMakeRequest(int32_t itemId, const int32_t* slotIds) {
    tal::ByteWriter w;
    w.U16(kMakeRequest);
    // Item 0 is the refusal: every field 0, whatever the slots hold.
    w.I32(itemId);
    for (int i = 0; i < kMakeSlots; ++i) w.I32(itemId != 0 && slotIds ? slotIds[i] : 0);
    return w.Bytes();
}

// A record that is not null must have 23 readable bytes, copied unchanged behind the request
// number for 25 in all.
std::vector<uint8_t> CGameMode::BuildRepairRequest(const uint8_t* record) {
    std::vector<uint8_t> bytes(2 + kChoiceRecordSize, 0);
    // The low byte goes first: 0x01FD becomes FD 01.
    bytes[0] = static_cast<uint8_t>(kRepairRequest & 0xFF);
    bytes[1] = static_cast<uint8_t>(kRepairRequest >> 8);
    if (record) {
        std::memcpy(bytes.data() + 2, record, kChoiceRecordSize);
    } else {
        // The refusal: only the index field says "none"; the rest stays zero.
        bytes[2] = 0xFF;
        bytes[3] = 0xFF;
    }
    return bytes;
}

std::vector<uint8_t> CGameMode::BuildWeaponRefineRequest(int32_t itemIndex) {
    tal::ByteWriter w;
    w.U16(kWeaponRefineRequest);
    w.I32(itemIndex);
    return w.Bytes();
}

void CGameMode::DragExtraItem(const char* idText) {
    // Without an id the current drag record is left untouched.
    if (!idText || !*idText) return;
    UIWindowMgr::GetInstance().ShowWindowById(kItemCountWindow, 0);
    ItemInfo item;
    item.itemId = idText;
    item.identified = 1;
    UIDragRecord& d = dragRecord;
    // Cleared first so that no field of an earlier drag remains beside those set here.
    d.Clear();
    d.sourceKind = kExtraItemDragKind;
    d.count = 1;
    d.amountFlag = 1;
    d.identified = 1;
    d.itemName = item.itemId;
    const char* resource = item.GetResourceName();
    d.resourceName = resource ? resource : "";
}

bool CGameMode::HandleRefineWindowRequest(int64_t message, int64_t a, int64_t b, int64_t, int64_t,
                                          int64_t& answer) {
    answer = 0;
    std::vector<uint8_t> bytes;
    switch (message) {
        case 130:
            bytes = BuildMakeRequest(static_cast<int32_t>(a), reinterpret_cast<const int32_t*>(b));
            break;
        case 134:
            DragExtraItem(reinterpret_cast<const char*>(a));
            return true;
        case 174:
            // The window refuses with -1, which must become null here, or it would be read as an
            // address.
            bytes = BuildRepairRequest(a == -1 ? nullptr : reinterpret_cast<const uint8_t*>(a));
            break;
        case 182:
            bytes = BuildWeaponRefineRequest(static_cast<int32_t>(a));
            break;
        default:
            return false;
    }
    connection_.Send(static_cast<int>(bytes.size()), bytes.data());
    return true;
}
