#pragma once
// The effect family's data scripts of the sample set, as Lua source: which
// effects are drawn with effects switched off, and the hat effects (their
// table, animations and head offsets).
#include <map>
#include <string>

namespace tal::tools {

// The effect drawn even while effects are switched off.
constexpr int kSampleForcedEffect = 1025;

// Adds the scripts (paths below the archive's root, forward slashes).
void AddSampleEffectScripts(std::map<std::string, std::string>& files);

}  // namespace tal::tools
