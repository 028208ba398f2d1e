// Compiled chunks of a 32-bit Lua 5.1 (size_t of four bytes) load like the
// source they came from; damaged ones are refused with a message.
#include "script/CLuaMgr.h"
#include "script/LuaCall.h"
#include "script/LuaChunk32.h"
#include "script/LuaChunkLayout.h"
#include "script/LuaTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using tal::lua::ChunkLayout;
using Bytes = std::vector<uint8_t>;

// Callers take data() of the returned temporary inside the call expression itself, where it lives
// until the call has finished. Keeping that pointer for a later statement would leave it dangling.
Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// X = "hi", stripped, as a 32-bit luac writes it, byte by byte.
const std::string kHand32(
    "\x1bLuaQ\x00\x01\x04\x04\x04\x08\x00"          // header: size_t of 4 bytes
    "\x00\x00\x00\x00"                              // no source name
    "\x00\x00\x00\x00\x00\x00\x00\x00"              // lines
    "\x00\x00\x02\x02"                              // upvalues, parameters, vararg, stack
    "\x03\x00\x00\x00"                              // three instructions
    "\x01\x40\x00\x00\x07\x00\x00\x00\x1e\x00\x80\x00"
    "\x02\x00\x00\x00"                              // two constants
    "\x04\x02\x00\x00\x00X\x00"                     // "X"
    "\x04\x03\x00\x00\x00hi\x00"                    // "hi"
    "\x00\x00\x00\x00"                              // no functions inside
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00",  // no lines, locals, upvalue names
    79);
// The same, as luac5.1 -s of this 64-bit build wrote it.
const std::string kLuacNative(
    "\x1bLuaQ\x00\x01\x04\x08\x04\x08\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x02\x02"
    "\x03\x00\x00\x00"
    "\x01\x40\x00\x00\x07\x00\x00\x00\x1e\x00\x80\x00"
    "\x02\x00\x00\x00"
    "\x04\x02\x00\x00\x00\x00\x00\x00\x00X\x00"
    "\x04\x03\x00\x00\x00\x00\x00\x00\x00hi\x00"
    "\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00",
    91);

// The two layouts differ in the size_t byte of the header and in the width of three string
// lengths: the source name, "X" and "hi". Each length grows from 4 to 8 bytes, so 79 bytes become
// 79 + 3 * 4 = 91.
TEST(LuaChunkLayout, AHandWrittenChunkBecomesWhatLuacWrites) {
    ASSERT_EQ(sizeof(size_t), 8u) << "these bytes describe a 64-bit build";
    Bytes out;
    std::string why;
    ASSERT_EQ(tal::lua::ToNativeLayout(ToBytes(kHand32).data(), kHand32.size(), out, why), ChunkLayout::Rewritten)
        << why;
    EXPECT_EQ(std::string(out.begin(), out.end()), kLuacNative);

    // The same 32-bit bytes now go through LoadChunk, which leaves a function on the stack as
    // Lua's own loaders do. Running it and reading X shows that Lua accepts the rewritten form,
    // not just that the bytes match.
    lua_State* L = luaL_newstate();
    ASSERT_EQ(tal::lua::LoadChunk(L, kHand32.data(), kHand32.size(), "buf"), 0) << lua_tostring(L, -1);
    ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0);
    lua_getglobal(L, "X");
    EXPECT_STREQ(lua_tostring(L, -1), "hi");
    lua_close(L);
}

TEST(LuaChunkLayout, SourceAndNativeChunksPassUnchanged) {
    const std::string native = tal::test::CompileLua("Y = 1");
    // Source text, a chunk already in this build's layout and a bare signature with no header
    // after it all count as Native. The output stays empty then, so a caller has to go on using
    // its own input.
    for (const std::string& text : {std::string("Y = 1"), native, std::string("\x1bLua", 4)}) {
        Bytes out;
        std::string why;
        EXPECT_EQ(tal::lua::ToNativeLayout(ToBytes(text).data(), text.size(), out, why), ChunkLayout::Native);
        EXPECT_TRUE(out.empty());
    }
    // Another difference of the header than the size_t width is Lua's to judge.
    std::string floats = kHand32;
    // Byte 10 of the header is the size of a number. With 4 there instead of 8 the chunk is not
    // rewritten into something loadable, and the message is Lua's own "bad header".
    floats[10] = 4;
    lua_State* L = luaL_newstate();
    EXPECT_NE(tal::lua::LoadChunk(L, floats.data(), floats.size(), "buf"), 0);
    EXPECT_NE(std::string(lua_tostring(L, -1)).find("bad header"), std::string::npos) << lua_tostring(L, -1);
    lua_close(L);
}

