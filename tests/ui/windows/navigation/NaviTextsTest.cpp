// The guidance texts, the preview's information lines and the grid names.
#include "script/MsgStr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/navigation/CNaviMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace texts_test {

// The element texts carry the element's level where they have a number.
std::string WithNumber(std::string text, int n) {
    // Only the first %d is replaced. A text without one comes back unchanged, so the expected
    // strings hold whichever form the message table supplies.
    const size_t at = text.find("%d");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(n));
    return text;
}

// Works on the one shared manager, so whatever a test changes there has to be undone in TearDown
// for the next test.
class NaviTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pointer is kept while the map is handed over, since the NPC below and the monsters
        // added later need it as their map.
        navi.AddMap(heath = new CNavi_Map(0, "ashen_heath", "Ashen Heath", 160, 90, 5001));
        navi.AddMap(new CNavi_Map(1, "vaultroom_in", "Vault Room", 40, 40, 5003));
        heath->AddNpc(new CNavi_Object(kNaviKindObject, 3, "Ferryman Tolvar", nullptr, 71, 12, heath));
    }
    void TearDown() override {
        // The running state is reset while the maps still exist, because a goal points into them.
        // The road icon returns to 1, the value the grid name test expects to start from.
        navi.Reset(true);
        navi.OnRestart();
        navi.ClearNaviTables();
        navi.SetRoadIcon(1);
        UIWindowMgr::ResetInstance();
    }
    // The monster as the selected target, through a route step past the route.
    const std::vector<NaviInfoLine>& MonsterLines(int kind, int attributes) {
        // A monster uses the cell arguments for other things: x carries the level, 37, and y the
        // packed attributes. The class word has 1 in its high half and class 0x0099 in its low
        // half, which is what the next call asks for.
        heath->AddMonster(new CNavi_Object(kind, 0x00010099, "Ash Hound", nullptr, 37, attributes, heath));
        navi.StartNavi({"ashen_heath", 3, 0, 1, 0, 0, 0x0099});
        navi.SelectRouteStep(-1);
        // A reference to the manager's live list, so later calls that clear or add lines change
        // what the test is holding.
        return navi.InfoLines();
    }
    CNaviMgr& navi = CNaviMgr::GetInstance();
    CNavi_Map* heath = nullptr;
};

TEST_F(NaviTextsTest, TitlesAreCutIntoLinesOfElevenWithTheBracketsAround) {
    struct Case {
        std::string name;
        std::vector<std::string> lines;
    };
    // The opening bracket uses one of the eleven units, leaving ten letters for the first line.
    // The closing bracket is put on after the cutting and takes no unit, so ten letters fit on a
    // single line. With 22 letters the split is 10, 11 and 1. In the double-byte case the bracket,
    // seven letters and three spaces make eleven.
    const Case cases[] = {
        {"abcdefghijklmnopqrstuv", {"[abcdefghij", "klmnopqrstu", "v]"}},
        {"abcdefghij", {"[abcdefghij]"}},
        {"", {"[]"}},
        // A double-byte letter of the service's code page counts one.
        {"\xC0\xE7\xBA\xFB \xBD\xA3\xC0\xC7 \xBC\xF6\xC8\xA3\xC0\xDA \xC7\xCF\xB3\xAA",
         {"[\xC0\xE7\xBA\xFB \xBD\xA3\xC0\xC7 \xBC\xF6\xC8\xA3\xC0\xDA ", "\xC7\xCF\xB3\xAA]"}},
    };
    for (const Case& c : cases) {
        // Title lines are added to those already there, so each case needs an empty list for its
        // indexes to start at 0.
        navi.ClearInfoLines();
        const int count = navi.AddTitleLines(2, 141, 46, c.name);
        ASSERT_EQ(count, static_cast<int>(c.lines.size())) << c.name;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            const NaviInfoLine& line = navi.InfoLines()[i];
            EXPECT_EQ(line.text, c.lines[i]) << c.name;
            EXPECT_EQ(line.key, 2);
            EXPECT_EQ(line.x, 141);
            // Lines are 14 apart: a title of three starts at 46, 60 and 74.
            EXPECT_EQ(line.y, 46 + 14 * static_cast<int>(i));
            EXPECT_EQ(line.shadowColour, 0xDCDCDCu);
            EXPECT_EQ(line.textColour, 0xCB6B54u);
        }
    }
    // A title past 99 units stops there.
    navi.ClearInfoLines();
    // The 99 units make nine full lines of eleven, and the closing bracket still follows on the
    // ninth.
    EXPECT_EQ(navi.AddTitleLines(1, 0, 0, std::string(300, 'w')), 9);
    EXPECT_EQ(navi.InfoLines().back().text, "wwwwwwwwwww]");
}

