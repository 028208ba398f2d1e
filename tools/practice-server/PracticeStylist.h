#pragma once
// The practice map's stylist, Wenna Combright: a click opens the styling
// shop (the open-window notice of kind 1). A purchase is checked here
// against the sample catalogue's own prices, the character's florin and the
// coupon it may need; a paid one changes the character's look, which the
// look-change notices tell the client, and is answered with its result.
#include "PracticeItems.h"
#include "network/GamePackets.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kStylingOpenNotice = 0x0A69;
inline constexpr uint16_t kStylingPurchase = 0x0AFC;
inline constexpr uint16_t kStylingResult = 0x0A47;
inline constexpr uint16_t kStylingClose = 0x0A48;
inline constexpr uint32_t kStylistGid = 30561;

tal::net::ActorInfo Stylist();
// A talk request (0x0090) to the stylist.
bool IsStylistTalk(const uint8_t* packet, size_t length);
std::vector<uint8_t> BuildStylingOpen();

struct StylingSale {
    uint8_t result = 1;  // 0 done, 1 refused (money, coupon), 2 not sold here
    // The look-change notices of a done purchase, for everyone who sees the character.
    std::vector<std::vector<uint8_t>> lookChanges;
};
// Checks and applies a purchase request of the account's character.
StylingSale TakeStylingPurchase(tal::net::CharacterRecord& character, uint32_t accountId, PracticeItems& items,
                                const uint8_t* packet, size_t length);
std::vector<uint8_t> BuildStylingResult(uint8_t result);

}  // namespace tal::practice
