// Feeds each input, behind the header of a 32-bit Lua 5.1 chunk, to the
// rewriter into this build's layout. A refusal says why; a rewritten chunk
// is in this build's layout (rewriting it again changes nothing) and goes
// through Lua's own loader, which must refuse or take it without harm.
#include "FuzzQuiet.h"
#include "script/LuaChunkLayout.h"

#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tal::fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const uint8_t kHeader[] = {0x1B, 'L', 'u', 'a', 0x51, 0, 1, 4, 4, 4, 8, 0};
    std::vector<uint8_t> chunk(kHeader, kHeader + sizeof kHeader);
    chunk.insert(chunk.end(), data, data + size);
    std::vector<uint8_t> out;
    std::string why;
    const tal::lua::ChunkLayout layout = tal::lua::ToNativeLayout(chunk.data(), chunk.size(), out, why);
    if (layout == tal::lua::ChunkLayout::Native) __builtin_trap();
    if (layout == tal::lua::ChunkLayout::Refused) {
        if (why.empty() || !out.empty()) __builtin_trap();
        return 0;
    }
    if (out.size() < sizeof kHeader || out[8] != sizeof(size_t)) __builtin_trap();
    std::vector<uint8_t> again;
    if (tal::lua::ToNativeLayout(out.data(), out.size(), again, why) != tal::lua::ChunkLayout::Native) __builtin_trap();
    lua_State* L = luaL_newstate();
    if (!L) return 0;
    tal::lua::LoadChunk(L, reinterpret_cast<const char*>(chunk.data()), chunk.size(), "=fuzz");
    lua_close(L);
    return 0;
}
