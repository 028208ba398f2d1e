#pragma once
// A trader standing on the practice map so that a lone player can trade:
// she accepts every request, offers a few tonics and some florin, locks, and
// commits once the player has locked; the trade goes through when the
// player commits too. Each account trades with goods of its own: one
// player's trades never empty what she has for the others.
#include "PracticeItems.h"
#include "network/GamePackets.h"

#include <cstddef>
#include <cstdint>
#include <map>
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
    // What she holds for trades with the account: a bag of her own for each
    // account in this run, made at its first trade; null for no account, or
    // for a new one once she keeps bags for as many as she may.
    PracticeItems* BagFor(uint32_t account);

    static constexpr size_t kMaxPartners = 4096;

private:
    std::map<uint32_t, PracticeItems> bags_;  // by account
};

}  // namespace tal::practice
