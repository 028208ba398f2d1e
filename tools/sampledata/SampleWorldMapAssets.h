#pragma once
// The world map overlay's pictures in the sample data, drawn by our code:
// the selection frame, the route's line and end flag, the party faces, the
// dungeon icons, the sixteen search marks, the airship's trail, line and
// plane, the warp-service arrow's body and head, and the warp-service NPC
// "npc\4_f_varda6" (a two-frame sprite and its actions).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

// Adds them below "data/" (forward slashes).
void AddSampleWorldMapAssets(std::map<std::string, std::vector<uint8_t>>& files);

}  // namespace tal::tools
