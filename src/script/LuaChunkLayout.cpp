#include "script/LuaChunkLayout.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

#include <lua.hpp>

#include <array>
#include <bit>
#include <cstdio>

namespace tal::lua {
namespace {

constexpr size_t kHeaderBytes = 12;
constexpr size_t kWidthAt = 8;  // the header's byte for sizeof(size_t)
constexpr size_t kIntBytes = 4;
constexpr size_t kInstructionBytes = 4;
// Lua's own loader stops at the same depth of nested functions.
constexpr int kMaxDepth = LUAI_MAXCCALLS;

// The constant tags of the chunk format (Lua's type numbers).
constexpr uint8_t kNil = LUA_TNIL;
constexpr uint8_t kBoolean = LUA_TBOOLEAN;
constexpr uint8_t kNumber = LUA_TNUMBER;
constexpr uint8_t kString = LUA_TSTRING;

constexpr const char* kCutShort = "precompiled chunk is cut short";
constexpr const char* kPastEnd = "precompiled chunk has a length past its end";
constexpr const char* kBadCount = "precompiled chunk has a negative count";
constexpr const char* kTooDeep = "precompiled chunk nests its functions too deep";
constexpr const char* kBadConstant = "precompiled chunk has a constant of unknown type";

// The header this build's Lua writes and reads.
std::array<uint8_t, kHeaderBytes> NativeHeader() {
    return {0x1B,
            'L',
            'u',
            'a',
            0x51,  // version 5.1
            0,     // official format
            std::endian::native == std::endian::little ? uint8_t{1} : uint8_t{0},
            static_cast<uint8_t>(sizeof(int)),
            static_cast<uint8_t>(sizeof(size_t)),
            static_cast<uint8_t>(kInstructionBytes),
            static_cast<uint8_t>(sizeof(lua_Number)),
            static_cast<uint8_t>(static_cast<lua_Number>(0.5) == 0 ? 1 : 0)};
}

// The width of the chunk's size_t when only that byte of its header differs
// from this build's; 0 otherwise (Lua judges such a buffer itself).
size_t ForeignWidth(const uint8_t* data, size_t size) {
    if (!data || size < kHeaderBytes) return 0;
    const std::array<uint8_t, kHeaderBytes> native = NativeHeader();
    for (size_t i = 0; i < kHeaderBytes; ++i)
        if (i != kWidthAt && data[i] != native[i]) return 0;
    const size_t width = data[kWidthAt];
    return (width == 4 || width == 8) && width != sizeof(size_t) ? width : 0;
}

class Rewriter {
public:
    Rewriter(const uint8_t* data, size_t size, size_t width) : in_(data, size), width_(width) {}

    ChunkLayout Run(std::vector<uint8_t>& out, std::string& why) {
        const std::array<uint8_t, kHeaderBytes> header = NativeHeader();
        in_.Skip(kHeaderBytes);
        out_.Raw(header.data(), header.size());
        if (!Function(1)) {
            why = why_;
            return ChunkLayout::Refused;
        }
        out.swap(out_.Bytes());
        return ChunkLayout::Rewritten;
    }

private:
    bool Fail(const char* why) {
        if (!why_) why_ = why;
        return false;
    }

    bool Copy(size_t n) {
        const uint8_t* p = in_.Take(n);
        if (!p) return Fail(kCutShort);
        out_.Raw(p, n);
        return true;
    }

    // A string: its length (with the terminator; 0 for none) in the chunk's
    // width, then its bytes.
    bool Text() {
        if (!in_.Has(width_)) return Fail(kCutShort);
        const uint64_t length = width_ == 4 ? in_.U32() : in_.U64();
        if (length > in_.Remaining()) return Fail(kPastEnd);
        if constexpr (sizeof(size_t) == 8)
            out_.U64(length);
        else
            out_.U32(static_cast<uint32_t>(length));
        return Copy(static_cast<size_t>(length));
    }

    // A count of records that take at least `least` bytes each.
    bool Count(int32_t& n, uint64_t least) {
        if (!in_.Has(kIntBytes)) return Fail(kCutShort);
        n = in_.I32();
        if (n < 0) return Fail(kBadCount);
        if (!in_.Fits(n, least)) return Fail(kPastEnd);
        out_.I32(n);
        return true;
    }

    bool Constants() {
        int32_t n = 0;
        if (!Count(n, 1)) return false;
        for (int32_t i = 0; i < n; ++i) {
            if (!in_.Has(1)) return Fail(kCutShort);
            const uint8_t tag = in_.U8();
            out_.U8(tag);
            bool ok = true;
            switch (tag) {
                case kNil: break;
                case kBoolean: ok = Copy(1); break;
                case kNumber: ok = Copy(sizeof(lua_Number)); break;
                case kString: ok = Text(); break;
                default: return Fail(kBadConstant);
            }
            if (!ok) return false;
        }
        return true;
    }

    bool Function(int depth) {
        if (depth > kMaxDepth) return Fail(kTooDeep);
        // source, first and last line, then upvalues, parameters, vararg
        // flag and stack size (a byte each)
        if (!Text() || !Copy(2 * kIntBytes + 4)) return false;
        int32_t n = 0;
        if (!Count(n, kInstructionBytes) || !Copy(static_cast<size_t>(n) * kInstructionBytes)) return false;
        if (!Constants()) return false;
        // A nested function holds at least its source length, two lines,
        // four bytes and five counts.
        if (!Count(n, width_ + 2 * kIntBytes + 4 + 5 * kIntBytes)) return false;
        for (int32_t i = 0; i < n; ++i)
            if (!Function(depth + 1)) return false;
        // Debug information: line numbers, locals with their ranges, upvalue names.
        if (!Count(n, kIntBytes) || !Copy(static_cast<size_t>(n) * kIntBytes)) return false;
        if (!Count(n, width_ + 2 * kIntBytes)) return false;
        for (int32_t i = 0; i < n; ++i)
            if (!Text() || !Copy(2 * kIntBytes)) return false;
        if (!Count(n, width_)) return false;
        for (int32_t i = 0; i < n; ++i)
            if (!Text()) return false;
        return true;
    }

    ByteReader in_;
    ByteWriter out_;
    size_t width_;
    const char* why_ = nullptr;
};

// The chunk name as Lua shows it in its messages.
const char* ShownName(const char* chunkName) {
    if (!chunkName) return "?";
    return chunkName[0] == '@' || chunkName[0] == '=' ? chunkName + 1 : chunkName;
}

}  // namespace

ChunkLayout ToNativeLayout(const uint8_t* data, size_t size, std::vector<uint8_t>& out, std::string& why) {
    const size_t width = ForeignWidth(data, size);
    if (width == 0) return ChunkLayout::Native;
    return Rewriter(data, size, width).Run(out, why);
}

int LoadChunk(lua_State* L, const char* data, size_t size, const char* chunkName) {
    // Lua raises with longjmp past C++ destructors: the message is pushed
    // only once the buffers are gone.
    char message[256];
    {
        std::vector<uint8_t> native;
        std::string why;
        switch (ToNativeLayout(reinterpret_cast<const uint8_t*>(data), size, native, why)) {
            case ChunkLayout::Native: return luaL_loadbuffer(L, data, size, chunkName);
            case ChunkLayout::Rewritten:
                return luaL_loadbuffer(L, reinterpret_cast<const char*>(native.data()), native.size(), chunkName);
            case ChunkLayout::Refused: break;
        }
        std::snprintf(message, sizeof message, "%s: %s", ShownName(chunkName), why.c_str());
    }
    lua_pushstring(L, message);
    return LUA_ERRSYNTAX;
}

}  // namespace tal::lua
