/*
 * Drives drop-down boxes and their lists by calling the mouse and message handlers directly. A
 * recording window acts as parent, so the tests check both the state a control ends in and the
 * messages it lets out, in their order. A box holds a list: opening the box makes it taller, and a
 * release on a list row picks that row, closes the box and is reported to the parent. The window
 * manager is a singleton shared by the tests, so it is reset before and after each one.
 */
#include "ui/controls/UIComboBox.h"

#include "3dlib/CTextDC.h"
#include "ControlTestSupport.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

namespace {

using tal::test::MsgRecorder;

class UIComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIWindowMgr::ResetInstance();
        window.Create(300, 200);
        window.windowId = 40;
    }
    void TearDown() override {
        // Controls made with new are handed over through AddChild and released here, before the
        // manager is reset, so a test must not delete a control it has added.
        window.DeleteAllChildren();
        UIWindowMgr::ResetInstance();
    }
    MsgRecorder window;
};

TEST_F(UIComboBoxTest, ComboOpensTracksAndReports) {
    auto* combo = new UIComboBoxDefWnd;
    combo->Create(120, 20);
    window.AddChild(combo);
    EXPECT_EQ(combo->GetSelectedText(), "(NO SELECT)");
    for (const char* name : {"Mirelda", "Osric", "Talwen"}) combo->AddItem(name, 0x112233);

    combo->OnLBtnUp(5, 5);  // a release on the closed box opens it
    EXPECT_EQ(combo->open, 1);
    // The closed height of 20 plus 40 for the list. Closing has to bring back exactly 20, which is
    // checked further down.
    EXPECT_EQ(combo->height, 60);
    ASSERT_EQ(window.sent.size(), 1u);
    EXPECT_EQ(window.sent[0].msg, UIComboBoxDefWnd::kMsgOpened);

    UIComboBoxEx* list = combo->list;
    // Three pixels into the second row, so the hit test has to give index 1 whatever the row
    // height is.
    const int rowY = list->rowHeight + 3;  // the second row
    list->OnMouseMove(10, rowY);
    EXPECT_EQ(list->selectedRow, 1);
    list->OnMouseMove(10, 3 * list->rowHeight + 1);  // below the rows
    EXPECT_EQ(list->selectedRow, -1);
    list->OnLBtnUp(10, 3 * list->rowHeight + 1);     // ignored: stays open
    EXPECT_EQ(combo->open, 1);

    list->OnLBtnUp(10, rowY);
    EXPECT_EQ(combo->open, 0);
    EXPECT_EQ(combo->height, 20);
    EXPECT_EQ(combo->GetSelectedText(), "Osric");
    // Picking a row adds two messages to the one from opening: kMsgOpened goes out again on
    // closing, and kMsgChosen follows with the row index in a.
    ASSERT_EQ(window.sent.size(), 3u);
    EXPECT_EQ(window.sent[1].msg, UIComboBoxDefWnd::kMsgOpened);
    EXPECT_EQ(window.sent[2].msg, UIComboBoxDefWnd::kMsgChosen);
    EXPECT_EQ(window.sent[2].sender, combo);
    EXPECT_EQ(window.sent[2].a, 1);

    // Setting the row by message changes the shown text but leaves the count at 3, so a parent can
    // set the box without hearing back from it.
    combo->SendMsg(nullptr, UIComboBoxDefWnd::kMsgShowRow, 2);
    EXPECT_EQ(combo->GetSelectedText(), "Talwen");
    EXPECT_EQ(window.sent.size(), 3u) << "57 tells nobody";
}

TEST_F(UIComboBoxTest, ArrowKeysAndSelectionKeepTheRowInView) {
    auto* list = new UIComboBox;
    list->Create(100, 48);  // three rows of 16
    window.AddChild(list);
    EXPECT_EQ(list->SendMsg(nullptr, UIListBox::kMsgNextRow), 0);
    EXPECT_EQ(list->selectedRow, 0) << "empty list: unchanged";
    for (int i = 0; i < 10; ++i) {
        // The text travels as a pointer cast to an integer, so the string needs a name that keeps
        // it alive through the call.
        const std::string row = "row " + std::to_string(i);
        list->SendMsg(nullptr, UIComboBox::kMsgAdd, reinterpret_cast<intptr_t>(row.c_str()));
    }
    // Three rows fit, so for row 8 to be the last visible one the view must start at 8 - 3 + 1 =
    // 6.
    list->SendMsg(nullptr, UIListBox::kMsgSelectRow, 8);
    EXPECT_EQ(list->selectedRow, 8);
    EXPECT_EQ(list->firstRow, 6) << "the row becomes the last visible one";
    // An index past the end is cut to the last of the ten rows, 9, and the view then starts at 7.
    list->SendMsg(nullptr, UIListBox::kMsgSelectRow, 99);
    EXPECT_EQ(list->selectedRow, 9);
    EXPECT_EQ(list->firstRow, 7);
    // Going up from row 9, the view stays at 7 until the selection passes above it, then follows
    // row by row. After five steps both stand at 4.
    for (int i = 0; i < 5; ++i) list->SendMsg(nullptr, UIListBox::kMsgPrevRow);
    EXPECT_EQ(list->selectedRow, 4);
    EXPECT_EQ(list->firstRow, 4);
    list->SendMsg(nullptr, UIComboBox::kMsgTarget, 77);
    EXPECT_EQ(list->targetId, 77);
    // A y of 5 is in the first visible row. The view starts at 4, so the reported index is 4 and
    // not 0.
    list->OnLBtnUp(5, 5);  // no window 77 open: the parent hears it
    ASSERT_FALSE(window.sent.empty());
    EXPECT_EQ(window.sent.back().msg, 39);
    EXPECT_EQ(window.sent.back().a, 4);
}

