// The escape menu: the buttons it offers alive and dead, what each does, the
// refusal while the macro detector is open, and its drawn face.
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "gamestate/ActiveStatusList.h"
#include "gamestate/CGameState.h"
#include "resource/CResMgr.h"
#include "support/ChromeFixtures.h"
#include "support/StandInGameMode.h"
#include "support/UIHarness.h"
#include "ui/controls/UIButton.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/shortcut/ShortcutWindows.h"
#include "ui/windows/shortcut/UIEscOptionWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace esc_test {

using Sent = tal::test::SentModeMsg;
using tal::test::StandInGameMode;

// Answers the menu's questions about the player from two plain flags, so a test can kill or revive
// the player by setting a field. The menu reads them when it is made, so set them before Open.
class FakeLife : public tal::ui::PlayerLifeHost {
public:
    bool IsPlayerDead() override { return dead; }
    bool HasRevivalItem() override { return item; }
    bool dead = false, item = false;
};

// Every button picture of the menu, each its own colour.
void WriteEscButtons(const tal::test::TempDir& dir) {
    // The three state pictures of a stem share a colour. Their 221 x 20 size matters beyond looks:
    // the buttons take their size from it, and the layout test checks for exactly that.
    const std::pair<const char*, uint32_t> stems[] = {{"esc_01", 0x3366CC}, {"esc_001", 0x33AA66}, {"esc_08", 0xAA8833},
                                                      {"esc_09", 0xAA3344}, {"esc_02", 0x666666}, {"esc_05", 0x22AAAA},
                                                      {"esc_10", 0x8844AA}};
    for (const auto& [stem, rgb] : stems)
        for (const char* state : {"a", "b", "c"})
            dir.Write(std::string("data/texture/") + tal::test::kUiDiskFolder + stem + state + ".bmp",
                      tal::test::TileBmp(221, 20, rgb));
}

class UIEscOptionWndTest : public tal::test::UIHarnessTest {
protected:
    UIEscOptionWndTest() : UIHarnessTest(640, 480) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        if (HasFatalFailure()) return;
        tal::test::WriteChromeFixtures(dir);
        WriteEscButtons(dir);
        CResMgr::GetInstance().UnloadAll();
        // Emptied after writing the pictures, so that nothing cached by an earlier test is drawn
        // in their place.
        tal::ui::PurgeUiBitmaps();
        RegisterShortcutWindows();
        tal::ui::SetPlayerLifeHost(&life);
        // A left-over revival status would turn the plain dead layout into the one with a revival
        // button.
        GetActiveStatuses().clear();
        GetGameState().m_identity.characterId = 150042;
    }
    void TearDown() override {
        // The host is a member of this fixture, so the global pointer has to be cleared before the
        // fixture is destroyed.
        tal::ui::SetPlayerLifeHost(nullptr);
        GetActiveStatuses().clear();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        UIHarnessTest::TearDown();
    }
    // The frame step draws and then hands over the chosen answer, which is how a SendMsg waiting
    // on a box gets to return. An answer of 0 means that none is given. Mode messages are added to
    // sent, which is not cleared here, so a test with several runs clears it itself.
    void InGame(std::function<void()> body) {
        GetModeMgr() = CModeMgr();
        GetModeMgr().SetModeFactory([&](int) -> CMode* {
            // Moved, not copied: one InGame call makes one mode.
            return new StandInGameMode(std::move(body),
                                       [this] {
                                           Frame();
                                           if (answer) UIWindowMgr::GetInstance().SetModalResult(answer);
                                       }, &sent);
        });
        GetModeMgr().Run(1, "mossgate");
        // The factory refers to this call's locals, so it is thrown away before they go.
        GetModeMgr() = CModeMgr();
    }
    static UIWindowMgr& Mgr() { return UIWindowMgr::GetInstance(); }
    UIEscOptionWnd* Open() { return dynamic_cast<UIEscOptionWnd*>(Mgr().MakeWindow(UIEscOptionWnd::kWindowId)); }

    tal::test::TempDir dir{true};
    FakeLife life;
    std::vector<Sent> sent;
    int answer = 0;  // what the next modal box is answered
};

