#pragma once
// Notices, marks and sounds: "!who" tells how many play on the map, "!ping"
// marks the speaker's cell on the mini map ("!ping off" takes it away),
// "!bell" rings a bell at the speaker.
#include "PracticeScenarioWords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kUserCount = 0x00C2;
inline constexpr uint16_t kPartyMark = 0x0144;
inline constexpr uint16_t kSoundNotice = 0x01D3;
inline constexpr uint8_t kPingIndex = 0;
inline constexpr int32_t kPingShown = 1;
inline constexpr int32_t kPingGone = 2;
inline constexpr const char* kBellWave = "lantern_bell.wav";

ScenarioReply Who(ScenarioPlayer& player, ScenarioMemory&, const std::string&);
ScenarioReply Ping(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument);
ScenarioReply Bell(ScenarioPlayer& player, ScenarioMemory&, const std::string&);

}  // namespace tal::practice
