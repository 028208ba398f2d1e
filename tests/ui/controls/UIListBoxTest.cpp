/*
 * Drives the list boxes with clicks, wheel notches and messages, and checks the first visible row,
 * the selection and what reaches the parent. The fixture puts one plain box, ten rows of 16 pixels
 * high, into a recording parent; the tests of the route, server, id and colour lists build their
 * own boxes. Scrolling by bar, wheel or message 7 ends in the same firstRow, which stays between 0
 * and the number of rows that do not fit. State carries over from step to step inside a test, so
 * the order of the calls matters.
 */
#include "ui/controls/UIListBox.h"
#include "ui/controls/UIListBoxKeyed.h"

#include "ui/controls/UIScrollBar.h"
#include "ui/framework/UIWindowMgr.h"

#include "ControlTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Parent = tal::test::RecordingParent;

class UIListBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIWindowMgr::ResetInstance();
        parent.Create(300, 300);
        box = new UIListBox;
        box->Setup(10, 10, 200, 160, 0);  // a page of 10 rows
        box->windowId = 42;
        parent.AddChild(box);
    }
    void TearDown() override { UIWindowMgr::ResetInstance(); }
    void Fill(int n) {
        for (int i = 0; i < n; ++i) box->AddString(("row " + std::to_string(i)).c_str());
    }
    Parent parent;
    // Set anew by SetUp for each test and not deleted here once it is a child of parent.
    UIListBox* box = nullptr;
};

TEST_F(UIListBoxTest, HundredRowsScrollByBarAndWheel) {
    Fill(100);
    // 100 rows less a page of 10 leave 90 as the highest first row.
    ASSERT_EQ(box->verticalBar->maximum, 90);
    EXPECT_EQ(box->selectedRow, 0);

    // The bar's arrows and pages.
    UIScrollBar& bar = *box->verticalBar;
    bar.OnLBtnDown(5, bar.height - 2);
    EXPECT_EQ(box->firstRow, 1);
    // The step is 9, from row 1 to row 10, so the last row in view before becomes the first one
    // after.
    bar.OnLBtnDown(5, bar.height - 20);  // the track below the thumb: a page less one
    EXPECT_EQ(box->firstRow, 10);
    bar.OnLBtnDown(5, 2);
    EXPECT_EQ(box->firstRow, 9);
    EXPECT_EQ(bar.position, 9);

    // The wheel: three rows a notch, held inside the range.
    box->OnWheel(-120);
    EXPECT_EQ(box->firstRow, 12);
    // 40 notches ask for 120 rows from row 12; the box stops at 90.
    for (int i = 0; i < 40; ++i) box->OnWheel(-120);
    EXPECT_EQ(box->firstRow, 90);
    box->OnWheel(120);
    EXPECT_EQ(box->firstRow, 87);

    // A thumb drag to the top answers the steps really moved.
    const int thumb = bar.arrowSize + bar.GetThumbOffset() + 1;
    bar.OnLBtnDown(5, thumb);
    // The mouse goes far past the top of the track, yet dragSteps counts the 87 rows from 87 to 0,
    // not the mouse's way.
    bar.OnMouseMove(5, thumb - 500);
    bar.OnLBtnUp(5, thumb - 500);
    EXPECT_EQ(box->firstRow, 0);
    EXPECT_EQ(bar.dragSteps, -87);

    // A click selects the row under it, a double click reports it.
    box->OnLBtnDown(20, 16 * 3 + 2);
    EXPECT_EQ(box->selectedRow, 3);
    box->OnLBtnDblClk(20, 16 * 3 + 2);
    // One entry after both calls: the single click only selects, and the double click sends
    // message 6 with the window id and the row.
    ASSERT_EQ(parent.sent.size(), 1u);
    EXPECT_EQ(parent.sent[0], (Parent::Sent{6, 42, 3}));
    // y 550 would be row 34 by division, and that row exists, but it lies below the 160-pixel box,
    // so the selection is cleared.
    box->OnLBtnDown(20, 16 * 3 + 2 + 500);
    EXPECT_EQ(box->selectedRow, -1);
}

TEST_F(UIListBoxTest, RowsThatFitDoNotScroll) {
    Fill(4);
    box->OnWheel(-120);
    // Message 7 scrolls by a number of rows and answers how many it really moved; 4 rows on a page
    // of 10 leave nothing to move.
    EXPECT_EQ(box->SendMsg(nullptr, 7, 5), 0);
    EXPECT_EQ(box->firstRow, 0);
    box->ClearStrings();
    EXPECT_EQ(box->selectedRow, -1);
}

TEST_F(UIListBoxTest, PagesAndExtraRows) {
    box->Resize(200, 48);
    Fill(5);
    EXPECT_EQ(box->Page(), 3);
    // 5 rows less a page of 48 / 16 = 3 allow 2 steps, however many are asked for.
    EXPECT_EQ(box->SendMsg(nullptr, 7, 100), 2);
    box->extraRows = 1;
    // The extra row raises the limit from 2 to 3, so one more step is left.
    EXPECT_EQ(box->SendMsg(nullptr, 7, 100), 1);
    EXPECT_EQ(box->firstRow, 3);
}

