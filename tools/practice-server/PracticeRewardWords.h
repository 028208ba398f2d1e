#pragma once
// Small rewards and resets a word brings: "!coins N" N more of the roulette's
// first balance (1 to 100), told to the roulette window; "!unswap" empties
// the prepared swap set; "!event N" one of the three event notices (0 to 2).
#include "PracticeScenarioWords.h"

#include <cstdint>
#include <string>

namespace tal::practice {

inline constexpr uint16_t kEventNotice = 0x0A57;
inline constexpr int32_t kMostCoinsGiven = 100;
inline constexpr int32_t kMostCoins = 9999;

ScenarioReply Coins(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument);
ScenarioReply Unswap(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument);
ScenarioReply EventNotice(ScenarioPlayer&, ScenarioMemory&, const std::string& argument);

}  // namespace tal::practice
