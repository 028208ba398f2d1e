/*
 * Checks the Lua rows that fill the town table and the lookups made on it. One test runs single
 * AddTownInfo calls against a new manager and compares the reply text, the other loads a whole
 * file and asks for towns by map name and index. Rows of a map keep their file order, and a failed
 * lookup yields a record of -1 and empty strings.
 */
#include "script/CTownInfoMgr.h"
#include "script/TableMgrTestSupport.h"

#include <gtest/gtest.h>

namespace {

using tal::test::TableMgrTest;

constexpr const char* kTownInfoPath = "System/Towninfo.lub";
const std::string kTownUi = "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA";

TEST_F(TableMgrTest, TownRowChecks) {
    struct Case {
        const char* call;
        const char* reply;
    };
    // Arguments are checked from the last to the first: a call without arguments complains about
    // the 5th. Numbers pass where text is wanted, as with the name 12, and a type of -1 or 10 is
    // refused with the same words as a missing one.
    const Case cases[] = {
        {"AddTownInfo('valdmoor', 'Tool', 150.7, 80, 0)", "true:good"},
        {"AddTownInfo('valdmoor', 12, 150, 80, 0)", "true:good"},
        {"AddTownInfo(1, 2, 3, 4, '5x')", "false:5th argment is must number"},
        {"AddTownInfo('valdmoor', 'Tool', 150, 'y', 0)", "false:4th argment is must number"},
        {"AddTownInfo('valdmoor', 'Tool', {}, 80, 0)", "false:3th argment is must number"},
        {"AddTownInfo('valdmoor', nil, 150, 80, 0)", "false:2nd argment is must string"},
        {"AddTownInfo(true, 'Tool', 150, 80, 0)", "false:1st argment is must string"},
        {"AddTownInfo('valdmoor', 'Tool', 150)", "false:5th argment is must number"},
        {"AddTownInfo()", "false:5th argment is must number"},
        {"AddTownInfo('valdmoor', 'Tool', 150, 80, 10)", "false:5th argment is must number"},
        {"AddTownInfo('valdmoor', 'Tool', 150, 80, -1)", "false:5th argment is must number"},
    };
    for (const Case& c : cases) {
        CTownInfoMgr mgr;
        EXPECT_EQ(RunRow(mgr, kTownInfoPath, c.call), c.reply) << c.call;
        // A refused row must not leave an empty entry for its map behind.
        EXPECT_EQ(mgr.m_towns.size(), std::string(c.reply) == "true:good" ? 1u : 0u) << c.call;
    }
}

TEST_F(TableMgrTest, TownLookupsByBareMapName) {
    WriteRows(kTownInfoPath,
              "AddTownInfo('valdmoor', 'Tool', 150.7, 80, 0)\n"
              "AddTownInfo('valdmoor', 'Quest', 10, 20, 9)\n"
              "AddTownInfo('valdmoor', 'Quest', 10, 20, 9)\n"
              "AddTownInfo('a.b', 'Hidden', 1, 1, 1)");
    CTownInfoMgr mgr;
    ASSERT_TRUE(mgr.Init());

    // The extension is dropped before the lookup, and 150.7 is stored as 150.
    CTownInfoMgr::lcTownInfo first = mgr.GetTownInfo("valdmoor.gat", 0);
    EXPECT_EQ(first.type, 0);
    EXPECT_EQ(first.name, "Tool");
    EXPECT_EQ(first.x, 150);
    EXPECT_EQ(first.y, 80);
    EXPECT_EQ(first.icon, kTownUi + "\\Information\\Store.bmp");
    EXPECT_EQ(mgr.GetTownInfo("valdmoor.rsw", 1).icon, kTownUi + "\\minimap\\Quest.bmp");
    EXPECT_EQ(mgr.GetTownInfo("valdmoor", 2).name, "Quest");

    struct Case {
        const char* map;
        int index;
    };
    // Three rows make 3 the first index past the end, the repeated row being kept. "a.b" finds
    // nothing because the name is cut at its dot, while the row was stored under the full text.
    const Case none[] = {{"valdmoor", 3}, {"valdmoor", -1}, {"a.b", 0}, {"hollin", 0}, {"", 0}};
    for (const Case& c : none) {
        CTownInfoMgr::lcTownInfo info = mgr.GetTownInfo(c.map, c.index);
        EXPECT_EQ(info.type, -1) << c.map << c.index;
        EXPECT_EQ(info.x, -1);
        EXPECT_EQ(info.y, -1);
        EXPECT_TRUE(info.name.empty());
        EXPECT_TRUE(info.icon.empty());
    }
    EXPECT_EQ(CTownInfoMgr::Get().GetTownInfo("valdmoor", 0).type, -1);  // no instance: empty
}

}  // namespace
