/*
 * Calls Lua functions from C++ through CallLuaFunction and CallLuaTableFunction, then checks the
 * values written to C++ variables, the message boxes captured and the height of the Lua stack. The
 * fixture writes a small script to a temporary folder and loads it with CLuaMgr, so each test
 * starts from a fresh state. A signature has one letter per argument, then '>' and one letter per
 * result, and the out pointers follow the arguments in the call. Tests that need other globals
 * build further managers of their own beside the fixture's.
 */
#include "script/CLuaMgr.h"
#include "script/LuaCall.h"
#include "script/LuaTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Show joins type and value, so a test can tell false from nil or a number from text. NotATable
// holds a number, which gives the table lookup something that exists but cannot be indexed.
const char kScript[] = R"(
function Name(id) return "name" .. id end
function Sum(a, b) return a + b end
function Half(x) return x / 2 end
function Nothing() end
function Many() return 1, "two", 3.5, true end
function Echo(...) return ... end
function Show(x) return type(x) .. ":" .. tostring(x) end
function Raise() error("broken") end
function Made(n) local t = {} for i = 1, n do t[i] = "x" end return table.concat(t) end
Calls = 0
function Count() Calls = Calls + 1 end
Tab = { Get = function(k) return k * 10 end }
NotATable = 5
)";

class LuaCallTest : public ::testing::Test {
protected:
    // The state must be made and the file written before LoadFile can find "calls". A failed
    // ASSERT here keeps the test body from running.
    void SetUp() override {
        lua.Init();
        dir.Write("data/LuaFiles514/calls.lua", kScript);
        ASSERT_TRUE(lua.LoadFile("calls", true, false));
    }

    tal::test::TempDir dir{true};
    tal::test::BoxCapture boxes;
    CLuaMgr lua;
};

