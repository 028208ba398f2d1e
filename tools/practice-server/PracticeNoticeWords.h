#pragma once
// Notices, marks and sounds: "!who" tells how many play on the map ("!who
// names": who they are), "!ping"
// marks the speaker's cell on the mini map ("!ping off" takes it away),
// "!bell" rings a bell at the speaker; "!echo" asks the client for a value
// back, and its answer, when it is the value asked, is told in a line.
// "!gauge" shows the nearest monster's HP in the balloon over the screen;
// "!feel N" offers the speaker's map as place N (0 to 2), and the answer
// that takes it is told in the balloon.
#include "PracticeScenarioWords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kUserCount = 0x00C2;
inline constexpr uint16_t kNameList = 0x00D4;
inline constexpr size_t kMostListedNames = 100;
inline constexpr uint16_t kPartyMark = 0x0144;
inline constexpr uint16_t kSoundNotice = 0x01D3;
inline constexpr uint16_t kEchoAsked = 0x0A29;
inline constexpr uint16_t kEchoAnswered = 0x0A2A;
inline constexpr const char* kEchoLine = "The echo came back.";
inline constexpr uint8_t kPingIndex = 0;
inline constexpr int32_t kPingShown = 1;
inline constexpr int32_t kPingGone = 2;
inline constexpr const char* kBellWave = "lantern_bell.wav";

inline constexpr uint16_t kBalloonNotice = 0x020E;
inline constexpr uint16_t kPlaceOffer = 0x0253;
inline constexpr uint16_t kPlaceAnswered = 0x0254;
inline constexpr uint8_t kBalloonTargetHp = 40;
inline constexpr uint8_t kBalloonPlaceTaken = 0;
inline constexpr int8_t kLastPlaceKind = 2;

ScenarioReply Who(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument);
ScenarioReply Ping(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument);
ScenarioReply Bell(ScenarioPlayer& player, ScenarioMemory&, const std::string&);
ScenarioReply Echo(ScenarioPlayer& player, ScenarioMemory& memory, const std::string&);
// The client's answer: the value it sent back, in decimal.
ScenarioReply EchoBack(ScenarioPlayer& player, ScenarioMemory& memory, const std::string& value);
ScenarioReply Gauge(ScenarioPlayer& player, ScenarioMemory&, const std::string&);
ScenarioReply Feel(ScenarioPlayer& player, ScenarioMemory& memory, const std::string& argument);
// The client's answer: the place kind it took, in decimal.
ScenarioReply FeelBack(ScenarioPlayer& player, ScenarioMemory& memory, const std::string& kind);

}  // namespace tal::practice
