#pragma once
// Precompiled chunks in the layout a 32-bit Lua 5.1 writes (every size_t in
// four bytes), made at test time from this build's own lua_dump output by a
// rewriter of the tests' own.
#include "script/LuaTestSupport.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace tal::test {

// The 32-bit program's header: signature, version 5.1, official format,
// little-endian, int 4, size_t 4, instruction 4, number 8, not integral.
inline const std::string kChunk32Header("\x1bLuaQ\x00\x01\x04\x04\x04\x08\x00", 12);

class Chunk32Writer {
public:
    // `native` is lua_dump output of this 64-bit build. With `strip` the
    // debug information goes, as luac -s leaves it out.
    Chunk32Writer(const std::string& native, bool strip) : in_(native), strip_(strip) {}

    std::string Run() {
        if (in_.size() < 12 || in_.compare(0, 4, "\x1bLua") != 0 || in_[8] != 8)
            throw std::runtime_error("not a chunk of this build");
        at_ = 12;
        out_ = kChunk32Header;
        Function();
        return out_;
    }

private:
    std::string Take(size_t n) {
        if (at_ + n > in_.size()) throw std::runtime_error("chunk cut short");
        std::string bytes = in_.substr(at_, n);
        at_ += n;
        return bytes;
    }
    uint64_t Little(size_t n) {
        const std::string bytes = Take(n);
        uint64_t v = 0;
        for (size_t i = n; i-- > 0;) v = v << 8 | static_cast<uint8_t>(bytes[i]);
        return v;
    }
    void Put32(uint64_t v) {
        for (int i = 0; i < 4; ++i) out_ += static_cast<char>(v >> (8 * i) & 0xFF);
    }
    // Reads a string, and writes it unless `drop`.
    void String(bool drop = false) {
        const uint64_t length = Little(8);
        const std::string bytes = Take(static_cast<size_t>(length));
        if (drop) return;
        Put32(length);
        out_ += bytes;
    }
    uint64_t Int(bool keep = true) {
        const uint64_t v = Little(4);
        if (keep) Put32(v);
        return v;
    }
    void Function() {
        if (strip_) {
            String(true);
            Put32(0);  // no source name
        } else {
            String();
        }
        out_ += Take(8 + 4);  // lines, then four one-byte fields
        out_ += Take(4 * Int());  // code
        for (uint64_t n = Int(); n > 0; --n) {
            const char tag = Take(1)[0];
            out_ += tag;
            if (tag == 1) out_ += Take(1);
            if (tag == 3) out_ += Take(8);
            if (tag == 4) String();
        }
        for (uint64_t n = Int(); n > 0; --n) Function();
        const uint64_t lines = Int(!strip_);
        const std::string lineBytes = Take(4 * lines);
        if (strip_) Put32(0);
        else out_ += lineBytes;
        const uint64_t locals = Int(!strip_);
        if (strip_) Put32(0);
        for (uint64_t n = locals; n > 0; --n) {
            String(strip_);
            const std::string range = Take(8);
            if (!strip_) out_ += range;
        }
        const uint64_t upvalues = Int(!strip_);
        if (strip_) Put32(0);
        for (uint64_t n = upvalues; n > 0; --n) String(strip_);
    }

    const std::string& in_;
    bool strip_;
    size_t at_ = 0;
    std::string out_;
};

// The chunk of a source text as a 32-bit Lua 5.1 would write it.
inline std::string CompileLua32(const std::string& source, bool strip = false, const std::string& chunkName = "src") {
    return Chunk32Writer(CompileLua(source, chunkName), strip).Run();
}

}  // namespace tal::test
