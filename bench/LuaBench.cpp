// Start-up table load through the main Lua state: the name and factor
// queries the game state makes once per job slot, through CallLuaFunction's
// signature path and through the plain Lua C API doing the same calls.
#include "BenchRatio.h"
#include "script/CLuaMgr.h"
#include "script/LuaCall.h"

#include <lua.hpp>

#include <string>
#include <vector>

namespace {

// Jobs 0 to 3999 are queried and the script names 0 to 4000, so each query finds a name and the
// empty fallback is not taken.
constexpr int kSlots = 4000;

const char kScript[] = R"(
JobNames = {}
for i = 0, 4000 do JobNames[i] = "job_" .. i end
function ReqJobName(job) return JobNames[job] or "" end
function ReqshadowFactor(job) if job % 7 == 0 then return 1.5 end return 1.0 end
)";

// Gives each benchmark a state of its own with the same script, before the timed loop starts.
void Prepare(CLuaMgr& lua) {
    lua.Init();
    luaL_dostring(lua.GetState(), kScript);
}

void BM_SignatureCalls(benchmark::State& state) {
    CLuaMgr lua;
    Prepare(lua);
    std::vector<std::string> names(kSlots);
    std::vector<double> factors(kSlots);
    for (auto _ : state) {
        for (int job = 0; job < kSlots; ++job) {
            // In the signature, d passes the job in; after the arrow, s fills a std::string and l
            // a double through the pointers given.
            CallLuaFunction(&lua, "ReqJobName", "d>s", job, &names[size_t(job)]);
            CallLuaFunction(&lua, "ReqshadowFactor", "d>l", job, &factors[size_t(job)]);
        }
        benchmark::DoNotOptimize(names.data());
    }
    // Two Lua calls are made per slot, so an iteration counts 8,000 items.
    state.SetItemsProcessed(state.iterations() * kSlots * 2);
}

void BM_RawLuaApi(benchmark::State& state) {
    CLuaMgr lua;
    Prepare(lua);
    lua_State* L = lua.GetState();
    std::vector<std::string> names(kSlots);
    std::vector<double> factors(kSlots);
    for (auto _ : state) {
        for (int job = 0; job < kSlots; ++job) {
            lua_getfield(L, LUA_GLOBALSINDEX, "ReqJobName");
            lua_pushnumber(L, job);
            if (lua_pcall(L, 1, 1, 0) == 0) {
                size_t size = 0;
                // The pointer belongs to Lua and holds only while the value is on the stack, so
                // the text is copied before the stack is cleared. A value that is neither string
                // nor number gives null.
                const char* text = lua_tolstring(L, -1, &size);
                if (text) names[size_t(job)].assign(text, size);
            }
            // Drops the result or, after a failed call, the error message. Without it the stack
            // would grow with each call.
            lua_settop(L, 0);
            lua_getfield(L, LUA_GLOBALSINDEX, "ReqshadowFactor");
            lua_pushnumber(L, job);
            if (lua_pcall(L, 1, 1, 0) == 0) factors[size_t(job)] = lua_tonumber(L, -1);
            lua_settop(L, 0);
        }
        benchmark::DoNotOptimize(names.data());
    }
    state.SetItemsProcessed(state.iterations() * kSlots * 2);
}

BENCHMARK(BM_SignatureCalls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawLuaApi)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv, {{"BM_SignatureCalls", "BM_RawLuaApi"}});
}
