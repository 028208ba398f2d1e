// The rebirth window: its five buttons in their places, each asking the game
// mode for its action and closing the window.
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "resource/CResMgr.h"
#include "support/ChromeFixtures.h"
#include "support/StandInGameMode.h"
#include "support/UIHarness.h"
#include "ui/controls/UIButton.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/occasions/OccasionWindows.h"
#include "ui/windows/occasions/UIRebirthWnd.h"
#include "ui/windows/shortcut/UIEscOptionWnd.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace rebirth_test {

using Sent = tal::test::SentModeMsg;
using tal::test::StandInGameMode;

// Each test opens the window inside a mode that InGame starts, so the window's requests go to that
// mode and end up in sent. A test then compares sent with what the button should have asked for.
// The screen is 640 by 480, and the expected window position depends on it.
class UIRebirthWndTest : public tal::test::UIHarnessTest {
protected:
    UIRebirthWndTest() : UIHarnessTest(640, 480) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        if (HasFatalFailure()) return;
        // Five stems times three states make fifteen pictures, all 200 by 20. The column test
        // expects that same size from each button, so a change here must be made there too.
        for (const char* stem : {"esc_05", "esc_04", "esc_01", "esc_03", "esc_02"})
            for (const char* state : {"a", "b", "c"})
                dir.Write(std::string("data/texture/") + tal::test::kUiDiskFolder + stem + state + ".bmp",
                          tal::test::TileBmp(200, 20, 0x406080));
        // Both caches are emptied after the writes, so a lookup left over from an earlier test
        // cannot stand in for the pictures just written.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        RegisterOccasionWindows();
    }
    void TearDown() override {
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        UIHarnessTest::TearDown();
    }
    void InGame(std::function<void()> body) {
        GetModeMgr() = CModeMgr();
        // The factory moves body into the mode, so it can serve one mode per call of InGame; a
        // second mode would receive a moved-from function.
        GetModeMgr().SetModeFactory(
            [&](int) -> CMode* { return new StandInGameMode(std::move(body), [this] { Frame(); }, &sent); });
        GetModeMgr().Run(1, "mossgate");
        GetModeMgr() = CModeMgr();
    }
    static UIWindowMgr& Mgr() { return UIWindowMgr::GetInstance(); }

    tal::test::TempDir dir{true};
    // Filled through the pointer handed to the mode. InGame does not empty it, so a test that runs
    // several cases clears it before each one.
    std::vector<Sent> sent;
};

TEST_F(UIRebirthWndTest, FiveButtonsInAColumn) {
    InGame([&] {
        auto* window = dynamic_cast<UIRebirthWnd*>(Mgr().MakeWindow(UIRebirthWnd::kWindowId));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(std::pair(window->width, window->height), std::pair(280, 143));
        EXPECT_EQ(std::pair(window->x, window->y), std::pair(185, 300));
        // Pairs of control id and y. The first four rows are 23 apart (22, 45, 68, 91) and the
        // last is set off by 28, at 119.
        const std::pair<int, int> column[] = {{338, 22}, {205, 45}, {237, 68}, {236, 91}, {170, 119}};
        for (const auto& [control, y] : column) {
            UIBitmapButton* button = window->ButtonOf(control);
            ASSERT_NE(button, nullptr) << control;
            EXPECT_EQ(std::pair(button->x, button->y), std::pair(29, y)) << control;
            EXPECT_EQ(std::pair(button->width, button->height), std::pair(200, 20)) << "sized to its picture";
        }
    });
}

