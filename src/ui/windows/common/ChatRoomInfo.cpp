/*
 * Holds one unowned pointer to the current chat room, null until set.
 */
#include "ui/windows/common/ChatRoomInfo.h"

namespace {

ChatRoomInfo* g_currentChatRoom = nullptr;

}  // namespace

ChatRoomInfo* GetCurrentChatRoom() { return g_currentChatRoom; }

void SetCurrentChatRoomSource(ChatRoomInfo* room) { g_currentChatRoom = room; }
