#pragma once
// Helpers of the companion AI's tests: chat lines with their colours, and a
// Lua state holding the AI's C functions in which a line of Lua is run and
// its results read back as text.
#include "foundation/UserNotice.h"
#include "script/AIFunctions.h"

#include <lua.hpp>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace tal::test {

struct ChatCapture {
    struct Line {
        std::string text;
        uint32_t colour;
    };
    ChatCapture() {
        SetChatLineHandler([this](const std::string& text, uint32_t colour) { lines.push_back({text, colour}); });
    }
    ~ChatCapture() { SetChatLineHandler(nullptr); }
    ChatCapture(const ChatCapture&) = delete;
    ChatCapture& operator=(const ChatCapture&) = delete;

    std::vector<Line> lines;
};

class AIFunctionState {
public:
    explicit AIFunctionState(int kind) {
        L_ = luaL_newstate();
        luaL_openlibs(L_);
        ai::RegisterAIFunctions(L_, kind);
    }
    ~AIFunctionState() { lua_close(L_); }
    AIFunctionState(const AIFunctionState&) = delete;
    AIFunctionState& operator=(const AIFunctionState&) = delete;

    // The results of `return <expression>` joined with ',' ("" for none),
    // tables as "{a,b}", or "error: <message>".
    std::string Eval(const std::string& expression) {
        const std::string code = "return " + expression;
        const int base = lua_gettop(L_);
        if (luaL_loadbuffer(L_, code.data(), code.size(), "=test") != 0 || lua_pcall(L_, 0, LUA_MULTRET, 0) != 0) {
            std::string error = std::string("error: ") + lua_tostring(L_, -1);
            lua_settop(L_, base);
            return error;
        }
        std::string out;
        for (int i = base + 1; i <= lua_gettop(L_); ++i) {
            if (i > base + 1) out += ",";
            out += Text(i);
        }
        lua_settop(L_, base);
        return out;
    }

    lua_State* State() { return L_; }

private:
    std::string Text(int index) {
        if (lua_istable(L_, index)) {
            std::string out = "{";
            for (int i = 1;; ++i) {
                lua_rawgeti(L_, index, i);
                if (lua_isnil(L_, -1)) {
                    lua_pop(L_, 1);
                    break;
                }
                out += (i > 1 ? "," : "") + Text(lua_gettop(L_));
                lua_pop(L_, 1);
            }
            return out + "}";
        }
        if (lua_type(L_, index) == LUA_TNUMBER) {
            char buffer[32];
            snprintf(buffer, sizeof buffer, "%.14g", lua_tonumber(L_, index));
            return buffer;
        }
        const char* text = luaL_typename(L_, index);
        return lua_isstring(L_, index) ? lua_tostring(L_, index) : text;
    }

    lua_State* L_ = nullptr;
};

}  // namespace tal::test
