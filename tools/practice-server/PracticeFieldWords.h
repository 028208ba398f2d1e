#pragma once
// Words of the field around the speaker: "!reach" tells that the nearest
// monster stands beyond the speaker's reach, "!mire N" gives the cell east
// of the speaker kind N ("!mire off" gives it back its own), "!summon" asks
// for a summoned helper the practice map has none of, "!herald TEXT" hands
// a notice of the herald on, "!caution" the fixed caution line, "!health"
// the nearest monster's HP as a gauge of twentieths over it. "!bolt" and "!burst"
// are the neighbour's bolt at the speaker and its burst on his cell (on the
// second map the speaker's own, in the older forms): a few HP lost, never
// the last one.
#include "PracticeScenarioWords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kOutOfReach = 0x0139;
inline constexpr uint16_t kCellKind = 0x0192;
inline constexpr uint16_t kSummonResult = 0x0A17;
inline constexpr uint16_t kHeraldNotice = 0x0B20;
inline constexpr uint16_t kCautionLine = 0x010D;
inline constexpr uint16_t kHealthTwentieths = 0x0A36;
// The practice character fights hand to hand.
inline constexpr int16_t kHandReach = 1;
// The kinds a cell of the sample map may have.
inline constexpr int32_t kHighestCellKind = 5;
// The summon's answer: nothing of that name on this map.
inline constexpr uint32_t kSummonNotFound = 2;
inline constexpr uint8_t kHeraldKind = 1;
inline constexpr uint16_t kHeraldColour = 7;
inline constexpr size_t kHeraldTextBytes = 266;
inline constexpr uint16_t kSkillUseShort = 0x011A;
inline constexpr uint16_t kSkillUse = 0x09CB;
inline constexpr uint16_t kSkillHitOld = 0x0114;
inline constexpr uint16_t kSkillHitAtCell = 0x0115;
inline constexpr uint16_t kSkillHitWide = 0x01DE;
inline constexpr uint16_t kBoltSkill = 8;
inline constexpr uint16_t kBurstSkill = 62;
inline constexpr int16_t kBoltDamage = 9;

ScenarioReply Reach(ScenarioPlayer& player, ScenarioMemory&, const std::string&);
ScenarioReply Mire(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument);
ScenarioReply Summon(ScenarioPlayer&, ScenarioMemory&, const std::string&);
ScenarioReply Herald(ScenarioPlayer&, ScenarioMemory&, const std::string& argument);
ScenarioReply Caution(ScenarioPlayer&, ScenarioMemory&, const std::string&);
ScenarioReply Health(ScenarioPlayer& player, ScenarioMemory&, const std::string&);
ScenarioReply Bolt(ScenarioPlayer& player, ScenarioMemory&, const std::string&);
ScenarioReply Burst(ScenarioPlayer& player, ScenarioMemory&, const std::string&);

}  // namespace tal::practice
