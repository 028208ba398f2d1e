/*
 * Generates the sample world map from one table: Lua scripts that describe it, its background
 * picture, small map previews and a text table of display names. The scripts and pictures both
 * read kSampleWorldViewMaps, so a rectangle edited there moves in the Lua rows and in the painted
 * image together, while the field rectangles in the table script are written by hand. Both entry
 * points only fill in-memory maps from path to content, and their order does not matter. Inside
 * the scripts, the list row names its two tables as strings, and the query functions find those
 * tables through Lua's globals.
 */
#include "SampleWorldViewScripts.h"

#include "SampleMap.h"

#include <cmath>
#include <string>
#include <vector>

namespace tal::tools {

// The extern declaration in the header gives this constant external linkage; a namespace-scope
// const would otherwise be private to this file. The same name is spelled out again in the list
// script and in the path of the picture, so a rename has to touch all three.
const char* const kSampleWorldViewBitmap = "worldview_interface\\wv_ellowen.bmp";

// Right and bottom are exclusive when drawn, so two maps can share the edge at x = 270 without
// overlapping. A field id below 100 selects the dungeon look in the drawing code. The vector is
// built at run time during static initialisation, so static initialisers in other source files
// must not rely on it.
const std::vector<SampleWorldViewMap> kSampleWorldViewMaps = {
    // The plains around the practice maps (an area field).
    {101, "valdris.rsw", 200, 180, 270, 240, "Valdris"},
    {101, "sample.rsw", 270, 180, 340, 240, "Practice Meadow"},
    {101, "sample_vale.rsw", 270, 240, 340, 300, "Practice Vale"},
    {101, "thornmere.rsw", 200, 240, 270, 300, "Thornmere Fields"},
    // The guildhall under the town (a dungeon field, drawn as an icon).
    {1, "valdris_in.rsw", 215, 146, 245, 172, "Valdris Guildhall"},
    // The airship stops (a second area field).
    {102, "ironmere.rsw", 380, 120, 440, 170, "Ironmere"},
    {102, "lumenhall.rsw", 470, 70, 530, 120, "Lumenhall"},
    {102, "skyhold.rsw", 420, 220, 480, 270, "Skyhold"},
    {102, "hollin.rsw", 500, 300, 560, 350, "Hollin"},
    {102, "portwen.rsw", 110, 330, 170, 380, "Portwen"},
    {102, "sky_fild12.rsw", 300, 390, 360, 440, "Skyreach Field"},
};

namespace {

// "data/texture/유저인터페이스/" (UTF-8 on disk).
const std::string kWorldViewAssetUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";

// Builds Lua rows such as { 101, "valdris.rsw", 200, 180, 270, 240 }, in the column order that
// querymaptable_load returns as m[1] to m[6]. Names go in unescaped, so they must hold no quote or
// backslash.
std::string WorldViewMapRows() {
    std::string rows;
    for (const SampleWorldViewMap& map : kSampleWorldViewMaps)
        rows += "  { " + std::to_string(map.field) + ", \"" + map.name + "\", " + std::to_string(map.left) + ", " +
                std::to_string(map.top) + ", " + std::to_string(map.right) + ", " + std::to_string(map.bottom) +
                " },\n";
    return rows;
}

// The key is the world file name, because querymaptable_load looks a label up by m[2] and not by
// position. The note falls through in order: the town itself, then field 1, then "Lv 1-20" for the
// rest, airship stops included.
std::string WorldViewLabels() {
    std::string rows;
    for (const SampleWorldViewMap& map : kSampleWorldViewMaps) {
        const bool town = map.field == 101 && std::string(map.name) == "valdris.rsw";
        rows += "  [\"" + std::string(map.name) + "\"] = { \"" + map.display + "\", \"" +
                (town ? "Town" : map.field == 1 ? "Lv 15-25" : "Lv 1-20") + "\" },\n";
    }
    return rows;
}

// The index goes straight into the Lua table, so valid rows start at 1. An unknown table name or a
// row past the end takes the same path and yields the nil name. A map without a label still counts
// as a row and gets two empty strings, so a forgotten label does not cut the list short.
const char* const kWorldViewQueries = R"(
-- The client reads the lists line by line; a nil name ends each.
function queryWorld_List(i)
  local w = WorldViewList[i]
  if w == nil then return nil, nil, nil, nil end
  return w[1], w[2], w[3], w[4]
end

function querymaptable_load(tableName, i)
  local t = _G[tableName]
  local m = type(t) == "table" and t[i] or nil
  if m == nil then return 0, nil, 0, 0, 0, 0, nil, nil end
  local text = WorldViewText[m[2]] or { "", "" }
  return m[1], m[2], m[3], m[4], m[5], m[6], text[1], text[2]
end

function queryfieldtable_load(tableName, i)
  local t = _G[tableName]
  local f = type(t) == "table" and t[i] or nil
  if f == nil then return 0, 0, 0, 0, 0, nil, nil end
  return f[1], f[2], f[3], f[4], f[5], f[6], f[7]
end
)";

// In searchColours only 0 and 10 have written keys; the five entries between them take 1 to 5 by
// position, so entry 3 gives 240, 220, 80. An entry outside the table, such as 7, falls back to
// black rather than raising an error.
const char* const kWorldViewStyle = R"(
-- Colours are r, g, b (and alpha); font sizes one per screen-size class.
function Get_Worldview_info_Dungeon() return 255, 210, 120, 220 end
function Get_Worldview_info_Dungeon_FontColor() return 255, 240, 200, 30, 20, 10 end
function Get_Worldview_info_Dungeon_FontSize() return 10, 11, 12, 13 end
function Get_Worldview_info_Dungeon_SelectColor() return 255, 200, 60 end
function Get_Worldview_info_Mob_Color() return 255, 255, 255, 0, 0, 0 end
function Get_Worldview_info_Mob_font() return 10, 11, 12, 12 end
function Get_Worldview_info_MobLv_Color() return 200, 230, 255, 0, 0, 0 end
function Get_Worldview_info_MobLv_font() return 9, 10, 11, 11 end
function Get_Worldview_info_BoxLine_Color() return 40, 40, 40 end
function Get_Worldview_info_Sreach_Alpha() return 90, 110, 120, 130, 140, 150, 120 end
local searchColours = {
  [0] = { 255, 255, 255 }, { 120, 220, 120 }, { 180, 230, 90 }, { 240, 220, 80 }, { 250, 160, 60 },
  { 240, 80, 60 }, [10] = { 90, 160, 255 },
}
function Get_Worldview_info_Sreach_Color(entry)
  local c = searchColours[entry] or { 0, 0, 0 }
  return c[1], c[2], c[3]
end
function Get_Worldview_info_Run() return 255, 120, 40, 110 end
function Get_Worldview_info_Run_fontColor() return 255, 255, 255, 0, 0, 0 end
function Get_Worldview_info_Run_font() return 10, 11, 12, 12 end
function Get_Worldview_info_SelectBox_Color() return 255, 255, 120, 90 end
)";

