#pragma once
// The party booking scripts of the sample world, as Lua source: the region
// and map table "map_list" and the functions the booking windows call by
// name (queryRegionInfo, queryMapInfo, GetPartyBookingHelp). Region 1 is
// the list window's "anywhere"; the registration window starts at region 2.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

extern const char* const kSampleBookingConfig;
extern const char* const kSampleBookingFunctions;

// Paths below "Lua Files/" (forward slashes, ".lub") -> script text.
std::map<std::string, std::string> BuildSampleBookingScripts();

// The booking windows' buttons, row pictures and recruiting animation,
// named below the archive's root ("data/texture/...").
void AddSampleBookingAssets(std::map<std::string, std::vector<uint8_t>>& files);

}  // namespace tal::tools
