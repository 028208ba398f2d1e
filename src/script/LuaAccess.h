#pragma once
// Small helpers of the Lua layer.
//
// ToInt: Lua numbers into C ints, truncated toward zero; out-of-range values
// are held at the ends of int and NaN reads as 0 (a plain cast is undefined).
#include <climits>
#include <cmath>

#include <lua.hpp>

namespace tal::lua {

inline int ToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT_MAX;
    if (value <= -2147483648.0) return INT_MIN;
    return static_cast<int>(value);
}

// Reads a global without its metamethods: a data file that guards its
// globals with an __index that raises would otherwise raise outside any
// protected call, which ends the program.
inline void RawGetGlobal(lua_State* L, const char* name) {
    lua_pushstring(L, name);
    lua_rawget(L, LUA_GLOBALSINDEX);
}

}  // namespace tal::lua