// Buttons start at y 22 and follow 23 apart, and the menu ends 25 below the top of the last one.
// Five buttons reach 22 + 4 * 23 = 114, height 139; two give 45 and 70; three give 68 and 93. An
// item or status 580 adds a button for a dead player and changes nothing for a living one.
TEST_F(UIEscOptionWndTest, TheButtonsFollowThePlayersStateWhenMade) {
    struct Case {
        const char* what;
        bool dead, item, status;
        int kind, height;
        std::vector<std::pair<int, int>> column;  // control, y
    };
    const Case cases[] = {
        {"alive", false, false, false, 0, 139, {{356, 22}, {443, 45}, {355, 68}, {236, 91}, {170, 114}}},
        {"alive with an item", false, true, true, 0, 139, {{356, 22}, {443, 45}, {355, 68}, {236, 91}, {170, 114}}},
        {"dead", true, false, false, 1, 70, {{357, 22}, {170, 45}}},
        {"dead with an item", true, true, false, 2, 93, {{338, 22}, {357, 45}, {170, 68}}},
        {"dead with status 580", true, false, true, 2, 93, {{338, 22}, {357, 45}, {170, 68}}},
    };
    for (const Case& c : cases) {
        // Player state and statuses are set before the menu is opened, since the layout is picked
        // at that moment.
        life.dead = c.dead;
        life.item = c.item;
        GetActiveStatuses().clear();
        if (c.status) GetActiveStatuses().push_back({UIEscOptionWnd::kRevivalStatus});
        InGame([&] {
            UIEscOptionWnd* menu = Open();
            ASSERT_NE(menu, nullptr) << c.what;
            EXPECT_EQ(menu->layoutKind, c.kind) << c.what;
            EXPECT_EQ(menu->height, c.height) << c.what;
            EXPECT_EQ(menu->width, 280) << c.what;
            EXPECT_EQ(std::pair(menu->x, menu->y), std::pair(185, 300)) << c.what;
            int placed = 0;
            for (UIBitmapButton* button : menu->buttons) {
                ASSERT_NE(button, nullptr);
                EXPECT_EQ(std::pair(button->width, button->height), std::pair(221, 20)) << "sized to its picture";
                const auto at = std::find_if(c.column.begin(), c.column.end(),
                                             [&](const auto& row) { return row.first == button->windowId; });
                // Buttons outside the current layout still exist in the list, and are parked off
                // the column.
                if (at == c.column.end()) {
                    EXPECT_EQ(std::pair(button->x, button->y), std::pair(-100, -100)) << c.what << button->windowId;
                    continue;
                }
                ++placed;
                // The picture is centred in the menu's width: (280 - 221) / 2 gives 29 in whole
                // numbers.
                EXPECT_EQ(std::pair(button->x, button->y), std::pair(29, at->second)) << c.what << button->windowId;
            }
            // The loop goes over the menu's buttons, so a control missing from the menu altogether
            // would pass unnoticed without this count.
            EXPECT_EQ(placed, static_cast<int>(c.column.size())) << c.what;
            Mgr().DeleteWindow(UIEscOptionWnd::kWindowId);
            Frame();
        });
    }
}

TEST_F(UIEscOptionWndTest, ARevivalLaterKeepsTheDeadButtons) {
    life.dead = true;
    InGame([&] {
        UIEscOptionWnd* menu = Open();
        ASSERT_NE(menu, nullptr);
        // The player revives while the menu is open. A frame is run to give the menu the chance to
        // change, and it must still show the dead layout with the save-point button in its column.
        life.dead = false;
        Frame();
        EXPECT_EQ(menu->layoutKind, UIEscOptionWnd::kDead);
        EXPECT_EQ(menu->ButtonOf(UIEscOptionWnd::kSavePointId)->x, 29);
    });
    // The fake says dead again but is then disconnected, so an answer of alive can come only from
    // there being no host to ask.
    life.dead = true;
    tal::ui::SetPlayerLifeHost(nullptr);
    EXPECT_EQ(UIEscOptionWnd::CurrentLayoutKind(), UIEscOptionWnd::kAlive) << "no game mode: alive";
}

TEST_F(UIEscOptionWndTest, EachButtonAsksTheGameModeAndClosesTheMenu) {
    struct Case {
        int control;
        std::vector<Sent> sent;
        bool closes;
    };
    const Case cases[] = {
        {UIEscOptionWnd::kCharacterSelectId, {{25, 1}}, true},
        {UIEscOptionWnd::kLeaveGameId, {{88, 0}}, true},
        {UIEscOptionWnd::kCloseMenuId, {}, true},
        {UIEscOptionWnd::kReviveInPlaceId, {{250, 0}}, true},
        {UIEscOptionWnd::kGraphicSettingsId, {}, false},
        {999, {}, false},
    };
    for (const Case& c : cases) {
        // The record is shared by the runs, so without this a case would also see the messages of
        // those before it.
        sent.clear();
        InGame([&] {
            UIEscOptionWnd* menu = Open();
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(menu->SendMsg(nullptr, 6, c.control), 0);
            EXPECT_EQ(sent, c.sent) << c.control;
            EXPECT_EQ(Mgr().GetWindow(UIEscOptionWnd::kWindowId) == nullptr, c.closes) << c.control;
            Mgr().DeleteWindow(UIEscOptionWnd::kWindowId);
            // Window 305 is left open by the graphic settings case and has to go before the next
            // one.
            Mgr().DeleteWindow(305);
            Frame();
        });
    }
}

