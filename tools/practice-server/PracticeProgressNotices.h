#pragma once
// Progress and setting notices: "!display" states the speaker's equipment
// display settings in the form of the map's age ("!display 1", "2", "3" ask
// for an age: two, three or four settings), "!cooldown" starts the strike's
// cooldown, "!gain" tells of experience gained, "!notice TEXT" prints a
// message of the table with the text, "!spells" offers skills to choose from.
#include "PracticeScenarioWords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kDisplaySettingsOldest = 0x0A95;
inline constexpr uint16_t kDisplaySettingsOlder = 0x0AA8;
inline constexpr uint16_t kDisplaySettings = 0x0ADC;
inline constexpr uint16_t kCooldownWithTotal = 0x0A3A;
inline constexpr uint16_t kGainLine = 0x0ACC;
inline constexpr uint16_t kFormattedMessage = 0x0A6F;
inline constexpr uint16_t kSkillChoice = 0x0AFB;
inline constexpr uint16_t kCooldownSkill = 5;  // the strike
inline constexpr uint32_t kCooldownMs = 10000;
inline constexpr uint16_t kNoticeMessage = 2962;
inline constexpr size_t kMostNoticeBytes = 80;

ScenarioReply DisplaySettings(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument);
ScenarioReply StrikeCooldown(ScenarioPlayer& player, ScenarioMemory&, const std::string&);
ScenarioReply Gain(ScenarioPlayer& player, ScenarioMemory&, const std::string&);
ScenarioReply Notice(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument);
ScenarioReply SkillChoice(ScenarioPlayer& player, ScenarioMemory&, const std::string&);

// The settings a "!display" states: 2, 3 or 4.
int DisplaySettingCount(const std::string& argument, bool olderForms);

}  // namespace tal::practice
