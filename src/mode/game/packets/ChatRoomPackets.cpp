// Handlers of chat-room replies, member lists and role changes, and of the
// room signs over their owners.
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "script/MsgStr.h"
#include "ui/controls/UIChatRoomTitle.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CWorld.h"
#include "actor/CGameActor.h"
#include "ui/framework/TextStep.h"

#include <algorithm>
#include <string>

namespace tal::packets {
namespace {

// Turns the server's chat-room packets into mode state and into messages that keep the room window
// and the signs in step with it. chatRoomSigns holds announced rooms by room id, and
// currentChatRoom the player's own; a stored sign seeds the current room when the member list
// arrives. Window messages go through RoomTell, which drops them while the window is closed, so
// creation and the member list make the window first. A handler returns false when the packet is
// too short for its fixed fields, and true otherwise, even if it changes nothing.
constexpr size_t kRoomNameBytes = 24;
constexpr size_t kRoomTitleBytes = 60;
// Packet id 2, length 2, owner 4, room id 4, limit 2, count 2 and public flag 1 make 17 bytes; the
// title takes the rest.
constexpr int kRoomSettingsHeader = 17;
constexpr int kRoomMemberRecord = 28;
constexpr int kRoomMemberHeader = 8;
constexpr size_t kRoomMaxSigns = 1024;
constexpr int kRoomWindow = 28;
constexpr int kRoomChangeWindow = 30;
constexpr int kRoomOpenedMsg = 64;
constexpr int kRoomTooManyMsg = 65;
constexpr int kRoomSameTitleMsg = 66;
constexpr int kRoomEnteredMsg = 179;
constexpr int kRoomLeftMsg = 180;
constexpr int kRoomKickedMsg = 181;
// Red sits in the lowest byte of these colours: 0x0000FF is red, and 0xFFFF00 is blue plus green.
constexpr uint32_t kRoomCyan = 0xFFFF00;
constexpr uint32_t kRoomRed = 0x0000FF;
constexpr uint32_t kRoomEnteredColour = 0x808000;
constexpr uint32_t kRoomLeftColour = 0x000080;
constexpr int kRoomSignMsg = 32;
constexpr int kRoomSignGoneMsg = 33;

UIWindowMgr& RoomWindows() { return UIWindowMgr::GetInstance(); }

// A null name becomes an empty string, since a std::string must not be built from a null pointer.
std::string OwnName() {
    const char* name = GetGameState().GetCharName();
    return name ? name : "";
}

void RoomTell(int message, intptr_t a = 0, intptr_t b = 0) {
    if (UIWindow* room = RoomWindows().GetWindow(kRoomWindow)) room->SendMsg(nullptr, message, a, b);
}

// Passes the address of the mode's own room record, so the record must be up to date before this
// is called.
void RoomTellInfo(CGameMode& mode) { RoomTell(34, reinterpret_cast<intptr_t>(&mode.currentChatRoom.room)); }

// Title cut to what the room keeps and masked as every shown title is.
std::string RoomTitle(std::string title) {
    // The cut comes first, so the filter judges just the text that is kept.
    title = tal::CutToBytes(title, kRoomTitleBytes);
    CMannerFilter::GetInstance().MaskIfForbidden(title);
    return title;
}

CGameActor* RoomOwner(CGameMode& mode, uint32_t id) {
    return mode.world ? mode.world->GetGameActorByAID(id) : nullptr;
}

// 0x00D6 {u8 result}: 0 made, 1 too many rooms, 2 the title is taken.
bool OnRoomCreated(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint8_t result = r.U8();
    if (!r.Ok()) return false;
    UIWindowMgr& windows = RoomWindows();
    // Any result other than 0 and 1 gets the same-title line. The room state is cleared because no
    // room came of the request.
    if (result != 0) {
        windows.SendMsg(1, MsgStr(result == 1 ? kRoomTooManyMsg : kRoomSameTitleMsg), kRoomRed, 0, 0);
        mode.ClearChatRoom();
        return true;
    }
    ChatRoomInfo& room = mode.currentChatRoom.room;
    // The creator is the only member at this point; the reply carries no count and no room id.
    room.memberCount = 1;
    windows.SendMsg(3);
    windows.SendMsg(1, MsgStr(kRoomOpenedMsg), kRoomCyan, 0, 0);
    windows.MakeWindow(kRoomWindow);
    // A named local keeps the text alive while the window handles the pointer to it.
    const std::string own = OwnName();
    RoomTellInfo(mode);
    RoomTell(43);
    RoomTell(44, reinterpret_cast<intptr_t>(own.c_str()), 0);
    return true;
}

// 0x00D7 and 0x00DF {u16 length, u32 owner, u32 room id, u16 limit, u16
// count, u8 public, title}: a room sign in sight (form 0), or the settings
// of the player's own room changed (form 1).
bool OnRoomSettings(CGameMode& mode, const uint8_t* packet, int length, int form) {
    // Without this check a shorter packet would make the title length below negative, and the cast
    // to size_t would turn it into a huge one. A length of 30 leaves 13 title bytes.
    if (length < kRoomSettingsHeader) return false;
    ByteReader r = ReaderAt(packet, length, 4);
    const uint32_t owner = r.U32();
    const auto roomId = static_cast<int32_t>(r.U32());
    const uint16_t limit = r.U16();
    const uint16_t count = r.U16();
    const uint8_t isPublic = r.U8();
    const std::string title = RoomTitle(r.FixedString(static_cast<size_t>(length - kRoomSettingsHeader)));
    if (!r.Ok()) return false;
    ChatRoomInfo info;
    info.title = title;
    info.isPublic = isPublic ? 1 : 0;
    info.memberCount = count;
    info.memberLimit = limit;
    info.roomId = roomId;
    auto sign = mode.chatRoomSigns.find(roomId);
    // At the cap a room already in the map is still updated, but a new one is not stored, which
    // bounds the map at 1024 entries.
    if (sign != mode.chatRoomSigns.end() || mode.chatRoomSigns.size() < kRoomMaxSigns) {
        CGameMode::ChatRoomSign& kept = mode.chatRoomSigns[roomId];
        kept.ownerId = owner;
        kept.info = info;
    }
    if (form == 1) {
        ChatRoomInfo& room = mode.currentChatRoom.room;
        // An id of -1 also matches, so a current room that has no id yet takes its id from this
        // packet.
        if (room.roomId == roomId || room.roomId == -1) {
            // The packet carries no password, so the known one is saved before the whole record is
            // overwritten and put back afterwards.
            const std::string password = room.password;
            room = info;
            room.password = password;
            RoomTellInfo(mode);
        }
    }
    if (CGameActor* actor = RoomOwner(mode, owner)) {
        ChatRoomTitleRecord record;
        record.title = title;
        record.kind = isPublic ? 1 : 0;
        record.members = count;
        record.limit = limit;
        record.roomId = roomId;
        actor->SendMsg(nullptr, kRoomSignMsg, reinterpret_cast<intptr_t>(&record));
    }
    return true;
}

// 0x00D8 {u32 room id}: the room closed; its sign goes.
bool OnRoomClosed(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const auto roomId = static_cast<int32_t>(r.U32());
    if (!r.Ok()) return false;
    const auto sign = mode.chatRoomSigns.find(roomId);
    if (sign == mode.chatRoomSigns.end()) return true;
    // The packet names only the room, so the owner comes from the stored sign. This has to run
    // before the erase, which invalidates the iterator.
    if (CGameActor* actor = RoomOwner(mode, sign->second.ownerId)) actor->SendMsg(nullptr, kRoomSignGoneMsg);
    mode.chatRoomSigns.erase(sign);
    return true;
}

// 0x00DB {u16 length, u32 room id, {u32 role, 24-byte name} per member}:
// the player is in the room.
bool OnRoomMembers(CGameMode& mode, const uint8_t* packet, int length, int) {
    if (length < kRoomMemberHeader) return false;
    ByteReader r = ReaderAt(packet, length, 4);
    const auto roomId = static_cast<int32_t>(r.U32());
    if (!r.Ok()) return false;
    ChatRoomInfo& room = mode.currentChatRoom.room;
    // A stored sign supplies title, limit and public flag, which this packet lacks. Without one,
    // details of a different room are reset, while those already held for the same id stay.
    if (const auto sign = mode.chatRoomSigns.find(roomId); sign != mode.chatRoomSigns.end()) {
        room = sign->second.info;
    } else if (room.roomId != roomId) {
        room = ChatRoomInfo();
    }
    room.roomId = roomId;
    // The count follows from the length: 64 bytes less the 8-byte header hold two 28-byte members.
    // It replaces the count copied from the sign.
    const int count = RecordCount(length, kRoomMemberHeader, kRoomMemberRecord);
    room.memberCount = count;
    UIWindowMgr& windows = RoomWindows();
    windows.MakeWindow(kRoomWindow);
    RoomTell(43);
    RoomTellInfo(mode);
    for (int i = 0; i < count; ++i) {
        const auto role = static_cast<int32_t>(r.U32());
        const std::string name = r.FixedString(kRoomNameBytes);
        if (!r.Ok()) break;
        // Role 0 is passed as 0 and any other role as 1; the creator of a new room is added with 0
        // as well.
        RoomTell(44, reinterpret_cast<intptr_t>(name.c_str()), role == 0 ? 0 : 1);
    }
    return true;
}

// 0x00DC {u16 member count, 24-byte name}: someone came in.
bool OnRoomEntered(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint16_t count = r.U16();
    const std::string name = r.FixedString(kRoomNameBytes);
    if (!r.Ok()) return false;
    // With no room window open the packet counts as handled and the stored member count stays as
    // it is.
    if (!RoomWindows().GetWindow(kRoomWindow)) return true;
    mode.currentChatRoom.room.memberCount = count;
    RoomTellInfo(mode);
    RoomTell(44, reinterpret_cast<intptr_t>(name.c_str()), 1);
    RoomWindows().SendMsg(5, FormatMessageText(MsgStr(kRoomEnteredMsg), {name}), kRoomEnteredColour, 0, 0);
    return true;
}

// 0x00DD {u16 member count, 24-byte name, u8 kicked}: someone went.
bool OnRoomLeft(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint16_t count = r.U16();
    const std::string name = r.FixedString(kRoomNameBytes);
    const uint8_t kicked = r.U8();
    if (!r.Ok()) return false;
    UIWindowMgr& windows = RoomWindows();
    // The player's own departure, kicked or not, closes both windows and clears the room without a
    // chat line. It is tested before the window check, so the state is cleared even if the window
    // is already gone.
    if (name == OwnName()) {
        windows.DeleteWindow(kRoomWindow);
        windows.DeleteWindow(kRoomChangeWindow);
        mode.ClearChatRoom();
        return true;
    }
    if (!windows.GetWindow(kRoomWindow)) return true;
    mode.currentChatRoom.room.memberCount = count;
    RoomTellInfo(mode);
    RoomTell(45, reinterpret_cast<intptr_t>(name.c_str()));
    windows.SendMsg(5, FormatMessageText(MsgStr(kicked ? kRoomKickedMsg : kRoomLeftMsg), {name}), kRoomLeftColour, 0,
                    0);
    return true;
}

// 0x00E1 {u32 role, 24-byte name}.
bool OnRoomRole(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const auto role = static_cast<int32_t>(r.U32());
    const std::string name = r.FixedString(kRoomNameBytes);
    if (!r.Ok()) return false;
    // Maps the role as the member list does, so both packets give the window the same two values.
    RoomTell(46, reinterpret_cast<intptr_t>(name.c_str()), role == 0 ? 0 : 1);
    return true;
}

}  // namespace

// 0x00D7 and 0x00DF share one layout and one handler; the last argument arrives there as form, and
// only form 1 may touch the current room.
void AddChatRoomHandlers(PacketTable& table) {
    table.Add(0x00D6, OnRoomCreated);
    table.Add(0x00D7, OnRoomSettings, 0);
    table.Add(0x00D8, OnRoomClosed);
    table.Add(0x00DB, OnRoomMembers);
    table.Add(0x00DC, OnRoomEntered);
    table.Add(0x00DD, OnRoomLeft);
    table.Add(0x00DF, OnRoomSettings, 1);
    table.Add(0x00E1, OnRoomRole);
}

}  // namespace tal::packets
