#pragma once
// The chance confirmation: "!chance" tells the speaker the chance of
// tempering the blade and asks to confirm it; the next "!chance" tempers it
// (the outcome and the changed record), or says there is nothing to temper.
#include "PracticeScenarioWords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kChanceConfirm = 0x0B15;
inline constexpr uint16_t kChanceResult = 0x0B17;
inline constexpr uint16_t kChanceValue = 0x0B18;
inline constexpr int16_t kPracticeChance = 5;
// The outcomes: done, and the refusal for a blade that is gone or at the most.
inline constexpr uint8_t kChanceDone = 0;
inline constexpr uint8_t kChanceNoItem = 1;

ScenarioReply Chance(ScenarioPlayer& player, ScenarioMemory& memory, const std::string&);

}  // namespace tal::practice
