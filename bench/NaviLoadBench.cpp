// Start-up load of the navigation tables: a synthetic world of 1,000 maps
// and 20,000 entries (5 NPCs, 5 monsters and 10 links a map, every link with
// its side P and E distances, every NPC with two), read by the loader, and
// the same query calls made through the plain Lua C API without building
// anything (the baseline). The load must stay under a second.
#include "BenchRatio.h"
#include "SampleNaviScripts.h"
#include "script/CLuaMgr.h"
#include "ui/windows/navigation/CNaviMgr.h"

#include <lua.hpp>

#include <string>

namespace {

const char kNaviBenchWorld[] = R"(
local M, N, L = 1000, 5, 10
Navi_Map, Navi_Npc, Navi_Mob, Navi_Link, Navi_PickNpc = {}, {}, {}, {}, {}
Navi_Distance, Navi_NpcDistance, Navi_Scroll = {}, {}, {}
for m = 1, M do
  local name = "field" .. m
  Navi_Map[m] = { name, "Field " .. m, 5001, 400, 400 }
  for k = 1, N do
    Navi_Npc[#Navi_Npc + 1] = { name, k, 50, 112, "Keeper " .. m .. "-" .. k, "", 10 + k, 10 }
    Navi_Mob[#Navi_Mob + 1] = { name, k, 300, 1301 + k, "Hopper " .. m .. "-" .. k, "HOPPER" .. k, k * 10, 3 }
  end
  for k = 1, L do
    local dest = "field" .. ((m + k * 7) % M + 1)
    Navi_Link[#Navi_Link + 1] = { name, k, 200, 0, "Gate " .. k, "", 20 + k, 20, dest, 30 + k, 30 }
  end
  local links, npcs = {}, {}
  for k = 1, L do
    local pass = {}
    for j = 1, L do
      if j ~= k then pass[#pass + 1] = { "P", j, 10 * j } end
      pass[#pass + 1] = { "E", j, 5 * j }
    end
    links[k] = { id = k, pass = pass }
  end
  for k = 1, N do npcs[k] = { id = k, pass = { { name, k, 12 }, { name, k + 1, 20 } } } end
  Navi_Distance[1 + 3 * (m - 1)] = { map = name, entries = links }
  Navi_NpcDistance[1 + 3 * (m - 1)] = { map = name, entries = npcs }
end
Navi_Scroll[1] = { "Homeward Scroll", 1, 7601, "field1", 100, 100, pass = { { 1, 10 } } }
)";

void NaviBenchPrepare(CLuaMgr& lua) {
    lua.Init();
    luaL_dostring(lua.GetState(), tal::tools::kSampleNaviQueries);
    luaL_dostring(lua.GetState(), kNaviBenchWorld);
    lua_settop(lua.GetState(), 0);
}

void BM_LoadNaviTables(benchmark::State& state) {
    CLuaMgr lua;
    NaviBenchPrepare(lua);
    CNaviMgr& mgr = CNaviMgr::GetInstance();
    for (auto _ : state) {
        mgr.LoadNaviTables(&lua);
        benchmark::DoNotOptimize(mgr.GetMapCount());
    }
    state.counters["maps"] = mgr.GetMapCount();
    mgr.ClearNaviTables();
}

// One call of a query function by name with integer arguments; true when
// it ran. The results are left on the stack for the caller.
bool NaviBenchCall(lua_State* L, const char* name, int results, int a, int b = -1, int c = -1) {
    lua_settop(L, 0);
    lua_getfield(L, LUA_GLOBALSINDEX, name);
    int args = 0;
    for (int v : {a, b, c})
        if (v >= 0) {
            lua_pushnumber(L, v);
            ++args;
        }
    return lua_pcall(L, args, results, 0) == 0;
}

std::string NaviBenchText(lua_State* L, int index) {
    size_t size = 0;
    const char* text = lua_tolstring(L, index, &size);
    return text ? std::string(text, size) : std::string();
}

// The loader's walk, call for call, keeping nothing.
void BM_RawQueryCalls(benchmark::State& state) {
    CLuaMgr lua;
    NaviBenchPrepare(lua);
    lua_State* L = lua.GetState();
    long calls = 0;
    for (auto _ : state) {
        calls = 0;
        struct List {
            const char* name;
            int results;
        };
        for (const List& list : {List{"queryNavi_MapInfo", 5}, List{"queryNavi_NpcInfo", 8},
                                 List{"queryNavi_MobInfo", 8}, List{"queryNavi_LinkInfo", 11},
                                 List{"queryNavi_PickNpc", 12}})
            for (int i = 1; NaviBenchCall(L, list.name, list.results, i) && !lua_isnil(L, 1); ++i) ++calls;
        for (const char* prefix : {"queryNavi_Distance_", "queryNavi_NpcDistance_"}) {
            const std::string map = std::string(prefix) + "Map", link = std::string(prefix) + "Link",
                              pass = std::string(prefix) + "Pass";
            const bool links = prefix[10] == 'D';
            for (int b = 1; NaviBenchCall(L, map.c_str(), 2, b) && !lua_isnil(L, 1); b += 3) {
                const int count = static_cast<int>(lua_tonumber(L, 2));
                for (int c = 1; c <= count; ++c) {
                    NaviBenchCall(L, link.c_str(), 1, b, c);
                    for (int p = 1; NaviBenchCall(L, pass.c_str(), 3, b, c, p); ++p) {
                        ++calls;
                        if (links ? NaviBenchText(L, 1) == "NULL" : lua_tonumber(L, 2) == 0) break;
                    }
                }
            }
        }
        for (int s = 1; NaviBenchCall(L, "queryNavi_Scroll", 6, s) && NaviBenchText(L, 1) != "NULL"; ++s)
            for (int p = 1; NaviBenchCall(L, "queryNavi_Scroll_Pass", 2, s, p) && lua_tonumber(L, 1) != 0; ++p)
                ++calls;
        lua_settop(L, 0);
        benchmark::DoNotOptimize(calls);
    }
    state.counters["calls"] = static_cast<double>(calls);
}

BENCHMARK(BM_LoadNaviTables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawQueryCalls)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv, {{"BM_LoadNaviTables", "BM_RawQueryCalls"}});
}
