// The memorial dungeon window: made only for a named dungeon, its resting and
// remembered places, the leader's destroy button, Enter and OK in the
// vanished state, the close button, the texts' places and a golden frame.
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "resource/CResMgr.h"
#include "script/MsgStr.h"
#include "support/ChromeFixtures.h"
#include "support/GoldenImage.h"
#include "support/StandInGameMode.h"
#include "support/UIHarness.h"
#include "ui/controls/UIButton.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/occasions/OccasionWindows.h"
#include "ui/windows/occasions/UIMemorialDunWnd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace memorial_test {

using M = UIMemorialDunWnd;
using Sent = tal::test::SentModeMsg;
using tal::test::StandInGameMode;

// 2026-03-04 05:06 UTC.
constexpr int64_t kMemorialDeadline = 1772600760;

// Keeps the dungeon, the party word and the window's remembered place at known values around each
// test, as all three live in globals that outlast it. Open fills the dungeon state and makes the
// window from it; sent collects what the window asks of the mode.
class UIMemorialDunWndTest : public tal::test::UIHarnessTest {
protected:
    UIMemorialDunWndTest() : UIHarnessTest(640, 480) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        if (HasFatalFailure()) return;
        tal::test::WriteChromeFixtures(dir);
        const std::string ui = std::string("data/texture/") + tal::test::kUiDiskFolder;
        // The three button pictures are 42 by 20, and the place expected for OK is worked out from
        // that width of 42.
        for (const char* suffix : {"", "_a", "_b"})
            dir.Write(ui + "btn_ok" + suffix + ".bmp", tal::test::TileBmp(42, 20, 0x4070B0));
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        RegisterOccasionWindows();
        ::setenv("TZ", "UTC0", 1);
        Reset();
    }
    void TearDown() override {
        // Resetting here too keeps a named dungeon or a moved window from leaking into tests of
        // other fixtures.
        Reset();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        UIHarnessTest::TearDown();
    }
    static void Reset() {
        GetGameState().m_memorialDungeon = {};
        GetGameState().m_effectWindowWords.partyWord = 0;
        // -1 stands for no remembered place; 0 would not do, since (0, 0) is a place the window
        // can be left at.
        Mgr().m_memorialWndX = Mgr().m_memorialWndY = -1;
    }
    // The body runs within a mode so that requests to the mode can be recorded. The manager is
    // replaced on the way out because the factory refers to this call's body.
    void InGame(std::function<void()> body) {
        GetModeMgr() = CModeMgr();
        GetModeMgr().SetModeFactory(
            [&](int) -> CMode* { return new StandInGameMode(std::move(body), [this] { Frame(); }, &sent); });
        GetModeMgr().Run(1, "mossgate");
        GetModeMgr() = CModeMgr();
    }
    static UIWindowMgr& Mgr() { return UIWindowMgr::GetInstance(); }
    // A dungeon in a state; the window made for it.
    static M* Open(int state, bool leader = false) {
        // The state must be filled in before MakeWindow, which refuses a dungeon without a name.
        MemorialDungeonState& m = GetGameState().m_memorialDungeon;
        m.name = "Glass Moth Hollow";
        // The first value is the dungeon's state. The deadline goes into the third value for state
        // 1 and the fourth for state 2, and stays 0 otherwise. 1772600760 is below 2147483647, so
        // the cast to 32 bits loses nothing.
        m.values = {state, 2, state == 1 ? static_cast<int32_t>(kMemorialDeadline) : 0,
                    state == 2 ? static_cast<int32_t>(kMemorialDeadline) : 0};
        GetGameState().m_effectWindowWords.partyWord = leader ? 1 : 0;
        return dynamic_cast<M*>(Mgr().MakeWindow(M::kWindowId));
    }
    // Asks the window for its lines afresh on each call, so a test can change the dungeon or the
    // size and compare places without drawing a frame.
    static std::vector<std::pair<int, int>> Places(M& w) {
        std::vector<std::pair<int, int>> at;
        for (const M::TextLine& line : w.TextLines()) at.push_back({line.x, line.y});
        return at;
    }

    tal::test::TempDir dir{true};
    std::vector<Sent> sent;
};

TEST_F(UIMemorialDunWndTest, NoWindowForAnUnnamedDungeon) {
    InGame([&] {
        // Reset left the name empty, which is what makes this call return null.
        EXPECT_EQ(Mgr().MakeWindow(M::kWindowId), nullptr);
        M* w = Open(0);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(std::pair(w->width, w->height), std::pair(200, 150));
        // This member is the flag that the window is shown, apart from the dungeon's state in
        // values[0], which is 0 here.
        EXPECT_EQ(GetGameState().m_memorialDungeon.state, 1) << "the shown flag";
    });
}

TEST_F(UIMemorialDunWndTest, OpensWhereItWasLeftOrAtItsRestingPlace) {
    const struct {
        int savedX, savedY, x, y;
    } cases[] = {{-1, 20, 0, 310}, {20, -1, 0, 310}, {30, 40, 30, 40}, {0, 0, 0, 0}};
    InGame([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.savedX * 1000 + c.savedY);
            Mgr().m_memorialWndX = c.savedX;
            Mgr().m_memorialWndY = c.savedY;
            M* w = Open(0);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(std::pair(w->x, w->y), std::pair(c.x, c.y));
            // The saved place is applied when a window is made, so each case needs the old one
            // gone first.
            Mgr().DeleteWindow(M::kWindowId);
            Frame();
        }
    });
}

