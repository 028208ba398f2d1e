/*
 * Exercises CLuaMgr, the wrapper around one Lua state, and the C functions that scripts can call
 * on it. The load tests write source, compiled or damaged files to a temporary folder, call
 * LoadFile and then read globals and captured boxes to see how far the script got. The function
 * tests run snippets on the state with luaL_dostring; where calls have to reach the game, a
 * RecordingHost is set as the global Lua host and taken away at the end. The last test handles the
 * global main manager in the same way.
 */
#include "script/CLuaMgr.h"
#include "script/LuaCFunctions.h"
#include "script/LuaCall.h"
#include "script/LuaHost.h"
#include "script/MainLuaMgr.h"
#include "script/LuaChunk32.h"
#include "script/LuaTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// lua is declared last and so is destroyed first, while the folder and the box capture still
// exist. Tests that need an untouched state make a CLuaMgr of their own.
class CLuaMgrTest : public ::testing::Test {
protected:
    void SetUp() override { lua.Init(); }

    std::string Global(const char* name) { return lua.GetGlobalString(name); }

    tal::test::TempDir dir{true};
    tal::test::BoxCapture boxes;
    CLuaMgr lua;
};

TEST_F(CLuaMgrTest, CompiledFileWinsOverSource) {
    dir.Write("data/LuaFiles514/both.lua", "Which = 'source'");
    dir.Write("data/LuaFiles514/both.lub", tal::test::CompileLua("Which = 'compiled'"));
    // The name has no ending, so LoadFile chooses between .lub and .lua itself; only the global
    // left behind tells which file ran.
    EXPECT_TRUE(lua.LoadFile("both", true, false));
    EXPECT_EQ(Global("Which"), "compiled");
}

TEST_F(CLuaMgrTest, BrokenFiles) {
    const std::string goodChunk = tal::test::CompileLua("Value = 1");
    const std::string chunk32 = tal::test::CompileLua32("Value = 1");
    struct {
        const char* name;
        const char* file;
        std::string bytes;
        // Whether a box is expected: a file with content that fails gives exactly one, while an
        // empty or missing file fails without any.
        bool boxed;
    } cases[] = {
        {"syntax error", "data/LuaFiles514/f.lua", "Value = = 1", true},
        {"runtime error", "data/LuaFiles514/f.lua", "Before = 1 error('stop') Value = 1", true},
        {"truncated chunk", "data/LuaFiles514/f.lub", goodChunk.substr(0, goodChunk.size() / 2), true},
        {"chunk header only", "data/LuaFiles514/f.lub", goodChunk.substr(0, 12), true},
        {"32-bit chunk cut short", "data/LuaFiles514/f.lub", chunk32.substr(0, chunk32.size() - 3), true},
        {"32-bit chunk header only", "data/LuaFiles514/f.lub", chunk32.substr(0, 12), true},
        {"garbage", "data/LuaFiles514/f.lua", std::string("\x00\x01\xfe\xff", 4), true},
        {"empty file (not read)", "data/LuaFiles514/f.lua", "", false},
        {"missing file", "data/LuaFiles514/other.lua", "Value = 1", false},
    };
    for (const auto& c : cases) {
        // The cases use both f.lua and f.lub. A .lub left from an earlier case would win over the
        // next .lua, so the folder is emptied first.
        std::filesystem::remove_all(dir.Path() + "/data");
        dir.Write(c.file, c.bytes);
        boxes.boxes.clear();
        // A new state for each case, so that no global set by an earlier script can be seen here.
        CLuaMgr state;
        state.Init();
        bool ok = state.LoadFile("f", true, false);
        EXPECT_FALSE(ok) << c.name;
        // Value is the last thing each script would set, and -1 is the answer for a global that is
        // not set. The runtime error case stops between its two assignments, so it reads -1 as
        // well.
        EXPECT_EQ(state.GetGlobalNumber("Value"), -1) << c.name;
        ASSERT_EQ(boxes.boxes.size(), c.boxed ? 1u : 0u) << c.name;
        if (c.boxed) {
            EXPECT_EQ(boxes.boxes[0].caption, "f") << c.name;
        }
        state.ClearStack();
    }
}