// Each reader flattens its table into calls of a function the host must have registered
// beforehand: seven calls for the destinations (3 + 3 + 1) and two for the offsets. ipairs stops
// at the first nil, so a gap in a list would drop what follows it.
const char* const kWorldViewWarpService = R"(
-- Where the warp service of a map sends the player, and the mini map's
-- position offsets of two maps.
VardaMoveMapService = {
  { "sample.rsw", { "valdris.rsw", "thornmere.rsw", "skyhold.rsw" } },
  { "skyhold.rsw", { "lumenhall.rsw", "hollin.rsw", "sample_vale.rsw" } },
  { "valdris.rsw", { "portwen.rsw" } },
}
VardaMiniMapPos = {
  { "valdris.rsw", 4, -6 },
  { "skyhold.rsw", -3, 2 },
}

function ReadVardaMoveMapServiceInfo()
  for _, row in ipairs(VardaMoveMapService) do
    for _, destination in ipairs(row[2]) do
      AddItmeTovardaServiceMapList(row[1], destination)
    end
  end
end

function ReadVardaMiniMapPosInfo()
  for _, row in ipairs(VardaMiniMapPos) do
    AddItmeToExceptionMiniMapPosList(row[1], row[2], row[3])
  end
end
)";

// Inside the blob of ellipses (centre x, y, radius x, y)?
struct WorldViewBlob {
    // The radii are divisors in WorldViewOnLand and must not be zero.
    float x, y, rx, ry;
};
// Scales the offset by the radii so that the ellipse becomes a unit circle. For a centre of 270
// and a radius of 120, x = 330 on the centre row gives 0.5 squared, 0.25, and is inside; x = 390
// gives exactly 1 and is outside that blob. Overlapping blobs merge, since one hit is enough.
bool WorldViewOnLand(float x, float y, const std::vector<WorldViewBlob>& blobs) {
    for (const WorldViewBlob& b : blobs) {
        const float dx = (x - b.x) / b.rx, dy = (y - b.y) / b.ry;
        if (dx * dx + dy * dy < 1.0f) return true;
    }
    return false;
}

}  // namespace

