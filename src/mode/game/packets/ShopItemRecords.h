#pragma once
// What the vending and shop handlers share: the shop item record, the
// refused-shop message box and messages to the game mode.
#include "foundation/ByteReader.h"

#include <cstdint>

class CGameMode;
struct ItemInfo;

namespace tal::packets {

// The record of another player's shop (with locations and look) and of the
// player's own shop (without both).
constexpr int kShopItemRecordSize = 63;
constexpr int kOwnShopItemRecordSize = 57;

// One record into a fresh item: the price in both price words and, of the
// five option slots, those with an id in their order. False when the bytes
// end inside the record.
bool ReadShopItemRecord(ByteReader& reader, bool withLook, ItemInfo& item);

// A message to the game mode through its message entry, as the windows send it.
int SendModeMsg(CGameMode& mode, int message, intptr_t a = 0, intptr_t b = 0);

// Message 587 in a modal box: a shop cannot be set up while a chat room is open.
void ShowChatRoomRefusal();

}  // namespace tal::packets
