/*
 * Calls a Lua function by name for C++ code and brings its results back through pointers. Call has
 * CheckSignature compare the values with the signature before the stack is touched, so Push and
 * Store can rely on the kinds they meet. It then finds the function, pushes the inputs, runs it in
 * protected mode and stores the results. Failures are reported through the manager's ErrorBoxOnce,
 * except a missing manager or state, which just returns false.
 */
#include "script/LuaCall.h"

#include "script/CLuaMgr.h"
#include "script/LuaAccess.h"

#include <lua.hpp>

namespace tal::lua {
namespace {

// An Int value may also serve as input for 'b' and 'l', but a Double never fits 'd'. Results must
// match exactly, because Store writes through a pointer of that type.
bool Fits(char letter, ArgKind kind, bool result) {
    switch (letter) {
        case 'b': return kind == (result ? ArgKind::OutBool : ArgKind::Bool) || (!result && kind == ArgKind::Int);
        case 'd': return kind == (result ? ArgKind::OutInt : ArgKind::Int);
        case 'l': return kind == (result ? ArgKind::OutDouble : ArgKind::Double) || (!result && kind == ArgKind::Int);
        case 's': return kind == (result ? ArgKind::OutText : ArgKind::Text);
        default: return false;
    }
}

// Checked before the call, so a function whose result has nowhere to go is not run at all.
bool OutPointerIsNull(const CallArg& a) {
    switch (a.kind) {
        case ArgKind::OutBool: return a.outB == nullptr;
        case ArgKind::OutInt: return a.outI == nullptr;
        case ArgKind::OutDouble: return a.outD == nullptr;
        case ArgKind::OutText: return a.outS == nullptr;
        default: return false;
    }
}

// Checks the values against the signature. On a misfit answers false with
// the letter and the position (1-based) of the first value that does not fit;
// position 0 with letter 0 means values beyond the signature.
bool CheckSignature(const char* signature, const CallArg* args, size_t count, int& inCount, int& outCount,
                    char& badLetter, size_t& badValue) {
    inCount = outCount = 0;
    bool result = false;
    size_t used = 0;
    for (const char* p = signature; *p; ++p) {
        // Only the first '>' separates inputs from results. A second one reaches Fits, which knows
        // no such letter, and the call is refused.
        if (*p == '>' && !result) {
            result = true;
            continue;
        }
        // The count is tested first, so args[used] is not read past the values given. "dd" with
        // one int stops here with letter 'd' and position 2.
        if (used >= count || !Fits(*p, args[used].kind, result) || OutPointerIsNull(args[used])) {
            badLetter = *p;
            badValue = used + 1;
            return false;
        }
        ++used;
        // "ds>b" ends with inCount 2 and outCount 1.
        ++(result ? outCount : inCount);
    }
    badLetter = 0;
    badValue = 0;
    return used == count;
}

std::string Misfit(char letter, size_t value) {
    if (letter != 'b' && letter != 'd' && letter != 'l' && letter != 's' && letter != 0)
        return std::string("invalid option (") + letter + ")";
    if (letter == 0) return "values beyond the signature";
    return "value " + std::to_string(value) + " does not fit '" + letter + "'";
}

void Push(lua_State* L, char letter, const CallArg& a) {
    switch (a.kind) {
        case ArgKind::Bool: lua_pushboolean(L, a.b); break;
        case ArgKind::Int:
            // In Lua the number 0 counts as true, so an int meant as a bool has to be pushed as a
            // real boolean.
            if (letter == 'b')
                lua_pushboolean(L, a.i != 0);
            else
                lua_pushnumber(L, a.i);
            break;
        case ArgKind::Double: lua_pushnumber(L, a.d); break;
        // A null pointer arrives in Lua as nil.
        case ArgKind::Text: lua_pushstring(L, a.s); break;
        default: lua_pushnil(L); break;
    }
}

void Store(lua_State* L, int index, const CallArg& a) {
    switch (a.kind) {
        case ArgKind::OutBool: *a.outB = lua_toboolean(L, index) != 0; break;
        // A result that is no number, such as nil, stores 0.
        case ArgKind::OutInt: *a.outI = ToInt(lua_tonumber(L, index)); break;
        case ArgKind::OutDouble: *a.outD = lua_tonumber(L, index); break;
        case ArgKind::OutText: {
            size_t length = 0;
            // Numbers are turned into text here; nil or a table gives null and empties the target.
            const char* text = lua_tolstring(L, index, &length);
            if (text)
                a.outS->assign(text, length);
            else
                a.outS->clear();
            break;
        }
        default: break;
    }
}

}  // namespace

bool Call(CLuaMgr* manager, const char* table, const char* function, const char* signature, const CallArg* args,
          size_t count) {
    lua_State* L = manager ? manager->CallState() : nullptr;
    if (!L) return false;
    int inCount = 0, outCount = 0;
    char badLetter = 0;
    size_t badValue = 0;
    if (!signature) {
        manager->ErrorBoxOnce(function, "no signature");
        return false;
    }
    if (!CheckSignature(signature, args, count, inCount, outCount, badLetter, badValue)) {
        manager->ErrorBoxOnce(function, Misfit(badLetter, badValue));
        return false;
    }
    // Room for the table, the function and every argument.
    if (!lua_checkstack(L, inCount + 3)) {
        manager->ErrorBoxOnce(function, "too many arguments");
        return false;
    }

    if (!table) {
        RawGetGlobal(L, function);
    } else {
        // The global stays on the stack below the function, and the cleanup after the call has to
        // remove it.
        RawGetGlobal(L, table);
        // A global that is no table has no field to call; the call then
        // fails as a call of nil does instead of raising outside pcall.
        if (lua_istable(L, -1)) {
            lua_pushstring(L, function);
            lua_rawget(L, -2);
        } else {
            lua_pushnil(L);
        }
    }
    // Inputs come before the '>', so letter i and value i belong together.
    for (int i = 0; i < inCount; ++i) Push(L, signature[i], args[i]);

    // Takes the function and its arguments off the stack and leaves exactly outCount results,
    // filled up with nil or cut, or a single error value.
    if (lua_pcall(L, inCount, outCount, 0) != 0) {
        const char* text = lua_tostring(L, -1);
        manager->ErrorBoxOnce(function, std::string(text ? text : "(error object is not a string)") + "\n");
        // Empties the whole stack, not just what was pushed here, so callers must not keep values
        // of their own on it.
        lua_settop(L, 0);
        return false;
    }
    if (outCount > 0) {
        // With a table and two results the top is 3, so the first result is at index 2.
        int first = lua_gettop(L) - outCount + 1;
        for (int r = 0; r < outCount; ++r) Store(L, first + r, args[size_t(inCount + r)]);
        lua_settop(L, 0);
    } else if (table) {
        // Without results only the table's slot is left; a plain global function leaves nothing.
        lua_pop(L, 1);
    }
    return true;
}

}  // namespace tal::lua
