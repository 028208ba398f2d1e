/*
 * Pairs Lua source held in raw strings with the file names it ships under; no Lua runs here. One
 * chunk defines the query functions, and the others each fill one global table. The queries look
 * those globals up when they are called, not when their chunk loads, so the chunks can run in any
 * order as long as all have run before the first query that needs data. BuildSampleNaviTables keys
 * the chunks by stem, and BuildSampleNaviScripts turns each stem into a path. A new table needs
 * its chunk, its entry in the stem list and a query that reads it.
 */
#include "SampleNaviScripts.h"

namespace tal::tools {

// The header's extern declaration gives this constant external linkage, which a const at namespace
// scope lacks by default. Records are unpacked with a fixed count, as some begin with nil and the
// length operator is unreliable on tables with holes. Row answers nil for a missing table too, so
// an unfilled list looks like an ended one. From the distances below, queryNavi_Distance_Map(1)
// gives "sample", 2; queryNavi_Distance_Pass(1, 2, 3) gives "E", 2, 10; and with p = 6, past the
// five passes, it gives "NULL", 0, 0. Lua text added here must not contain a closing parenthesis
// followed by a double quote, which ends the literal.
const char* const kSampleNaviQueries = R"(
-- Every query answers one record by its running number; past the end of a
-- list it answers what ends that list for the client.
local unpack = unpack or table.unpack

local function Row(list, i)
  if type(list) ~= "table" then return nil end
  return list[i]
end

function queryNavi_MapInfo(i)
  local r = Row(Navi_Map, i)
  if r == nil then return nil, nil, 0, 0, 0 end
  return unpack(r, 1, 5)
end

function queryNavi_NpcInfo(i)
  local r = Row(Navi_Npc, i)
  if r == nil then return nil, 0, 0, 0, nil, nil, 0, 0 end
  return unpack(r, 1, 8)
end

function queryNavi_MobInfo(i)
  local r = Row(Navi_Mob, i)
  if r == nil then return nil, 0, 0, 0, nil, nil, 0, 0 end
  return unpack(r, 1, 8)
end

function queryNavi_LinkInfo(i)
  local r = Row(Navi_Link, i)
  if r == nil then return nil, 0, 0, 0, nil, nil, 0, 0, nil, 0, 0 end
  return unpack(r, 1, 11)
end

function queryNavi_PickNpc(i)
  local r = Row(Navi_PickNpc, i)
  if r == nil then return nil, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 end
  return unpack(r, 1, 12)
end

local function Block(blocks, b)
  return Row(blocks, b)
end

local function Entry(blocks, b, c)
  local block = Block(blocks, b)
  if block == nil then return nil end
  return Row(block.entries, c)
end

function queryNavi_Distance_Map(b)
  local block = Block(Navi_Distance, b)
  if block == nil then return nil, 0 end
  return block.map, #block.entries
end

function queryNavi_Distance_Link(b, c)
  local entry = Entry(Navi_Distance, b, c)
  if entry == nil then return 0 end
  return entry.id
end

function queryNavi_Distance_Pass(b, c, p)
  local entry = Entry(Navi_Distance, b, c)
  local pass = entry and Row(entry.pass, p)
  if pass == nil then return "NULL", 0, 0 end
  return pass[1], pass[2], pass[3]
end

function queryNavi_NpcDistance_Map(b)
  local block = Block(Navi_NpcDistance, b)
  if block == nil then return nil, 0 end
  return block.map, #block.entries
end

function queryNavi_NpcDistance_Link(b, c)
  local entry = Entry(Navi_NpcDistance, b, c)
  if entry == nil then return 0 end
  return entry.id
end

function queryNavi_NpcDistance_Pass(b, c, p)
  local entry = Entry(Navi_NpcDistance, b, c)
  local pass = entry and Row(entry.pass, p)
  if pass == nil then return nil, 0, 0 end
  return pass[1], pass[2], pass[3]
end

function queryNavi_Scroll(s)
  local r = Row(Navi_Scroll, s)
  if r == nil then return "NULL", 0, 0, "NULL", 0, 0 end
  return r[1], r[2], r[3], r[4], r[5], r[6]
end

function queryNavi_Scroll_Pass(s, p)
  local r = Row(Navi_Scroll, s)
  local pass = r and Row(r.pass, p)
  if pass == nil then return 0, 0 end
  return pass[1], pass[2]
end
)";

