/*
 * Checks a tooltip that lists an item's move restrictions and the text viewer that splits and
 * colours such lines. The tooltip gets an item id by message, looks it up in the shared item
 * tables and sizes itself to the text, so the tables are emptied before and after each test.
 */
#include "ui/controls/UIColoringTextViewer.h"

#include "script/ItemTablesState.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

namespace {

class UIRoundBoxTooltipTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIWindowMgr::ResetInstance();
        ItemTables() = ItemTablesState();
        tip.Create(100, 200);
    }
    void TearDown() override {
        ItemTables() = ItemTablesState();
        UIWindowMgr::ResetInstance();
    }
    UIRoundBoxTooltipWnd tip;
};

TEST_F(UIRoundBoxTooltipTest, OneRestrictionSizesTheBoxToItsLine) {
    ItemMoveInfo& move = ItemTables().moves[501];
    move.itemId = 501;
    move.flags[0] = 1;
    tip.SendMsg(nullptr, UIRoundBoxTooltipWnd::kMsgShowItem, 501);
    const std::string line = MsgStr(2788);
    const int w = tip.GetTextWidth(line.c_str(), 0, 0, 12, false, false);
    const int l = tip.GetTextHeight(line.c_str(), 0, 0, 12, false, false);
    // The box is the measured line plus fixed margins, 17 across and 13 down.
    EXPECT_EQ(tip.width, w + 17);
    EXPECT_EQ(tip.height, l + 13);
    ASSERT_NE(tip.viewer, nullptr);
    EXPECT_EQ(tip.viewer->rowLimit, 1);
    EXPECT_EQ(tip.viewer->GetRowCount(), 1);
}

TEST_F(UIRoundBoxTooltipTest, LinesFollowTheirListedOrder) {
    ItemMoveInfo& move = ItemTables().moves[502];
    move.itemId = 502;
    // The flags are set out of order on purpose; the rows must not follow the order of setting.
    for (int flag : {1, 4, 7, 0}) move.flags[flag] = 1;
    tip.SendMsg(nullptr, UIRoundBoxTooltipWnd::kMsgShowItem, 502);
    EXPECT_EQ(tip.viewer->rowLimit, 4);
    ASSERT_GE(tip.viewer->GetRowCount(), 4);
    // rfind with position 0 tests for a prefix, so the row may hold more after the message.
    EXPECT_EQ(tip.viewer->rows[0].rfind(MsgStr(2788), 0), 0u) << "the drop line first";
    EXPECT_EQ(tip.viewer->rows[3].rfind(MsgStr(2795), 0), 0u) << "the sale line last";
}

TEST_F(UIRoundBoxTooltipTest, NoRestrictionOrNoItemChangesNothing) {
    const int w = tip.width;
    tip.SendMsg(nullptr, UIRoundBoxTooltipWnd::kMsgShowItem, 0);
    // Item 999 has no entry in the tables, and id 0 stands for no item; both leave the size alone.
    tip.SendMsg(nullptr, UIRoundBoxTooltipWnd::kMsgShowItem, 999);
    EXPECT_EQ(tip.width, w);
    EXPECT_EQ(tip.viewer->GetRowCount(), 0);
}

TEST(UIColoringTextViewer, SplitsAt35BytesAndCarriesTheColour) {
    UIWindowMgr::ResetInstance();
    UIColoringTextViewer viewer;
    viewer.Setup(0, 0, 300, 100, 0);
    // With its colour code the text is 57 bytes long, so it cannot fit in one row of 35.
    const std::string text = "^FF0000" + std::string(50, 'a');
    viewer.SendMsg(nullptr, UIColoringTextViewer::kMsgAddText, reinterpret_cast<intptr_t>(text.c_str()));
    ASSERT_GE(viewer.GetRowCount(), 2);
    viewer.OnDraw();
    // The code in the text puts red first, while the stored value has red in its lowest byte.
    EXPECT_EQ(viewer.currentColour, 0x0000FFu) << "the red the rows ended with stays for the next drawing";
    UIWindowMgr::ResetInstance();
}

}  // namespace