TEST_F(UIMemorialDunWndTest, MovingOffTheScreenComesBackAndIsRemembered) {
    const struct {
        int toX, toY, x, y;
    } cases[] = {{441, 50, 0, 50}, {400, 50, 400, 50}, {60, 331, 60, 310}, {700, 900, 0, 310}};
    InGame([&] {
        M* w = Open(0);
        ASSERT_NE(w, nullptr);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.toX * 1000 + c.toY);
            w->Move(c.toX, c.toY);
            EXPECT_EQ(std::pair(w->x, w->y), std::pair(c.x, c.y));
            // What is remembered is the corrected place, not the one asked for, so a reopened
            // window cannot start off the screen.
            EXPECT_EQ(std::pair(Mgr().m_memorialWndX, Mgr().m_memorialWndY), std::pair(c.x, c.y));
        }
    });
}

TEST_F(UIMemorialDunWndTest, OnlyTheLeaderSeesAndUsesTheDestroyButton) {
    const struct {
        int state;
        bool leader;
        bool shown;
    } cases[] = {{1, true, true}, {1, false, false}, {0, true, false}, {2, true, false}, {3, true, false}};
    InGame([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.state * 10 + c.leader);
            M* w = Open(c.state, c.leader);
            ASSERT_NE(w, nullptr);
            w->SendMsg(nullptr, M::kMsgRefresh);
            EXPECT_EQ(w->destroyButton->shown == 1, c.shown);
            if (c.shown) {
                EXPECT_EQ(std::pair(w->destroyButton->x, w->destroyButton->y), std::pair(41, 115));
            }
            // Earlier cases add to the same list, so it is emptied to compare this case's request
            // alone.
            sent.clear();
            w->SendMsg(nullptr, 6, M::kDestroyId);
            // The message is sent straight to the window, past the button's visibility, so what
            // counts here is leadership alone: a leader in state 0, 2 or 3 still produces the
            // request although the button is hidden.
            const std::vector<Sent> asked = c.leader ? std::vector<Sent>{{M::kModeDestroyMsg, 0}} : std::vector<Sent>{};
            EXPECT_EQ(sent, asked);
            Mgr().DeleteWindow(M::kWindowId);
            Frame();
        }
    });
}

TEST_F(UIMemorialDunWndTest, EnterClosesOnlyTheVanishedState) {
    InGame([&] {
        for (int state = 0; state <= 3; ++state) {
            SCOPED_TRACE(state);
            M* w = Open(state);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->okButton->shown == 1, state == 3);
            if (state == 3) {
                // Centred across the window and 30 above its bottom edge: (79, 120).
                EXPECT_EQ(std::pair(w->okButton->x, w->okButton->y), std::pair((200 - 42) / 2, 150 - 30));
            }
            // Message 0 is Enter. It closes the window in state 3 and leaves it open in states 0
            // to 2.
            w->SendMsg(nullptr, 0);
            Frame();
            EXPECT_EQ(Mgr().GetWindow(M::kWindowId) == nullptr, state == 3);
            // States 0 to 2 still have their window at this point, and the next pass needs a newly
            // made one.
            Mgr().DeleteWindow(M::kWindowId);
            Frame();
        }
    });
}

// OK on the vanished notice is the end of that dungeon: the next map's set-up
// (which opens the window while its flag is set) finds nothing to show.
TEST_F(UIMemorialDunWndTest, OkOnTheVanishedNoticeForgetsTheDungeon) {
    InGame([&] {
        M* w = Open(3);
        ASSERT_NE(w, nullptr);
        // Opening raised the shown flag even for the vanished notice, so the 0 expected below is
        // the work of OK.
        ASSERT_EQ(GetGameState().m_memorialDungeon.state, 1);
        w->SendMsg(nullptr, 0);
        Frame();
        ASSERT_EQ(Mgr().GetWindow(M::kWindowId), nullptr);
        const MemorialDungeonState& m = GetGameState().m_memorialDungeon;
        // The empty name is what keeps a later MakeWindow from showing the dungeon again.
        EXPECT_TRUE(m.name.empty());
        EXPECT_EQ(m.state, 0);
        EXPECT_EQ(m.values[0], 0);
        EXPECT_EQ(Mgr().MakeWindow(M::kWindowId), nullptr) << "a map's set-up finds no dungeon to show";
        Frame();
        EXPECT_EQ(Mgr().GetWindow(M::kWindowId), nullptr);
    });
}

