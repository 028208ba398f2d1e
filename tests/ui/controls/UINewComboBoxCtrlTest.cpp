// The combo control that drops down the shared pop-up list, and the pop-up
// lists themselves: what they forward where, their size, their owner.
#include "ui/controls/UINewComboBoxCtrl.h"

#include "3dlib/CDCBitmap.h"
#include "ControlTestSupport.h"
#include "ui/controls/ControlKit.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIColoringTextViewer.h"
#include "ui/controls/UIComboBoxWnd.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

namespace {

using tal::test::MsgRecorder;

// Gives each test a window at (100, 100) that records the messages it gets, with the two pop-up
// window classes registered, because the manager can only make a pop-up whose class it knows.
class NewComboTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIWindowMgr::ResetInstance();
        UIComboBoxWnd::Register();
        UIComboBoxIDWnd::Register();
        window.Create(300, 200);
        window.Move(100, 100);
    }
    void TearDown() override {
        // The controls go while the window manager still has its windows and classes; window
        // itself is a member and lives on until after TearDown.
        window.DeleteAllChildren();
        UIWindowMgr::RegisterWindowClass(UIComboBoxWnd::kWindowId, nullptr);
        UIWindowMgr::RegisterWindowClass(UIComboBoxIDWnd::kWindowId, nullptr);
        UIWindowMgr::ResetInstance();
    }
    // Looked up afresh on each call, since a pop-up that has closed is gone from the manager; the
    // answer is then null.
    UIComboBoxWnd* Popup() { return dynamic_cast<UIComboBoxWnd*>(mgr().GetWindow(UIComboBoxWnd::kWindowId)); }
    UIWindowMgr& mgr() { return UIWindowMgr::GetInstance(); }
    // Adds a 120 x 20 combo at (30, 40) with three items. The items are set straight into the
    // control, so no message is sent and nothing is selected yet.
    UINewComboBoxCtrl* AddCombo() {
        auto* combo = new UINewComboBoxCtrl;
        combo->Create(120, 20);
        combo->Move(30, 40);
        window.AddChild(combo);
        combo->items = {"Mirelda", "Osric", "Talwen"};
        return combo;
    }
    MsgRecorder window;
};

TEST_F(NewComboTest, OpensThePopupBelowAndTakesTheChoice) {
    UINewComboBoxCtrl* combo = AddCombo();
    EXPECT_EQ(combo->GetSelectedText(), "(No Select)");
    ASSERT_NE(combo->button, nullptr);
    EXPECT_EQ(combo->button->windowId, UINewComboBoxCtrl::kButtonId);
    combo->selectedIndex = 1;

    // Sent as the button would send it. The combo opens the pop-up, fills it with its items and
    // makes itself the owner.
    combo->SendMsg(combo->button, UINewComboBoxCtrl::kMsgToggle, UINewComboBoxCtrl::kButtonId);
    EXPECT_EQ(combo->open, 1);
    UIComboBoxWnd* popup = Popup();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->list, nullptr);
    EXPECT_EQ(popup->list->rows, (std::vector<std::string>{"Mirelda", "Osric", "Talwen"}));
    EXPECT_EQ(popup->list->selectedRow, 1);
    EXPECT_EQ(popup->width, 120);
    EXPECT_EQ(popup->height, 3 * UINewComboBoxCtrl::kPopupRowHeight);
    EXPECT_EQ(popup->list->width, 120) << "the list fills the pop-up";
    EXPECT_EQ(popup->list->height, 48);
    // Screen position: 100 + 30 across, and 100 + 40 + the control's height of 20 down.
    EXPECT_EQ(popup->x, 130);
    EXPECT_EQ(popup->y, 160) << "just below the control";
    EXPECT_EQ(popup->GetOwner(), combo);

    // Picking the third row in the pop-up.
    popup->list->OnLBtnUp(10, 2 * popup->list->rowHeight + 3);
    EXPECT_EQ(combo->open, 0);
    EXPECT_EQ(combo->selectedIndex, 2);
    EXPECT_EQ(combo->GetSelectedText(), "Talwen");
    ASSERT_EQ(window.sent.size(), 1u);
    EXPECT_EQ(window.sent[0].sender, combo);
    EXPECT_EQ(window.sent[0].msg, UINewComboBoxCtrl::kMsgChosen);
    EXPECT_EQ(window.sent[0].a, 2);
    EXPECT_EQ(Popup(), nullptr) << "the list closes the pop-up";
}

