// The two C functions the data scripts fill the warp-service and mini-map
// offset tables with: what each call adds, and that bad arguments add
// nothing and stop nothing.
#include "script/CLuaMgr.h"
#include "script/VardaServiceTables.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

namespace varda_tables_test {

// Both tables are globals, so they are cleared on either side of each test. The helpers turn a
// whole table into one string, which lets a case check at once what was added and that nothing
// else changed.
class VardaServiceTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServiceMapList.clear();
        ExceptionMiniMapPosList.clear();
        lua.Init();
    }
    void TearDown() override {
        ServiceMapList.clear();
        ExceptionMiniMapPosList.clear();
    }
    // Runs the lines one by one; every line must run without a Lua error.
    void Run(const std::string& line) {
        lua_State* L = lua.GetState();
        // On failure Lua leaves its message on top of the stack. The assertion leaves only Run, so
        // the calling test goes on to its own comparison.
        ASSERT_EQ(luaL_dostring(L, line.c_str()), 0) << line << ": " << lua_tostring(L, -1);
        // Drops whatever the line returned, so the stack does not grow from line to line.
        lua_settop(L, 0);
    }
    static std::string Services() {
        std::string out;
        // Entries come out sorted by name, which is why "ash.rsw" stands before "brine.rsw" though
        // it was added later. A source without destinations would show as "fen.rsw:;", so an empty
        // entry cannot hide.
        for (const auto& [source, destinations] : ServiceMapList) {
            out += source + ":";
            for (const std::string& d : destinations) out += " " + d;
            out += ";";
        }
        return out;
    }
    static std::string Offsets() {
        std::string out;
        for (const auto& [name, offset] : ExceptionMiniMapPosList)
            out += name + "=" + std::to_string(offset.first) + "/" + std::to_string(offset.second) + ";";
        return out;
    }

    CLuaMgr lua;
};

TEST_F(VardaServiceTablesTest, DestinationsAppendInOrderAndBadNamesMakeNoEntry) {
    struct Case {
        const char* line;
        const char* services;
    };
    // A null expectation means the table must stay as the last good call left it. The number 12 is
    // refused in either place, although Lua itself would readily convert a number to a string.
    const Case cases[] = {
        {"AddItmeTovardaServiceMapList('brine.rsw', 'moor.rsw')", "brine.rsw: moor.rsw;"},
        {"AddItmeTovardaServiceMapList('brine.rsw', 'crag.rsw')", "brine.rsw: moor.rsw crag.rsw;"},
        // The same destination again is kept again: the data said so.
        {"AddItmeTovardaServiceMapList('brine.rsw', 'moor.rsw')", "brine.rsw: moor.rsw crag.rsw moor.rsw;"},
        {"AddItmeTovardaServiceMapList('ash.rsw', 'brine.rsw')", "ash.rsw: brine.rsw;brine.rsw: moor.rsw crag.rsw moor.rsw;"},
        {"AddItmeTovardaServiceMapList()", nullptr},
        {"AddItmeTovardaServiceMapList('fen.rsw')", nullptr},
        {"AddItmeTovardaServiceMapList(nil, 'fen.rsw')", nullptr},
        {"AddItmeTovardaServiceMapList(12, 'fen.rsw')", nullptr},
        {"AddItmeTovardaServiceMapList('fen.rsw', 12)", nullptr},
        {"AddItmeTovardaServiceMapList({}, 'fen.rsw')", nullptr},
    };
    std::string expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Run(c.line);
        if (c.services) expected = c.services;
        EXPECT_EQ(Services(), expected);
    }
}

TEST_F(VardaServiceTablesTest, OffsetsTruncateTowardZeroAndOverwrite) {
    struct Case {
        const char* line;
        const char* offsets;
    };
    // 2.9 and -2.9 become 2 and -2, where rounding down would give -3. For -0.4 the result must be
    // a plain zero, since a negative zero would print as "-0.000000". The second call for
    // "moor.rsw" replaces both values.
    const Case cases[] = {
        {"AddItmeToExceptionMiniMapPosList('moor.rsw', 2.9, -2.9)", "moor.rsw=2.000000/-2.000000;"},
        {"AddItmeToExceptionMiniMapPosList('moor.rsw', -7, 15.5)", "moor.rsw=-7.000000/15.000000;"},
        {"AddItmeToExceptionMiniMapPosList('ash.rsw', 0.4, -0.4)", "ash.rsw=0.000000/0.000000;moor.rsw=-7.000000/15.000000;"},
        {"AddItmeToExceptionMiniMapPosList(nil, 1, 1)", nullptr},
        {"AddItmeToExceptionMiniMapPosList('fen.rsw', 1)", nullptr},
        {"AddItmeToExceptionMiniMapPosList('fen.rsw', 'x', 1)", nullptr},
        {"AddItmeToExceptionMiniMapPosList(3, 1, 1)", nullptr},
    };
    std::string expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Run(c.line);
        if (c.offsets) expected = c.offsets;
        EXPECT_EQ(Offsets(), expected);
    }
    // Held at the ends of int rather than overflowing.
    Run("AddItmeToExceptionMiniMapPosList('far.rsw', 1e30, -1e30)");
    // Checked first, because the lookups below would insert a missing name themselves.
    ASSERT_EQ(ExceptionMiniMapPosList.count("far.rsw"), 1u);
    // Compared with a bound just inside the range of int, 2147483647 at the top, since a float
    // cannot hold that number exactly.
    EXPECT_GT(ExceptionMiniMapPosList["far.rsw"].first, 2.0e9f);
    EXPECT_LT(ExceptionMiniMapPosList["far.rsw"].second, -2.0e9f);
}

}  // namespace varda_tables_test
