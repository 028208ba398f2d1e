// The minimap button panel (zoom, markers, panel buttons, facility
// navigation), the graffiti box and the auto-reply box.
#include "gamestate/CGameState.h"
#include "platform/WindowMessages.h"
#include "script/CTownInfoMgr.h"
#include "support/StandInGameMode.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UILinkRunner.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIAutoMessageWnd.h"
#include "ui/windows/common/UIGraffiStrboxWnd.h"
#include "ui/windows/common/UIMinimapZoomWnd.h"
#include "ui/windows/common/UIMonsterDisplayWnd.h"
#include "ui/windows/common/UInCash_CallWnd.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace minimap_test {

using Sent = tal::test::SentModeMsg;

// The graffiti request travels as two raw pointers, so the record and the text are copied while
// the call runs; the box that sent them may be gone by the time a test compares them. Each message
// still goes on to StandInGameMode unchanged, so recording does not alter how the mode behaves.
class GraffitiCaptureMode : public tal::test::StandInGameMode {
public:
    using StandInGameMode::StandInGameMode;
    int SendMsg(int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        // A request with a null record or null text is not recorded, so a test that expects one
        // entry fails on its size check instead of crashing here.
        if (msg == UIGraffiStrboxWnd::kModeMsgGraffiti && a && b) {
            const auto* record = reinterpret_cast<const int32_t*>(a);
            graffiti.push_back({{record[0], record[1], record[2], record[3]}, reinterpret_cast<const char*>(b)});
        }
        return StandInGameMode::SendMsg(msg, a, b, c, d);
    }
    std::vector<std::pair<std::array<int32_t, 4>, std::string>> graffiti;
};

// Filling the buffer first does two jobs: no tail of a longer earlier name remains, and the last
// byte stays zero when strncpy copies the full size - 1 characters without ending the string
// itself.
void SetCurrentMap(const char* name) {
    auto& current = GetGameState().m_serverClock.currentMap;
    current.fill('\0');
    std::strncpy(current.data(), name, current.size() - 1);
}

// The windows under test read process-wide state: the game state, the town records, the link
// handlers and the window manager. SetUp gives each test the same starting values and TearDown
// puts them back, so a new test that changes another global must reset it here too. The 800 by 600
// screen enters the expected positions below.
class MinimapWindowsTest : public tal::test::UIHarnessTest {
protected:
    MinimapWindowsTest() : UIHarnessTest(800, 600) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before anything is built on a harness that did not start.
        if (HasFatalFailure()) return;
        tal::ui::InstallControlKit();
        RegisterCommonWindows();
        // This flag is static and outlives the windows; without the reset the toggle steps below
        // would start from whatever an earlier test left.
        UIMinimapZoomWnd::markersShown = 0;
        GetGameState().m_minimapPanelButtons = 1;
        GetGameState().m_autoReplyText.clear();
        SetCurrentMap("mossgate");
        ASSERT_TRUE(CTownInfoMgr::CreateInstance());
        CTownInfoMgr* towns = CTownInfoMgr::GetInstance();
        // The order of these calls matters: the tests expect the tool shop as facility 0 and the
        // inn as facility 1. The inn's values 64, 140 and 5 come back in the navigation request.
        towns->AddFacility("mossgate", "Tool shop", 120, 88, 0);
        towns->AddFacility("mossgate", "Old inn", 64, 140, 5);
    }
    void TearDown() override {
        CTownInfoMgr::DestroyInstance();
        // The installed handler captures a local vector of its test by reference, so it must not
        // stay installed once the test has ended.
        SetLinkHandlers({});
        SetCurrentMap("");
        UIMinimapZoomWnd::markersShown = 0;
        GetGameState().m_minimapPanelButtons = 1;
        GetGameState().m_autoReplyText.clear();
        // The windows go while the control kit is still installed, the reverse of the order in
        // SetUp.
        UIWindowMgr::ResetInstance();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }
    // Runs the body inside a game mode. The factory moves the body into the mode it builds,
    // together with a callback that draws a frame, so only the first mode built gets the body.
    // Code in the body reaches the running mode through the member "mode".
    void InGame(std::function<void()> body) {
        GetModeMgr() = CModeMgr();
        GetModeMgr().SetModeFactory([&](int) -> CMode* {
            mode = new GraffitiCaptureMode(std::move(body), [this] { Frame(); }, &sent);
            return mode;
        });
        GetModeMgr().Run(1, "mossgate");
        // Replacing the manager also drops the factory, which holds a reference to this function's
        // parameter and must not outlive the call.
        GetModeMgr() = CModeMgr();
    }
    static UIWindowMgr& Mgr() { return UIWindowMgr::GetInstance(); }
    // The result is null when the id yields no window or one of another type, so callers assert on
    // it before use.
    UIMinimapZoomWnd* Panel() {
        return dynamic_cast<UIMinimapZoomWnd*>(Mgr().MakeWindow(UIMinimapZoomWnd::kWindowId));
    }

    // Filled by the mode through the pointer given to it. It is not cleared between two InGame
    // calls of one test, whereas the graffiti list starts empty with each new mode.
    std::vector<Sent> sent;
    GraffitiCaptureMode* mode = nullptr;
};

