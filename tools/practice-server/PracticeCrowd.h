#pragma once
// The appearance packets of every age: "!crowd" brings three neighbours into
// the speaker's sight, one appearing, one standing and one walking, in the
// forms of the server's age (the meadow's newest, the second map's older);
// "!crowd 1", "!crowd 2" and "!crowd 3" ask for an age. Said again, the same
// three neighbours come back; "!sweep" takes them away.
#include "PracticeScenarioWords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

inline constexpr int kCrowdSize = 3;
// Neighbours of this server: below the likenesses, three per account.
inline constexpr uint32_t kCrowdBase = 0x20000000;
inline constexpr int kNewestAppearance = 3;
inline constexpr int kOlderAppearance = 2;

ScenarioReply Crowd(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument);
// The age a "!crowd" asks for: 1..3, else the map's.
int CrowdVersion(const std::string& argument, bool olderForms);
uint32_t CrowdGid(uint32_t accountId, int i);

}  // namespace tal::practice