namespace {

// Maps: name, display name, type, width, height. "sample" and
// "sample_vale" have the practice map's 80 x 80 cells.
const char* const kSampleNaviMaps = R"(
Navi_Map = {
  { "valdris", "Valdris", 5001, 200, 200 },
  { "sample", "Practice Meadow", 5001, 80, 80 },
  { "sample_vale", "Practice Vale", 5005, 80, 80 },
  { "valdris_in", "Valdris Guildhall", 5003, 40, 40 },
  { "thornmere", "Thornmere Fields", 5002, 120, 120 },
  -- a nameless record ends the maps: the one after it is never read
  { nil, "Nameless Reach", 5002, 50, 50 },
  { "morrowfen", "Morrowfen", 5002, 50, 50 },
}
)";

// NPCs: map, id, kind, class, name, second name, x, y.
const char* const kSampleNaviNpcs = R"(
Navi_Npc = {
  { "sample", 1, 50, 112, "Quillon the Keeper", "quillon", 42, 46 },
  { "valdris", 1, 50, 112, "Ferryman Doyle", "doyle", 98, 96 },
  { "valdris_in", 1, 50, 112, "Guildmaster Ysolde", "ysolde", 20, 20 },
  -- on a map the tables do not hold: dropped
  { "morrowfen", 1, 50, 112, "Lost Keeper", "", 10, 10 },
  { nil, 2, 50, 112, "Unplaced Keeper", "", 12, 12 },
}
)";

// Monsters: map, id, kind, class (population in the high 16 bits), name,
// database name, level, attributes (element << 16 | size << 8 | race).
const char* const kSampleNaviMonsters = R"(
local function Class(id, population) return id + population * 65536 end
local function Attributes(element, size, race) return element * 65536 + size * 256 + race end
Navi_Mob = {
  { "sample", 1, 300, Class(1301, 6), "Bramblehop", "BRAMBLEHOP", 8, Attributes(22, 0, 3) },
  { "sample", 2, 300, Class(1302, 4), "Mossback", "MOSSBACK", 14, Attributes(21, 1, 2) },
  { "sample_vale", 1, 300, Class(1303, 5), "Thistlewing", "THISTLEWING", 18, Attributes(24, 0, 4) },
  { "sample_vale", 2, 300, Class(1302, 3), "Mossback", "MOSSBACK", 14, Attributes(21, 1, 2) },
  { "thornmere", 1, 300, Class(1301, 9), "Bramblehop", "BRAMBLEHOP", 25, Attributes(22, 0, 3) },
  { "thornmere", 2, 301, Class(1303, 1), "Thornmere Warden", "THORN_WARDEN", 45, Attributes(43, 2, 6) },
  { "morrowfen", 1, 300, Class(1301, 2), "Bramblehop", "BRAMBLEHOP", 30, Attributes(22, 0, 3) },
  { nil, 3, 300, Class(1301, 2), "Bramblehop", "BRAMBLEHOP", 30, Attributes(22, 0, 3) },
}
)";

