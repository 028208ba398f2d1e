#pragma once
// Values several game-state files share: the window messages they send and
// the equipment's fixed places and chat lines.
#include <cstdint>

namespace tal::gamestate {

// Window messages: rebuild the list from the state; refresh what is shown.
constexpr int kMsgRebuild = 23;
constexpr int kMsgRefresh = 60;
// The window that shows parameter changes.
constexpr int kParamChangeWindow = 50;

// The ammunition's location bit and its slot.
constexpr int32_t kAmmunitionLocation = 0x8000;
constexpr int kAmmunitionSlot = 15;
// The chat line of an item taken off, and the kind of every equip line.
constexpr int kUnequippedMsg = 171;
constexpr uint32_t kUnequippedColour = 0x0000FF;
constexpr int kEquipLineKind = 6;

// A place of a ten-slot equipment set.
inline bool IsSetSlot(int slot) { return slot >= 0 && slot < 10; }

}  // namespace tal::gamestate