// Zooming in multiplies by 4/3 and zooming out by 3/4, and both results are held within 1 to 4.
// Each array is a chain: every value is the input for the one after it.
TEST(MinimapZoomSteps, ZoomInAndOutStepByThirdsAndQuartersWithinOneToFour) {
    // The fifth value is about 3.16; a full step would give 4.21, so it stops at 4. The repeated 4
    // checks that a further step stays there.
    const float in[] = {1.0f, 4.0f / 3.0f, 16.0f / 9.0f, 64.0f / 27.0f, 256.0f / 81.0f, 4.0f, 4.0f};
    for (size_t i = 0; i + 1 < std::size(in); ++i) EXPECT_NEAR(UIMinimapZoomWnd::ZoomIn(in[i]), in[i + 1], 1e-5f) << i;
    // From 1.265625 a full step would give about 0.95, so it stops at 1.
    const float out[] = {4.0f, 3.0f, 2.25f, 1.6875f, 1.265625f, 1.0f, 1.0f};
    for (size_t i = 0; i + 1 < std::size(out); ++i)
        EXPECT_NEAR(UIMinimapZoomWnd::ZoomOut(out[i]), out[i + 1], 1e-6f) << i;
}

TEST_F(MinimapWindowsTest, ThePanelButtonsChangeTheManagersZoom) {
    UIMinimapZoomWnd* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(std::pair(panel->x, panel->y), std::pair(800 - 145, 17));
    EXPECT_TRUE(panel->IsInputTransparent());
    Mgr().m_minimapZoomWnd = 1.0f;
    // Message 6 with a control's id reports a press, sent here directly instead of through the
    // mouse. Starting at 1, the fifth press reaches 4 and the sixth must leave it there.
    for (int i = 0; i < 6; ++i) panel->SendMsg(nullptr, 6, UIMinimapZoomWnd::kZoomInId);
    EXPECT_FLOAT_EQ(Mgr().m_minimapZoomWnd, 4.0f);
    panel->SendMsg(nullptr, 6, UIMinimapZoomWnd::kZoomOutId);
    EXPECT_FLOAT_EQ(Mgr().m_minimapZoomWnd, 3.0f);
    // From 3 the values run 2.25, 1.6875, 1.265625 and 1; the last two presses change nothing.
    for (int i = 0; i < 6; ++i) panel->SendMsg(nullptr, 6, UIMinimapZoomWnd::kZoomOutId);
    EXPECT_FLOAT_EQ(Mgr().m_minimapZoomWnd, 1.0f);
}

TEST_F(MinimapWindowsTest, MarkersArePlacedHiddenAndToggled) {
    UIMinimapZoomWnd* panel = Panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->markers.size(), 2u);
    ASSERT_EQ(panel->buttons.size(), 5u);
    // A marker's key is its facility's index, and its window id is that index added to the first
    // facility id. Both markers begin hidden because SetUp cleared the display flag.
    for (auto& [n, marker] : panel->markers) {
        EXPECT_EQ(marker->windowId, UIMinimapZoomWnd::kFirstFacilityId + n);
        EXPECT_FALSE(marker->shown) << n;
    }
    EXPECT_EQ(panel->markers[0]->toolTip, "Tool shop");

    struct Step {
        intptr_t control, a, b, c;
        bool shown0, shown1;
        int x1, y1;  // marker 1's place in the panel
    };
    // The show message takes screen coordinates, while a marker's own place is relative to the
    // panel. With the panel at 655, 17 the first step sends 685, 57 and the marker must land at
    // 30, 40.
    const int px = panel->x, py = panel->y;
    // The steps run in order on one panel, so each row starts from the state the row before it
    // left. An unknown facility changes nothing, and hiding or toggling keeps marker 1 at its last
    // place.
    const Step steps[] = {
        {UIMinimapZoomWnd::kShowMarkerId, 1, px + 30, py + 40, false, true, 30, 40},
        {UIMinimapZoomWnd::kShowMarkerId, 7, px + 5, py + 5, false, true, 30, 40},   // no such facility
        {UIMinimapZoomWnd::kHideMarkerId, 1, 0, 0, false, false, 30, 40},
        {UIMinimapZoomWnd::kHideMarkerId, -1, 0, 0, false, false, 30, 40},
        {UIMinimapZoomWnd::kMarkersId, 0, 0, 0, true, true, 30, 40},  // the flag starts at 0
        {UIMinimapZoomWnd::kMarkersId, 0, 0, 0, false, false, 30, 40},
    };
    for (const Step& s : steps) {
        panel->SendMsg(nullptr, 6, s.control, s.a, s.b, s.c);
        EXPECT_EQ(panel->markers[0]->shown != 0, s.shown0) << s.control << " " << s.a;
        EXPECT_EQ(panel->markers[1]->shown != 0, s.shown1) << s.control << " " << s.a;
        EXPECT_EQ(std::pair(panel->markers[1]->x, panel->markers[1]->y), std::pair(s.x1, s.y1));
    }

    // The display flag outlives the window; the markers come back for the current map.
    panel->SendMsg(nullptr, 6, UIMinimapZoomWnd::kMarkersId);
    // The two toggles in the table brought the flag back to 0, so this third one sets it to 1.
    EXPECT_EQ(UIMinimapZoomWnd::markersShown, 1);
    Mgr().DeleteWindow(UIMinimapZoomWnd::kWindowId);
    // The frame lets the queued removal finish before a panel is built for the other map.
    Frame();
    SetCurrentMap("ashfold");
    panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->markers.empty()) << "a map without facilities";
    EXPECT_EQ(UIMinimapZoomWnd::markersShown, 1);
}

