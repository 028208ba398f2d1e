#pragma once
// The small windows of the sample data: the new-mail icon, the dress room's
// backdrop and its look lists, and the lantern keeper's portrait that the
// practice server shows as an NPC picture.
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

// The portrait's name as the server sends it (".bmp" added by the client).
inline constexpr const char* kSampleKeeperPortrait = "lantern_keeper";

// Adds the pictures, named below the archive's root ("data/texture/...").
void AddSampleSmallWindowAssets(std::map<std::string, std::vector<uint8_t>>& files);
// The dress room's four look-list functions, as Lua source for the main state.
std::string SampleDressRoomLua();

}  // namespace tal::tools
