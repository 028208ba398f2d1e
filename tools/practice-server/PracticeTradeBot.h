#pragma once
// A trader standing on the practice map so that a lone player can trade:
// she accepts every request, offers a few tonics and some florin, locks, and
// commits once the player has locked; the trade goes through when the
// player commits too.
#include "PracticeItems.h"
#include "network/GamePackets.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

class PracticeTradeBot {
public:
    static constexpr uint32_t kGid = 40002;
    static constexpr int kX = 35, kY = 48;
    static constexpr uint16_t kOfferedIndex = 2;  // the tonics of her bag
    static constexpr int32_t kOfferedCount = 3;
    static constexpr int32_t kOfferedMoney = 250;

    static const char* Name() { return "Perrin Ashcombe"; }
    tal::net::ActorInfo Appearance() const;
    // Her requests in answer to a trade packet the server sent her.
    std::vector<std::vector<uint8_t>> React(const std::vector<uint8_t>& packet) const;

    PracticeItems bag;
};

}  // namespace tal::practice
