// The chat-room requests of the game mode: create, change, hand on the
// ownership, kick, leave; and the chat commands that open the creation form,
// talk in the room and save its log.
#include "foundation/ByteWriter.h"
#include "mode/game/CGameMode.h"
#include "network/CConnection.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/UIChatRoomWnd.h"

#include <algorithm>
#include <string>

namespace {

// Chat-room actions become packets here and go out on the game mode's connection.
// HandleChatRoomRequest builds one packet per message number, while ProcessChatRoomCommand serves
// the chat commands through the windows and SendRequest. Both return false only for numbers that
// are not theirs, so a caller can offer the number elsewhere. The settings of a room being created
// are kept in currentChatRoom until ClearChatRoom resets them.
constexpr uint16_t kRoomCreateRequest = 0x00D5;
constexpr uint16_t kRoomChangeRequest = 0x00DE;
constexpr uint16_t kRoomRoleRequest = 0x00E0;
constexpr uint16_t kRoomKickRequest = 0x00E2;
constexpr uint16_t kRoomLeaveRequest = 0x00E3;
constexpr size_t kRoomNameBytes = 24;
constexpr size_t kRoomPasswordBytes = 8;
// A title the server keeps (the settings it sends back are cut to this).
constexpr size_t kRoomTitleBytes = 60;
constexpr int kRoomMakeWindow = 27;
constexpr int kRoomWindow = 28;
constexpr int kRoomOpenCommand = 23;
constexpr int kRoomTalkCommand = 50;
constexpr int kRoomSaveCommand = 52;
constexpr int kRoomPlainChat = 6;

// The fixed part takes 15 bytes: id 2, length 2, member limit 2, public flag 1 and password 8. The
// title follows without a terminator, so its size shows only in the length field: a 6-byte title
// gives 21.
std::vector<uint8_t> BuildRoomSettings(uint16_t id, const ChatRoomInfo& room) {
    // A title without a NUL makes find return npos, the largest size, so the limit of 60 bytes
    // wins; an embedded NUL ends the title earlier.
    const std::string title = room.title.substr(0, std::min(room.title.find('\0'), kRoomTitleBytes));
    tal::ByteWriter w;
    w.U16(id);
    w.U16(static_cast<uint16_t>(15 + title.size()));
    w.U16(static_cast<uint16_t>(room.memberLimit));
    w.U8(room.isPublic ? 1 : 0);
    w.FixedString(room.password, kRoomPasswordBytes);
    w.Raw(title);
    return w.Bytes();
}

const char* NameArg(int64_t a) { return reinterpret_cast<const char*>(static_cast<intptr_t>(a)); }

}  // namespace

// A true result means the message belongs here, not that a packet went out; answer becomes 1 only
// after a send and is otherwise left as the caller set it.
bool CGameMode::HandleChatRoomRequest(int64_t message, int64_t a, int64_t b, int64_t& answer) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    std::vector<uint8_t> packet;
    switch (message) {
    case 43:
    case 44: {
        const auto* room = reinterpret_cast<const ChatRoomInfo*>(static_cast<intptr_t>(a));
        if (!room) return true;
        if (message == 44 && !windows.GetWindow(kRoomWindow)) return true;
        // Only creation records the settings, and it does so before the request is sent; a change
        // request leaves the stored room as it is.
        if (message == 43) currentChatRoom.room = *room;
        packet = BuildRoomSettings(message == 43 ? kRoomCreateRequest : kRoomChangeRequest, *room);
        break;
    }
    case 46:
    case 47: {
        const char* name = NameArg(a);
        if (!name || !*name) return true;
        tal::ByteWriter w;
        w.U16(message == 46 ? kRoomRoleRequest : kRoomKickRequest);
        // The role value goes in front of the name, and only in the role request; a kick carries
        // the name alone.
        if (message == 46) w.U32(static_cast<uint32_t>(b));
        w.FixedString(name, kRoomNameBytes);
        packet = w.Bytes();
        break;
    }
    case 48: {
        if (!windows.GetWindow(kRoomWindow)) return true;
        tal::ByteWriter w;
        w.U16(kRoomLeaveRequest);
        packet = w.Bytes();
        break;
    }
    default: return false;
    }
    connection_.Send(static_cast<int>(packet.size()), packet.data());
    answer = 1;
    return true;
}

bool CGameMode::ProcessChatRoomCommand(int command, const std::array<std::string, 3>& args) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    switch (command) {
    case kRoomOpenCommand:
        // The creation form opens only when neither a room nor another creation form is open.
        if (!windows.GetWindow(kRoomWindow) && !windows.GetWindow(kRoomMakeWindow)) windows.MakeWindow(kRoomMakeWindow);
        return true;
    case kRoomTalkCommand: {
        // The text is copied, so the pointer handed to SendRequest stays valid even if m_chatText
        // changes during the call.
        const std::string text = args[0].empty() ? windows.m_chatText : args[0];
        if (!text.empty()) SendRequest(kRoomPlainChat, reinterpret_cast<intptr_t>(text.c_str()), 0, 0, 0);
        return true;
    }
    case kRoomSaveCommand:
        // The cast gives null when no room window is open, so the command is then consumed without
        // saving.
        if (auto* room = dynamic_cast<UIChatRoomWnd*>(windows.GetWindow(kRoomWindow))) room->SaveChatLog();
        return true;
    default: return false;
    }
}

void CGameMode::ClearChatRoom() { currentChatRoom.room = ChatRoomInfo(); }