// One row of the parameterised test below. The names in globals are read from every loaded copy
// and compared; the list is empty where the calls of Answer are comparison enough.
struct ScriptCase {
    const char* what;
    std::vector<std::string> sources;  // more than one: their chunks joined in one file
    bool strip;
    std::string chunkName;
    std::vector<const char*> globals;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ScriptCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.what; }

// With its closing zero the text has a stored length of 301, which needs a second byte of the
// length field. A reader that took only the lowest byte would see 45.
std::string LongLiteral() {
    std::string text;
    for (int i = 0; i < 300; ++i) text += static_cast<char>('a' + i % 26);
    return text;
}

// Answer(2) gives "hello:6", which needs both globals and a constant inside the function.
const std::string kPlain =
    "Greeting = 'hello' Count = 3\n"
    "function Answer(n) return Greeting .. ':' .. n * Count end\n";
// Functions three levels deep, with k and base as upvalues, fill the parts of a chunk that hold
// inner functions, locals and upvalue names. Adder adds 15, so Answer(2) gives "16,17".
const std::string kNested =
    "local base = 10\n"
    "local function MakeAdder(k) local function add(x) return x + k + base end return add end\n"
    "Adder = MakeAdder(5)\n"
    "function Answer(n) local t = {} for i = 1, n do t[#t + 1] = Adder(i) end return table.concat(t, ',') end\n";
// Answer(1) gives "abcd300": four characters from position n, then the full length, so a shifted
// or shortened string would show.
const std::string kLong = "Long = '" + LongLiteral() +
                          "'\n"
                          "function Answer(n) return Long:sub(n, n + 3) .. #Long end\n";
// Serves as the second of two joined chunks. If it ran, Answer would return "second" and the
// global Second would be set.
const std::string kSecond = "Second = 'later' function Answer(n) return 'second' end\n";

// The three files of a case: its source text, lua_dump's chunk, and that
// chunk rewritten in the 32-bit layout; joined chunks have no source file.
class LuaChunkScripts : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(LuaChunkScripts, LoadToTheSameGlobalsAndAnswers) {
    const ScriptCase& c = GetParam();
    tal::test::TempDir dir(true);
    std::string native, chunk32;
    // Both files are built from the same sources in the same order, so they differ only in layout
    // and, where asked for, in the stripped debug information.
    for (const std::string& source : c.sources) {
        native += tal::test::CompileLua(source, c.chunkName);
        chunk32 += tal::test::CompileLua32(source, c.strip, c.chunkName);
    }
    ASSERT_EQ(chunk32.compare(0, 12, tal::test::kChunk32Header), 0);
    // Only the first source goes into the text file, because that is the part of a joined file
    // that Lua runs; it is the reference for the other two.
    dir.Write("data/LuaFiles514/from_source.lua", c.sources[0]);
    dir.Write("data/LuaFiles514/from_native.lub", native);
    dir.Write("data/LuaFiles514/from_32.lub", chunk32);

    // Unstripped, the rewritten chunk is lua_dump's first chunk byte for byte.
    if (!c.strip) {
        // A stripped chunk is left out here, as its debug information cannot come back. For joined
        // chunks the output ends with the first one, hence the comparison with sources[0] alone.
        Bytes out;
        std::string why;
        ASSERT_EQ(tal::lua::ToNativeLayout(ToBytes(chunk32).data(), chunk32.size(), out, why), ChunkLayout::Rewritten);
        EXPECT_EQ(std::string(out.begin(), out.end()), tal::test::CompileLua(c.sources[0], c.chunkName));
    }

