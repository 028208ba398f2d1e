#pragma once
// The load of a feature manager's table: a private state with the standard
// libraries (or the data libraries only) and the manager's C functions runs
// the manager's file, then its
// global main(), which answers (true, text) when the table was read or
// (false, reason) when not. Every failure shows one box with the manager's
// caption. The state is closed before the load returns; what the C functions
// stored stays stored.
#include <lua.hpp>

namespace tal::lua {

struct FeatureTable {
    enum class Verdict {
        ErrorFound,  // "error found :" followed by the reason
        ErrorColon,  // "error : <reason>"
        NotJudged,   // main() running without error is enough
    };

    const char* path;          // relative to the working folder, read from the disk
    const char* fallbackPath;  // loaded only when path fails to load; may be null
    const char* caption;
    Verdict verdict;
    const luaL_Reg* functions;  // ends with {nullptr, nullptr}
    // Files any player can replace run with the base, string and table
    // libraries only, without the loaders of other code, and as source text:
    // precompiled chunks are refused (nothing verifies their bytecode).
    bool dataOnly = false;
};

bool LoadFeatureTable(const FeatureTable& table);

}  // namespace tal::lua