TEST_F(LuaCallTest, SignatureLetters) {
    std::string text;
    int number = 0;
    double real = 0;
    bool flag = false;
    EXPECT_TRUE(CallLuaFunction(&lua, "Name", "d>s", 7, &text));
    EXPECT_EQ(text, "name7");
    EXPECT_TRUE(CallLuaFunction(&lua, "Sum", "dd>d", 2, 3, &number));
    EXPECT_EQ(number, 5);
    EXPECT_TRUE(CallLuaFunction(&lua, "Half", "l>l", 5.0, &real));
    EXPECT_DOUBLE_EQ(real, 2.5);
    // In Lua -7 / 2 is -3.5, so rounding down would have given -4.
    EXPECT_TRUE(CallLuaFunction(&lua, "Half", "d>d", -7, &number));
    EXPECT_EQ(number, -3);  // truncated toward zero
    // With no arguments the signature starts at '>', and the four results go to the four pointers
    // in order.
    EXPECT_TRUE(CallLuaFunction(&lua, "Many", ">dslb", &number, &text, &real, &flag));
    EXPECT_EQ(number, 1);
    EXPECT_EQ(text, "two");
    EXPECT_TRUE(flag);
    // Each lambda captures nothing and so converts to a plain function pointer, which lets calls
    // with differently typed arguments share one table.
    struct {
        bool (*call)(CLuaMgr*, std::string*);
        const char* shown;
    } arguments[] = {
        {[](CLuaMgr* m, std::string* t) { return CallLuaFunction(m, "Show", "b>s", 0, t); }, "boolean:false"},
        {[](CLuaMgr* m, std::string* t) { return CallLuaFunction(m, "Show", "b>s", true, t); }, "boolean:true"},
        {[](CLuaMgr* m, std::string* t) { return CallLuaFunction(m, "Show", "l>s", 2, t); }, "number:2"},
        {[](CLuaMgr* m, std::string* t) { return CallLuaFunction(m, "Show", "s>s", "x", t); }, "string:x"},
        {[](CLuaMgr* m, std::string* t) {
             // The cast gives the null the type of a text argument; Lua then sees nil, not an
             // empty string.
             return CallLuaFunction(m, "Show", "s>s", static_cast<const char*>(nullptr), t);
         },
         "nil:nil"},
    };
    for (const auto& a : arguments) {
        ASSERT_TRUE(a.call(&lua, &text));
        EXPECT_EQ(text, a.shown);
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(LuaCallTest, ResultConversions) {
    // Only nil and false are false in Lua, so 0, '' and {} all give true. As a number, 1e300 is
    // held at INT_MAX and the NaN from 0/0 becomes 0. A null text means that the spelling is not
    // compared.
    struct {
        const char* value;
        bool flag;
        int number;
        const char* text;
    } cases[] = {
        {"nil", false, 0, ""},      {"false", false, 0, ""},  {"0", true, 0, "0"},
        {"''", true, 0, ""},        {"'12'", true, 12, "12"}, {"{}", true, 0, ""},
        {"1e300", true, INT_MAX, nullptr}, {"0/0", true, 0, nullptr},
    };
    for (const auto& c : cases) {
        CLuaMgr state;
        state.Init();
        luaL_dostring(state.GetState(), (std::string("function V() return ") + c.value + " end").c_str());
        // Each variable starts at a value that differs from the expected one, so a call that
        // returned true without writing its result would be noticed.
        bool flag = !c.flag;
        int number = -99;
        std::string text = "untouched";
        ASSERT_TRUE(CallLuaFunction(&state, "V", ">b", &flag)) << c.value;
        ASSERT_TRUE(CallLuaFunction(&state, "V", ">d", &number)) << c.value;
        ASSERT_TRUE(CallLuaFunction(&state, "V", ">s", &text)) << c.value;
        EXPECT_EQ(flag, c.flag) << c.value;
        EXPECT_EQ(number, c.number) << c.value;
        if (c.text) {
            EXPECT_EQ(text, c.text) << c.value;
        }
    }
}

// Once the call is over nothing in Lua refers to the 5000-character string, so the full collection
// may free it. The text must therefore be a copy made before the value left the stack.
TEST_F(LuaCallTest, TextResultsOutliveTheirLuaValue) {
    std::string text;
    ASSERT_TRUE(CallLuaFunction(&lua, "Made", "d>s", 5000, &text));
    lua_gc(lua.GetState(), LUA_GCCOLLECT, 0);
    EXPECT_EQ(text, std::string(5000, 'x'));
}

TEST_F(LuaCallTest, CallWithoutResultsLeavesTheStack) {
    EXPECT_TRUE(CallLuaFunction(&lua, "Count", "dd", 1, 2));
    EXPECT_EQ(lua.GetGlobalNumber("Calls"), 1);
    std::string text = "kept";
    // Nothing returns no value though one is asked for; the missing result counts as nil, so
    // "kept" is replaced by an empty text.
    EXPECT_TRUE(CallLuaFunction(&lua, "Nothing", "d>s", 1, &text));
    EXPECT_EQ(text, "");
    EXPECT_EQ(lua_gettop(lua.GetState()), 0);
}

// A thousand failed calls of Undefined give one box and two of Raise give another, so the count is
// 2 and not 1002. The out variable keeps its 42 throughout.
TEST_F(LuaCallTest, FailuresShowOneBoxPerFunctionAndKeepOutValues) {
    int number = 42;
    for (int i = 0; i < 1000; ++i) EXPECT_FALSE(CallLuaFunction(&lua, "Undefined", "d>d", i, &number));
    EXPECT_FALSE(CallLuaFunction(&lua, "Raise", ">d", &number));
    EXPECT_FALSE(CallLuaFunction(&lua, "Raise", ">d", &number));
    EXPECT_EQ(number, 42);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].caption, "Undefined");
    EXPECT_NE(boxes.boxes[0].text.find("attempt to call a nil value"), std::string::npos);
    EXPECT_EQ(boxes.boxes[0].text.back(), '\n');
    EXPECT_EQ(boxes.boxes[1].caption, "Raise");
    EXPECT_NE(boxes.boxes[1].text.find("broken"), std::string::npos);
    EXPECT_EQ(lua_gettop(lua.GetState()), 0);
}

