#pragma once
// Actor status and effect notices: "!spheres N" circles the speaker with N
// spirit spheres (0 takes them away), "!status" puts a timed status on the
// speaker and "!status off" ends it, "!clone" sets the speaker's likeness
// beside him and "!clone off" takes it away, "!sweep" clears the speaker's
// likeness and dropped tonic from everyone's sight at once.
#include "PracticeScenarioWords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kJobSpheresOld = 0x01E1;
inline constexpr uint16_t kManagedSpheres = 0x01D0;
inline constexpr uint16_t kStatusNoticeOld = 0x0196;
inline constexpr uint16_t kStatusNotice = 0x043F;
inline constexpr uint16_t kCloneOld = 0x0A89;
inline constexpr uint16_t kClone = 0x0B05;
inline constexpr uint16_t kActorRemoved = 0x0A8A;
inline constexpr uint16_t kObjectsRemoved = 0x0B30;
inline constexpr int16_t kMostSpheres = 5;
// The word's status and how long it lasts.
inline constexpr int16_t kWordStatus = 16;
inline constexpr uint32_t kWordStatusMs = 30000;
// Likenesses of this server: above every actor id and below the ground items, one per account.
inline constexpr uint32_t kCloneBase = 0x30000000;

ScenarioReply Spheres(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument);
ScenarioReply TimedStatus(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument);
ScenarioReply Likeness(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument);
ScenarioReply Sweep(ScenarioPlayer& player, ScenarioMemory&, const std::string&);

// The count a "!spheres" asks for: 0..kMostSpheres, the most for anything else.
int16_t SphereCount(const std::string& argument);

}  // namespace tal::practice