TEST_F(UIMemorialDunWndTest, CloseHidesAndForgetsTheShownFlagWhileRunning) {
    InGame([&] {
        // The window of state 1 is only hidden when state 2 is opened, so the second pass also
        // covers opening after a close.
        for (int state : {1, 2}) {
            M* w = Open(state);
            ASSERT_NE(w, nullptr);
            w->SendMsg(nullptr, 6, UIFrameWnd::kCloseId);
            EXPECT_EQ(w->shown, 0);
            EXPECT_EQ(Mgr().GetWindow(M::kWindowId), w) << "hidden, not deleted";
            // Closing clears the shown flag only in state 2; in state 1 the flag stays at 1
            // although the window is hidden.
            EXPECT_EQ(GetGameState().m_memorialDungeon.state, state == 2 ? 0 : 1);
        }
    });
}

TEST_F(UIMemorialDunWndTest, TextsStandWhereTheStateSays) {
    InGame([&] {
        M* w = Open(0);
        ASSERT_NE(w, nullptr);
        // The second line is centred on a text height of 17: (150 - 17) / 2 is 66 in whole
        // numbers.
        EXPECT_EQ(Places(*w), (std::vector<std::pair<int, int>>{{0, 30}, {0, (150 - 17) / 2}}));
        const std::vector<M::TextLine> waiting = w->TextLines();
        // The name stands between two colour codes, the second of which sets the text back to
        // black.
        EXPECT_NE(waiting[0].text.find("^4169E1[Glass Moth Hollow]^000000"), std::string::npos);
        EXPECT_TRUE(waiting[0].centred);

        // Only the values change here, with no refresh message, since TextLines reads the game
        // state directly. State 2 takes its deadline from the fourth value.
        GetGameState().m_memorialDungeon.values = {2, 0, 0, static_cast<int32_t>(kMemorialDeadline)};
        EXPECT_EQ(Places(*w), (std::vector<std::pair<int, int>>{{0, 30}, {10, 55}, {0, 75}}));
        EXPECT_EQ(w->TextLines()[2].text, "^ff0000" + M::FormatLocalTime(MsgStr(1260), kMemorialDeadline) + "^ffffff");

        // The vanished notices: a wide window keeps the first to one line at
        // (5, 55) and starts the second at (10, 70); a narrow one pushes the
        // second below every line of the first.
        GetGameState().m_memorialDungeon.values = {3, 0, 0, 0};
        w->Resize(640, 150);
        std::vector<std::pair<int, int>> wide = Places(*w);
        ASSERT_GE(wide.size(), 2u);
        EXPECT_EQ(wide[0], std::pair(5, 55));
        // Wrapped lines of the second notice follow 15 apart: 70, 85, 100 and so on.
        for (size_t i = 1; i < wide.size(); ++i) EXPECT_EQ(wide[i], std::pair(10, 70 + 15 * static_cast<int>(i - 1)));
        w->Resize(120, 150);
        // The notices are told apart by x, 5 for the first and 10 for the second. A firstSecondY
        // of 0 means none seen yet, which works because no line stands at y 0.
        int firstLines = 0, lastFirstY = 0, firstSecondY = 0;
        for (const auto& [x, y] : Places(*w)) {
            if (x == 5) ++firstLines, lastFirstY = y;
            else if (firstSecondY == 0) firstSecondY = y;
        }
        // The first notice must really wrap at width 120, or the check below would not show that
        // the second one is pushed down.
        EXPECT_GE(firstLines, 2);
        EXPECT_EQ(firstSecondY, lastFirstY + 15) << "no line of the second notice lies on the first";
    });
}

TEST_F(UIMemorialDunWndTest, LocalTimesFillOnlyTheFourFields) {
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {
        {"%m/%d %H:%M", "03/04 05:06"}, {"%Y %% %", "%Y % %"}, {"", ""}, {"%", "%"},
    };
    // The expected 05:06 holds because SetUp sets the time zone to UTC; in another zone the local
    // time would differ.
    for (const auto& c : cases) EXPECT_EQ(M::FormatLocalTime(c.format, kMemorialDeadline), c.expected) << c.format;
    // The result is cut at 127 characters, however long the format is.
    EXPECT_EQ(M::FormatLocalTime(std::string(300, 'x'), kMemorialDeadline).size(), 127u);
    // Here the limit falls inside a field: after 100 letters thirteen months of two digits reach
    // 126, and one digit of the next makes 127.
    EXPECT_EQ(M::FormatLocalTime(std::string(100, 'x') + "%m%m%m%m%m%m%m%m%m%m%m%m%m%m%m", kMemorialDeadline).size(),
              127u);
}

TEST_F(UIMemorialDunWndTest, CanBeEnteredMatchesTheGolden) {
    InGame([&] {
        // State 1 with a leader is the one combination that also draws the destroy button, so the
        // picture covers it.
        M* w = Open(1, true);
        ASSERT_NE(w, nullptr);
        Frame(true);
        tal::test::RgbImage crop;
        crop.width = w->width;
        crop.height = w->height;
        // Pixels are appended row by row from the window's own corner, so the comparison depends
        // neither on where the window stands nor on the rest of the screen.
        for (int y = 0; y < crop.height; ++y)
            for (int x = 0; x < crop.width; ++x) crop.pixels.push_back(lastFrame.At(w->x + x, w->y + y));
        EXPECT_TRUE(tal::test::MatchesGolden(crop, "memorial_dungeon", 2, 60));
    });
}

}  // namespace memorial_test
