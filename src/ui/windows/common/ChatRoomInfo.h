#pragma once
// One chat room as the room window, the set-up forms, the game mode's copy of
// the current room and the packet handlers all describe it.
#include <cstdint>
#include <string>

struct ChatRoomInfo {
    std::string title;     // a "\r" and all after it are not shown
    std::string password;  // at most 8 characters; needed only for a private room
    int32_t isPublic = 1;  // 1 public, 0 private
    int32_t memberCount = 0;
    int32_t memberLimit = 0;
    int32_t roomId = -1;  // -1 in a create request
};

// The room the player is in, as the game mode keeps it; null while no game
// mode keeps one. The game mode names its copy here while it runs.
ChatRoomInfo* GetCurrentChatRoom();
void SetCurrentChatRoomSource(ChatRoomInfo* room);

// The game mode's copy of the current room: names itself as the source for
// as long as it lives.
struct CurrentChatRoomSlot {
    CurrentChatRoomSlot() { SetCurrentChatRoomSource(&room); }
    ~CurrentChatRoomSlot() {
        if (GetCurrentChatRoom() == &room) SetCurrentChatRoomSource(nullptr);
    }
    CurrentChatRoomSlot(const CurrentChatRoomSlot&) = delete;
    CurrentChatRoomSlot& operator=(const CurrentChatRoomSlot&) = delete;

    ChatRoomInfo room;
};
