#pragma once
// The load of a feature manager's table: a private state with the data
// libraries and the manager's C functions runs the manager's file, then its
// global main(), which answers (true, text) when the table was read or
// (false, reason) when not. Every failure shows one box with the manager's
// caption. The state is closed before the load returns; what the C functions
// stored stays stored.
//
// One rule for every file of the System folder: the files are the client's
// installed data, so compiled chunks (in either size_t width) and source
// text load alike; they only hold data, so they run with the data
// libraries (no files, no process, no loading of other code).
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
};

bool LoadFeatureTable(const FeatureTable& table);

}  // namespace tal::lua
