// The state windows: where they stand, what they hold, what each control
// asks the mode, what they ignore; the load bar and its pictures.
#include "BoxesTestSupport.h"
#include "ui/controls/UIListBox.h"
#include "ui/framework/UIControlKit.h"
#include "ui/framework/UIMessageBox.h"
#include "ui/windows/common/UIDisconnectedServerMsgWnd.h"
#include "ui/windows/common/UILoadingWnd.h"
#include "ui/windows/common/UINoticeConfirmWnd.h"
#include "ui/windows/common/UIQuitWnd.h"
#include "ui/windows/common/UIRestartWnd.h"
#include "ui/windows/common/UIToolTipWnd.h"
#include "ui/windows/common/UIWaitWnd.h"

#include <algorithm>
#include <string>
#include <vector>

namespace boxes_test {

using Sent = tal::test::SentModeMsg;

// Drives each state window through its public messages and reads back its fields. The window tests
// make a window by its id inside InGame, send it messages as a control or a key would, and compare
// the requests gathered in the fixture's sent list. Windows are deleted and a frame is run before
// the body ends, so nothing is left for the next case. The picture test needs no window: it works
// on static settings of the loading window, which outlive a test, so it sets them first and puts
// them back last.
class StateWindowsTest : public BoxesTest {
protected:
    // The child of a control id, null when none.
    static UIWindow* Child(UIWindow* window, int id) {
        // Looks at direct children only, and the first match wins if two share an id.
        for (UIWindow* child : window->children)
            if (child->windowId == id) return child;
        return nullptr;
    }
};

TEST_F(StateWindowsTest, EachWindowStandsAtItsPlaceWithItsControls) {
    struct Control {
        int id, x, y;
    };
    struct Case {
        int windowId;
        int w, h, x, y;
        std::vector<Control> controls;
    };
    // btn_ok and btn_cancel are 42 x 20 in the sample pictures.
    const std::vector<Case> cases = {
        {6, 280, 120, 185, 300, {{170, 119, 50}}},
        {7, 240, 15, 220, 400, {}},
        {9, 200, 120, 185, 300, {{169, 12, 22}, {170, 154, 96}}},
        {19, 280, 120, 185, 300, {{205, 29, 22}, {237, 29, 45}, {236, 29, 68}, {170, 29, 96}}},
        {20, 280, 120, 185, 300, {{169, 189, 96}, {170, 234, 96}}},
        {48, 280, 120, 185, 300, {{205, 29, 30}, {206, 29, 61}, {170, 29, 96}}},
        {332, 280, 120, 185, 300, {{169, 234, 96}}},
    };
    // A failed ASSERT inside this body leaves only the lambda; the test function itself goes on
    // after InGame.
    InGame([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.windowId);
            UIWindow* window = Mgr().MakeWindow(c.windowId);
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(std::pair(window->width, window->height), std::pair(c.w, c.h));
            EXPECT_EQ(std::pair(window->x, window->y), std::pair(c.x, c.y));
            for (const Control& control : c.controls) {
                UIWindow* child = Child(window, control.id);
                ASSERT_NE(child, nullptr) << control.id;
                EXPECT_EQ(std::pair(child->x, child->y), std::pair(control.x, control.y)) << control.id;
            }
            // Each window is deleted, and a frame run, before the next id is made, so the cases do
            // not stand on one another.
            Mgr().DeleteWindow(c.windowId);
            Frame();
        }
    });
}