// Links: map, id, kind, class, name, second name, x, y, destination map,
// destination x, destination y. The meadow's gate at (60, 60) is the
// practice server's portal.
const char* const kSampleNaviLinks = R"(
Navi_Link = {
  { "sample", 1, 200, 0, "Far Field Gate", "", 60, 60, "sample_vale", 20, 20 },
  { "sample", 2, 201, 112, "Quillon the Keeper", "", 42, 46, "valdris", 100, 100 },
  { "sample_vale", 1, 200, 0, "Meadow Gate", "", 18, 18, "sample", 58, 58 },
  { "sample_vale", 2, 204, 112, "Vale Ferryman", "", 40, 40, "thornmere", 60, 60 },
  { "valdris", 1, 200, 0, "Meadow Road", "", 100, 190, "sample", 40, 44 },
  { "valdris", 2, 200, 0, "Guildhall Door", "", 100, 110, "valdris_in", 20, 5 },
  { "valdris", 3, 205, 0, "Sky Dock", "", 150, 150, "thornmere", 10, 10 },
  { "valdris", 4, 204, 112, "Ferryman Doyle", "", 98, 96, "sample_vale", 40, 38 },
  { "valdris_in", 1, 200, 0, "Guildhall Door", "", 20, 2, "valdris", 100, 106 },
  { "thornmere", 1, 200, 0, "Valdris Road", "", 5, 60, "valdris", 195, 100 },
  { "thornmere", 2, 201, 112, "Fen Guide", "", 60, 58, "sample_vale", 40, 42 },
  -- to a map the tables do not hold, and from one: dropped
  { "sample", 9, 200, 0, "Broken Gate", "", 70, 70, "morrowfen", 5, 5 },
  { "morrowfen", 1, 200, 0, "Fen Gate", "", 5, 5, "sample", 40, 44 },
  { nil, 3, 200, 0, "Unplaced Gate", "", 1, 1, "sample", 40, 44 },
}
)";

// The looks of two NPCs as player-like figures; the last record names a
// cell where no NPC stands.
const char* const kSampleNaviLooks = R"(
Navi_PickNpc = {
  { "sample", 42, 46, 1, 1, 2, 0, 0, 0, 0, 0, 0 },
  { "valdris", 98, 96, 2, 0, 3, 0, 0, 0, 0, 0, 0 },
  { "sample", 5, 5, 1, 0, 1, 0, 0, 0, 0, 0, 0 },
}
)";

// Walking distances from each link: side "P" to the links of its own map,
// side "E" to the links of the map it leads to. Blocks are read at
// 1, 4, 7, ...: block 2 is never read.
const char* const kSampleNaviDistances = R"(
Navi_Distance = {
  [1] = { map = "sample", entries = {
    { id = 1, pass = { { "P", 2, 30 }, { "E", 2, 28 }, { "E", 1, 3 } } },
    { id = 2, pass = { { "P", 1, 30 }, { "E", 1, 90 }, { "E", 2, 10 }, { "E", 3, 70 }, { "E", 4, 5 } } },
  } },
  [2] = { map = "sample", entries = { { id = 1, pass = { { "P", 2, 1 } } } } },
  [4] = { map = "sample_vale", entries = {
    { id = 1, pass = { { "P", 2, 30 }, { "E", 1, 3 }, { "E", 2, 25 } } },
    { id = 2, pass = { { "P", 1, 30 }, { "E", 1, 55 }, { "E", 2, 2 }, { "X", 1, 1 } } },
  } },
  [7] = { map = "valdris", entries = {
    { id = 1, pass = { { "P", 2, 80 }, { "P", 3, 60 }, { "P", 4, 95 }, { "E", 1, 20 }, { "E", 2, 5 } } },
    { id = 2, pass = { { "P", 1, 80 }, { "E", 1, 3 } } },
    { id = 3, pass = { { "P", 1, 60 }, { "E", 1, 50 }, { "E", 2, 50 } } },
    { id = 4, pass = { { "P", 1, 95 }, { "E", 1, 22 }, { "E", 2, 2 } } },
  } },
  [10] = { map = "valdris_in", entries = {
    { id = 1, pass = { { "E", 1, 84 }, { "E", 2, 4 }, { "E", 3, 60 }, { "E", 4, 12 } } },
  } },
  [13] = { map = "thornmere", entries = {
    { id = 1, pass = { { "P", 2, 60 }, { "E", 1, 95 }, { "E", 3, 50 } } },
    { id = 2, pass = { { "P", 1, 60 }, { "E", 1, 24 }, { "E", 2, 2 } } },
  } },
  [16] = { map = "morrowfen", entries = { { id = 1, pass = { { "E", 1, 1 } } } } },
}
)";

