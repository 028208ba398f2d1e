// The pop-up menu: rows and separators, its size, where it opens, and the
// choice going to the window that opened it or to the game mode.
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "support/StandInGameMode.h"
#include "support/UIHarness.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIMenuWnd.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace menu_test {

using Sent = tal::test::SentModeMsg;
using tal::test::FrameInput;
using tal::test::StandInGameMode;

// A window that keeps the choices it is sent.
class ChoiceLogWnd : public UIFrameWnd {
public:
    // Notes the item number of a choice and still passes every message on, so the window otherwise
    // behaves like any frame window.
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override {
        if (msg == UIMenuWnd::kMsgChosen) choices.push_back(static_cast<int>(a));
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
    std::vector<int> choices;
};

// A placeholder id of the window table that this test's program never registers.
constexpr int kTargetId = 86;

class UIMenuWndTest : public tal::test::UIHarnessTest {
protected:
    // The placement test counts on this 640 by 480 screen.
    UIMenuWndTest() : UIHarnessTest(640, 480) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        // A failed ASSERT only leaves the function it is in, so a failure in the base SetUp has to
        // be asked for here before going on.
        if (HasFatalFailure()) return;
        RegisterCommonWindows();
        UIWindowMgr::RegisterWindowClass(kTargetId, [] { return static_cast<UIWindow*>(new ChoiceLogWnd); });
    }
    void InGame(std::function<void()> body) {
        GetModeMgr() = CModeMgr();
        GetModeMgr().SetModeFactory(
            [&](int) -> CMode* { return new StandInGameMode(std::move(body), [this] { Frame(); }, &sent); });
        GetModeMgr().Run(1, "mossgate");
        GetModeMgr() = CModeMgr();
    }
    static UIWindowMgr& Mgr() { return UIWindowMgr::GetInstance(); }

    // Opens a menu the way openers do: A, separator, B, fitted, at (x, y).
    UIMenuWnd* OpenMenu(int target, int key, int x = 100, int y = 100) {
        // An older menu is closed first, so the rows added below are the only ones.
        Mgr().DeleteWindow(UIMenuWnd::kWindowId);
        auto* menu = dynamic_cast<UIMenuWnd*>(Mgr().MakeWindow(UIMenuWnd::kWindowId));
        if (!menu) return nullptr;
        menu->SendMsg(nullptr, UIMenuWnd::kMsgAddItem, reinterpret_cast<intptr_t>("A"));
        menu->SendMsg(nullptr, UIMenuWnd::kMsgAddSeparator);
        menu->SendMsg(nullptr, UIMenuWnd::kMsgAddItem, reinterpret_cast<intptr_t>("B"));
        // Fitting comes before Move, because Move needs the final size to decide whether the menu
        // must open on the other side of the pointer.
        menu->SendMsg(nullptr, UIMenuWnd::kMsgFit);
        menu->Move(x, y);
        menu->SendMsg(nullptr, UIMenuWnd::kMsgSetTarget, target, key);
        return menu;
    }

    // What the game mode was sent. It gathers over all InGame calls of one test, so a test that
    // runs several has to clear it itself.
    std::vector<Sent> sent;
};

