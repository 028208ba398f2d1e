#pragma once
// The pictures and animations of the sample map's placed effects: the
// textures the fountain, spark and rune kinds read under their fixed names,
// the ".str" animations of the effect ids placed by the start, of the
// effect a character window shows and of the two hat effects, and the
// textures those animations name. Every picture is drawn here.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

// An animation file by effect id, as the ".str" folder holds it.
struct SampleStrFile {
    int effectId;
    const char* file;
};

// The placed ".str" effects of the sample map and the one a character
// window launches.
inline constexpr SampleStrFile kSampleStrFiles[] = {
    {998, "red_cross.str"},
    {1611, "blue_wave\\ef_mon_electric.str"},
    {1090, "Arrows_Effect_finish\\pol.str"},
};

// The hat effects' animations, by hat index 1 and 2 (effect ids 1935, 1936).
inline constexpr const char* kSampleHatFiles[] = {"hat_effect\\ember_crown.str", "hat_effect\\drifting_motes.str"};

// File names below "data/" (forward slashes) -> contents; a name two
// families draw differently goes to clashes.
std::map<std::string, std::vector<uint8_t>> BuildSampleEffects(std::vector<std::string>& clashes);

}  // namespace tal::tools
