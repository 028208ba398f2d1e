#pragma once
// The fixed job display names and the service overrides, by class id
// (inclusive ranges).
#include "gamestate/LookWordLists.h"

namespace tal::looks {

extern const JobWord kFixedJobNames[];
extern const size_t kFixedJobNamesCount;
extern const JobWord kCompanionJobNames[];
extern const size_t kCompanionJobNamesCount;
extern const JobWord kJobNamesService0[];
extern const size_t kJobNamesService0Count;
extern const JobWord kJobNamesService1[];
extern const size_t kJobNamesService1Count;
extern const JobWord kJobNamesService2[];
extern const size_t kJobNamesService2Count;
extern const JobWord kJobNamesService6[];
extern const size_t kJobNamesService6Count;
extern const JobWord kJobNamesService7[];
extern const size_t kJobNamesService7Count;
extern const JobWord kJobNamesService19[];
extern const size_t kJobNamesService19Count;

}  // namespace tal::looks
