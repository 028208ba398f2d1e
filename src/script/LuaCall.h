#pragma once
// Calls of global Lua functions by name with a signature string "in>out":
// b bool, d int, l double, s text. After the signature come the argument
// values, then one out-pointer per result letter (bool*, int*, double*,
// std::string*). Text results are copied before the Lua value is popped.
// A call whose values do not fit its signature is refused before anything
// is pushed, so a wrong argument can never be read as another type.
#include <cstddef>
#include <string>
#include <type_traits>

class CLuaMgr;

namespace tal::lua {

enum class ArgKind : unsigned char { Bool, Int, Double, Text, OutBool, OutInt, OutDouble, OutText, Unusable };

struct CallArg {
    ArgKind kind = ArgKind::Unusable;
    union {
        bool b;
        int i;
        double d;
        const char* s;
        bool* outB;
        int* outI;
        double* outD;
        std::string* outS;
    };
    CallArg() : i(0) {}
};

inline CallArg MakeArg(bool v) { CallArg a; a.kind = ArgKind::Bool; a.b = v; return a; }
inline CallArg MakeArg(double v) { CallArg a; a.kind = ArgKind::Double; a.d = v; return a; }
inline CallArg MakeArg(float v) { return MakeArg(double(v)); }
inline CallArg MakeArg(const char* v) { CallArg a; a.kind = ArgKind::Text; a.s = v; return a; }
inline CallArg MakeArg(char* v) { return MakeArg(static_cast<const char*>(v)); }
inline CallArg MakeArg(const std::string& v) { return MakeArg(v.c_str()); }
inline CallArg MakeArg(bool* v) { CallArg a; a.kind = ArgKind::OutBool; a.outB = v; return a; }
inline CallArg MakeArg(int* v) { CallArg a; a.kind = ArgKind::OutInt; a.outI = v; return a; }
inline CallArg MakeArg(double* v) { CallArg a; a.kind = ArgKind::OutDouble; a.outD = v; return a; }
inline CallArg MakeArg(std::string* v) { CallArg a; a.kind = ArgKind::OutText; a.outS = v; return a; }
template <typename T>
CallArg MakeArg(T v) {
    CallArg a;
    if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        a.kind = ArgKind::Int;
        a.i = static_cast<int>(v);
    }
    return a;
}

inline const char* NameOf(const char* name) { return name ? name : ""; }
inline const char* NameOf(const std::string& name) { return name.c_str(); }

// table null: a global function; else the function under that name in the
// global table.
bool Call(CLuaMgr* manager, const char* table, const char* function, const char* signature, const CallArg* args,
          size_t count);

}  // namespace tal::lua

// Names are texts (const char* or std::string).
template <typename Name, typename... Args>
bool CallLuaFunction(CLuaMgr* manager, const Name& function, const char* signature, Args&&... args) {
    const tal::lua::CallArg list[] = {tal::lua::MakeArg(args)..., tal::lua::CallArg()};
    return tal::lua::Call(manager, nullptr, tal::lua::NameOf(function), signature, list, sizeof...(Args));
}

template <typename TableName, typename Name, typename... Args>
bool CallLuaTableFunction(CLuaMgr* manager, const TableName& table, const Name& function, const char* signature,
                          Args&&... args) {
    const tal::lua::CallArg list[] = {tal::lua::MakeArg(args)..., tal::lua::CallArg()};
    return tal::lua::Call(manager, tal::lua::NameOf(table), tal::lua::NameOf(function), signature, list,
                          sizeof...(Args));
}