TEST_F(NaviTextsTest, AMonsterShowsLevelElementRaceSizeAndTheBossLine) {
    const std::vector<NaviInfoLine>& lines = MonsterLines(kNaviKindBoss, 0x002B0207);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].text, "[Ash Hound]");
    struct Row {
        int y;
        std::string text;
    };
    const std::string fire = WithNumber(MsgStr(2265), 2);
    const Row rows[] = {{77, "Lv. 37"}, {93, fire}, {109, MsgStr(2282)}, {125, MsgStr(2274)}, {149, MsgStr(2230)}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(lines[i + 1].x, 142);
        EXPECT_EQ(lines[i + 1].y, rows[i].y);
        EXPECT_EQ(lines[i + 1].text, rows[i].text) << i;
    }
    // The boss line alone has its own pair of colours; the line above it keeps the usual text
    // colour.
    EXPECT_EQ(lines[5].shadowColour, 0xC8C8C8u);
    EXPECT_EQ(lines[5].textColour, 0x0000FFu);
    EXPECT_EQ(lines[4].textColour, 0xCB6B54u);
    EXPECT_EQ(navi.GetPreviewMode(), 2);
}

TEST_F(NaviTextsTest, AttributeWordsOutsideTheTablesFallBackToNeutralFormlessSmall) {
    // The bytes 0x0A, 0x0C and 0x0A each miss their table, and each line must still appear with
    // its fallback text. The element's number comes out as 0.
    const std::vector<NaviInfoLine>& lines = MonsterLines(kNaviKindMonster, 0x000A0C0A);
    ASSERT_EQ(lines.size(), 5u);  // no boss line
    const std::string neutral = WithNumber(MsgStr(2272), 0);
    EXPECT_EQ(lines[2].text, neutral);
    EXPECT_EQ(lines[3].text, MsgStr(2285));
    EXPECT_EQ(lines[4].text, MsgStr(2275));
}

TEST_F(NaviTextsTest, DestinationTextsShowTheCellOnlyFromXOne) {
    struct Case {
        int x, y;
        std::string shortText;
        std::string longText;
    };
    const std::string label = "[" + MsgStr(3585) + "]";
    // Only x decides: (0, 5) hides the cell although y is valid, while (1, 5) shows it. The long
    // text has its arrow only together with a cell.
    const Case cases[] = {
        {0, 5, ">.ashen_heath", label + " ashen_heath"},
        {1, 5, ">.ashen_heath 1 5", label + " -> ashen_heath 1 5"},
        {-1, -1, ">.ashen_heath", label + " ashen_heath"},
    };
    // Both texts are empty until a goal is set.
    EXPECT_EQ(navi.GetShortDestinationText(), "");
    EXPECT_EQ(navi.GetDestinationText(), "");
    for (const Case& c : cases) {
        ASSERT_TRUE(navi.SetGoal(heath, c.x, c.y));
        EXPECT_EQ(navi.GetShortDestinationText(), c.shortText);
        EXPECT_EQ(navi.GetDestinationText(), c.longText);
    }
    // Long names never pass the 49 bytes of the text buffers.
    CNavi_Map* wide = new CNavi_Map(2, std::string(70, 'n'), std::string(70, 'N'), 10, 10, 5001);
    navi.AddMap(wide);
    // The cell lies outside this 10 x 10 map and is accepted all the same. The 70-letter name
    // alone overfills the texts, so the cut falls within it.
    ASSERT_TRUE(navi.SetGoal(wide, 400, 400));
    EXPECT_EQ(navi.GetDestinationText().size(), 49u);
    EXPECT_EQ(navi.GetShortDestinationText().size(), 49u);
    // The step texts stay empty outside the guidance state, so it must be set before their lengths
    // can be checked.
    ASSERT_TRUE(navi.SetGuidanceState(2));
    EXPECT_EQ(navi.GetStepText().size(), 49u);
    EXPECT_EQ(navi.GetStepMapText().size(), 49u);
}

