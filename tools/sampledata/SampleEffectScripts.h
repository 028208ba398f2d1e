#pragma once
// The effect family's data scripts of the sample set, as Lua source: which
// effects are drawn with effects switched off, the hat effects (their table,
// animations and head offsets) and the sample map's effect-tool tables.
#include <map>
#include <string>

namespace tal::tools {

// The effect drawn even while effects are switched off.
constexpr int kSampleForcedEffect = 1025;

// What the sample map's effect-tool tables give its placed effects: the
// fountain (the first placed emitter) a colour in place of the kind's white
// and a rising, falling spray in scale with the map's figures; the cycling
// picture a size and lift to match.
constexpr int kSampleFountainColour[3] = {110, 190, 255};
constexpr int kSampleBeaconSize = 12;
constexpr float kSampleBeaconLift = -16.0f;

// Adds the scripts (paths below the archive's root, forward slashes).
void AddSampleEffectScripts(std::map<std::string, std::string>& files);

}  // namespace tal::tools
