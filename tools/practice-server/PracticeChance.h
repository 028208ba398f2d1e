#pragma once
// The chance confirmation: "!chance" tells the speaker the chance of
// tempering the blade and asks to confirm it; a yes to the question (or the
// next "!chance") tempers it (the outcome and the changed record), or says
// there is nothing to temper; a no withdraws the offer.
#include "PracticeScenarioWords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kChanceConfirm = 0x0B15;
inline constexpr uint16_t kChanceResult = 0x0B17;
inline constexpr uint16_t kChanceValue = 0x0B18;
// The player's answers to the question.
inline constexpr uint16_t kChanceYes = 0x0B16;
inline constexpr uint16_t kChanceNo = 0x0B19;
inline constexpr int16_t kPracticeChance = 5;
// The outcomes: done, and the refusal for a blade that is gone or at the most.
inline constexpr uint8_t kChanceDone = 0;
inline constexpr uint8_t kChanceNoItem = 1;

ScenarioReply Chance(ScenarioPlayer& player, ScenarioMemory& memory, const std::string&);
// An answer with no offer open changes nothing.
ScenarioReply AnswerChance(ScenarioPlayer& player, ScenarioMemory& memory, bool yes);

}  // namespace tal::practice
