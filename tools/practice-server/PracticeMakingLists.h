#pragma once
// The lists the item windows choose from: "!arrows" offers the arrows the
// speaker can make, "!craft N" the goods of making kind N (1 to 3), "!eggs"
// hands over a pet egg with the list of eggs to hatch, "!carts" the carts to
// pull (the second map offers them in the older form, whose choice comes
// back without the offer's value). Each choice is checked against what was
// offered; making costs florin and gives the goods, a hatch takes the egg.
#include "PracticeItems.h"
#include "PracticeScenarioWords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kPetEggList = 0x01A6;
inline constexpr uint16_t kHatchRequest = 0x01A7;
inline constexpr uint16_t kArrowList = 0x01AD;
inline constexpr uint16_t kArrowRequest = 0x01AE;
inline constexpr uint16_t kCartRequestOld = 0x01AF;
inline constexpr uint16_t kMakingList = 0x025A;
inline constexpr uint16_t kMakingRequest = 0x025B;
inline constexpr uint16_t kCartOfferOld = 0x097F;
inline constexpr uint16_t kCartRequest = 0x0980;
inline constexpr uint16_t kCartOffer = 0x0B3E;
inline constexpr uint32_t kPracticeEgg = 9107;
inline constexpr int32_t kMakingPrice = 100;
inline constexpr int16_t kArrowsMade = 10;
inline constexpr int32_t kHighestMakingKind = 3;

// What one connection was offered to make, hatch or pull; a new offer replaces the last.
struct MakingSession {
    int16_t kind = 0;  // 0: nothing offered; the arrows' kind otherwise
    std::vector<uint32_t> goods;
    uint16_t egg = 0;
    std::vector<uint8_t> carts;
    uint32_t cartValue = 0;
    uint8_t cart = 0;  // the cart kind chosen last: the practice carts all look alike, so nothing is told
};

ScenarioReply OfferArrows(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument);
ScenarioReply OfferMaking(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument);
ScenarioReply OfferEgg(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument);
ScenarioReply OfferCarts(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument);

// The answer to a making, hatch or cart request: what goes to the player,
// and whether the bag or purse changed. Nothing for a choice not offered.
struct MakingAnswer {
    std::vector<std::vector<uint8_t>> toPlayer;
    bool changed = false;
};
MakingAnswer AnswerMaking(uint16_t id, PracticeItems& items, MakingSession& session, const uint8_t* packet, int length);

}  // namespace tal::practice
