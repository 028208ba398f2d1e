/*
 * Keeps two Lua texts and hands them out keyed by script path. The functions look up the global
 * map_list that the config text fills, so the config has to run before either query function is
 * called.
 */
#include "SampleBookingScripts.h"

namespace tal::tools {

const char* const kSampleBookingConfig = R"(-- Regions by number: a name and maps of { name, red, green, blue }.
map_list = {
  [1] = { name = "Anywhere", maps = { { "Any map", 0, 0, 0 } } },
  [2] = { name = "Valdris Reach", maps = { { "valdris", 0, 0, 0 }, { "valdris_in", 40, 40, 160 } } },
  [3] = { name = "Southern Wilds",
          maps = { { "sample", 0, 0, 0 }, { "sample_vale", 30, 120, 30 }, { "thornmere", 150, 60, 20 } } },
}
)";

// queryMapInfo(2, 2) gives 2, 2, "valdris_in", 40, 40, 160, while index 3 of that region gives
// zeros and a nil name. An unknown region number takes the same way out instead of raising an
// error.
const char* const kSampleBookingFunctions = R"(-- No name after the last region or map ends the client's walk.
function queryRegionInfo(region)
  local entry = map_list[region]
  if entry == nil then return 0, nil end
  return region, entry.name
end

function queryMapInfo(region, index)
  local entry = map_list[region]
  if entry == nil or entry.maps[index] == nil then return 0, 0, nil, 0, 0, 0 end
  local map = entry.maps[index]
  return region, index, map[1], map[2], map[3], map[4]
end

function GetPartyBookingHelp(which)
  return "Party booking\n" ..
         "Recruit: fill in the lowest level, the place and up to six jobs, then OK.\n" ..
         "Search: set the conditions and press Find; the list shows five a page.\n" ..
         "Alarm: tick it to hear of new advertisements that fit your search."
end
)";

std::map<std::string, std::string> BuildSampleBookingScripts() {
    return {{"seekparty/party_booking_config.lub", kSampleBookingConfig},
            {"seekparty/party_booking_function.lub", kSampleBookingFunctions}};
}

}  // namespace tal::tools