TEST_F(UIEscOptionWndTest, CharacterSelectionAlsoClosesTheRecruitingWindow) {
    InGame([&] {
        // The recruiting window is opened first, so that its absence afterwards is due to the
        // button.
        ASSERT_NE(Mgr().MakeWindow(164), nullptr);
        Open()->SendMsg(nullptr, 6, UIEscOptionWnd::kCharacterSelectId);
        EXPECT_EQ(Mgr().GetWindow(164), nullptr);
    });
}

TEST_F(UIEscOptionWndTest, TheGraphicSettingsButtonTogglesItsWindow) {
    InGame([&] {
        UIEscOptionWnd* menu = Open();
        // The same message opens window 305 the first time and closes it the second; the menu
        // remains through both.
        menu->SendMsg(nullptr, 6, UIEscOptionWnd::kGraphicSettingsId);
        EXPECT_NE(Mgr().GetWindow(305), nullptr);
        menu->SendMsg(nullptr, 6, UIEscOptionWnd::kGraphicSettingsId);
        EXPECT_EQ(Mgr().GetWindow(305), nullptr);
        EXPECT_NE(Mgr().GetWindow(UIEscOptionWnd::kWindowId), nullptr) << "the menu stays";
    });
}

// The button puts up a question before acting. Reply 173 is No: nothing is sent and the menu
// stays. Reply 172 agrees: message 25 goes out with 0, where character selection sends the same
// message with 1, and the menu closes.
TEST_F(UIEscOptionWndTest, TheSavePointAsksFirstAndNoLeavesTheMenuOpen) {
    life.dead = true;
    for (int reply : {173, 172}) {
        sent.clear();
        // Has to be set before the button is pressed, because SendMsg does not return until the
        // frame step has answered the box.
        answer = reply;
        InGame([&] {
            UIEscOptionWnd* menu = Open();
            ASSERT_NE(menu, nullptr);
            menu->SendMsg(nullptr, 6, UIEscOptionWnd::kSavePointId);
            if (reply == 173) {
                EXPECT_TRUE(sent.empty());
                EXPECT_NE(Mgr().GetWindow(UIEscOptionWnd::kWindowId), nullptr) << "No leaves it open";
            } else {
                EXPECT_EQ(sent, (std::vector<Sent>{{25, 0}}));
                EXPECT_EQ(Mgr().GetWindow(UIEscOptionWnd::kWindowId), nullptr);
            }
            Mgr().DeleteWindow(UIEscOptionWnd::kWindowId);
        });
    }
}

TEST_F(UIEscOptionWndTest, AClickOnAButtonReachesTheMenu) {
    InGame([&] {
        ASSERT_NE(Open(), nullptr);
        // The menu is at (185, 300) and its top button at (29, 22) inside it, so the button covers
        // x 214 to 434 and y 322 to 341. The point (225, 327) lies within. Press and release come
        // in separate frames, and the message must travel from the button to the menu by itself.
        Script({tal::test::FrameInput::At(185 + 40, 300 + 22 + 5).Press(),
                tal::test::FrameInput::At(185 + 40, 300 + 22 + 5).Release()});
        RunScript();
        EXPECT_EQ(sent, (std::vector<Sent>{{25, 1}})) << "the top button: character selection";
    });
}

TEST_F(UIEscOptionWndTest, NotWhileTheMacroDetectorIsOpen) {
    InGame([&] {
        // Window 285 blocks the menu from being made at all. Once it is deleted and a frame has
        // run, the same call succeeds, so the refusal depends on the window being open and leaves
        // nothing behind.
        ASSERT_NE(Mgr().MakeWindow(285), nullptr);
        EXPECT_EQ(Open(), nullptr);
        Mgr().DeleteWindow(285);
        Frame();
        EXPECT_NE(Open(), nullptr);
    });
}

TEST_F(UIEscOptionWndTest, MenuMatchesItsGolden) {
    // Dead with an item gives the three-button layout, so the picture is 280 x 93.
    life.dead = true;
    life.item = true;
    InGame([&] {
        UIEscOptionWnd* menu = Open();
        ASSERT_NE(menu, nullptr);
        Frame(true);
        tal::test::RgbImage crop;
        crop.width = menu->width;
        crop.height = menu->height;
        // Pixels are added row by row from the menu's corner on the screen, the order in which the
        // crop's width and height are read back.
        for (int y = 0; y < crop.height; ++y)
            for (int x = 0; x < crop.width; ++x) crop.pixels.push_back(lastFrame.At(menu->x + x, menu->y + y));
        EXPECT_TRUE(tal::test::MatchesGolden(crop, "esc_option", 2, 60));
    });
}

}  // namespace esc_test