// Revival in place is offered only while an item the player carries could
// give it: otherwise its request would be refused and the player stay dead,
// so its button is not there and the other four take the rows from the top.
TEST_F(UIRebirthWndTest, ReviveHereOnlyWhereSomethingRevives) {
    struct Life : tal::ui::PlayerLifeHost {
        bool IsPlayerDead() override { return true; }
        bool HasRevivalItem() override { return item; }
        bool item = false;
    } life;
    // The host is a pointer to a local, so it has to be taken back before the test returns. A
    // failed ASSERT in the body leaves only the lambda, so the reset after the loop is still
    // reached.
    tal::ui::SetPlayerLifeHost(&life);
    struct Case {
        bool item;
        int height;
        std::vector<std::pair<int, int>> column;  // control, y
    };
    // Without the item the window loses one row of 23: 143 becomes 120, and 45 becomes 22, 119
    // becomes 96. Button 338 still exists but is parked at y -100, which is why ButtonOf must find
    // it in both cases.
    const Case cases[] = {
        {true, 143, {{338, 22}, {205, 45}, {237, 68}, {236, 91}, {170, 119}}},
        {false, 120, {{338, -100}, {205, 22}, {237, 45}, {236, 68}, {170, 96}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item ? "a revival item" : "nothing revives");
        life.item = c.item;
        InGame([&] {
            auto* window = dynamic_cast<UIRebirthWnd*>(Mgr().MakeWindow(UIRebirthWnd::kWindowId));
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->height, c.height);
            for (const auto& [control, y] : c.column) {
                UIBitmapButton* button = window->ButtonOf(control);
                ASSERT_NE(button, nullptr) << control;
                EXPECT_EQ(button->y, y) << control;
            }
            Mgr().DeleteWindow(UIRebirthWnd::kWindowId);
            Frame();
        });
    }
    tal::ui::SetPlayerLifeHost(nullptr);
}

TEST_F(UIRebirthWndTest, EachButtonAsksTheGameModeAndCloses) {
    struct Case {
        int control;
        std::vector<Sent> sent;
        bool closes;
    };
    // Save point and character select share message 25 and differ only in its value, 0 or 1. The
    // close button sends nothing yet closes, while 123 belongs to no button and must leave the
    // window open.
    const Case cases[] = {
        {UIRebirthWnd::kReviveInPlaceId, {{250, 0}}, true},    {UIRebirthWnd::kSavePointId, {{25, 0}}, true},
        {UIRebirthWnd::kCharacterSelectId, {{25, 1}}, true},   {UIRebirthWnd::kLeaveGameId, {{88, 0}}, true},
        {UIRebirthWnd::kCloseId, {}, true},                    {123, {}, false},
    };
    for (const Case& c : cases) {
        sent.clear();
        InGame([&] {
            UIWindow* window = Mgr().MakeWindow(UIRebirthWnd::kWindowId);
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->SendMsg(nullptr, 6, c.control), 0);
            EXPECT_EQ(sent, c.sent) << c.control;
            EXPECT_EQ(Mgr().GetWindow(UIRebirthWnd::kWindowId) == nullptr, c.closes) << c.control;
            // Matters for the case of 123, whose window is still open here; the next case must
            // start with a window of its own.
            Mgr().DeleteWindow(UIRebirthWnd::kWindowId);
            Frame();
        });
    }
}

TEST_F(UIRebirthWndTest, AClickOnTheSavePointButtonRestarts) {
    InGame([&] {
        ASSERT_NE(Mgr().MakeWindow(UIRebirthWnd::kWindowId), nullptr);
        // Window origin 185, 300 plus 50, 50. The save point button covers x 29 to 228 and y 45 to
        // 64 inside the window, so the point hits it and no neighbour.
        Script({tal::test::FrameInput::At(185 + 50, 300 + 45 + 5).Press(),
                tal::test::FrameInput::At(185 + 50, 300 + 45 + 5).Release()});
        RunScript();
        EXPECT_EQ(sent, (std::vector<Sent>{{25, 0}}));
        EXPECT_EQ(Mgr().GetWindow(UIRebirthWnd::kWindowId), nullptr);
    });
}

TEST_F(UIRebirthWndTest, OutsideTheGameModeNothingIsAsked) {
    Play([&] {
        UIWindow* window = Mgr().MakeWindow(UIRebirthWnd::kWindowId);
        ASSERT_NE(window, nullptr);
        window->SendMsg(nullptr, 6, UIRebirthWnd::kSavePointId);
        EXPECT_EQ(Mgr().GetWindow(UIRebirthWnd::kWindowId), nullptr) << "it still closes";
    });
    EXPECT_TRUE(sent.empty());
}

}  // namespace rebirth_test