TEST_F(StateWindowsTest, EachControlAsksTheModeWhatItShouldAndClosesItsWindow) {
    struct Case {
        int windowId;
        int msg;  // 6: a control, 0: Enter, 1: cancel
        int control;
        // What must be asked, in order; an empty list means that nothing may be asked.
        std::vector<Sent> sent;
        bool closes;
    };
    // The same control id asks different things in different windows: 205 asks {25, 0} in window
    // 19 but {25, 1} in window 48. Enter repeats one of the controls: 237 in window 19, 206 in 48,
    // 169 in 20 and 332. In window 6 it asks nothing.
    const std::vector<Case> cases = {
        {19, 6, 205, {{25, 0}}, true},
        {19, 6, 237, {{25, 1}}, true},
        {19, 6, 236, {{88, 0}}, true},
        {19, 6, 170, {}, true},
        {19, 6, 999, {}, false},
        {19, 0, 0, {{25, 1}}, true},
        {48, 6, 205, {{25, 1}}, true},
        {48, 6, 206, {{88, 0}}, true},
        {48, 6, 170, {}, true},
        {48, 6, 237, {}, false},
        {48, 0, 0, {{88, 0}}, true},
        {6, 6, 170, {{10021, 0}}, false},
        {6, 0, 0, {}, false},
        {6, 1, 0, {}, false},
        {20, 6, 169, {{28, 0}}, false},
        {20, 0, 0, {{28, 0}}, false},
        {20, 6, 170, {{2, 0}}, false},
        {20, 6, 205, {}, false},
        {332, 6, 169, {{141, 0}}, false},
        {332, 0, 0, {{141, 0}}, false},
        {332, 6, 170, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.windowId) + " msg " + std::to_string(c.msg) + " " + std::to_string(c.control));
        // The list belongs to the fixture and would otherwise still hold the previous case's
        // requests.
        sent.clear();
        InGame([&] {
            UIWindow* window = Mgr().MakeWindow(c.windowId);
            ASSERT_NE(window, nullptr);
            window->SendMsg(nullptr, c.msg, c.control);
            EXPECT_EQ(sent, c.sent);
            // Checked before any frame runs, so a window that closes must be out of the manager's
            // reach at once. Comparing with the flag also catches a window that closes when it
            // should stay.
            EXPECT_EQ(Mgr().GetWindow(c.windowId) == nullptr, c.closes);
            // Also reached when the window has closed itself, so the id may already be gone here.
            Mgr().DeleteWindow(c.windowId);
            Frame();
        });
    }
}

TEST_F(StateWindowsTest, TheNoticeConfirmTakesItsOkActionFromMessage80) {
    // Two different actions show that OK sends the number it was given and not a fixed one.
    for (int action : {10018, 10026}) {
        sent.clear();
        InGame([&] {
            UIWindow* window = Mgr().MakeWindow(UINoticeConfirmWnd::kWindowId);
            ASSERT_NE(window, nullptr);
            // Message 80 has to come before the OK press, which sends the action stored by it.
            window->SendMsg(nullptr, 80, action);
            window->SendMsg(nullptr, 6, UINoticeConfirmWnd::kOkId);
            Mgr().DeleteWindow(UINoticeConfirmWnd::kWindowId);
            Frame();
        });
        // The whole list is compared, so message 80 may ask nothing by itself and OK must ask
        // exactly once.
        EXPECT_EQ(sent, (std::vector<Sent>{{action, 0}}));
    }
}

TEST_F(StateWindowsTest, TheWaitWindowShowsItsMessageAndPlacesCancelOnMessage88) {
    InGame([&] {
        // The cast gives null both for a missing window and for one of another type, so one check
        // covers both.
        auto* wait = dynamic_cast<UIWaitWnd*>(Mgr().MakeWindow(UIWaitWnd::kWindowId));
        ASSERT_NE(wait, nullptr);
        ASSERT_NE(wait->textArea, nullptr);
        EXPECT_EQ(std::pair(wait->textArea->x, wait->textArea->y), std::pair(10, 22));
        EXPECT_EQ(std::pair(wait->textArea->width, wait->textArea->height), std::pair(260, 65));
        // Sixty letters without a space, so the line can only break inside the word: 38 go on the
        // first line and 22 are left for the second.
        const std::string text(60, 'w');
        wait->SetMessage(text);
        const std::vector<std::string> lines = GetControlKit()->GetViewerLines(wait->textArea);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].size(), 38u);
        EXPECT_EQ(wait->SendMsg(nullptr, 88), 0);
        // 119 is (280 - 42) / 2, which centres a button 42 wide in 280 pixels. The y is 95: the
        // height of 120 less the button's 20 and a gap of 5.
        EXPECT_EQ(std::pair(wait->cancelButton->x, wait->cancelButton->y), std::pair(119, 120 - 20 - 5));
        Mgr().DeleteWindow(UIWaitWnd::kWindowId);
        Frame();
    });
}

