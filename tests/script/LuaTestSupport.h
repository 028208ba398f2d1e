#pragma once
// Helpers of the Lua layer's tests: boxes collected with their captions, and
// precompiled chunks made from source at test time.
#include "foundation/UserNotice.h"

#include <lua.hpp>

#include <string>
#include <vector>

namespace tal::test {

struct Box {
    std::string caption;
    std::string text;
};

class BoxCapture {
public:
    BoxCapture() {
        SetNoticeBoxHandler([this](const std::string& caption, const std::string& text, int) {
            boxes.push_back({caption, text});
            return 1;
        });
    }
    ~BoxCapture() { SetNoticeBoxHandler(nullptr); }
    BoxCapture(const BoxCapture&) = delete;
    BoxCapture& operator=(const BoxCapture&) = delete;

    std::vector<Box> boxes;
};

// The chunk of a source text as lua_dump writes it.
inline std::string CompileLua(const std::string& source, const std::string& chunkName = "src") {
    lua_State* L = luaL_newstate();
    std::string out;
    if (luaL_loadbuffer(L, source.data(), source.size(), chunkName.c_str()) == 0) {
        lua_dump(
            L,
            [](lua_State*, const void* p, size_t size, void* ud) {
                static_cast<std::string*>(ud)->append(static_cast<const char*>(p), size);
                return 0;
            },
            &out);
    }
    lua_close(L);
    return out;
}

}  // namespace tal::test
