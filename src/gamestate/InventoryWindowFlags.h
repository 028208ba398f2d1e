#pragma once
// The inventory window's switches, kept in the game state so that closing
// and reopening the window keeps them.
#include <cstdint>

struct InventoryWindowFlags {
    uint8_t dropLock = 0;           // items may not be dropped on the ground
    uint8_t compare = 0;            // equipment tool tips compare with the worn item
    uint8_t sellLock = 0;           // personal-tab items stay out of NPC sell lists
    uint8_t personalTabSorted = 0;  // cleared when a character is chosen
    int32_t useBanValue = 0;        // negative while item use is banned
};