// Files the client writes are read back as source only; shipped data loaded
// the same way (from the disk, without the prefix) may be compiled.
TEST_F(CLuaMgrTest, OnlyTheClientsOwnFilesLoadAsSourceOnly) {
    enum Form { kSource, kCompiled, kCompiled32 };
    // The outcome goes by the first folder of the name: SaveData refuses both compiled forms, in
    // either letter case and with either slash, while SaveDataOld only begins with the same
    // letters and loads. file is the path on disk with its ending; name is what LoadFile gets and
    // what the box shows as caption.
    struct {
        const char* file;
        const char* name;
        Form form;
        bool loads;
    } cases[] = {
        {"SaveData/Options.lua", "SaveData\\Options", kSource, true},
        {"SaveData/Keys.lua", "SaveData\\Keys", kCompiled, false},
        {"savedata/Chat.lua", "savedata\\Chat", kCompiled, false},
        {"SaveData/Slash.lua", "SaveData/Slash", kCompiled, false},
        {"SaveData/Keys32.lua", "SaveData\\Keys32", kCompiled32, false},
        {"System/LuaFiles514/OptionInfo.lub", "System\\LuaFiles514\\OptionInfo", kCompiled, true},
        {"System/LuaFiles514/Table32.lub", "System\\LuaFiles514\\Table32", kCompiled32, true},
        {"SaveDataOld/Keys.lub", "SaveDataOld\\Keys", kCompiled, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = "Value = 1";
        // The three forms come from the same source text, so a different outcome can only stem
        // from the form or the path.
        dir.Write(c.file, c.form == kSource     ? source
                          : c.form == kCompiled ? tal::test::CompileLua(source)
                                                : tal::test::CompileLua32(source));
        boxes.boxes.clear();
        CLuaMgr state;
        state.Init();
        // The flags are the reverse of those in the other load tests: the name is used from the
        // client folder as it stands, without data/LuaFiles514 in front.
        EXPECT_EQ(state.LoadFile(c.name, false, true), c.loads);
        EXPECT_EQ(state.GetGlobalNumber("Value"), c.loads ? 1 : -1);
        state.ClearStack();
        ASSERT_EQ(boxes.boxes.size(), c.loads ? 0u : 1u);
        if (!c.loads) {
            EXPECT_EQ(boxes.boxes[0].caption, c.name);
        }
    }
}

TEST_F(CLuaMgrTest, Accessors) {
    luaL_dostring(lua.GetState(), "N = 7.9 S = 'text' T = { 5, 'six', x = 8, sub = { 1 } } Num = 12");
    // Numbers are cut to integers, so 7.9 reads as 7. As a string the number 12 becomes text, but
    // a table gives an empty string.
    EXPECT_EQ(lua.GetGlobalNumber("N"), 7);
    EXPECT_EQ(lua.GetGlobalString("S"), "text");
    EXPECT_EQ(lua.GetGlobalString("Num"), "12");
    EXPECT_EQ(lua.GetGlobalString("T"), "");
    lua.ClearStack();
    // The second argument chooses how the field is found: 0 takes the integer index, 1 the key
    // text. The value 2, a null key, a field that is no number and a global that is no table all
    // give -1.
    EXPECT_EQ(lua.GetTableNumber("T", 0, 1), 5);
    EXPECT_EQ(lua.GetTableNumber("T", 0, 2), -1);
    EXPECT_EQ(lua.GetTableNumber("T", 1, 0, "x"), 8);
    EXPECT_EQ(lua.GetTableNumber("T", 1, 0, nullptr), -1);
    EXPECT_EQ(lua.GetTableNumber("T", 2, 0), -1);
    EXPECT_EQ(lua.GetTableNumber("S", 0, 1), -1);
    EXPECT_EQ(lua.GetTableString("T", 0, 2), "six");
    // These calls work on the Lua stack and depend on their order: IsTable leaves T on top, the
    // next call goes down into sub, and index 1 there is the number 1. The stack may therefore be
    // cleared only after the last of them.
    EXPECT_TRUE(lua.IsTable("T"));
    EXPECT_TRUE(lua.PushSubTable(1, 0, "sub"));
    EXPECT_FALSE(lua.PushSubTable(0, 1));  // the number 1 is no table
    EXPECT_FALSE(lua.PushSubTable(0, 1));  // and a value on top of a number
    lua.ClearStack();
    int ref = 0;
    EXPECT_NE(lua.NewThread(ref), nullptr);
    EXPECT_NE(ref, LUA_NOREF);

    // Without Init there is no Lua state to ask. The number then reads as 0, not as the -1 of an
    // unset global, and the other calls fail without a crash.
    CLuaMgr none;
    EXPECT_EQ(none.GetGlobalNumber("N"), 0);
    EXPECT_FALSE(none.IsTable("T"));
    EXPECT_EQ(none.NewThread(ref), nullptr);
    EXPECT_FALSE(none.LoadFile("x", true, false));
}

TEST_F(CLuaMgrTest, ErrorBoxCutsLongTexts) {
    CLuaMgr::ErrorBox("c", std::string(2000, 'e'));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    // A long text is cut, not refused: of 2000 characters 499 reach the box.
    EXPECT_EQ(boxes.boxes[0].text.size(), 499u);
}

// Takes the place of the game behind the C functions. The overrides that change something note
// their arguments in lists the tests compare afterwards; GetCmdOnOffValue only answers, with 1 for
// /effect and -1 for other commands.
class RecordingHost : public tal::LuaHost {
public:
    // The lists' own rules belong to the game state; this host answers the
    // key it is told to.
    int AddChatTab(bool first, const std::string& name, int x, int y, int w, int h) override {
        // Keeps a call as one string: a tab named tab in the first list with the numbers 1, 2, 3,
        // 4 becomes 1:tab:1,2,3,4.
        tabs.push_back(std::string(first ? "1:" : "2:") + name + ":" + std::to_string(x) + "," + std::to_string(y) +
                       "," + std::to_string(w) + "," + std::to_string(h));
        return tabKey;
    }
    void SetChatTabOption(bool first, int key, int option, bool on) override {
        options.push_back(std::string(first ? "1:" : "2:") + std::to_string(key) + ":" + std::to_string(option) +
                          (on ? "=on" : "=off"));
    }
    void SendModeMsg(int message, int argument) override { sent.push_back({message, argument}); }
    int GetCmdOnOffValue(const std::string& command) override { return command == "/effect" ? 1 : -1; }
    // Only the ID is kept, which is enough to tell which calls got through.
    void AddSkill(int, int id, const std::string&, int, int, int) override { skills.push_back(id); }

    // The answer AddChatTab gives next; a test sets it before the call.
    int tabKey = 0;
    std::vector<std::string> tabs;
    std::vector<std::string> options;
    std::vector<std::pair<int, int>> sent;
    std::vector<int> skills;
};

TEST_F(CLuaMgrTest, CFunctions) {
    RecordingHost host;
    tal::SetLuaHost(&host);
    // RGB puts red in the low byte and keeps eight bits of each part: 300 becomes 44, and 1, 2, 3
    // give 1 + 512 + 196608 = 197121. In the third row -1 and 1e300 both end as 255 and the NaN as
    // 0, which makes 255 + 65280 = 65535. The select('#') row counts results, since AddEntryQueue
    // returns none.
    struct {
        const char* expression;
        const char* result;
    } cases[] = {
        {"RGB(300, 0, 0)", "44"},
        {"RGB(1, 2, 3)", "197121"},
        {"RGB(-1, 1e300, 0/0)", "65535"},
        {"c_GetMsgString(1000)", "Creator"},
        {"c_GetMsgString(-5)", ""},
        {"c_GetMsgString(4000)", "NO MSG : 4000"},
        {"c_ReqEmotion(-1)", "-1"},
        {"c_ReqEmotion(3)", "3"},
        {"c_GetCmdOnOffValue('/effect')", "1"},
        {"c_GetCmdOnOffValue('/none')", "-1"},
        {"c_AddSkillList(0, 5, 'Bash', 1, 2, 3)", "3"},
        {"c_AddSkillList(0, 6, '', 1, 2, 3)", "3"},
        {"c_AddSkillList(0, 7, 'X', -1, 2, 3)", "3"},
        {"select('#', AddEntryQueue(1, 'a', 'b', 1, 2, 3, 4, 5, 6, 7, 8, 9, 'c', 'd', 'e', 'f', 'g'))", "0"},
    };
    for (const auto& c : cases) {
        // tostring lets results of different types be compared as text through the one global R.
        std::string code = std::string("R = tostring(") + c.expression + ")";
        EXPECT_EQ(luaL_dostring(lua.GetState(), code.c_str()), 0) << c.expression;
        EXPECT_EQ(Global("R"), c.result) << c.expression;
    }
    // The calls with an empty name and with -1 return their last argument like the accepted one,
    // so only this list shows that they added nothing.
    EXPECT_EQ(host.skills, std::vector<int>{5});
    // Emotion 3 is sent as message 31; -1 is handed back without a message.
    EXPECT_EQ(host.sent, (std::vector<std::pair<int, int>>{{31, 3}}));

    int value = 0;
    luaL_dostring(lua.GetState(), "function Emote() return c_ReqEmotion(58) end");
    // The format passes no arguments and stores one integer result in value. Emotion 58 may answer
    // with any number from 58 to 63, so the test checks the range instead of one value.
    ASSERT_TRUE(CallLuaFunction(&lua, "Emote", ">d", &value));
    EXPECT_GE(value, 58);
    EXPECT_LE(value, 63);
    // The host is a local of this test, so the global pointer has to be cleared before it goes out
    // of scope.
    tal::SetLuaHost(nullptr);
}

// Only the exact "On" names the first list; the host's key comes back, and a
// full list (-1) hands back the call's last argument.
TEST_F(CLuaMgrTest, ChatTabCallsReachTheHost) {
    RecordingHost host;
    tal::SetLuaHost(&host);
    struct {
        int hostKey;
        const char* expression;
        const char* result;
    } cases[] = {
        {0, "SetSubChatWndList('On', 'tab', 1, 2, 3, 4)", "0"},
        {7, "SetSubChatWndList('on', 'low', 5, 6, 7, 8)", "7"},
        {3, "SetSubChatWndList('ON', 'caps', 1, 1, 1, 1)", "3"},
        {-1, "SetSubChatWndList('On', 'full', 1, 2, 3, 44)", "44"},
        {0, "SetSubChatWndOption('On', 2, 22, 5)", "5"},
        {0, "SetSubChatWndOption('Off', 3, 1, 0)", "0"},
        {0, "SetSubChatWndOption('On', 2, 0, 1)", "1"},
        {0, "SetSubChatWndOption('On', 2, 23, 1)", "1"},
    };
    for (const auto& c : cases) {
        // Each row sets the key the host will answer with, so R shows whether the C function
        // passes it on or puts its last argument in its place.
        host.tabKey = c.hostKey;
        std::string code = std::string("R = tostring(") + c.expression + ")";
        EXPECT_EQ(luaL_dostring(lua.GetState(), code.c_str()), 0) << c.expression;
        EXPECT_EQ(Global("R"), c.result) << c.expression;
    }
    // The full list's call is recorded too: it is the host that turns the tab down, not the C
    // function.
    EXPECT_EQ(host.tabs, (std::vector<std::string>{"1:tab:1,2,3,4", "2:low:5,6,7,8", "2:caps:1,1,1,1",
                                                   "1:full:1,2,3,44"}));
    // Options 0 and 23 do not reach the host, while 1 and 22 do. A last argument of 5 counts as
    // on, and the script gets that argument back in all four rows.
    EXPECT_EQ(host.options, (std::vector<std::string>{"1:2:22=on", "2:3:1=off"}));
    tal::SetLuaHost(nullptr);
}

TEST_F(CLuaMgrTest, CFunctionArgumentErrorsFailTheScript) {
    dir.Write("data/LuaFiles514/bad.lua", "RGB('red')");
    EXPECT_FALSE(lua.LoadFile("bad", true, false));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    // The text in the box is Lua's own argument error, so a wrong type in one call ends the whole
    // script and fails the load.
    EXPECT_NE(boxes.boxes[0].text.find("bad argument #1 to 'RGB'"), std::string::npos);
    // Too few arguments raise an error as well. Run directly, the failure leaves its message on
    // the stack, which is why the stack is cleared next.
    EXPECT_NE(luaL_dostring(lua.GetState(), "AddEntryQueue(1, 'a')"), 0);
    lua.ClearStack();
}

TEST_F(CLuaMgrTest, DataFolderMovesStayInsideTheClientFolder) {
    dir.Write("old/skin/a.txt", "a");
    dir.Write("keep/skin/b.txt", "b");
    // The four backslashes become two in the Lua source and one in the string, so the target is
    // new\deep. Neither folder exists yet; the move has to make them.
    luaL_dostring(lua.GetState(), "c_ChangeDirectoryOfDatas('skin', 'old', 'new\\\\deep')");
    EXPECT_EQ(dir.Read("new/deep/skin/a.txt"), "a");
    // The rows put the forbidden part in the target, in the folder name and in the source: two
    // climb with .. and one starts at the root. The refusal is silent, so the calls run without a
    // Lua error and only the files show that nothing moved.
    for (const char* call : {"c_ChangeDirectoryOfDatas('skin', 'keep', '../outside')",
                             "c_ChangeDirectoryOfDatas('../skin', 'keep', 'x')",
                             "c_ChangeDirectoryOfDatas('skin', '/keep', 'x')"}) {
        EXPECT_EQ(luaL_dostring(lua.GetState(), call), 0) << call;
    }
    EXPECT_EQ(dir.Read("keep/skin/b.txt"), "b");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/x"));
}

// The data scripts write and read their files with the game's paths: the
// names reach the files the client itself uses, whatever the letter case
// of the folder on disk.
TEST_F(CLuaMgrTest, ScriptFileFunctionsTakeGamePaths) {
    // The folder is made in lower case while the scripts also write SaveData and SAVEDATA, so a
    // lookup that minded case would miss it.
    std::filesystem::create_directory(dir.Path() + "/savedata");
    // Counts its own runs: dofile makes Loaded 1, then the chunk from loadfile makes it 2 before
    // it is read, which gives chunk2 below.
    dir.Write("savedata/Head.lua", "Loaded = (Loaded or 0) + 1 return 'chunk'");
    // The rows build on one another and must keep their order: OptionInfo.lua is written by the
    // first and read by the next two, and Out.txt is written, renamed and then removed. io.lines
    // strips only the LF, so the CR stays in that result.
    struct Case {
        const char* script;
        const char* result;  // the global Result after the script
    } cases[] = {
        {R"(local f = io.open('SaveData\\OptionInfo.lua', 'wb') f:write('-- head\r\n') f:close() Result = 'written')",
         "written"},
        {R"(local f = io.open('SAVEDATA\\optioninfo.lua', 'rb') Result = f:read('*a') f:close())", "-- head\r\n"},
        {R"(Result = '' for line in io.lines('SaveData\\OptionInfo.lua') do Result = Result .. line end)",
         "-- head\r"},
        {R"(io.output('SaveData\\Out.txt') io.write('out') io.close() io.output(io.stdout)
            io.input('savedata\\OUT.TXT') Result = io.read('*a') io.close() io.input(io.stdin))",
         "out"},
        {R"(Result = dofile('SaveData\\Head.lua') .. (loadfile('SAVEDATA\\head.lua')() and Loaded))", "chunk2"},
        {R"(Result = tostring(os.rename('SaveData\\Out.txt', 'SaveData\\Moved.txt')))", "true"},
        {R"(Result = tostring(os.remove('savedata\\moved.TXT')))", "true"},
        {R"(local f, why = io.open('Missing\\Nothing.lua', 'rb') Result = tostring(f) .. ' ' .. type(why))",
         "nil string"},
        {R"(local f = io.open(io.stdout) Result = 'not reached')", "not reached"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Without this reset a script that sets nothing would pass on the previous row's value.
        luaL_dostring(lua.GetState(), "Result = nil");
        const bool ran = luaL_dostring(lua.GetState(), c.script) == 0;
        // A file handle is no file name: io.open refuses it as before.
        EXPECT_EQ(ran, std::string(c.result) != "not reached") << lua_tostring(lua.GetState(), -1);
        if (ran) {
            EXPECT_EQ(Global("Result"), c.result);
        }
        lua.ClearStack();
    }
    // The file written as SaveData must lie in the existing savedata folder, not in a second
    // folder beside it.
    EXPECT_EQ(dir.Read("savedata/OptionInfo.lua"), "-- head\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/savedata/Moved.txt"));
    // Nothing was made under a name with a backslash in it.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find('\\'), std::string::npos) << entry.path();
}