// The flag is read twice: when the panel is made and when kPanelButtonsId arrives. The message
// carries no value, so the game state has to be changed before it is sent. With flag 0 the buttons
// start hidden, the state becomes 1, and the message shows them.
TEST_F(MinimapWindowsTest, ThePanelButtonsFollowTheGameStatesFlag) {
    for (int flag : {0, 1}) {
        GetGameState().m_minimapPanelButtons = flag;
        UIMinimapZoomWnd* panel = Panel();
        ASSERT_NE(panel, nullptr);
        for (UIWindow* button : panel->buttons) EXPECT_EQ(button->shown != 0, flag != 0) << button->windowId;
        GetGameState().m_minimapPanelButtons = 1 - flag;
        panel->SendMsg(nullptr, 6, UIMinimapZoomWnd::kPanelButtonsId);
        for (UIWindow* button : panel->buttons) EXPECT_EQ(button->shown != 0, flag == 0) << button->windowId;
        Mgr().DeleteWindow(UIMinimapZoomWnd::kWindowId);
        Frame();
    }
}

TEST_F(MinimapWindowsTest, TheMapButtonsToggleTheMapAndTheWorldMap) {
    UIMinimapZoomWnd* panel = Panel();
    ASSERT_NE(panel, nullptr);
    // Each pair is the panel button's id and the id of the window it toggles.
    const std::pair<int, int> buttons[] = {{UIMinimapZoomWnd::kMapId, 273}, {UIMinimapZoomWnd::kWorldMapId, 140}};
    for (const auto& [control, window] : buttons) {
        panel->SendMsg(nullptr, 6, control);
        EXPECT_NE(Mgr().GetWindow(window), nullptr) << control;
        panel->SendMsg(nullptr, 6, control);
        // Opening takes effect at once, but closing is checked only after a frame has dealt with
        // the removal.
        Frame();
        EXPECT_EQ(Mgr().GetWindow(window), nullptr) << control;
    }
}

TEST_F(MinimapWindowsTest, TheMonsterPictureTakesItsSpriteAndCloses) {
    auto* picture = dynamic_cast<UIMonsterDisplayWnd*>(Mgr().MakeWindow(UIMonsterDisplayWnd::kWindowId));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(std::pair(picture->width, picture->height), std::pair(100, 150));
    picture->SendMsg(nullptr, UIMonsterDisplayWnd::kMsgSpriteName, reinterpret_cast<intptr_t>("bog_toad"));
    EXPECT_EQ(picture->spriteName, "bog_toad");
    Frame();  // no such sprite: the picture stays empty
    picture->SendMsg(nullptr, 6, UIFrameWnd::kCloseId);
    Frame();
    EXPECT_EQ(Mgr().GetWindow(UIMonsterDisplayWnd::kWindowId), nullptr);
}

TEST_F(MinimapWindowsTest, AMarkerClickStartsNavigationToItsFacility) {
    std::vector<NaviLinkRequest> started;
    LinkHandlers links;
    links.startNavi = [&](const NaviLinkRequest& r) { started.push_back(r); };
    SetLinkHandlers(std::move(links));
    // The map name carries its file extension here, yet the facilities were added under "mossgate"
    // and the request must name the map without it, so the extension has to be dropped for both.
    SetCurrentMap("mossgate.rsw");
    UIMinimapZoomWnd* panel = Panel();
    ASSERT_NE(panel, nullptr);
    panel->SendMsg(nullptr, 6, UIMinimapZoomWnd::kFirstFacilityId + 1);
    // Only two facilities exist, so index 9 has no record; the count of one request below covers
    // this press as well.
    panel->SendMsg(nullptr, 6, UIMinimapZoomWnd::kFirstFacilityId + 9);  // no record: nothing
    ASSERT_EQ(started.size(), 1u);
    const NaviLinkRequest& r = started[0];
    EXPECT_EQ(r.map, "mossgate");
    EXPECT_EQ(r.targetKind, 0);
    EXPECT_EQ(r.optionBits, 5);
    EXPECT_EQ(r.suppressWindow, 1);
    EXPECT_EQ(std::pair(r.x, r.y), std::pair(64, 140));
    EXPECT_EQ(r.targetId, 1002);
}

