#pragma once
// The world map's data in the sample set: one invented world, "Ellowen
// Reach", drawn as a continent picture by our code, with an area field of the
// practice and navigation maps, a dungeon field, the airship stops of both
// routes; the five world-view scripts; the warp-service destinations with two
// mini-map offsets; and the display names of those maps.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

// The background picture's size and its name below the interface folder.
constexpr int kSampleWorldViewWidth = 640;
constexpr int kSampleWorldViewHeight = 512;
extern const char* const kSampleWorldViewBitmap;

// One map of the sample world: field id, world file name, rectangle on the
// picture, display name.
struct SampleWorldViewMap {
    int field;
    const char* name;
    int left, top, right, bottom;
    const char* display;
};
extern const std::vector<SampleWorldViewMap> kSampleWorldViewMaps;

// Paths below "Lua Files/" (forward slashes, ".lub") -> script text: the
// five "worldviewdata/worldviewdata_*" files and
// "DataInfo/VardaMoveMapServiceList".
std::map<std::string, std::string> BuildSampleWorldViewScripts();

// The picture (below "data/texture/") and "data/mapNameTable.txt".
void AddSampleWorldViewAssets(std::map<std::string, std::vector<uint8_t>>& files);
std::vector<uint8_t> DrawSampleWorldViewPicture();

}  // namespace tal::tools
