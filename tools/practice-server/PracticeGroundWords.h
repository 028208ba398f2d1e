#pragma once
// Ground units by chat word: "!trap" has the wanderer lay a hidden trap on
// the cell beside the speaker (in the newest form on the meadow, "!trap 3"
// or "!trap 4" in those versions, the second version on the second map),
// "!trap spring" springs it into sight with a cry over it, "!trap off" takes
// it away; "!scrawl TEXT" writes the text on the speaker's cell.
#include "PracticeScenarioWords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kGroundUnitSecond = 0x01C9;
inline constexpr uint16_t kGroundUnitThird = 0x08C7;
inline constexpr uint16_t kGroundUnitFourth = 0x099F;
inline constexpr uint16_t kGroundUnitFifth = 0x09CA;
inline constexpr uint16_t kGroundUnitSprung = 0x01AC;
inline constexpr uint16_t kGroundUnitCry = 0x0191;
inline constexpr uint16_t kGroundUnitRemoved = 0x0120;
// A trap of the kind the client shows when sprung (139..153), and the text kind.
inline constexpr int kTrapKind = 143;
inline constexpr int kScrawlKind = 176;
// The units' ids, one of each per speaker.
inline constexpr uint32_t kTrapBase = 0x30000000;
inline constexpr uint32_t kScrawlBase = 0x31000000;
inline constexpr const char* kTrapCry = "Snap!";
// What the second version's text field holds, and a scrawl's most.
inline constexpr size_t kScrawlFieldBytes = 80;
inline constexpr size_t kMostScrawl = 79;

ScenarioReply Trap(ScenarioPlayer& player, ScenarioMemory& memory, const std::string& argument);
ScenarioReply Scrawl(ScenarioPlayer& player, ScenarioMemory& memory, const std::string& argument);

// A ground unit's announcement in a version (2..5); text only for kind 176.
std::vector<uint8_t> BuildGroundUnitOf(int version, uint32_t unitId, uint32_t creatorId, int x, int y, int kind,
                                       bool visible, const std::string& text);

}  // namespace tal::practice
