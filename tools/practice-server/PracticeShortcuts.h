#pragma once
// The practice character's shortcut bar: the lists sent at map entry from
// what the account keeps (an invented skill and item on a new account), and
// the slot and page changes the client reports, kept for the next login.
#include "AccountStore.h"

#include <cstdint>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kShortcutListPacket = 0x0A00;
inline constexpr uint16_t kShortcutSlotRequest = 0x0B21;
inline constexpr uint16_t kShortcutPageRequest = 0x0B22;
// The answer to the map-loaded report that lets the client use its slots.
inline constexpr uint16_t kSlotsReady = 0x0B1B;

// A new account's bar: the strike skill in slot 0, the tonic in slot 1.
AccountShortcuts PracticeShortcutDefaults();
// The list of set 0 or 1 (269 bytes).
std::vector<uint8_t> BuildShortcutList(int set, const AccountShortcuts& held);
// A slot change (0x0B21) or page report (0x0B22) applied; false, and
// nothing changed, for a packet that is short or names no slot or set.
bool ApplyShortcutSlot(AccountShortcuts& held, const std::vector<uint8_t>& packet);
bool ApplyShortcutPage(AccountShortcuts& held, const std::vector<uint8_t>& packet);

}  // namespace tal::practice