TEST_F(MinimapWindowsTest, TheGraffitiBoxSendsTheSkillRequestAndTextOnOk) {
    const int32_t cell[4] = {220, 31, 47, 0};
    struct Case {
        const char* typed;
        int control;
        size_t sent;
    };
    const Case cases[] = {{"hello moss", UIGraffiStrboxWnd::kOkId, 1}, {"never", UIGraffiStrboxWnd::kCancelId, 0}};
    for (const Case& c : cases) {
        // A failed ASSERT inside the body leaves only this lambda, not the test, so the loop goes
        // on to the next case.
        InGame([&] {
            auto* box = dynamic_cast<UIGraffiStrboxWnd*>(Mgr().MakeWindow(UIGraffiStrboxWnd::kWindowId));
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(std::pair(box->width, box->height), std::pair(280, 120));
            // The expected place is 265, 315. The height is scaled by 600/480, and the
            // multiplication has to come first: 300 * 600 / 480 gives 375, while 600 / 480 alone
            // would be cut to 1.
            EXPECT_EQ(std::pair(box->x, box->y), std::pair(185 + 80, 300 * 600 / 480 - 60));
            ASSERT_NE(box->textEdit, nullptr);
            EXPECT_EQ(box->textEdit->maxLength, 20) << "twenty characters fill the request's 21 bytes";
            box->SendMsg(nullptr, UIGraffiStrboxWnd::kMsgSkillRequest, reinterpret_cast<intptr_t>(cell));
            box->textEdit->SetText(c.typed);
            box->SendMsg(nullptr, 6, c.control);
            // Both buttons only queue the removal, so the box may still be asked about here; after
            // the frame below its pointer must not be used.
            EXPECT_TRUE(Mgr().IsRemovalQueued(box));
            Frame();
            EXPECT_EQ(Mgr().GetWindow(UIGraffiStrboxWnd::kWindowId), nullptr);
            ASSERT_EQ(mode->graffiti.size(), c.sent);
            // After a cancel the list is empty and has no first element to read.
            if (c.sent) {
                EXPECT_EQ(mode->graffiti[0].first, (std::array<int32_t, 4>{220, 31, 47, 0}));
                EXPECT_EQ(mode->graffiti[0].second, "hello moss");
            }
        });
    }
}

TEST_F(MinimapWindowsTest, TheAutoReplyBoxKeepsTheTextAndCloses) {
    // Set before the box is made, because the box takes the current reply into its edit field when
    // it opens.
    GetGameState().m_autoReplyText = "back soon";
    InGame([&] {
        auto* box = dynamic_cast<UIAutoMessageWnd*>(Mgr().MakeWindow(UIAutoMessageWnd::kWindowId));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(std::pair(box->width, box->height), std::pair(280, 48));
        ASSERT_NE(box->textEdit, nullptr);
        EXPECT_EQ(box->textEdit->GetText(), "back soon") << "the current reply, to be edited";
        EXPECT_EQ(box->textEdit->maxLength, 100);
        box->textEdit->SetText("fishing at the pond");
        box->SendMsg(nullptr, 6, UIAutoMessageWnd::kOkId);
        Frame();
        EXPECT_EQ(GetGameState().m_autoReplyText, "fishing at the pond");
        EXPECT_EQ(Mgr().GetWindow(UIAutoMessageWnd::kWindowId), nullptr);
    });
}

TEST_F(MinimapWindowsTest, TheCashIconAsksTheGameModeForTheShop) {
    InGame([&] {
        UIWindow* icon = Mgr().MakeWindow(UInCash_CallWnd::kWindowId);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(std::pair(icon->width, icon->height), std::pair(43, 43));
        icon->SendMsg(nullptr, 6, 203);  // other notifications ask nothing
        icon->SendMsg(nullptr, 6, UInCash_CallWnd::kCallId);
        // The whole list is compared, so a message recorded for notification 203 would fail the
        // test too.
        EXPECT_EQ(sent, (std::vector<Sent>{{UInCash_CallWnd::kModeMsgOpenShop, 0}}));
    });
}

}  // namespace minimap_test
