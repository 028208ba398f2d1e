#pragma once
// The practice character's prepared swap set: items of the bag put in and
// taken out by location, and the exchange that wears the set and keeps
// what was worn as the new set. Every request is answered as a game server
// would, and refused when the item is not the character's or cannot be worn.
#include "PracticeItems.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kSwapSetAdd = 0x0A97;
inline constexpr uint16_t kSwapSetAdded = 0x0A98;
inline constexpr uint16_t kSwapSetRemove = 0x0A99;
inline constexpr uint16_t kSwapSetRemoved = 0x0A9A;
inline constexpr uint16_t kSwapSetList = 0x0A9B;
inline constexpr uint16_t kSwapSetExchange = 0x0A9C;
inline constexpr uint16_t kSwapSetsCleared = 0x0AC8;

class PracticeSwapSets {
public:
    using Packets = std::vector<std::vector<uint8_t>>;

    Packets Add(PracticeItems& items, const uint8_t* packet, int length);
    Packets Remove(const uint8_t* packet, int length);
    Packets Exchange(PracticeItems& items);
    // The set emptied at once, as a server does when its sets are reset.
    std::vector<uint8_t> Clear();
    // The whole set, as sent at map entry and after an exchange.
    std::vector<uint8_t> List() const;

    // (inventory index, location) of every item in the set.
    const std::vector<std::pair<int16_t, uint32_t>>& Entries() const { return entries_; }

private:
    std::vector<std::pair<int16_t, uint32_t>> entries_;
};

}  // namespace tal::practice
