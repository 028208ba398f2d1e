/*
 * Runs Lua code in a state whose libraries come from OpenScriptLibs, with "AI" as the only script
 * folder, and checks which files, library functions and precompiled chunks that code can reach.
 * The fixture puts files inside and outside the folder, and Run turns each outcome into "ok" or an
 * error text. Conditions on the Lua side are written as assert, so a false one comes back as an
 * error. The last test uses plain Lua states to check that Quote writes any of its sample byte
 * strings as a literal that reads back the same.
 */
#include "script/LuaQuote.h"
#include "script/LuaChunk32.h"
#include "script/LuaSandbox.h"
#include "script/LuaTestSupport.h"
#include "platform/Fs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

class LuaSandboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        L = luaL_newstate();
        tal::lua::OpenScriptLibs(L, {"AI"});
        // Const.lua both sets a global and returns a value, so a test can check that dofile ran
        // the file and passed its result on.
        dir.Write("AI/USER_AI/Const.lua", "CONST = 5 return 'const'");
        dir.Write("AI/USER_AI/Util.lua", "UTIL = true");
        dir.Write("AI/Compiled.lua", tal::test::CompileLua("COMPILED = 1"));
        dir.Write("AI/Compiled32.lua", tal::test::CompileLua32("COMPILED = 1"));
        dir.Write("Outside.lua", "OUTSIDE = 1");
    }
    void TearDown() override { lua_close(L); }

    // "ok" or the error text.
    std::string Run(const std::string& code) {
        if (luaL_dostring(L, code.c_str()) == 0) return "ok";
        // The text is copied before the pop, since Lua may collect the string once it is off the
        // stack.
        std::string error = lua_tostring(L, -1);
        lua_pop(L, 1);
        return error;
    }

    tal::test::TempDir dir{true};
    lua_State* L = nullptr;
};

// A shared script must not reach the player's files, the environment or the
// process: every attempt fails with an error or yields nothing.
TEST_F(LuaSandboxTest, EscapeAttemptsFail) {
    dir.Write("secret.txt", "password");
    dir.Write("victim.txt", "keep me");
    dir.Write("secret.lua", "return 'outside'");
    // os.exit is only read and not called, as a working one would end the test program itself.
    const char* attempts[] = {
        "return io.open('secret.txt'):read('*a')",
        "for line in io.lines('secret.txt') do return line end",
        "io.output('victim.txt') io.write('x') io.close() return 1",
        "return io.input('secret.txt')",
        "return io.popen('echo x')",
        "return os.remove('victim.txt')",
        "return os.rename('victim.txt', 'moved.txt')",
        "return os.getenv('HOME')",
        "return os.tmpname()",
        "return os.execute('true')",
        "return os.exit",
        "return os.setlocale('C')",
        "return package.loadlib('libc.so.6', 'system')",
        "return require('io').open('secret.txt')",
        "return require('debug').getregistry()",
        "return package.loaded.io",
        "return package.loaded.debug",
        "return package.loaded.os.remove",
        "return debug.getregistry()",
        "return getfenv(0).io",
        "return dofile('secret.txt')",
        "return dofile('AI/../secret.txt')",
        "return dofile('/etc/hostname')",
        "return loadfile('secret.lua')",
        "return require('secret')",
        "return loadstring(string.dump(function() return 1 end))",
    };
    for (const char* attempt : attempts) {
        // An attempt may raise an error or return nil, as loadfile does on failure; both leave
        // ESCAPED false. Any value other than nil counts as an escape, and "ok" from Run shows
        // only that the wrapper itself ran.
        const std::string code = std::string("local ok, v = pcall(function() ") + attempt +
                                 " end) ESCAPED = ok and v ~= nil";
        ASSERT_EQ(Run(code), "ok") << attempt;
        lua_getglobal(L, "ESCAPED");
        EXPECT_FALSE(lua_toboolean(L, -1)) << attempt;
        lua_pop(L, 1);
    }
    // An attempt could change a file and still return nothing, so the files are checked as well.
    EXPECT_EQ(dir.Read("secret.txt"), "password");
    EXPECT_EQ(dir.Read("victim.txt"), "keep me");
    EXPECT_FALSE(tal::platform::PathExists("moved.txt"));
}