TEST_F(UIComboBoxTest, IdListReportsIdAndExtraValue) {
    auto* list = new UIComboBoxID;
    list->Create(100, 48);
    window.AddChild(list);
    list->SendMsg(nullptr, 31, reinterpret_cast<intptr_t>("north"), 501, 0);
    list->SendMsg(nullptr, 31, reinterpret_cast<intptr_t>("south"), 502, 9);
    // One click in each of the two rows and one below them. The last must report zeros for both
    // values rather than those of the click before.
    const struct {
        int y;
        intptr_t id, extra;
    } cases[] = {{3, 501, 0}, {19, 502, 9}, {40, 0, 0}};
    for (const auto& c : cases) {
        list->OnLBtnUp(5, c.y);
        ASSERT_FALSE(window.sent.empty());
        EXPECT_EQ(window.sent.back().a, c.id) << c.y;
        EXPECT_EQ(window.sent.back().b, c.extra) << c.y;
    }
    EXPECT_EQ(list->rows.size(), 2u) << "a missing row is not made";
}

TEST_F(UIComboBoxTest, ItemStoreBoxOpensUpwardAndReports) {
    auto* sort = new UIItemStoreComboBoxWnd;
    // The theme and the list height are set before Create, which builds the list from them.
    sort->theme = 1;
    sort->listHeight = 45;
    sort->Create(80, 20);
    sort->Move(214, 200);
    window.AddChild(sort);
    for (const char* name : {"Newest", "Cheapest", "Dearest"}) sort->AddItem(name, 0);
    EXPECT_EQ(sort->list->shown, 0);
    EXPECT_EQ(sort->list->rowHeight, 15);
    sort->SendMsg(nullptr, UIComboBoxDefWnd::kMsgToggle, UIComboBoxDefWnd::kButtonId);
    EXPECT_EQ(sort->open, 1);
    // The box grows upward by the list height: y goes from 200 to 200 - 45 = 155 and the height
    // from 20 to 65, so the bottom edge stays at 220.
    EXPECT_EQ(sort->y, 155);
    EXPECT_EQ(sort->height, 65);
    EXPECT_EQ(sort->list->shown, 1);
    EXPECT_TRUE(window.sent.empty()) << "no message 23 from the store box";
    sort->list->OnLBtnUp(5, 17);  // the second row of 15
    EXPECT_EQ(sort->open, 0);
    EXPECT_EQ(sort->y, 200);
    EXPECT_EQ(sort->GetSelectedText(), "Cheapest");
    ASSERT_EQ(window.sent.size(), 1u);
    EXPECT_EQ(window.sent[0].msg, 39);
    EXPECT_EQ(window.sent[0].a, 1);
}

TEST_F(UIComboBoxTest, BitmapComboIsBuiltByItsOwner) {
    auto* combo = new UIComboBox_BmpWnd;
    // Neither picture exists, yet the box must come out complete, with its list and its
    // placeholder text.
    combo->CreateWithBitmaps(120, 20, "missing_btn", "missing_bg.bmp");
    window.AddChild(combo);
    EXPECT_EQ(combo->width, 120);
    ASSERT_NE(combo->list, nullptr);
    EXPECT_EQ(combo->GetSelectedText(), "(NO SELECT)");
    combo->OnLBtnUp(1, 1);
    EXPECT_EQ(combo->height, 60);
}