// An item is 14 pixels high and a separator 7, so 14 + 7 + 14 = 35. A has y 0 to 13, the separator
// 14 to 20 and B 21 to 34; the cases are mostly the edges of these bands. Item numbers skip the
// separator, so B is 1.
TEST_F(UIMenuWndTest, TwoItemsAndASeparatorMake35PixelsAndEachBandChoosesItsItem) {
    struct Case {
        int y;
        std::optional<int> item;  // none: the click does nothing and the menu stays
    };
    const Case cases[] = {{0, 0}, {13, 0}, {14, std::nullopt}, {20, std::nullopt}, {21, 1}, {34, 1}};
    // Each case gets a new game, target and menu, since a choice closes the menu.
    for (const Case& c : cases) {
        InGame([&] {
            auto* target = dynamic_cast<ChoiceLogWnd*>(Mgr().MakeWindow(kTargetId));
            ASSERT_NE(target, nullptr);
            UIMenuWnd* menu = OpenMenu(kTargetId, 0);
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(menu->height, 35);
            EXPECT_GE(menu->width, 26) << "6 + at least 20";
            menu->OnLBtnUp(5, c.y);
            if (c.item) {
                EXPECT_EQ(target->choices, std::vector<int>{*c.item}) << c.y;
                EXPECT_EQ(Mgr().GetWindow(UIMenuWnd::kWindowId), nullptr) << "closes after a choice";
            } else {
                EXPECT_TRUE(target->choices.empty()) << c.y;
                EXPECT_EQ(Mgr().GetWindow(UIMenuWnd::kWindowId), menu) << "a separator leaves it open";
            }
            // The target window was open and took the choice, so the game mode must not hear of it
            // as well.
            EXPECT_TRUE(sent.empty());
            Mgr().DeleteWindow(UIMenuWnd::kWindowId);
            Mgr().DeleteWindow(kTargetId);
        });
    }
}

// The click at y 25 falls on B, item 1. The second target has a registered class but no open
// window: its choice is dropped, yet the menu closes all the same.
TEST_F(UIMenuWndTest, WithoutATargetWindowTheGameModeGetsMessage24) {
    struct Case {
        int target;
        std::vector<Sent> sent;
    };
    // 346 names the game mode; a closed window of any other id gets nothing.
    const Case cases[] = {{UIMenuWnd::kNoTarget, {{24, 1}}}, {kTargetId, {}}};
    for (const Case& c : cases) {
        sent.clear();
        InGame([&] {
            UIMenuWnd* menu = OpenMenu(c.target, 0);
            ASSERT_NE(menu, nullptr);
            menu->OnLBtnUp(5, 25);
            EXPECT_EQ(sent, c.sent) << c.target;
            EXPECT_EQ(Mgr().GetWindow(UIMenuWnd::kWindowId), nullptr);
        });
    }
}

TEST_F(UIMenuWndTest, AMenuWithoutRowsIgnoresClicksAndClearEmptiesIt) {
    InGame([&] {
        UIMenuWnd* menu = OpenMenu(UIMenuWnd::kNoTarget, 0);
        ASSERT_NE(menu, nullptr);
        // Clearing drops the rows only; the size is worked out again at the next fit, here the
        // least width 6 + 20 = 26 and no height.
        menu->SendMsg(nullptr, UIMenuWnd::kMsgClear);
        EXPECT_TRUE(menu->Rows().empty());
        EXPECT_EQ(menu->RowAt(5, 5), -1);
        menu->OnLBtnUp(5, 5);
        EXPECT_TRUE(sent.empty());
        EXPECT_EQ(Mgr().GetWindow(UIMenuWnd::kWindowId), menu);
        menu->SendMsg(nullptr, UIMenuWnd::kMsgFit);
        EXPECT_EQ(std::pair(menu->width, menu->height), std::pair(26, 0));
    });
}

TEST_F(UIMenuWndTest, TwoItemsWithTheSameTextStayTwoRows) {
    InGame([&] {
        UIMenuWnd* menu = OpenMenu(UIMenuWnd::kNoTarget, 0);
        ASSERT_NE(menu, nullptr);
        menu->SendMsg(nullptr, UIMenuWnd::kMsgClear);
        for (int i = 0; i < 2; ++i) menu->SendMsg(nullptr, UIMenuWnd::kMsgAddItem, reinterpret_cast<intptr_t>("Same"));
        menu->SendMsg(nullptr, UIMenuWnd::kMsgFit);
        EXPECT_EQ(menu->height, 28);
        // Two rows of 14 make 28, so y 13 is the last line of the first item and y 14 the first
        // line of the second. Rows are told apart by position, not by text.
        EXPECT_EQ(menu->ItemNumberOf(menu->RowAt(5, 13)), 0);
        EXPECT_EQ(menu->ItemNumberOf(menu->RowAt(5, 14)), 1);
        menu->OnLBtnUp(5, 27);
        EXPECT_EQ(sent, (std::vector<Sent>{{24, 1}}));
    });
}