    tal::test::BoxCapture boxes;
    // Index 0 is the state loaded from source text, and the loops below start at 1 to compare the
    // other two with it.
    CLuaMgr loaded[3];
    const char* names[3] = {"from_source", "from_native", "from_32"};
    for (int i = 0; i < 3; ++i) {
        loaded[i].Init();
        ASSERT_TRUE(loaded[i].LoadFile(names[i], true, false)) << names[i];
    }
    EXPECT_TRUE(boxes.boxes.empty());
    for (const char* global : c.globals)
        for (int i = 1; i < 3; ++i) {
            EXPECT_EQ(loaded[i].GetGlobalString(global), loaded[0].GetGlobalString(global)) << names[i] << " " << global;
            loaded[i].ClearStack();
            loaded[0].ClearStack();
        }
    for (int n = 1; n <= 3; ++n) {
        std::string expected;
        ASSERT_TRUE(CallLuaFunction(&loaded[0], "Answer", "d>s", n, &expected));
        // Without this check, three states that all answered with an empty text would count as
        // equal.
        EXPECT_FALSE(expected.empty());
        for (int i = 1; i < 3; ++i) {
            std::string answer;
            ASSERT_TRUE(CallLuaFunction(&loaded[i], "Answer", "d>s", n, &answer)) << names[i];
            EXPECT_EQ(answer, expected) << names[i] << " " << n;
        }
    }
    // Of joined chunks, Lua runs the first only, in either layout.
    for (int i = 1; i < 3; ++i) EXPECT_EQ(loaded[i].GetGlobalString("Second"), "") << names[i];
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, LuaChunkScripts,
    ::testing::Values(ScriptCase{"plain", {kPlain}, false, "src", {"Greeting", "Count"}},
                      ScriptCase{"stripped", {kPlain}, true, "src", {"Greeting", "Count"}},
                      ScriptCase{"nested functions", {kNested}, false, "@nested.lua", {}},
                      ScriptCase{"nested functions, stripped", {kNested}, true, "@nested.lua", {}},
                      ScriptCase{"a string over 255 bytes", {kLong}, false, "src", {"Long"}},
                      ScriptCase{"an empty source name", {kPlain}, false, "", {"Greeting"}},
                      ScriptCase{"two chunks joined", {kPlain, kSecond}, false, "src", {"Greeting"}}),
    [](const ::testing::TestParamInfo<ScriptCase>& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so other
        // characters become '_': "nested functions, stripped" turns into
        // "nested_functions__stripped". Two cases must not end up with the same name.
        std::string name;
        for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// A chain of functions each holding the next, `depth` deep, in the 32-bit layout.
std::string Nested32(int depth) {
    // The 24 bytes are an empty source name, the two line numbers, four one-byte fields with a
    // stack size of 2, and zero counts of instructions and constants. The explicit length is
    // needed because the literal is full of zero bytes.
    const std::string head("\0\0\0\0" "\0\0\0\0\0\0\0\0" "\0\0\0\x02" "\0\0\0\0" "\0\0\0\0", 24);
    const std::string tail(12, '\0');
    std::string chunk = tal::test::kChunk32Header;
    // The count of inner functions follows each head: 1 for all but the innermost, which has 0. A
    // function's debug counts come after its inner functions, so all heads are written first and
    // all tails last. Depth 2 makes 12 + 2 * 28 + 2 * 12 = 92 bytes.
    for (int i = 0; i < depth; ++i) chunk += head + std::string(i + 1 < depth ? "\x01\0\0\0" : "\0\0\0\0", 4);
    for (int i = 0; i < depth; ++i) chunk += tail;
    return chunk;
}

// Overwrites bytes in place, so the length stays the same as long as at plus the size of bytes
// lies within the chunk. The chunk is taken by value, which leaves kHand32 intact for the next
// case.
std::string With(std::string chunk, size_t at, const std::string& bytes) {
    chunk.replace(at, bytes.size(), bytes);
    return chunk;
}

struct DamagedChunk {
    const char* what;
    std::string bytes;
    const char* message;  // null: rewritten
};

TEST(LuaChunkLayout, DamagedChunksAreRefused) {
    // Offsets into kHand32: 12 source length, 28 instruction count, 44 constant count, 48 first
    // constant's tag, 49 its string length, 63 inner functions, 67 lines, 71 locals, 75 upvalue
    // names. The s suffix keeps zero bytes in the patches. A source length of 0xfffffff0 added to
    // offset 16 would wrap to 0 in 32 bits and seem to fit. A line count of 5 wants 20 bytes where
    // 8 are left. The depths 200 and 201 lie on either side of the nesting limit.
    const DamagedChunk cases[] = {
        {"header only", kHand32.substr(0, 12), "precompiled chunk is cut short"},
        {"cut inside the source length", kHand32.substr(0, 14), "precompiled chunk is cut short"},
        {"source length past the end", With(kHand32, 12, "\xf0\xff\xff\xff"s),
         "precompiled chunk has a length past its end"},
        {"code count past the end", With(kHand32, 28, "\xff\xff\xff\x7f"s), "precompiled chunk has a length past its end"},
        {"negative code count", With(kHand32, 28, "\xff\xff\xff\xff"s), "precompiled chunk has a negative count"},
        {"constant count past the end", With(kHand32, 44, "\x00\x01\x00\x00"s),
         "precompiled chunk has a length past its end"},
        {"constant of an unknown type", With(kHand32, 48, "\x09"s), "precompiled chunk has a constant of unknown type"},
        {"string length past the end", With(kHand32, 49, "\x00\x01\x00\x00"s),
         "precompiled chunk has a length past its end"},
        {"a function inside that is not there", With(kHand32, 63, "\x01"s), "precompiled chunk has a length past its end"},
        {"line count past the end", With(kHand32, 67, "\x05"s), "precompiled chunk has a length past its end"},
        {"a local that is not there", With(kHand32, 71, "\x01"s), "precompiled chunk has a length past its end"},
        {"an upvalue name that is not there", With(kHand32, 75, "\x01"s), "precompiled chunk has a length past its end"},
        {"garbage after the header", kHand32.substr(0, 12) + std::string(67, '\xff'),
         "precompiled chunk has a length past its end"},
        {"functions nested 200 deep", Nested32(200), nullptr},
        {"functions nested 201 deep", Nested32(201), "precompiled chunk nests its functions too deep"},
    };
    for (const DamagedChunk& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes out;
        std::string why;
        const ChunkLayout layout = tal::lua::ToNativeLayout(ToBytes(c.bytes).data(), c.bytes.size(), out, why);
        // The chunk nested 200 deep has no instructions to run, so only its rewriting is checked
        // and the load below is skipped.
        if (!c.message) {
            EXPECT_EQ(layout, ChunkLayout::Rewritten);
            continue;
        }
        EXPECT_EQ(layout, ChunkLayout::Refused);
        EXPECT_EQ(why, c.message);
        lua_State* L = luaL_newstate();
        // LoadChunk reports a refusal the way Lua reports a syntax error, with the message on the
        // stack. The '@' that marks a file name is dropped from the chunk name in front of it.
        EXPECT_EQ(tal::lua::LoadChunk(L, c.bytes.data(), c.bytes.size(), "@System/t.lub"), LUA_ERRSYNTAX);
        EXPECT_EQ(std::string(lua_tostring(L, -1)), std::string("System/t.lub: ") + c.message);
        lua_close(L);
    }
}

// Every chunk cut anywhere is refused, never read past its end.
TEST(LuaChunkLayout, EveryCutIsRefused) {
    // The joined sources bring nested functions, numbers, a long string and full debug information
    // into one chunk, so the cuts fall inside many kinds of field.
    const std::string whole = tal::test::CompileLua32(kNested + kLong, false, "@cut.lua");
    // Starts at 12, the first size with a whole header, and stops one byte short of the full
    // chunk, which would be rewritten.
    for (size_t size = 12; size < whole.size(); ++size) {
        // The copy is exactly as long as the cut, so a read past its end would leave the buffer
        // instead of finding the rest of the chunk.
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        Bytes out;
        std::string why;
        ASSERT_EQ(tal::lua::ToNativeLayout(cut.data(), cut.size(), out, why), ChunkLayout::Refused) << size;
        EXPECT_FALSE(why.empty());
    }
}

}  // namespace
