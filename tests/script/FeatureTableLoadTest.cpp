/*
 * Loads small Lua tables from a temporary directory and checks the result, the stored rows and the
 * message box. Each load runs the file's top level, where AddRow appends to a shared list, and
 * then judges what main returns. The tests clear that list before the loads whose rows they
 * compare. The last test covers opening and closing the Lua state holder and the threads made from
 * it.
 */
#include "script/FeatureTableLoad.h"
#include "script/LuaChunk32.h"
#include "script/LuaTestSupport.h"
#include "script/NLuaState.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Verdict = tal::lua::FeatureTable::Verdict;

std::vector<int> g_rows;

// The number is checked before anything is stored, so AddRow('x') raises a Lua error and leaves
// the list as it was. The two results pushed are the ones a row function gives back to the script.
int AddRow(lua_State* L) {
    g_rows.push_back(static_cast<int>(luaL_checknumber(L, 1)));
    lua_pushboolean(L, 1);
    lua_pushstring(L, "good");
    return 2;
}

// The null pair marks the end of the list for the code that registers it.
const luaL_Reg kFunctions[] = {{"AddRow", AddRow}, {nullptr, nullptr}};

struct LoadCase {
    const char* name;
    std::string file;
    Verdict verdict;
    bool result;
    const char* box;  // null: no box; "*" any text
};

TEST(FeatureTableLoad, MainResults) {
    const std::string compiled = tal::test::CompileLua("AddRow(1) function main() return true, 'good' end");
    const std::string compiled32 = tal::test::CompileLua32("AddRow(1) function main() return true, 'good' end", true);
    // A judged load succeeds when main returns true and a string. A number counts as a string, so
    // false with 12 is reported as "12", while a table or a missing value does not. NotJudged
    // ignores what main returns, yet an error raised inside main still fails the load.
    const LoadCase cases[] = {
        {"good", "AddRow(1) function main() return true, 'good' end", Verdict::ErrorFound, true, nullptr},
        {"compiled", compiled, Verdict::ErrorFound, true, nullptr},
        {"compiled by a 32-bit program", compiled32, Verdict::ErrorFound, true, nullptr},
        {"32-bit chunk cut short", compiled32.substr(0, compiled32.size() - 9), Verdict::ErrorFound, false,
         "system\\table.lub: precompiled chunk is cut short"},
        {"true and a table", "function main() return true, {} end", Verdict::ErrorFound, false,
         "second return value is not string..."},
        {"false and a number, form A", "function main() return false, 12 end", Verdict::ErrorFound, false,
         "error found :12"},
        {"false and a number, form B", "function main() return false, 12 end", Verdict::ErrorColon, false,
         "error : 12"},
        {"one value", "function main() return true end", Verdict::ErrorFound, false,
         "second return value is not string..."},
        {"nil and text", "function main() return nil, 'bad row' end", Verdict::ErrorColon, false, "error : bad row"},
        {"no main", "X = 1", Verdict::ErrorFound, false, "*"},
        {"main raises", "function main() error('inside') end", Verdict::ErrorFound, false, "*"},
        {"syntax error", "function main(", Verdict::ErrorFound, false, "*"},
        {"runtime error", "AddRow('x')", Verdict::ErrorFound, false, "*"},
        {"truncated chunk", compiled.substr(0, compiled.size() - 9), Verdict::ErrorFound, false, "*"},
        {"not judged", "function main() return false, 'no' end", Verdict::NotJudged, true, nullptr},
        {"not judged, main raises", "function main() error('x') end", Verdict::NotJudged, false, "*"},
    };
    for (const LoadCase& c : cases) {
        tal::test::TempDir dir(true);
        // The table asks for "system\\table.lub", so the file must be found despite other letter
        // case and a backslash.
        dir.Write("System/Table.lub", c.file);
        tal::test::BoxCapture boxes;
        g_rows.clear();
        tal::lua::FeatureTable table{"system\\table.lub", nullptr, "CTestMgr", c.verdict, kFunctions};
        EXPECT_EQ(tal::lua::LoadFeatureTable(table), c.result) << c.name;
        if (!c.box) {
            EXPECT_TRUE(boxes.boxes.empty()) << c.name;
            continue;
        }
        // Stops the test before boxes[0] is read from an empty list.
        ASSERT_EQ(boxes.boxes.size(), 1u) << c.name;
        EXPECT_EQ(boxes.boxes[0].caption, "CTestMgr") << c.name;
        if (std::string(c.box) != "*") {
            EXPECT_EQ(boxes.boxes[0].text, c.box) << c.name;
        }
    }
}

TEST(FeatureTableLoad, MissingFileNamesTheFile) {
    tal::test::TempDir dir(true);
    tal::test::BoxCapture boxes;
    tal::lua::FeatureTable table{"System/absent.lub", nullptr, "CTestMgr", Verdict::ErrorFound, kFunctions};
    EXPECT_FALSE(tal::lua::LoadFeatureTable(table));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    // The message repeats the path as the table gives it.
    EXPECT_EQ(boxes.boxes[0].text, "cannot open System/absent.lub");
}

TEST(FeatureTableLoad, SourceCandidateWinsOverTheCompiledOne) {
    tal::test::TempDir dir(true);
    tal::test::BoxCapture boxes;
    // The two files store different numbers, so the row shows which of them was run: 1 for the
    // source, 2 for the compiled one.
    dir.Write("System/tipbox.lua", "AddRow(1) function main() return true, '' end");
    dir.Write("System/tipbox.lub", tal::test::CompileLua("AddRow(2) function main() return true, '' end"));
    tal::lua::FeatureTable table{"System/tipbox.lua", "System/tipbox.lub", "TipBox", Verdict::ErrorFound, kFunctions};
    g_rows.clear();
    EXPECT_TRUE(tal::lua::LoadFeatureTable(table));
    EXPECT_EQ(g_rows, std::vector<int>{1});
    // With the first candidate gone the second one is used, without a box for the absent file
    // being looked at here.
    std::filesystem::remove(dir.Path() + "/System/tipbox.lua");
    g_rows.clear();
    EXPECT_TRUE(tal::lua::LoadFeatureTable(table));
    EXPECT_EQ(g_rows, std::vector<int>{2});
}

TEST(FeatureTableLoad, RowsStoredBeforeAFailureStay) {
    tal::test::TempDir dir(true);
    tal::test::BoxCapture boxes;
    dir.Write("t.lua", "AddRow(1) AddRow(2) error('late')");
    g_rows.clear();
    EXPECT_FALSE(tal::lua::LoadFeatureTable({"t.lua", nullptr, "C", Verdict::ErrorFound, kFunctions}));
    // Both calls ran before the error, and a failed load does not take their rows back.
    EXPECT_EQ(g_rows, (std::vector<int>{1, 2}));
}

TEST(NLuaState, HoldersAndThreads) {
    NLuaState state;
    ASSERT_TRUE(state.m_valid);
    EXPECT_FALSE(state.Open());  // holds one already
    NLuaThread thread(state);
    EXPECT_TRUE(thread.m_valid);
    EXPECT_NE(thread.m_thread, nullptr);
    // Closing sets the held pointer to null, which is what lets the following Open succeed where
    // the earlier one was refused.
    state.Close();
    EXPECT_EQ(state.m_state, nullptr);
    EXPECT_TRUE(state.Open());
    NLuaState closed;
    closed.Close();
    // A thread needs an open parent state; made from a closed one it only reports itself invalid.
    NLuaThread none(closed);
    EXPECT_FALSE(none.m_valid);
}

}  // namespace