TEST_F(UIComboBoxTest, SlimListHasTheThinBarAndTallerRows) {
    auto* list = new UIComboBoxEx2;
    list->Create(120, 54);
    window.AddChild(list);
    EXPECT_EQ(list->rowHeight, 18);
    ASSERT_NE(dynamic_cast<UIScrollBar_Navi*>(list->verticalBar), nullptr);
    // The bars are 7 pixels thick and sit inside the list: 120 - 7 = 113 across and 54 - 7 = 47
    // down.
    EXPECT_EQ(list->verticalBar->width, 7);
    EXPECT_EQ(list->verticalBar->x, 113);
    EXPECT_EQ(list->horizontalBar->y, 47);
    for (int i = 0; i < 2; ++i) list->SendMsg(nullptr, UIComboBoxEx::kMsgAdd, reinterpret_cast<intptr_t>("Fen"), 0);
    // Two rows of 18 need 36 of the 54 pixels, so nothing scrolls. The bar then starts 6 pixels
    // from the new edge, 150 - 6 = 144, and takes the full height.
    list->Resize(150, 54);
    EXPECT_EQ(list->verticalBar->x, 144) << "nothing to scroll: the bar hugs the edge";
    EXPECT_EQ(list->verticalBar->height, 54);
    for (int i = 0; i < 6; ++i) list->SendMsg(nullptr, UIComboBoxEx::kMsgAdd, reinterpret_cast<intptr_t>("Fen"), 0);
    // Eight rows exist by now and three fit, so bringing row 7 into view puts the first row at 5.
    list->SendMsg(nullptr, 40, 7);
    EXPECT_EQ(list->firstRow, 5) << "the chosen row comes into view";
    list->alignment = 1;
    list->OnDraw();
}

TEST_F(UIComboBoxTest, SeeThroughComboCentresItsText) {
    auto* combo = new UIComboBoxDef2Wnd;
    // These fields must be set before Create; the checks below find the alignment already passed
    // on to the inner list.
    combo->look = 1;
    combo->alignment = 1;
    combo->textYOffset = 4;
    combo->Create(160, 20);
    window.AddChild(combo);
    EXPECT_EQ(combo->GetSelectedText(), "") << "no placeholder";
    auto* slim = dynamic_cast<UIComboBoxEx2*>(combo->list);
    ASSERT_NE(slim, nullptr);
    EXPECT_EQ(slim->alignment, 1);
    EXPECT_EQ(slim->height, combo->listHeight + 2);
    EXPECT_EQ(combo->text->x, 80);
    EXPECT_EQ(combo->text->y, 7);

    combo->AddItem("Harrowmere", 0);
    combo->SelectItem(0);
    combo->OnDraw();
    const int wide = combo->GetTextWidth("Harrowmere", 0, 0, 12, false, false);
    // Half the width is subtracted as a fraction and the result cut afterwards. For a width of 61
    // that gives 49, where integer halving would give 50.
    EXPECT_EQ(combo->text->x, static_cast<int>(80 - wide * 0.5));
    EXPECT_EQ(combo->lastCentredX, combo->text->x);

    combo->OnLBtnUp(3, 3);
    EXPECT_EQ(combo->height, 20 + combo->listHeight);
    slim->OnMouseMove(10, 5);
    slim->OnLBtnUp(10, 5);
    EXPECT_EQ(combo->open, 0);
    ASSERT_FALSE(window.sent.empty());
    EXPECT_EQ(window.sent.back().msg, UIComboBoxDefWnd::kMsgChosen);
}

// A choice wider than the box shows cut with "..." (whole when pointed at);
// the selection stays the whole text, and the see-through box's text is
// never lower than its font (English cells are 15 pixels in an 18-pixel box).
TEST_F(UIComboBoxTest, AChoiceWiderThanTheBoxIsCutWithDotsAndKeptWhole) {
    auto* combo = new UIComboBoxDefWnd;
    combo->Create(62, 20);
    window.AddChild(combo);
    const std::string wide = "Ordered as they were put away";
    combo->AddItem(wide.c_str(), 0);
    combo->AddItem("A-Z", 0);
    combo->SelectItem(0);
    ASSERT_NE(combo->text, nullptr);
    EXPECT_EQ(combo->text->clipped, 1);
    EXPECT_EQ(combo->text->shownText.substr(combo->text->shownText.size() - 3), "...");
    EXPECT_LE(combo->text->GetTextWidth(combo->text->shownText.c_str(), 0, 0, 12, false, false), combo->text->width);
    EXPECT_EQ(combo->text->fullText, wide);
    EXPECT_EQ(combo->GetSelectedText(), wide);
    combo->SelectItem(1);
    EXPECT_EQ(combo->text->clipped, 0);
    EXPECT_EQ(combo->text->shownText, "A-Z");

    TextLanguage english;
    english.fontKind = 1;
    // The text language is global, so the last line of the test puts the default back. The check
    // in between is an EXPECT, which does not leave the test early.
    SetTextLanguage(english);
    auto* slim = new UIComboBoxDef2Wnd;
    slim->Create(76, 18);
    window.AddChild(slim);
    EXPECT_GE(slim->text->height, slim->GetTextHeight("Any", 0, 0, 12, false, false));
    SetTextLanguage(TextLanguage{});
}

}  // namespace
