/*
 * Feeds MapInfoTable.scp texts to the loader and checks the row, column and value that reach the
 * host. The loader splits the text at blanks, skips both kinds of comment and places a value by
 * how many came before it, not by its line in the file. The last test covers the XML tables, where
 * a missing file has a different effect on two of the trees.
 */
#include "gamestate/ClientTablesTestSupport.h"
#include "platform/Fs.h"

#include <gmock/gmock.h>

namespace {

using tal::test::ClientTablesHost;
using tal::test::ClientTablesTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using P = ClientTablesHost::Property;

std::vector<int> Values(const std::vector<P>& properties) {
    std::vector<int> out;
    for (const P& p : properties) out.push_back(p.value);
    return out;
}

TEST_F(ClientTablesTest, MapInfoTableValuesStreamIntoRowsOfTwentySeven) {
    std::string text = "// header line\r\n/* block\r\n comment */ ";
    for (int i = 0; i < 30; ++i) text += std::to_string(i) + " ";
    text += "\r\n";
    Data("MapInfoTable.scp", text);
    CGameState state;
    state.LoadMapInfoTableScp();
    ASSERT_EQ(tables.properties.size(), 30u);
    // The place is the running count divided by 27. Value 26 is the last of row 0, and value 27
    // starts row 1 at column 0.
    EXPECT_EQ(tables.properties[26], (P{0, 26, 26}));
    EXPECT_EQ(tables.properties[27], (P{1, 0, 27}));
    EXPECT_THAT(Boxes(), IsEmpty());
}

TEST_F(ClientTablesTest, BrokenMapInfoTablesAreReadSafely) {
    struct Case {
        std::string bytes;
        std::vector<int> values;
    };
    const std::string longValue(40, '7');
    // Text that is no number still takes up a place, as 0, so the columns after it do not shift.
    // The 40 sevens are cut to 15, which is still too much for an int and gives the largest one;
    // the digits cut off do not become a value of their own. A value that ends with the file is
    // delivered too.
    const Case cases[] = {
        {"", {}},
        {"1 2\t3\r\n4", {1, 2, 3, 4}},
        {"1\n2 3", {1, 3}},           // a line feed ends no value
        {"1 \n2 3", {1, 2, 3}},        // the blank lets the line feed start the next
        {"1 /x 2 / 3", {1, 0, 2, 3}},   // a lone '/' is skipped; "x" reads as 0
        {"1 /* never closed 2 3", {1}},
        {"1 // to the end", {1}},
        {"5\r", {5}},
        {longValue + " 1", {2147483647, 1}},  // cut to 15 characters
        {"x -4 +6 \x80\xff", {0, -4, 6, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        Data("MapInfoTable.scp", c.bytes);
        tables.properties.clear();
        CGameState state;
        state.LoadMapInfoTableScp();
        EXPECT_EQ(Values(tables.properties), c.values);
    }
}

TEST_F(ClientTablesTest, MapInfoTableStopsAfterThirtyRows) {
    std::string text;
    for (int i = 0; i < 900; ++i) text += "1 ";
    Data("MapInfoTable.scp", text);
    CGameState state;
    state.LoadMapInfoTableScp();
    // 30 rows of 27 make 810, so the last 90 of the 900 values are dropped.
    ASSERT_EQ(tables.properties.size(), 810u);
    EXPECT_EQ(tables.properties.back(), (P{29, 26, 1}));
}

TEST_F(ClientTablesTest, AMissingMapInfoTableIsReportedOnlyForTheHomeService) {
    struct Case {
        int service;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {0, {"GetServiceType", "Error: Load MapInfoTable Failed!"}},
        {1, {"GetServiceType", "ClearMapProperties"}},
    };
    for (const Case& c : cases) {
        tables.serviceType = c.service;
        CGameState state;
        // Cleared after the game state is made, so that the list holds just what the load itself
        // did.
        events.clear();
        state.LoadMapInfoTableScp();
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(ClientTablesTest, XmlTablesBecomeTreesAndAMissingPetTableEmptiesItsTree) {
    Data("PetTalkTable.xml", "<monster_talk_table><a>1</a></monster_talk_table>");
    Data("MonsterSkillInfo.xml", "<Monster_Action_Table></Monster_Action_Table>");
    CGameState state;
    state.LoadXmlTables();
    EXPECT_NE(state.m_markupTrees.petTalk.FindChild("monster_talk_table"), nullptr);
    EXPECT_NE(state.m_markupTrees.monsterSkillInfo.FindChild("Monster_Action_Table"), nullptr);
    EXPECT_EQ(state.m_markupTrees.monsterTalk.FirstChild(), nullptr);

    tal::platform::RemoveFile("data/PetTalkTable.xml");
    tal::platform::RemoveFile("data/MonsterSkillInfo.xml");
    // The second load runs on the same game state, since the point is what happens to trees that
    // are already filled.
    state.LoadXmlTables();
    EXPECT_EQ(state.m_markupTrees.petTalk.FirstChild(), nullptr);
    // Kept: only a file that opens is parsed again.
    EXPECT_NE(state.m_markupTrees.monsterSkillInfo.FindChild("Monster_Action_Table"), nullptr);
}

}  // namespace