TEST_F(NewComboTest, TogglingAgainClosesAndSelectionRules) {
    // Here the messages come without a sender; the toggle is known by the button id alone.
    UINewComboBoxCtrl* combo = AddCombo();
    combo->SendMsg(nullptr, UINewComboBoxCtrl::kMsgToggle, UINewComboBoxCtrl::kButtonId);
    ASSERT_NE(Popup(), nullptr);
    combo->SendMsg(nullptr, UINewComboBoxCtrl::kMsgToggle, UINewComboBoxCtrl::kButtonId);
    EXPECT_EQ(combo->open, 0);
    EXPECT_EQ(Popup(), nullptr);
    combo->SendMsg(nullptr, UINewComboBoxCtrl::kMsgToggle, 7);
    EXPECT_EQ(combo->open, 0) << "another button's message 6 is not the toggle";

    combo->SelectItem(-1);
    EXPECT_TRUE(window.sent.empty()) << "a release outside the rows is ignored";
    // Only negative rows are refused. Index 7 of three items is still stored and sent to the
    // window, but there is no text to show for it.
    combo->SelectItem(7);
    EXPECT_EQ(combo->selectedIndex, 7);
    EXPECT_EQ(combo->GetSelectedText(), "(No Select)") << "no such item: the text stays";
    ASSERT_EQ(window.sent.size(), 1u);
    EXPECT_EQ(window.sent[0].a, 7);

    combo->SetItemText(1, "Brannoc");
    EXPECT_EQ(combo->items[1], "Brannoc");
    EXPECT_EQ(combo->GetSelectedText(), "Brannoc") << "shown even when it is not the selected item";
    // Index 5 is past the items, so neither the items nor the shown text change.
    combo->SetItemText(5, "Nobody");
    EXPECT_EQ(combo->GetSelectedText(), "Brannoc");

    combo->OnLBtnDblClk(3, 3);
    ASSERT_EQ(window.sent.size(), 2u);
    EXPECT_EQ(window.sent[1].msg, UINewComboBoxCtrl::kMsgDoubleClick);
    EXPECT_EQ(window.sent[1].sender, combo);
    // The double click carries the selected index, still 7 from the call above.
    EXPECT_EQ(window.sent[1].a, 7);
}

