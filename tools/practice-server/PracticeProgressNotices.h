#pragma once
// Progress and setting notices: "!display" states the speaker's equipment
// display settings in the form of the map's age ("!display 1", "2", "3" ask
// for an age: two, three or four settings), "!cooldown" starts the strike's
// cooldown ("!cooldown all" states every cooldown at once), "!gain" tells of
// experience gained, "!notice TEXT" prints a message of the table with the
// text, "!spells" offers skills to choose from (the second map speaks the
// older forms of the cooldown and the choice); "!learn" adds a skill to the
// speaker's list, "!borrow" lends one for a while, "!train" raises a skill
// of the homunculus and of the mercenary one level.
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
inline constexpr uint16_t kSkillChoiceOld = 0x0442;
inline constexpr uint16_t kCooldownQuiet = 0x043E;
inline constexpr uint16_t kCooldownAll = 0x0985;
inline constexpr uint16_t kSkillAdded = 0x07E1;
inline constexpr uint16_t kExtraSkill = 0x0147;
inline constexpr uint16_t kHomunSkillUpdate = 0x0239;
inline constexpr uint16_t kMercSkillUpdate = 0x029E;
inline constexpr uint16_t kCooldownWardSkill = 12;  // the ward
inline constexpr uint16_t kLearnedSkill = 7;
inline constexpr uint16_t kBorrowedSkill = 28;
inline constexpr int16_t kBorrowedLevel = 2;
inline constexpr uint16_t kTrainedHomunSkill = 8001;  // the first of the companions' lists at entry
inline constexpr uint16_t kTrainedMercSkill = 8201;
inline constexpr int kMostCompanionLevel = 5;
inline constexpr uint32_t kSkillChoiceValue = 1;
inline constexpr uint16_t kCooldownSkill = 5;  // the strike
inline constexpr uint32_t kCooldownMs = 10000;
inline constexpr uint16_t kNoticeMessage = 2962;
inline constexpr size_t kMostNoticeBytes = 80;

ScenarioReply DisplaySettings(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument);
ScenarioReply StrikeCooldown(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument);
// The line of experience gained (base, job) the player's chat shows.
std::vector<uint8_t> BuildGainLine(uint32_t accountId, int32_t base, int32_t job);
ScenarioReply Gain(ScenarioPlayer& player, ScenarioMemory&, const std::string&);
ScenarioReply Notice(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument);
ScenarioReply SkillChoice(ScenarioPlayer& player, ScenarioMemory&, const std::string&);
ScenarioReply LearnSkill(ScenarioPlayer& player, ScenarioMemory&, const std::string&);
ScenarioReply BorrowSkill(ScenarioPlayer& player, ScenarioMemory&, const std::string&);
ScenarioReply TrainCompanions(ScenarioPlayer& player, ScenarioMemory& memory, const std::string&);

// The settings a "!display" states: 2, 3 or 4.
int DisplaySettingCount(const std::string& argument, bool olderForms);

}  // namespace tal::practice