// A caller that reports failures its own way gets the Lua error text and no
// box; a missing file is no failure to report.
TEST_F(CLuaMgrTest, AQuietLoadHandsBackTheError) {
    dir.Write("data/LuaFiles514/broken.lua", "Value = = 1");
    // Starting with old text shows that each load sets the string anew. The second call empties it
    // again although the file is missing and the first call had left a message.
    std::string error = "stale";
    EXPECT_FALSE(lua.LoadFile("broken", true, false, &error));
    EXPECT_NE(error.find("'='"), std::string::npos) << error;
    EXPECT_FALSE(lua.LoadFile("absent", true, false, &error));
    EXPECT_EQ(error, "");
    dir.Write("data/LuaFiles514/good.lua", "Value = 1");
    EXPECT_TRUE(lua.LoadFile("good", true, false, &error));
    EXPECT_EQ(error, "");
    EXPECT_TRUE(boxes.boxes.empty());
}

// Sets the global Replaced to 42, where the stub leaves the 0 that callSetter stored just before.
// lua_setfield pops the number, so nothing is left to return.
int ReplacementSetter(lua_State* L) {
    lua_pushnumber(L, 42);
    lua_setfield(L, LUA_GLOBALSINDEX, "Replaced");
    return 0;
}

// A higher subsystem's function replaces a stub on the main state that
// exists and on states made later; taking it back restores the stub.
TEST_F(CLuaMgrTest, AStubIsReplacedOnTheMainStateAndLaterOnes) {
    // Registering the fixture's state as the main one lets SetMainStateFunction change it at once;
    // a state made afterwards picks up the function in Init.
    SetMainLuaMgr(&lua);
    // Replaced is set back to 0 in the same snippet, so a 42 from an earlier call cannot be taken
    // for a new one.
    auto callSetter = [](CLuaMgr& state) {
        luaL_dostring(state.GetState(), "Replaced = 0 SetEZ2STRInfo(0, 47, 'x')");
        return state.GetGlobalNumber("Replaced");
    };
    EXPECT_EQ(callSetter(lua), 0);
    tal::lua::SetMainStateFunction("SetEZ2STRInfo", ReplacementSetter);
    EXPECT_EQ(callSetter(lua), 42);
    CLuaMgr later;
    later.Init();
    EXPECT_EQ(callSetter(later), 42);
    // Null takes the replacement back: the main state has the stub again at once, and a state made
    // from now on starts with it.
    tal::lua::SetMainStateFunction("SetEZ2STRInfo", nullptr);
    EXPECT_EQ(callSetter(lua), 0);
    CLuaMgr after;
    after.Init();
    EXPECT_EQ(callSetter(after), 0);
    // The manager is a member of this test's fixture, so the global pointer must not outlast it.
    SetMainLuaMgr(nullptr);
}

}  // namespace
