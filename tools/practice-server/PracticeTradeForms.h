#pragma once
// The trade as the second map's server speaks it: the request and the answer
// carry the partner's character number and level (0x01F4, 0x01F5), an offer
// its options (0x0A09), and an offer of equipment also where it is worn and
// its look (0x0A96). The trade itself runs in the meadow's forms; each packet
// is put in the receiver's form as it leaves.
#include "network/ItemPackets.h"

#include <cstdint>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kTradeAskedNewer = 0x01F4;
inline constexpr uint16_t kTradeAnsweredNewer = 0x01F5;
inline constexpr uint16_t kTradeOfferWithOptions = 0x0A09;
inline constexpr uint16_t kTradeOfferWorn = 0x0A96;

struct TradePartnerFacts {
    uint32_t number = 0;  // the partner's character id; 0 for one without
    uint16_t level = 0;
    // The partner's item of the offer's item id, when the partner holds one.
    const tal::net::ListItem* item = nullptr;
};

// The meadow's 0x00E5, 0x00E7 or 0x080F in the second map's form; other
// packets, and ones too short for their form, unchanged.
std::vector<uint8_t> TradeInSecondMapForm(const std::vector<uint8_t>& bytes, const TradePartnerFacts& partner);

}  // namespace tal::practice
