#pragma once
// Precompiled Lua 5.1 chunks carry the width of the compiling program's
// size_t in their header and write every string length in that width: the
// game's own compiled files come from a 32-bit program (4 bytes), while Lua
// in this build reads only its own width and refuses the rest as a bad
// header. A chunk of the other width is rewritten into this build's layout
// before Lua sees it; everything else in the two layouts is the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct lua_State;

namespace tal::lua {

enum class ChunkLayout {
    Native,     // source text, or a chunk Lua reads as it is
    Rewritten,  // `out` holds the chunk in this build's layout
    Refused,    // cut short or inconsistent: `why` says how
};

// Walks a chunk of the other size_t width through the bounds-checked
// reader, writing it out in this build's width. Lua reads one function and
// ignores what follows it, so bytes after it are left out.
ChunkLayout ToNativeLayout(const uint8_t* data, size_t size, std::vector<uint8_t>& out, std::string& why);

// luaL_loadbuffer for source text and precompiled chunks of either width.
// A refused chunk leaves "<chunk name>: <why>" on the stack (LUA_ERRSYNTAX).
int LoadChunk(lua_State* L, const char* data, size_t size, const char* chunkName);

}  // namespace tal::lua
