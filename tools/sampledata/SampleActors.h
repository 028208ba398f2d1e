#pragma once
// The classes of the actors the practice server puts on the sample map, and
// the sprite names the sample data gives them: the server and the data must
// agree on both.
#include <cstdint>

namespace tal::tools {

struct SampleActorClass {
    int16_t job;
    const char* sprite;  // the job name, and so the sprite file's name
};

// The keeper who stands by the start.
constexpr SampleActorClass kSampleNpc = {112, "lantern_keeper"};
// The wandering monsters, one class each.
constexpr SampleActorClass kSampleMonsters[] = {
    // Their job names name them where no name card does (a probe's
    // answer): they read as names.
    {1301, "Bramblehop"},
    {1302, "Mossback"},
    {1303, "Thistlewing"},
};
// What every class without a name of its own is drawn as.
constexpr const char* kSampleDefaultSprite = "waymark";

}  // namespace tal::tools