TEST_F(NewComboTest, PopupForwardsTheChoiceToItsOwnerAndTheRestToItsList) {
    auto* popup = dynamic_cast<UIComboBoxWnd*>(mgr().MakeWindow(UIComboBoxWnd::kWindowId));
    ASSERT_NE(popup, nullptr);
    MsgRecorder owner;
    popup->SendMsg(nullptr, 39, 4);  // no owner yet: the list takes it and ignores it
    popup->SetOwner(&owner);
    popup->SetOwner(nullptr);
    EXPECT_EQ(popup->GetOwner(), &owner) << "a null owner is ignored";
    owner.answer = 9;
    // Message 39 is the choice: the owner gets both values with the pop-up as sender, and its
    // answer comes back to the caller.
    EXPECT_EQ(popup->SendMsg(nullptr, 39, 4, 5), 9);
    ASSERT_EQ(owner.sent.size(), 1u);
    EXPECT_EQ(owner.sent[0].sender, popup);
    EXPECT_EQ(owner.sent[0].a, 4);
    EXPECT_EQ(owner.sent[0].b, 5);

    for (const char* row : {"a", "b", "c", "d", "e", "f"})
        popup->SendMsg(nullptr, UIComboBox::kMsgAdd, reinterpret_cast<intptr_t>(row));
    popup->SendMsg(nullptr, UIComboBox::kMsgTarget, 1);
    EXPECT_EQ(popup->list->GetRowCount(), 6);
    // The target is the id of a window that is to get the choice; window 1 is made further down.
    EXPECT_EQ(popup->list->targetId, 1);
    popup->Resize(80, 32);
    EXPECT_EQ(popup->list->width, 80);
    EXPECT_EQ(popup->list->height, 32);
    EXPECT_EQ(popup->list->verticalActive, 1) << "six rows in two: the list scrolls";
    popup->SendMsg(nullptr, UIListBox::kMsgSelectRow, 5);
    // 4 is the furthest scroll, 6 rows less 2. This list brings the chosen row into view at once,
    // where the plain list box moves by one row.
    EXPECT_EQ(popup->list->firstRow, 4);

    popup->OnDraw();
    EXPECT_EQ(popup->canvas->pixels[0], UIWindow::kColourKey) << "drawn see-through";

    // The named receiver, when open, takes the choice instead of the owner.
    UIWindowMgr::RegisterWindowClass(1, [] { return static_cast<UIWindow*>(new MsgRecorder); });
    auto* receiver = dynamic_cast<MsgRecorder*>(mgr().MakeWindow(1));
    ASSERT_NE(receiver, nullptr);
    // Drops whatever the receiver was sent while it was being made, so that the count below is of
    // the choice alone.
    receiver->sent.clear();
    popup->list->OnLBtnUp(5, 3);
    ASSERT_EQ(receiver->sent.size(), 1u);
    EXPECT_EQ(receiver->sent[0].msg, 39);
    // y 3 is the first row in view, and with firstRow at 4 that is row 4.
    EXPECT_EQ(receiver->sent[0].a, 4);
    // Still the one message from before: the owner is passed over.
    EXPECT_EQ(owner.sent.size(), 1u);
    // TearDown takes back only the two pop-up classes, so this one has to go here.
    UIWindowMgr::RegisterWindowClass(1, nullptr);
}

TEST_F(NewComboTest, IdPopupHandsTheRowIdAndExtraValueToItsOwner) {
    auto* popup = dynamic_cast<UIComboBoxIDWnd*>(mgr().MakeWindow(UIComboBoxIDWnd::kWindowId));
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->list, nullptr);
    EXPECT_EQ(popup->list->width, popup->width) << "the list covers the window";
    EXPECT_EQ(popup->list->height, popup->height);
    MsgRecorder owner;
    popup->SetOwner(&owner);

    struct Row {
        const char* text;
        int32_t id, extra;
    };
    // Ids differ from row numbers and the extra values include 0 and a negative one, so that a
    // mix-up of row, id and extra value would show.
    const Row rows[] = {{"Quillmoor", 501, 7}, {"Ashvane", 502, 0}, {"Dunmarrow", 503, -4},
                        {"Fennick", 504, 12}, {"Orrowby", 505, 0}, {"Saltreach", 506, 99}};
    for (const Row& row : rows)
        popup->SendMsg(nullptr, UIComboBoxID::kMsgAdd, reinterpret_cast<intptr_t>(row.text), row.id, row.extra);
    ASSERT_EQ(popup->list->GetRowCount(), 6) << "message 31 reaches the list";
    // Only 7, -4, 12 and 99 are kept; a row without an entry must still report 0, which the loop
    // below checks.
    EXPECT_EQ(popup->list->extraValues.size(), 4u) << "extra values of 0 are not stored";

    // All six rows fit now, so nothing is scrolled and r x rowHeight + 3 lies in row r.
    popup->Resize(100, 6 * popup->list->rowHeight);
    for (int r = 0; r < 6; ++r) {
        owner.sent.clear();
        popup->list->OnLBtnUp(10, r * popup->list->rowHeight + 3);
        ASSERT_EQ(owner.sent.size(), 1u) << rows[r].text;
        EXPECT_EQ(owner.sent[0].sender, popup) << "the pop-up sends as itself";
        EXPECT_EQ(owner.sent[0].msg, 39);
        EXPECT_EQ(owner.sent[0].a, rows[r].id) << rows[r].text;
        EXPECT_EQ(owner.sent[0].b, rows[r].extra) << rows[r].text;
    }
    owner.sent.clear();
    // Just below the last row. The owner is told even so, with 0 for both values, and the lookup
    // must not add a row.
    popup->list->OnLBtnUp(10, 6 * popup->list->rowHeight + 3);
    ASSERT_EQ(owner.sent.size(), 1u);
    EXPECT_EQ(owner.sent[0].a, 0) << "outside the rows: id 0";
    EXPECT_EQ(owner.sent[0].b, 0);
    EXPECT_EQ(popup->list->GetRowCount(), 6) << "and no row made";

    // Resizing follows into the list and its scroll range; the rest goes to the list.
    popup->Resize(90, 2 * popup->list->rowHeight);
    EXPECT_EQ(popup->list->width, 90);
    EXPECT_EQ(popup->list->height, 2 * popup->list->rowHeight);
    EXPECT_EQ(popup->list->verticalActive, 1) << "six rows in two: the list scrolls";
    popup->SendMsg(nullptr, UIComboBoxID::kMsgTarget, 1);
    EXPECT_EQ(popup->list->targetId, 1);
    popup->SendMsg(nullptr, UIListBox::kMsgSelectRow, 5);
    EXPECT_EQ(popup->list->selectedRow, 5);
    EXPECT_EQ(popup->list->firstRow, 4);
    owner.sent.clear();
    // Sent to the pop-up itself and not through its list: 77 is no row's id, and it passes without
    // any lookup.
    EXPECT_EQ(popup->SendMsg(nullptr, 39, 77, 8), 0);
    ASSERT_EQ(owner.sent.size(), 1u) << "a choice sent to the pop-up goes on unchanged";
    EXPECT_EQ(owner.sent[0].a, 77);
    EXPECT_EQ(owner.sent[0].b, 8);

    popup->OnDraw();
    EXPECT_EQ(popup->canvas->pixels[0], UIWindow::kColourKey) << "drawn see-through";
}

