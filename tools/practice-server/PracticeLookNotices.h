#pragma once
// Actor look and status notices: "!dye N" colours the speaker's hair (0..8;
// the wide form on the meadow, the byte form on the second map), "!ail" and
// "!ail off" set and clear an ailment in the speaker's state words (the wide
// option on the meadow, the narrow one on the second map), "!range N" sets
// the attack range the client reckons with (1..14), "!stats" restates the six
// base stats one by one.
#include "PracticeScenarioWords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kLookChangeWide = 0x01D7;
inline constexpr uint16_t kLookChangeByte = 0x00C3;
inline constexpr uint16_t kStateWordsNarrow = 0x0119;
inline constexpr uint16_t kStateWordsWide = 0x0229;
inline constexpr uint16_t kAttackRange = 0x013A;
inline constexpr uint16_t kBaseStat = 0x0141;
inline constexpr uint8_t kHairColourLook = 6;
inline constexpr int kMostHairColour = 8;
inline constexpr int kMostRange = 14;
inline constexpr int16_t kAilment = 1;  // the health state word's first ailment

ScenarioReply Dye(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument);
ScenarioReply Ail(ScenarioPlayer& player, ScenarioMemory& memory, const std::string& argument);
ScenarioReply Range(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument);
ScenarioReply BaseStats(ScenarioPlayer& player, ScenarioMemory&, const std::string&);

// A small number said after a word: lo..hi, else `otherwise`.
int SaidInRange(const std::string& argument, int lo, int hi, int otherwise);

}  // namespace tal::practice
