#pragma once
// Travel and targeting words: "!aim N" puts the cursor in one of the four
// target modes (1 the tamer's lure, 2 and 3 the two marks, 4 the touch),
// and the taming window's request is answered by how the lure went; "!pass
// N" hands the speaker a travel pass of N days ("!pass off" revokes it),
// "!ward" ("!ward off") puts the warding status on the speaker, "!ship N"
// answers the airship window, "!guide NAME" names the speaker's guide, and
// "!arrived" ends a guidance with its fixed line.
#include "PracticeScenarioWords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kAimLure = 0x019E;
inline constexpr uint16_t kAimMark = 0x01E4;
inline constexpr uint16_t kAimMarkOther = 0x01F8;
inline constexpr uint16_t kAimTouch = 0x08B4;
inline constexpr uint16_t kTameRequest = 0x019F;
inline constexpr uint16_t kTameResult = 0x01A0;
inline constexpr uint16_t kPassGranted = 0x0ADE;
inline constexpr uint16_t kPassState = 0x096B;
inline constexpr uint16_t kWardStatus = 0x0AF5;
inline constexpr uint16_t kShipAnswer = 0x0A4A;
inline constexpr uint16_t kGuideName = 0x01E6;
inline constexpr uint16_t kGuideQuiet = 0x0AC3;
inline constexpr uint16_t kGuideEnded = 0x08CE;
inline constexpr int32_t kLongestPassDays = 365;
inline constexpr uint32_t kHighestShipAnswer = 5;
inline constexpr size_t kGuideNameBytes = 24;

ScenarioReply Aim(ScenarioPlayer&, ScenarioMemory&, const std::string& argument);
// The answer to a lure thrown at an actor (0x019F): whether it took.
std::vector<uint8_t> BuildTameResult(bool took);
ScenarioReply TravelPass(ScenarioPlayer&, ScenarioMemory&, const std::string& argument);
ScenarioReply Ward(ScenarioPlayer&, ScenarioMemory&, const std::string& argument);
ScenarioReply ShipAnswer(ScenarioPlayer&, ScenarioMemory&, const std::string& argument);
ScenarioReply Guide(ScenarioPlayer&, ScenarioMemory&, const std::string& argument);
// "!arrived": a guidance ended ("!navi" starts one).
ScenarioReply GuideEnded(ScenarioPlayer&, ScenarioMemory&, const std::string&);

}  // namespace tal::practice