std::map<std::string, std::string> BuildSampleWorldViewScripts() {
    std::map<std::string, std::string> files;
    // This script has to run before the list script, which indexes WorldViewWorldName while it
    // loads.
    files["worldviewdata/worldviewdata_Language.lub"] =
        "-- Labels and level notes of the maps, by world file name.\nWorldViewWorldName = { \"Ellowen Reach\" }\n"
        "WorldViewText = {\n" +
        WorldViewLabels() + "}\n";
    // Four backslashes here become two in the Lua source and one in the Lua string, which then
    // equals kSampleWorldViewBitmap. The two table names must match the globals that the table
    // script defines.
    files["worldviewdata/worldviewdata_list.lub"] =
        "-- World name, map table, field table, background picture.\nWorldViewList = {\n"
        "  { WorldViewWorldName[1], \"wv_ellowen_maps\", \"wv_ellowen_fields\", \"worldview_interface\\\\wv_ellowen.bmp\" "
        "},\n}\n";
    // The two area field rectangles enclose their maps with a margin of 10: the maps of field 101
    // span 200 to 340 by 180 to 300, and the field is 190 to 350 by 170 to 310. Moving a map
    // outward means widening its field by hand.
    files["worldviewdata/worldviewdata_table.lub"] =
        "-- Field id (below 100: a dungeon), map, rectangle on the picture.\nwv_ellowen_maps = {\n" +
        WorldViewMapRows() +
        "}\n-- Field id, rectangle, name, second text.\nwv_ellowen_fields = {\n"
        "  { 101, 190, 170, 350, 310, \"Valdris Plains\", \"Lv 1-20\" },\n"
        "  { 1, 215, 146, 245, 172, \"Valdris Guildhall\", \"Lv 15-25\" },\n"
        "  { 102, 100, 60, 570, 450, \"The Sky Route\", \"Airship stops\" },\n}\n";
    files["worldviewdata/worldviewdata_f.lub"] = kWorldViewQueries;
    files["worldviewdata/worldviewdata_Info.lub"] = kWorldViewStyle;
    files["DataInfo/VardaMoveMapServiceList.lub"] = kWorldViewWarpService;
    return files;
}

