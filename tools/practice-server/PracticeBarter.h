#pragma once
// The practice server's barter trader: the chat word "!barter" brings the
// barter market's offer, "!barter2" the expanded market's; both are paid in
// the tonics the practice character carries. Closing either market is only
// acknowledged by silence.
#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kBarterOffer = 0x0B0E;
inline constexpr uint16_t kExpandedBarterOffer = 0x0B56;
inline constexpr uint16_t kBarterClose = 0x0B12;
inline constexpr uint16_t kExpandedBarterClose = 0x0B58;

bool IsBarterWord(const std::string& line);
bool IsExpandedBarterWord(const std::string& line);
std::vector<uint8_t> BuildBarterOffer();
std::vector<uint8_t> BuildExpandedBarterOffer();

}  // namespace tal::practice