TEST_F(NewComboTest, AGoneOwnerIsNotCalled) {
    auto* popup = dynamic_cast<UIComboBoxWnd*>(mgr().MakeWindow(UIComboBoxWnd::kWindowId));
    ASSERT_NE(popup, nullptr);
    {
        MsgRecorder owner;
        popup->SetOwner(&owner);
    }
    // The owner went out of scope with the block above. The pop-up must notice this by itself, or
    // the message below would go to a destroyed window; with no owner the answer is 0.
    EXPECT_EQ(popup->GetOwner(), nullptr);
    EXPECT_EQ(popup->SendMsg(nullptr, 39, 1), 0);
}

TEST_F(NewComboTest, TheControlKitMakesThePopupWindows) {
    // SetUp has registered both classes already. They are taken out first, so that the windows
    // made below prove that InstallControlKit registers them.
    UIWindowMgr::RegisterWindowClass(UIComboBoxWnd::kWindowId, nullptr);
    UIWindowMgr::RegisterWindowClass(UIComboBoxIDWnd::kWindowId, nullptr);
    tal::ui::InstallControlKit();
    EXPECT_NE(dynamic_cast<UIComboBoxWnd*>(mgr().MakeWindow(UIComboBoxWnd::kWindowId)), nullptr);
    EXPECT_NE(dynamic_cast<UIComboBoxIDWnd*>(mgr().MakeWindow(UIComboBoxIDWnd::kWindowId)), nullptr);
    EXPECT_NE(dynamic_cast<UIRoundBoxTooltipWnd*>(mgr().MakeWindow(UIRoundBoxTooltipWnd::kWindowId)), nullptr);
    tal::ui::UninstallControlKit();
    // Uninstalling takes back the same three classes, including that of the tooltip window, which
    // TearDown does not unregister.
    EXPECT_FALSE(UIWindowMgr::HasWindowClass(UIComboBoxWnd::kWindowId));
    EXPECT_FALSE(UIWindowMgr::HasWindowClass(UIComboBoxIDWnd::kWindowId));
    EXPECT_FALSE(UIWindowMgr::HasWindowClass(UIRoundBoxTooltipWnd::kWindowId));
}

}  // namespace