std::vector<uint8_t> DrawSampleWorldViewPicture() {
    const std::vector<WorldViewBlob> land = {
        {270, 235, 120, 95}, {200, 340, 110, 70},  {340, 400, 90, 55},
        {470, 200, 95, 130}, {520, 320, 70, 60},   {480, 95, 70, 45},
    };
    // Layers are decided per pixel from the top down: map rectangles, then land, then sea.
    return EncodeBmp24(kSampleWorldViewWidth, kSampleWorldViewHeight, [&](int x, int y) -> uint32_t {
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        for (const SampleWorldViewMap& map : kSampleWorldViewMaps) {
            if (x < map.left || x >= map.right || y < map.top || y >= map.bottom) continue;
            // The border lies inside the rectangle, so neighbours keep one each: Valdris ends with
            // column 269 and the meadow begins with column 270, a line two pixels wide.
            const bool edge = x == map.left || x == map.right - 1 || y == map.top || y == map.bottom - 1;
            if (edge) return 0x4A3A22;
            return map.field < 100 ? 0x6A5A48 : 0x86B062;
        }
        if (WorldViewOnLand(fx, fy, land)) {
            // Low hills in bands across the land.
            const float hill = std::sin(fx * 0.05f) * std::cos(fy * 0.04f);
            return hill > 0.5f ? 0x6E9450 : 0x78A458;
        }
        // The sea, darker away from the coast.
        const int shade = 40 + (y * 40) / kSampleWorldViewHeight;
        // The shade comes from the row alone, 40 at the top to 79 at the bottom. The lowest byte
        // therefore stays within 184 to 223 and cannot carry into the next one.
        return static_cast<uint32_t>(0x20 << 16 | (0x50 + shade / 2) << 8 | (0x90 + shade));
    });
}

namespace {

// A map's small picture ("map\<name>.bmp", the world map's preview of it):
// its ground, a path across it and, for a town or a hall, the roofs.
std::vector<uint8_t> DrawSampleMapPreview(const SampleWorldViewMap& map, size_t index) {
    constexpr int kSide = 128;
    const bool built = map.field < 100 || std::string(map.name) == "valdris.rsw";
    const uint32_t ground = map.field < 100 ? 0x6A5A48 : map.field == 102 ? 0x7C9CB4 : 0x78A458;
    // The table position shifts the phase of the path's wave, from 0.35 to 0.65 in four steps, so
    // that previews next to each other in the table differ.
    const float bend = 0.35f + 0.1f * static_cast<float>(index % 4);
    return EncodeBmp24(kSide, kSide, [=](int x, int y) -> uint32_t {
        if (x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1) return 0x3C342C;
        // The path swings 20 pixels either way around the middle row, so its centre stays between
        // 44 and 84. It is tested before the roofs and so cuts through them.
        const float path = std::sin(static_cast<float>(x) * 0.05f + bend) * 20.0f + kSide / 2;
        if (std::abs(static_cast<float>(y) - path) < 4.0f) return 0xC8B48C;
        // Roofs sit on a grid of 24-pixel cells, in those where column plus row divides by 3, with
        // a gap of five pixels at the left and top. At (30, 55) the cell is 1 + 2 = 3 and the
        // offsets are 6 and 7, so it is roof; at (30, 50) the row offset is 2, so it is ground.
        if (built && (x / 24 + y / 24) % 3 == 0 && x % 24 > 4 && y % 24 > 4) return 0xA04C3C;
        return ground;
    });
}

}  // namespace

void AddSampleWorldViewAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    files[kWorldViewAssetUi + "worldview_interface/wv_ellowen.bmp"] = DrawSampleWorldViewPicture();
    // Every map of the world view has its picture; the practice maps' are the
    // mini map's own (SampleMiniMapAssets).
    for (size_t i = 0; i < kSampleWorldViewMaps.size(); ++i) {
        const SampleWorldViewMap& map = kSampleWorldViewMaps[i];
        // Cuts at the last dot, "valdris_in.rsw" to "valdris_in"; a name without a dot would be
        // kept whole.
        const std::string stem = std::string(map.name).substr(0, std::string(map.name).rfind('.'));
        if (stem == "sample" || stem == "sample_vale") continue;
        // The index counts the skipped maps too, so a preview's wave depends on its place in the
        // table.
        files[kWorldViewAssetUi + "map/" + stem + ".bmp"] = DrawSampleMapPreview(map, i);
    }
    // The map information table: a world-view map it does not hold is left out.
    std::string names;
    // Gives lines such as "valdris.rsw#Valdris#". The # ends each part, so neither name may
    // contain one.
    for (const SampleWorldViewMap& map : kSampleWorldViewMaps)
        names += std::string(map.name) + "#" + map.display + "#\r\n";
    files["data/mapNameTable.txt"] = std::vector<uint8_t>(names.begin(), names.end());
}

}  // namespace tal::tools