TEST_F(UIMenuWndTest, NearTheBottomRightCornerItOpensAboveAndLeftOfThePointer) {
    struct Case {
        int x, y;
        std::pair<int, int> placed;
    };
    InGame([&] {
        UIMenuWnd* menu = OpenMenu(UIMenuWnd::kNoTarget, 0);
        ASSERT_NE(menu, nullptr);
        // The width depends on the text drawn, so it is read from the menu and the expected places
        // are worked out from it.
        const int w = menu->width;
        const Case cases[] = {
            {100, 100, {100, 100}},
            {640 - w, 480 - 35, {640 - w, 480 - 35}},
            {630, 470, {630 - w - 2, 470 - 35 - 2}},
            {630, 100, {630 - w - 2, 100}},
            {100, 470, {100, 470 - 35 - 2}},
        };
        for (const Case& c : cases) {
            // The two directions are judged separately: a menu that just fits stays, and one that
            // would cross an edge ends 2 pixels short of the pointer, so y 470 becomes 470 - 35 -
            // 2 = 433.
            menu->Move(c.x, c.y);
            EXPECT_EQ(std::pair(menu->x, menu->y), c.placed) << c.x << "," << c.y;
        }
    });
}

TEST_F(UIMenuWndTest, HoverFollowsThePointerAndAPressOutsideCloses) {
    InGame([&] {
        UIMenuWnd* menu = OpenMenu(UIMenuWnd::kNoTarget, 0, 200, 200);
        ASSERT_NE(menu, nullptr);
        Script({FrameInput::At(205, 225)});
        RunScript();
        // The menu's top is at 200, so 225 is 25 pixels down, on B. Hovering counts separators as
        // rows, hence 3 here, while choosing B reports item 1.
        EXPECT_EQ(menu->HoveredRow(), 3);
        Script({FrameInput::At(205, 215)});
        RunScript();
        EXPECT_EQ(menu->HoveredRow(), 2) << "the separator";
        // The press lies well outside the menu, which closes without sending a choice.
        Script({FrameInput::At(400, 400).Press(), FrameInput::At(400, 400).Release()});
        RunScript();
        EXPECT_EQ(Mgr().GetWindow(UIMenuWnd::kWindowId), nullptr);
        EXPECT_TRUE(sent.empty());
    });
}

TEST_F(UIMenuWndTest, AClickOnTheSeparatorLeavesTheMenuOpenWithoutHoldingTheMouse) {
    InGame([&] {
        UIMenuWnd* menu = OpenMenu(UIMenuWnd::kNoTarget, 0, 200, 200);
        ASSERT_NE(menu, nullptr);
        Script({FrameInput::At(205, 216).Press(), FrameInput::At(205, 216).Release()});
        RunScript();
        EXPECT_EQ(Mgr().GetWindow(UIMenuWnd::kWindowId), menu);
        // If the menu kept the capture after the click on the separator, later mouse input would
        // go on being tied to it.
        EXPECT_EQ(Mgr().GetCapture(), nullptr);
        Script({FrameInput::At(205, 203).Press(), FrameInput::At(205, 203).Release()});
        RunScript();
        EXPECT_EQ(sent, (std::vector<Sent>{{24, 0}})) << "the next click still reaches it";
    });
}

// Goes through real frames with a press and a release, where the tests above call OnLBtnUp
// directly. The point is 3 pixels down, on the first item, so the game mode gets item 0.
TEST_F(UIMenuWndTest, AClickOnAnItemChoosesIt) {
    InGame([&] {
        ASSERT_NE(OpenMenu(UIMenuWnd::kNoTarget, 0, 200, 200), nullptr);
        Script({FrameInput::At(205, 203).Press(), FrameInput::At(205, 203).Release()});
        RunScript();
        EXPECT_EQ(sent, (std::vector<Sent>{{24, 0}}));
        EXPECT_EQ(Mgr().GetWindow(UIMenuWnd::kWindowId), nullptr);
    });
}

}  // namespace menu_test