TEST_F(StateWindowsTest, TheToolTipHoldsItsTwoRowsAndClosesOnEitherButton) {
    for (int control : {UIToolTipWnd::kOkId, UIToolTipWnd::kCancelId}) {
        InGame([&] {
            auto* tip = dynamic_cast<UIToolTipWnd*>(Mgr().MakeWindow(UIToolTipWnd::kWindowId));
            ASSERT_NE(tip, nullptr);
            ASSERT_NE(tip->list, nullptr);
            EXPECT_EQ(tip->list->rows, (std::vector<std::string>{"__________", "**********"}));
            EXPECT_EQ(std::pair(tip->list->width, tip->list->height), std::pair(176, 60));
            tip->SendMsg(nullptr, 6, control);
            // The pointer is used before the frame, which may carry out the queued removal; do not
            // read tip after it.
            EXPECT_TRUE(Mgr().IsRemovalQueued(tip));
            Frame();
        });
    }
}

TEST_F(StateWindowsTest, TheLoadBarTakesThePercentageTheManagerPassesOn) {
    InGame([&] {
        auto* loading = dynamic_cast<UILoadingWnd*>(Mgr().MakeWindow(UILoadingWnd::kWindowId));
        ASSERT_NE(loading, nullptr);
        EXPECT_FLOAT_EQ(loading->Percent(), 0);
        const struct {
            int sent;
            // Values outside 0 to 100 are held at the nearer end. All go to one window in turn, so
            // -3 after 250 also shows the bar falling back from 100 to 0.
            float shown;
        } cases[] = {{0, 0}, {57, 57}, {100, 100}, {250, 100}, {-3, 0}};
        for (const auto& c : cases) {
            // Sent to the manager and not to the window, so the passing on is tested too; the
            // percentage is the fourth argument.
            Mgr().SendMsg(4, std::string(), 0, c.sent, 0);
            EXPECT_FLOAT_EQ(loading->Percent(), c.shown) << c.sent;
        }
        ASSERT_EQ(loading->children.size(), 1u) << "only the bar";
        EXPECT_EQ(std::pair(loading->children.front()->width, loading->children.front()->height), std::pair(240, 15));
        Mgr().DeleteWindow(UILoadingWnd::kWindowId);
        Frame();
    });
}

TEST_F(StateWindowsTest, LoadingPicturesComeInTurnThenTheFirstAndTheAirplaneWins) {
    const std::string folder = TAL_UI_FOLDER;
    const std::vector<std::string> list = {folder + "loading00.jpg", folder + "loading01.jpg", folder + "loading02.jpg"};
    // The turn and both switches are static, so a test that ran earlier could have left them
    // anywhere.
    UILoadingWnd::ResetPictureTurn();
    UILoadingWnd::SetAirplane(false);
    UILoadingWnd::SetRandomPictures(false);
    // Calls one to three walk the list. The fourth finds it used up and gives the fixed first
    // picture, and the turn then starts again, so loading00 comes twice running, at calls four and
    // five.
    const std::vector<std::string> expected = {list[0], list[1], list[2], folder + "loading00.jpg", list[0], list[1]};
    std::vector<std::string> shown;
    for (size_t i = 0; i < expected.size(); ++i) shown.push_back(UILoadingWnd::NextPicture(list));
    EXPECT_EQ(shown, expected);

    UILoadingWnd::SetAirplane(true);
    EXPECT_EQ(UILoadingWnd::NextPicture(list), folder + "loading_airplane.jpg");
    // The airplane picture does not depend on the list, so an empty one gives it as well.
    EXPECT_EQ(UILoadingWnd::NextPicture({}), folder + "loading_airplane.jpg");
    UILoadingWnd::SetAirplane(false);

    UILoadingWnd::SetRandomPictures(true);
    // With nothing to pick from, the fixed first picture must come back instead of a random entry.
    EXPECT_EQ(UILoadingWnd::NextPicture({}), folder + "loading00.jpg");
    // A random order cannot be compared with a fixed one, so the draws are only checked to come
    // from the list.
    for (int i = 0; i < 20; ++i) {
        const std::string picked = UILoadingWnd::NextPicture(list);
        EXPECT_NE(std::find(list.begin(), list.end(), picked), list.end()) << picked;
    }
    UILoadingWnd::SetRandomPictures(false);
    UILoadingWnd::ResetPictureTurn();
}

}  // namespace boxes_test