TEST_F(NaviTextsTest, StepTextsFollowTheGuidanceStateWithoutARoute) {
    ASSERT_TRUE(navi.SetGoal(heath, 71, 12));
    // A goal alone is not enough; the step texts appear only once the state is 2. With no route
    // the goal itself serves as the step.
    EXPECT_EQ(navi.GetStepText(), "");
    EXPECT_EQ(navi.GetShortStepText(), "");
    EXPECT_EQ(navi.GetStepMapText(), "");
    ASSERT_TRUE(navi.SetGuidanceState(2));
    EXPECT_EQ(navi.GetStepText(), "ashen_heath 71 12");
    EXPECT_EQ(navi.GetShortStepText(), "ashen_heath 71 12...");
    // The map text uses the display name, whereas the two step texts use the map's first name.
    EXPECT_EQ(navi.GetStepMapText(), "Ashen Heath");
}

TEST_F(NaviTextsTest, MapAndNpcTargetsGetTheirLinesAndAPreview) {
    // An x of 1000 asks for the map as a whole: the title shows the display name and no cell line
    // follows.
    ASSERT_TRUE(navi.SetMapTarget("ashen_heath", 1000, 0));
    ASSERT_EQ(navi.InfoLines().size(), 2u);
    EXPECT_EQ(navi.InfoLines()[0].text, "[Ashen Heat");
    EXPECT_EQ(navi.InfoLines()[1].text, "h]");
    EXPECT_EQ(navi.GetPreviewMode(), 1);
    // No picture file here: the "no image" picture stands in, without a marker.
    EXPECT_EQ(navi.GetPreviewPicture(), TAL_UI_FOLDER "navigation_interface\\NoImage.bmp");
    EXPECT_EQ(navi.GetPreviewMarker(), std::make_pair(-1, -1));

    // With a real cell the title changes to the map's first name, and the cell gets a line of its
    // own after the two title lines.
    ASSERT_TRUE(navi.SetMapTarget("ashen_heath", 44, 9));
    ASSERT_EQ(navi.InfoLines().size(), 3u);
    EXPECT_EQ(navi.InfoLines()[0].text, "[ashen_heat");
    EXPECT_EQ(navi.InfoLines()[2].text, "( 44 9 )");
    EXPECT_EQ(navi.InfoLines()[2].y, 149);

    // The type 2 finds the NPC by its cell, (71, 12), and step -1 then shows it as the target. The
    // title is now the NPC's name and the preview mode 2 instead of 1.
    navi.StartNavi({"ashen_heath", 2, 0, 1, 71, 12, 0});
    navi.SelectRouteStep(-1);
    ASSERT_EQ(navi.InfoLines().size(), 3u);
    EXPECT_EQ(navi.InfoLines()[0].text, "[Ferryman T");
    EXPECT_EQ(navi.InfoLines()[2].text, "( 71 12 )");
    EXPECT_EQ(navi.GetPreviewMode(), 2);

    navi.ClearSelection();
    EXPECT_TRUE(navi.InfoLines().empty());
    EXPECT_EQ(navi.GetPreviewPicture(), "");
}

TEST_F(NaviTextsTest, GridNamesFollowTheRoadIcon) {
    // The first number in the name is the road icon, the second the index asked for.
    EXPECT_EQ(navi.GetGridName(0), TAL_UI_FOLDER "navigation_interface3\\navi_grid1_0.tga");
    EXPECT_EQ(navi.GetGridName(7), TAL_UI_FOLDER "navigation_interface3\\navi_grid1_7.tga");
    // The new icon shows in the very next name; no reload is needed in between.
    navi.SetRoadIcon(4);
    EXPECT_EQ(navi.GetRoadIcon(), 4);
    EXPECT_EQ(navi.GetGridName(3), TAL_UI_FOLDER "navigation_interface3\\navi_grid4_3.tga");
}

}  // namespace texts_test