// The links from whose destination cells each NPC is walked to.
const char* const kSampleNaviNpcDistances = R"(
Navi_NpcDistance = {
  [1] = { map = "sample", entries = {
    { id = 1, pass = { { "sample_vale", 1, 20 }, { "valdris", 1, 3 } } },
  } },
  [4] = { map = "valdris", entries = {
    { id = 1, pass = { { "sample", 2, 5 }, { "thornmere", 1, 98 }, { "morrowfen", 1, 4 } } },
  } },
  [7] = { map = "valdris_in", entries = {
    { id = 1, pass = { { "valdris", 2, 15 } } },
  } },
}
)";

// Scrolls: name, id, item class, destination map, x, y, and the links of
// the destination reached on foot from where the scroll puts the player.
const char* const kSampleNaviScrolls = R"(
Navi_Scroll = {
  { "Valdris Homeward Scroll", 1, 7601, "valdris", 100, 100,
    pass = { { 1, 90 }, { 2, 10 }, { 3, 50 }, { 4, 5 } } },
  { "Torn Scroll", 2, 7602, "morrowfen", 5, 5, pass = {} },
}
)";

// Joined directly between stem and extension, so the underscore has to stay part of the value:
// "Navi_Map" becomes "Navi_Map_krpri.lub".
const char* const kSampleNaviServer = "_krpri";

}  // namespace

// The stem names the file, not always the Lua global its chunk fills: "Navi_LinkDistance" fills
// Navi_Distance and "navi_picknpc" fills Navi_PickNpc. Renaming a stem therefore moves a file but
// leaves the queries working, while renaming a global breaks its query without an error, since Row
// treats the absent table as an empty list. The texts are copied into a new map on each call, so a
// caller may change its result freely.
std::map<std::string, std::string> BuildSampleNaviTables() {
    // The chunks refer to one another by map name and id, so they must be edited together. Link 1
    // of "sample" leads to (20, 20) in "sample_vale"; that map's link 1 stands at (18, 18) and its
    // link 2 at (40, 40), hence the passes { "E", 1, 3 } and { "E", 2, 28 } in Navi_Distance.
    // Moving a gate or its destination calls for new distances there, and in the NPC distances and
    // scroll passes that name the link. Stems must differ, because a map built from a list keeps
    // only one entry per key.
    return {
        {"Navi_f", kSampleNaviQueries},
        {"Navi_Map", kSampleNaviMaps},
        {"Navi_Npc", kSampleNaviNpcs},
        {"Navi_Mob", kSampleNaviMonsters},
        {"Navi_Link", kSampleNaviLinks},
        {"Navi_LinkDistance", kSampleNaviDistances},
        {"Navi_NpcDistance", kSampleNaviNpcDistances},
        {"Navi_Scroll", kSampleNaviScrolls},
        {"navi_picknpc", kSampleNaviLooks},
    };
}

// Adds the folder, server suffix and extension to every stem. The contents stay plain Lua source
// in spite of the ".lub" ending; nothing is compiled on the way.
std::map<std::string, std::string> BuildSampleNaviScripts() {
    std::map<std::string, std::string> files;
    // The temporary map lives until the loop ends, so the references bound to its keys and texts
    // stay valid in the body. Folder and suffix are the same for all entries, so distinct stems
    // give distinct paths and no script overwrites another.
    for (const auto& [stem, text] : BuildSampleNaviTables())
        files["Navigation/" + stem + kSampleNaviServer + ".lub"] = text;
    return files;
}

}  // namespace tal::tools
