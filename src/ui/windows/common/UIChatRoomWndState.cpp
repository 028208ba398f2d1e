// The chat room's replay records. Replay files are handed between players,
// so the room's password is written empty.
#include "ui/windows/common/UIChatRoomWnd.h"

#include "script/MsgStr.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/common/WindowStateRecords.h"

#include <array>

namespace {

// Writes the chat room's state as tagged records and reads it back. GetStateData puts out the
// layout, the room's fields, then the owner and the other members, and Restore acts on each record
// as it is walked. The two depend on that order: the room id triggers the title refresh and the
// owner record empties the member list. Restore feeds room and member changes through SendMsg, so
// they follow the same path as live ones.
constexpr uint16_t kRoomBeginTag = 20500;
constexpr uint16_t kRoomLayoutTag = 20502;
constexpr uint16_t kRoomTitleTag = 20503;
constexpr uint16_t kRoomPasswordTag = 20504;
constexpr uint16_t kRoomPublicTag = 20505;
constexpr uint16_t kRoomCountTag = 20506;
constexpr uint16_t kRoomLimitTag = 20507;
constexpr uint16_t kRoomIdTag = 20508;
constexpr uint16_t kRoomOwnerTag = 20510;
constexpr uint16_t kRoomMemberTag = 20511;
constexpr int kRoomOpenedMsg = 64;
constexpr uint32_t kRoomOpenedColour = 0xFFFF00;

// Stores the value lowest byte first whatever the machine's byte order: 500 becomes F4 01 00 00.
// The unsigned copy keeps the shifts well defined for negative positions.
void PutI32(std::array<uint8_t, 16>& bytes, size_t at, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Reverses PutI32. It checks no bounds, so the caller must make sure that four bytes follow the
// offset.
int32_t GetI32(std::span<const uint8_t> bytes, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    return static_cast<int32_t>(v);
}

}  // namespace

std::vector<uint8_t> UIChatRoomWnd::GetStateData() {
    tal::ui::WindowStateWriter out(kRoomBeginTag);
    std::array<uint8_t, 16> place{};
    // The stored layout is preferred; the window's own place is used when none is attached.
    PutI32(place, 0, layout ? layout->x : x);
    PutI32(place, 4, layout ? layout->y : y);
    PutI32(place, 8, layout ? layout->width : width);
    PutI32(place, 12, layout ? layout->height : height);
    out.Bytes(kRoomLayoutTag, place);
    out.Text(kRoomTitleTag, room.title);
    out.Text(kRoomPasswordTag, std::string());
    out.U32(kRoomPublicTag, static_cast<uint32_t>(room.isPublic));
    out.U32(kRoomCountTag, static_cast<uint32_t>(room.memberCount));
    out.U32(kRoomLimitTag, static_cast<uint32_t>(room.memberLimit));
    // The id must stay the last of the room's fields, because Restore shows the room when it reads
    // this record.
    out.U32(kRoomIdTag, static_cast<uint32_t>(room.roomId));
    // The owner goes out before the others, since reading an owner record clears the list and
    // would drop members already added.
    for (const auto& [name, role] : members)
        if (role == 0) out.Text(kRoomOwnerTag, name);
    for (const auto& [name, role] : members)
        if (role != 0) out.Text(kRoomMemberTag, name);
    return out.Finish();
}

void UIChatRoomWnd::Restore(std::span<const uint8_t> payload) {
    // A payload needs at least 6 bytes and must begin with the tag, low byte first: 20500 is 14 50
    // in hex. Anything else is ignored before any message is shown.
    if (payload.size() < 6 || (payload[0] | payload[1] << 8) != kRoomBeginTag) return;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.SendMsg(3);
    windows.SendMsg(1, MsgStr(kRoomOpenedMsg), kRoomOpenedColour, 0, 0);
    ChatRoomInfo* current = GetCurrentChatRoom();
    ChatRoomInfo restored = room;
    // Applies each change to the local copy and, if there is one, to the game mode's current room,
    // so both hold the same values.
    auto both = [&](auto apply) {
        apply(restored);
        if (current) apply(*current);
    };
    tal::ui::WalkWindowState(payload, kRoomBeginTag, [&](const tal::ui::StateRecord& record) {
        uint32_t number = 0;
        switch (record.tag) {
        case kRoomLayoutTag:
            // The size test guards GetI32, which reads up to byte 15. Only the stored record
            // changes here; ApplyLayout is what moves a window to it.
            if (record.value.size() == 16 && layout) {
                layout->x = GetI32(record.value, 0), layout->y = GetI32(record.value, 4);
                layout->width = GetI32(record.value, 8), layout->height = GetI32(record.value, 12);
            }
            break;
        case kRoomTitleTag: {
            const std::string title = record.Text();
            both([&](ChatRoomInfo& r) { r.title = title; });
            break;
        }
        case kRoomPasswordTag: {
            const std::string password = record.Text().substr(0, 8);
            both([&](ChatRoomInfo& r) { r.password = password; });
            break;
        }
        case kRoomPublicTag:
        case kRoomCountTag:
        case kRoomLimitTag:
        case kRoomIdTag: {
            // A record that does not hold a number is skipped, and the field keeps its earlier
            // value.
            if (!record.U32(number)) break;
            const auto value = static_cast<int32_t>(number);
            const uint16_t tag = record.tag;
            both([&](ChatRoomInfo& r) {
                if (tag == kRoomPublicTag) r.isPublic = value;
                else if (tag == kRoomCountTag) r.memberCount = value;
                else if (tag == kRoomLimitTag) r.memberLimit = value;
                else r.roomId = value;
            });
            // SetRoom copies the room, so passing the address of the local copy is fine for the
            // length of the call.
            if (tag == kRoomIdTag) SendMsg(nullptr, kMsgRoom, reinterpret_cast<intptr_t>(current ? current : &restored));
            break;
        }
        case kRoomOwnerTag: {
            const std::string name = record.Text();
            SendMsg(nullptr, kMsgClearMembers);
            SendMsg(nullptr, kMsgAddMember, reinterpret_cast<intptr_t>(name.c_str()), 0);
            break;
        }
        case kRoomMemberTag: {
            const std::string name = record.Text();
            // Every member who is not the owner comes back with role 1, as the record holds only
            // the name.
            SendMsg(nullptr, kMsgAddMember, reinterpret_cast<intptr_t>(name.c_str()), 1);
            break;
        }
        default: break;
        }
    });
}
