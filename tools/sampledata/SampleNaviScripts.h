#pragma once
// The navigation data of the sample world, as Lua source: the query
// functions the client calls by name (over tables the other files fill) and
// five maps with their NPCs, monsters, links, walking distances and one
// scroll. Each kind also carries one record the loader must drop.
#include <map>
#include <string>

namespace tal::tools {

// The query functions ("Navi_f"): queryNavi_MapInfo and its kin read the
// tables Navi_Map, Navi_Npc, Navi_Mob, Navi_Link, Navi_PickNpc,
// Navi_Distance[b], Navi_NpcDistance[b] and Navi_Scroll.
extern const char* const kSampleNaviQueries;

// File stem ("Navi_Map", ...) -> the Lua text that fills its table, in the
// order the client loads them; "Navi_f" holds kSampleNaviQueries.
std::map<std::string, std::string> BuildSampleNaviTables();

// Paths below "Lua Files/" (forward slashes, ".lub") -> script text, named
// for the main server ("_krpri").
std::map<std::string, std::string> BuildSampleNaviScripts();

}  // namespace tal::tools