TEST_F(UIListBoxTest, KeyboardSelectionScrollsOneRowAtATime) {
    Fill(30);
    box->SendMsg(nullptr, UIListBox::kMsgSelectRow, 25);
    EXPECT_EQ(box->selectedRow, 25);
    // Row 25 is far below the page of rows 0 to 9, but a selection moves the view by a single row
    // and does not bring the row into sight.
    EXPECT_EQ(box->firstRow, 1);
    for (int i = 0; i < 3; ++i) box->SendMsg(nullptr, UIListBox::kMsgNextRow);
    EXPECT_EQ(box->selectedRow, 28);
    box->SendMsg(nullptr, UIListBox::kMsgSelectRow, 0);
    box->SendMsg(nullptr, UIListBox::kMsgPrevRow);
    EXPECT_EQ(box->selectedRow, 0);
    box->SendMsg(nullptr, UIListBox::kMsgSelectRow, 500);
    // A row past the end selects the last one, 29 of 30.
    EXPECT_EQ(box->selectedRow, 29);
    EXPECT_EQ(box->SendMsg(nullptr, UIListBox::kMsgItemLink, 0, 0, 0, 0), 0);
}

TEST_F(UIListBoxTest, AllTextWithoutTerminator) {
    box->AddString("ab");
    box->AddString("cde");
    char buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), '#');
    EXPECT_EQ(box->GetTotalTextLength(), 5);
    ASSERT_TRUE(box->GetAllText(buffer, 0));
    // The length is given because no zero ends the text; the # signs show that nothing is written
    // after the fifth character.
    EXPECT_EQ(std::string(buffer, 8), "abcde###");
    EXPECT_FALSE(box->GetAllText(nullptr, 0));
}

TEST_F(UIListBoxTest, RouteListReportsEveryClickAndMarksRows) {
    auto* route = new UIListBoxNavi;
    route->Setup(0, 0, 100, 64, 0);
    route->windowId = 9;
    parent.AddChild(route);
    route->AddString("head");
    route->AddString("step one");
    route->AddString("step two");
    route->SetMarkBase(1);
    route->SetRowMark(1, 1);
    // Marks count from the base: 1 + 1 marks row 2, while 1 + 7 is past the three rows and is
    // ignored.
    route->SetRowMark(7, 1);
    EXPECT_EQ(route->marks, (std::vector<int32_t>{0, 0, 1}));
    route->OnLBtnDown(5, 17);
    // Unlike the plain box, a single click is enough for a report here.
    ASSERT_EQ(parent.sent.size(), 1u);
    EXPECT_EQ(parent.sent[0], (Parent::Sent{6, 9, 1}));
    route->ClearStrings();
    EXPECT_EQ(route->GetMarkBase(), -1);
    EXPECT_TRUE(route->marks.empty());
}

TEST_F(UIListBoxTest, ServerListShowsNoBalloonWithoutTexts) {
    auto* servers = new UIServerListBox;
    servers->Setup(0, 0, 100, 64, 0);
    parent.AddChild(servers);
    servers->AddString("Frostvale");
    servers->OnMouseHover(5, 5);
    EXPECT_EQ(servers->balloon, nullptr);
    servers->hoverTexts = {"Few players"};
    servers->OnMouseHover(5, 5);
    EXPECT_NE(servers->balloon, nullptr);
    // y 40 is below the only row, and leaving the row takes the balloon away.
    servers->OnMouseHover(5, 40);
    EXPECT_EQ(servers->balloon, nullptr);
}

}  // namespace

namespace {

TEST_F(UIListBoxTest, IdListsReportTheRowsId) {
    auto* titles = new UIListBoxID;
    titles->Setup(0, 0, 100, 64, 0);
    titles->windowId = 12;
    parent.AddChild(titles);
    titles->AddString("Warden", 901);
    titles->AddString("Ranger", 905);
    titles->OnLBtnDown(5, 17);
    titles->OnLBtnDblClk(5, 17);
    // The press and the double click together give one message, and its last value is the id 905
    // instead of row 1.
    ASSERT_EQ(parent.sent.size(), 1u);
    EXPECT_EQ(parent.sent[0], (Parent::Sent{6, 12, 905}));
    titles->ClearStrings();
    EXPECT_EQ(titles->GetRowCount(), 0);
    EXPECT_EQ(titles->selectedRow, -1);

    auto* coloured = new UIListBoxEx;
    coloured->Setup(0, 0, 100, 32, 0);
    parent.AddChild(coloured);
    for (int i = 0; i < 5; ++i) coloured->AddString("row", 0x0000FF * static_cast<uint32_t>(i % 2));
    EXPECT_EQ(coloured->rowColours.at(3), 0x0000FFu);
    // Two of five rows fit in 32 pixels, so 3 is the furthest scroll.
    EXPECT_EQ(coloured->SendMsg(nullptr, 7, 10), 3);
    EXPECT_EQ(UIListBoxTitle().rowHeight, 15);
}

// A row added through the plain list box's call gets the key of a row
// without one; the rows after it keep their own.
TEST_F(UIListBoxTest, KeyedListsKeepLaterKeysAfterAPlainRow) {
    UIListBoxID titles;
    UIListBoxEx coloured;
    UIListBox& plainTitles = titles;
    UIListBox& plainColoured = coloured;
    titles.AddString("Warden", 901);
    plainTitles.AddString("untitled");
    titles.AddString("Ranger", 905);
    coloured.AddString("a", 0x00FF00u);
    plainColoured.AddString("b");
    coloured.AddString("c", 0x0000FFu);
    // The plain row takes -1 as its id, and 0 as its colour below. Without that filler 905 would
    // stand at index 1, beside the wrong text.
    EXPECT_EQ(titles.rowIds, (std::vector<int32_t>{901, -1, 905}));
    EXPECT_EQ(coloured.rowColours, (std::vector<uint32_t>{0x00FF00u, 0, 0x0000FFu}));
}

}  // namespace