TEST_F(LuaCallTest, ValuesThatDoNotFitTheSignatureAreRefusedBeforeTheCall) {
    int number = 0;
    double real = 0;
    std::string text;
    struct {
        const char* name;
        bool (*call)(CLuaMgr*, int*, double*, std::string*);
    } cases[] = {
        {"unknown letter", [](CLuaMgr* m, int* n, double*, std::string*) { return CallLuaFunction(m, "Sum", "dx>d", 1, 2, n); }},
        {"text for d", [](CLuaMgr* m, int* n, double*, std::string*) { return CallLuaFunction(m, "Sum", "dd>d", 1, "2", n); }},
        {"too few values", [](CLuaMgr* m, int*, double*, std::string*) { return CallLuaFunction(m, "Sum", "dd>d", 1, 2); }},
        {"too many values", [](CLuaMgr* m, int* n, double*, std::string*) { return CallLuaFunction(m, "Sum", "d>d", 1, 2, n); }},
        {"wrong out type", [](CLuaMgr* m, int*, double* r, std::string*) { return CallLuaFunction(m, "Sum", "dd>d", 1, 2, r); }},
        {"null out pointer", [](CLuaMgr* m, int*, double*, std::string*) { return CallLuaFunction(m, "Sum", "dd>s", 1, 2, static_cast<std::string*>(nullptr)); }},
        {"double for d", [](CLuaMgr* m, int* n, double*, std::string*) { return CallLuaFunction(m, "Sum", "dd>d", 1.5, 2, n); }},
        {"second >", [](CLuaMgr* m, int* n, double*, std::string*) { return CallLuaFunction(m, "Sum", "dd>d>", 1, 2, n); }},
    };
    for (const auto& c : cases) {
        CLuaMgr state;
        state.Init();
        // This Sum counts its runs instead of adding, so Calls staying at 0 shows that the
        // mismatch was found before Lua code ran.
        luaL_dostring(state.GetState(), "Calls = 0 function Sum(a, b) Calls = Calls + 1 return 0 end");
        // All cases call a function of the same name; a new manager and an emptied box list let
        // each one show its own single box.
        boxes.boxes.clear();
        EXPECT_FALSE(c.call(&state, &number, &real, &text)) << c.name;
        EXPECT_EQ(state.GetGlobalNumber("Calls"), 0) << c.name;
        EXPECT_EQ(boxes.boxes.size(), 1u) << c.name;
    }
}

TEST_F(LuaCallTest, TableFunctions) {
    int number = 0;
    EXPECT_TRUE(CallLuaTableFunction(&lua, "Tab", "Get", "d>d", 4, &number));
    EXPECT_EQ(number, 40);
    // A global that is a number and one that is nil both fail, and neither touches the 40 left by
    // the call before.
    EXPECT_FALSE(CallLuaTableFunction(&lua, "NotATable", "Get", "d>d", 4, &number));
    EXPECT_FALSE(CallLuaTableFunction(&lua, "Missing", "Get", "d>d", 4, &number));
    EXPECT_EQ(number, 40);
}

TEST_F(LuaCallTest, NoStateDoesNothing) {
    // Init is not called on this manager, so it has no Lua state. That and a null manager return
    // false with no box.
    CLuaMgr none;
    int number = 3;
    EXPECT_FALSE(CallLuaFunction(&none, "Sum", "dd>d", 1, 2, &number));
    EXPECT_FALSE(CallLuaFunction(nullptr, "Sum", "dd>d", 1, 2, &number));
    EXPECT_EQ(number, 3);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(LuaCallTest, GlobalsThatRaiseOnReadDoNotEndTheProgram) {
    // From here on, reading an undefined global raises an error. Raised outside a protected call,
    // it would reach Lua's panic handling and end the process, so both the function lookup and
    // GetGlobalNumber have to survive it; the latter answers -1.
    luaL_dostring(lua.GetState(), "setmetatable(_G, {__index = function(t, k) error('undeclared ' .. k) end})");
    int number = 0;
    EXPECT_FALSE(CallLuaFunction(&lua, "Undeclared", ">d", &number));
    EXPECT_EQ(lua.GetGlobalNumber("AlsoUndeclared"), -1);
    lua.ClearStack();
}

}  // namespace
