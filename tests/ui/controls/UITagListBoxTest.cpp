/*
 * Checks UITagListBox, which turns tagged text into plain rows with a button over each link.
 * ConvertTags is tried alone first; the other tests send text to the box as a message and look at
 * the rows and buttons that come of it. The last one clicks a button and follows the link to a
 * handler set by the test. Link handlers, item tables and held keys are global and are put back.
 */
#include "ui/controls/UITagListBox.h"

#include "platform/KeyState.h"
#include "platform/WindowMessages.h"
#include "script/ItemTablesState.h"
#include "ui/controls/UILinkRunner.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class UITagListBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIWindowMgr::ResetInstance();
        ItemTables() = ItemTablesState();
        window.Create(400, 300);
        box = new UITagListBox;
        box->Setup(0, 0, 300, 90, 0);
        window.AddChild(box);
    }
    void TearDown() override {
        window.DeleteAllChildren();
        // The navigation test's handler refers to a vector local to that test, so it must not stay
        // set.
        SetLinkHandlers({});
        ItemTables() = ItemTablesState();
        UIWindowMgr::ResetInstance();
    }
    void Add(const std::string& text, int width = 0) {
        // The text travels as a bare pointer, valid only until the call returns. A width of 0
        // leaves the row length to the box.
        box->SendMsg(nullptr, UITagListBox::kMsgAddText, reinterpret_cast<intptr_t>(text.c_str()), width);
    }
    UIWindow window;
    UITagListBox* box = nullptr;
};

TEST_F(UITagListBoxTest, ConvertsTagsInPositionOrder) {
    std::vector<UITagListBox::STagInfoV2> infos;
    const std::string display = UITagListBox::ConvertTags(
        "Take <ITEM>the flask<INFO>501,0</INFO></ITEM> to <NAVI>the ford<INFO>frost_fild01,5,6</INFO></NAVI>!",
        infos);
    EXPECT_EQ(display, "Take the flask to the ford!");
    ASSERT_EQ(infos.size(), 2u);
    // Positions count in the converted text: "Take " is 5 bytes and "the flask" is 9, so the form
    // runs from 5 up to, but not including, 14.
    EXPECT_EQ(infos[0].kind, 449);
    EXPECT_EQ(infos[0].start, 5);
    EXPECT_EQ(infos[0].end, 14);
    EXPECT_EQ(infos[1].kind, 423);
    EXPECT_EQ(infos[1].info, "frost_fild01,5,6");

    // A form without INFO vanishes with its caption, while one that is never closed stays as plain
    // text. The list is emptied by each call, so nothing remains from the first.
    EXPECT_EQ(UITagListBox::ConvertTags("<NAVI>no info</NAVI>x", infos), "x");
    EXPECT_EQ(UITagListBox::ConvertTags("<NAVI>never closed", infos), "<NAVI>never closed");
    EXPECT_TRUE(infos.empty());
}

TEST_F(UITagListBoxTest, RowsKeepVisibleFormsWhole) {
    Add(std::string(80, 'a'));
    EXPECT_EQ(box->GetRowCount(), 3);
    EXPECT_TRUE(box->tagButtons.empty());
    box->ClearStrings();
    // The form would straddle byte 35: it moves to the next row whole.
    Add(std::string(30, 'b') + " <NAVI>the ford<INFO>frost_fild01,5,6</INFO></NAVI> now", 35);
    ASSERT_GE(box->GetRowCount(), 2);
    // The b's and the space fill 31 bytes, and "the ford" would need bytes 31 to 38. With rows of
    // 35 it does not fit, so the first row ends early and the button starts the second.
    EXPECT_EQ(box->rows[0], std::string(30, 'b') + " ");
    EXPECT_EQ(box->rows[1].rfind("the ford", 0), 0u);
    ASSERT_EQ(box->tagButtons.size(), 1u);
    EXPECT_EQ(box->tagButtons[0]->value, 1);
    EXPECT_EQ(box->tagButtons[0]->x, 2);
}

// No row can hold the 100-byte caption whole, so keeping it together must give way: 35 + 35 + 30
// bytes make three rows.
TEST_F(UITagListBoxTest, AFormWiderThanTheRowStillEnds) {
    const std::string caption(100, 'c');
    Add("<NAVI>" + caption + "<INFO>frost_fild01,5,6</INFO></NAVI>", 35);
    EXPECT_EQ(box->GetRowCount(), 3);
}

TEST_F(UITagListBoxTest, ClicksNavigateAndScrollHidesButtons) {
    std::vector<std::string> navi;
    LinkHandlers h;
    h.startNavi = [&](const NaviLinkRequest& r) { navi.push_back(r.map); };
    SetLinkHandlers(std::move(h));
    std::string text;
    for (int i = 0; i < 8; ++i) text += "Row <NAVI>spot" + std::to_string(i) + "<INFO>frost_fild0" +
                                        std::to_string(i) + ",1,2</INFO></NAVI>\n";
    Add(text);
    ASSERT_EQ(box->tagButtons.size(), 8u);
    // Buttons exist for all eight rows, but those outside the visible part are hidden. Scrolling
    // by one row therefore hides the first button without removing it.
    EXPECT_EQ(box->tagButtons[0]->shown, 1);
    EXPECT_EQ(box->tagButtons[7]->shown, 0);
    box->SendMsg(nullptr, UIListBox::kMsgNextRow);
    EXPECT_EQ(box->firstRow, 1);
    EXPECT_EQ(box->tagButtons[0]->shown, 0);
    UITagButton* button = box->tagButtons[1];
    button->OnLBtnDown(1, 1);
    button->OnLBtnUp(1, 1);
    EXPECT_EQ(navi, (std::vector<std::string>{"frost_fild01"}));
    // A tag number that does not exist is answered with 0.
    EXPECT_EQ(box->SendMsg(button, UITagListBox::kMsgTag, 999), 0);

    // Shift with no focus window: nothing, the capture is let go.
    tal::platform::SetKeyHeld(tal::platform::VK_SHIFT, true);
    button->OnLBtnDown(1, 1);
    button->OnLBtnUp(1, 1);
    // The key is let go before the checks, since its state is global and would carry over into
    // other tests.
    tal::platform::SetKeyHeld(tal::platform::VK_SHIFT, false);
    EXPECT_EQ(navi.size(), 1u);
    EXPECT_EQ(UIWindowMgr::GetInstance().GetCapture(), nullptr);
}

}  // namespace