// What scripts do need stays: the clock and calendar, strings, tables, maths.
TEST_F(LuaSandboxTest, ThinkingLibrariesStay) {
    EXPECT_EQ(Run("assert(os.time() > 0 and os.clock() >= 0 and os.date('%Y') and os.difftime(2, 1) == 1)"), "ok");
    EXPECT_EQ(Run("assert(string.format('%d', 7) == '7' and math.floor(2.5) == 2 and #table.concat({'a'}) == 1)"),
              "ok");
    EXPECT_EQ(Run("local c = coroutine.wrap(function() coroutine.yield(3) end) assert(c() == 3)"), "ok");
}

TEST_F(LuaSandboxTest, FilesLoadFromTheScriptFoldersOnly) {
    EXPECT_EQ(Run("assert(dofile('./AI/USER_AI/Const.lua') == 'const' and CONST == 5)"), "ok");
    // The four backslashes are two in the Lua source and one in the path, so this covers Windows
    // separators.
    EXPECT_EQ(Run("dofile('AI\\\\USER_AI\\\\Util.lua') assert(UTIL)"), "ok");
    EXPECT_EQ(Run("require 'AI.USER_AI.Util'"), "ok");
    // Each error is a fragment to look for in the message. The loadfile case needs its assert,
    // because loadfile returns nil and a message instead of raising. Plain Lua's dofile() without
    // a name would read standard input; here it is a bad argument.
    struct {
        const char* code;
        const char* error;
    } refused[] = {
        {"dofile('Outside.lua')", "outside the script folders"},
        {"dofile('AI/../Outside.lua')", "outside the script folders"},
        {"dofile('/etc/passwd')", "outside the script folders"},
        {"dofile('C:/x.lua')", "outside the script folders"},
        {"dofile('AI/missing.lua')", "cannot open"},
        {"dofile()", "bad argument"},
        {"assert(loadfile('Outside.lua'))", "outside the script folders"},
        {"dofile('AI/Compiled.lua')", "precompiled"},
        {"dofile('AI/Compiled32.lua')", "precompiled"},
        {"require 'Outside'", "not found"},
        {"require 'socket.core'", "not found"},
    };
    for (const auto& r : refused) {
        std::string error = Run(r.code);
        EXPECT_NE(error.find(r.error), std::string::npos) << r.code << " -> " << error;
    }
    // A message alone would not show that a file was left unrun, so the globals they would have
    // set must still be nil.
    EXPECT_EQ(Run("assert(OUTSIDE == nil and COMPILED == nil)"), "ok");
}

TEST_F(LuaSandboxTest, PrecompiledChunksAreRefusedByEveryLoader) {
    const std::string chunk = tal::test::CompileLua("PWNED = 1");
    // The chunk contains zero bytes, so it is pushed with its length; as a C string it would be
    // cut at the first of them.
    lua_pushlstring(L, chunk.data(), chunk.size());
    lua_setglobal(L, "CHUNK");
    EXPECT_EQ(Run("local f, e = loadstring(CHUNK) assert(f == nil and e:find('precompiled'))"), "ok");
    // load calls its reader until it gets nil, so the done flag hands the chunk over once and then
    // ends the input.
    EXPECT_EQ(Run("local done = false "
                  "local f, e = load(function() if done then return nil end done = true return CHUNK end) "
                  "assert(f == nil and e:find('precompiled'))"),
              "ok");
    EXPECT_EQ(Run("assert(loadstring('return 1 + 1')() == 2)"), "ok");
    EXPECT_EQ(Run("assert(PWNED == nil)"), "ok");
    EXPECT_TRUE(tal::lua::IsBinaryChunk(chunk.data(), chunk.size()));
    EXPECT_FALSE(tal::lua::IsBinaryChunk("", 0));
}

TEST(LuaQuote, ValuesReadBackExactly) {
    // The zero byte before a 9 is the delicate one: a short escape \0 would take in the digit and
    // read as \09. The last value has bytes above 127.
    const std::string values[] = {
        "plain", "", "quote\" end", "back\\slash", "line\nbreak\r", std::string("nul\0" "9 digit", 11),
        "\"] os.execute('x') --", "\xb9\xab\xb8\xed",
    };
    for (const std::string& value : values) {
        lua_State* L = luaL_newstate();
        std::string code = "V = " + tal::lua::Quote(value);
        ASSERT_EQ(luaL_loadbuffer(L, code.data(), code.size(), "q"), 0) << code;
        ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0);
        lua_getglobal(L, "V");
        // The size is fetched too, because the value with a zero byte would otherwise compare only
        // up to it. The text belongs to the state, so it is compared before lua_close.
        size_t size = 0;
        const char* text = lua_tolstring(L, -1, &size);
        EXPECT_EQ(std::string(text, size), value);
        lua_close(L);
    }
}

}  // namespace
