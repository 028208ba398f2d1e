#pragma once
// The practice server's barter traders: clicking Tobble Swapwright brings
// the barter market's offer, Ilse Cogbarter the expanded market's (so do
// the chat words "!barter" and "!barter2"); both are paid in the tonics the
// practice character carries, the expanded one also in florin. A purchase
// is checked again here: the offers, the counts, the florin and the goods
// paid; a refused one changes nothing.
#include "PracticeItems.h"
#include "network/GamePackets.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kBarterOffer = 0x0B0E;
inline constexpr uint16_t kExpandedBarterOffer = 0x0B56;
inline constexpr uint16_t kBarterClose = 0x0B12;
inline constexpr uint16_t kExpandedBarterClose = 0x0B58;
inline constexpr uint16_t kBarterPurchase = 0x0B0F;
inline constexpr uint16_t kExpandedBarterPurchase = 0x0B57;
// Sent with the end of every NPC deal, the barters' too.
inline constexpr uint32_t kBarterTraderGid = 30011;
inline constexpr uint32_t kExpandedTraderGid = 30012;

bool IsBarterWord(const std::string& line);
bool IsExpandedBarterWord(const std::string& line);
std::vector<uint8_t> BuildBarterOffer();
std::vector<uint8_t> BuildExpandedBarterOffer();

// The two traders as they stand by the start.
std::vector<tal::net::ActorInfo> BarterTraders();
// A talk request (0x0090) to one of the traders: that trader's offer; empty
// for anyone else.
std::vector<uint8_t> AnswerTraderTalk(const uint8_t* packet, size_t length);

// A purchase request of either market; true when it was paid and the goods
// put in the bag (the money too for the expanded market).
bool TakeBarterPurchase(PracticeItems& items, const uint8_t* packet, size_t length);
bool TakeExpandedBarterPurchase(PracticeItems& items, const uint8_t* packet, size_t length);

}  // namespace tal::practice
