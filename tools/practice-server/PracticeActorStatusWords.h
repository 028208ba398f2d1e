#pragma once
// Actor status and effect notices: "!spheres N" circles the speaker with N
// spirit spheres (0 takes them away), "!status" puts a timed status on the
// speaker and "!status off" ends it, "!clone" sets the speaker's likeness
// beside him and "!clone off" takes it away, "!sweep" clears the speaker's
// likeness, dropped tonic and crowd from everyone's sight at once. "!orbs N" and
// "!rings N" are the counted effects of other forms, "!hold" lets the
// wanderer hold the speaker ("!hold off" lets go), "!mark" ("!mark off") sets
// the speaker's marks, "!say TEXT" puts a line over the speaker's head,
// "!pose" restates the speaker's state words, "!number N" shows a number
// over him, "!nudge" and "!signal" the actor notices, "!flash" the flash of
// the crowd effect.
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
inline constexpr uint16_t kStatusStart = 0x08FF;
inline constexpr uint16_t kStatusValues = 0x0A3B;
inline constexpr uint16_t kSpheres = 0x0440;
inline constexpr uint16_t kCountedEffect = 0x08CF;
inline constexpr uint16_t kEffectByCode = 0x019B;
inline constexpr uint16_t kCrowdEffect = 0x01EA;
inline constexpr uint16_t kNumberEffect = 0x0284;
inline constexpr uint16_t kActorStateWords = 0x028A;
inline constexpr uint16_t kHold = 0x01D1;
inline constexpr uint16_t kActorNudge = 0x08D2;
inline constexpr uint16_t kActorText = 0x08B3;
inline constexpr uint16_t kPlayerSignal = 0x0AB8;
inline constexpr int16_t kMostSpheres = 5;
inline constexpr uint16_t kOrbKind = 1;
// The code that arms the crowd effect, and the longest line over a head.
inline constexpr uint32_t kCrowdCode = 4;
inline constexpr size_t kMostSaidBytes = 80;
inline constexpr int32_t kNumberEffectId = 1;
// The word's status and how long it lasts.
inline constexpr int16_t kWordStatus = 16;
inline constexpr uint32_t kWordStatusMs = 30000;
// Likenesses of this server: above every actor id and below the ground items, one per account.
inline constexpr uint32_t kCloneBase = 0x30000000;

ScenarioReply Spheres(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument);
ScenarioReply TimedStatus(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument);
ScenarioReply Likeness(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument);
ScenarioReply Sweep(ScenarioPlayer& player, ScenarioMemory&, const std::string&);
ScenarioReply Orbs(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument);
ScenarioReply Rings(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument);
ScenarioReply Hold(ScenarioPlayer& player, ScenarioMemory& memory, const std::string& argument);
ScenarioReply Marks(ScenarioPlayer& player, ScenarioMemory& memory, const std::string& argument);
ScenarioReply SayOverHead(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument);
ScenarioReply Pose(ScenarioPlayer& player, ScenarioMemory&, const std::string&);
ScenarioReply NumberOverHead(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument);
ScenarioReply Nudge(ScenarioPlayer& player, ScenarioMemory&, const std::string&);
ScenarioReply Signal(ScenarioPlayer& player, ScenarioMemory&, const std::string&);
ScenarioReply Flash(ScenarioPlayer& player, ScenarioMemory&, const std::string&);
// The number a "!number" shows: -9999..9999, 0 for anything else.
int32_t SaidNumber(const std::string& argument);

// The count a "!spheres" asks for: 0..kMostSpheres, the most for anything else.
int16_t SphereCount(const std::string& argument);

}  // namespace tal::practice
