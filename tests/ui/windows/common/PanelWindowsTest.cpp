// The basic information window's percentages, layouts, hub and attached
// windows; the status window's raise buttons, folding and requests; the
// level-up and quest notices.
#include "PanelTestSupport.h"
#include "SampleMenuBarAssets.h"
#include "foundation/StringUtils.h"
#include "ui/controls/UIBarGraph.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIStaticText.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIMenuIconWnd.h"
#include "ui/windows/common/UINotifyLevelUpWnd.h"

#include <cmath>
#include <string>
#include <vector>

namespace panel_test {

using B = UIBasicInfoWnd;
using S = UIStatusWnd;

// These checks call static functions only, so they need neither the fixture nor a device.
// Experience percentages are cut, not rounded, to one decimal: 2 of 3 gives 66.6, not 66.7. A
// needed amount of zero or less must not divide, and 9 then reads as 90.0; negative experience
// reads as 0, and the maximum flag forces 100 whatever the amounts.
TEST(PanelPercentages, KeepTheirGuardsInEveryLayout) {
    struct ExpCase {
        int64_t experience, needed;
        bool atMaximum;
        double percent;
    } expCases[] = {
        {50, 200, false, 25.0},  {1, 3, false, 33.3},    {2, 3, false, 66.6},  {999, 1000, false, 99.9},
        {9, 0, false, 90.0},     {9, -5, false, 90.0},   {0, 0, false, 0.0},   {-40, 100, false, 0.0},
        {123, 0, true, 100.0},   {5, 10, true, 100.0},   {int64_t{1} << 40, int64_t{1} << 41, false, 50.0},
    };
    for (const ExpCase& c : expCases) {
        SCOPED_TRACE(std::to_string(c.experience) + " of " + std::to_string(c.needed));
        // Values such as 33.3 have no exact binary form, hence the tolerance; at 1e-9 it is still
        // tight enough to reject an uncut 33.333.
        EXPECT_NEAR(B::ExperiencePercent(c.experience, c.needed, c.atMaximum), c.percent, 1e-9);
    }
    // The warning limit is inclusive: 1200 of 2400 is exactly 50 % and red, while 1199 is not and
    // its tip drops to 49. Without a maximum the tip is 0, and any weight above zero counts as too
    // heavy while zero weight does not.
    struct WeightCase {
        int32_t weight, maximum, warn;
        bool red;
        int tip;
    } weightCases[] = {
        {1200, 2400, 50, true, 50}, {1199, 2400, 50, false, 49}, {0, 0, 50, false, 0},
        {5, 0, 50, true, 0},        {1800, 2400, 90, false, 75}, {2400, 2400, 90, true, 100},
    };
    for (const WeightCase& c : weightCases) {
        SCOPED_TRACE(std::to_string(c.weight) + " / " + std::to_string(c.maximum));
        EXPECT_EQ(B::IsWeightWarning(c.weight, c.maximum, c.warn), c.red);
        EXPECT_EQ(B::WeightTipPercent(c.weight, c.maximum), c.tip);
    }
    EXPECT_EQ(B::GaugePercent(30, 120), 25);
    EXPECT_EQ(B::GaugePercent(30, 0), -1) << "no percent without a maximum";
    // Multiplying 2000000000 by 100 before the division needs 200000000000, far beyond 32 bits, so
    // the calculation has to be done in a wider type.
    EXPECT_EQ(B::GaugePercent(2000000000, 2000000000), 100) << "no overflow on large values";
}

// The first argument picks the short form, and a non-zero second argument picks the "Nv." wording,
// which cuts the percentage to a whole number (30.8 becomes 30). Levels are padded to two places,
// so 7 prints with a leading blank. A null job name leaves an empty field between the slashes.
TEST(PanelPercentages, TheLevelLineHasALongAndAShortForm) {
    EXPECT_EQ(B::LevelLine(false, 0, 24, "Novice", 7, 30.8), "Lv.24 / Novice / Lv. 7 / Exp. 30.8 %");
    EXPECT_EQ(B::LevelLine(true, 0, 24, "Novice", 7, 30.8), "Lv24 / Novice / Lv 7 / Exp30.8%");
    EXPECT_EQ(B::LevelLine(false, 12, 24, "Novice", 7, 30.8), "Nv. 24 / Novice / Nv.  7 / Exp. 30 %");
    EXPECT_EQ(B::LevelLine(false, 0, 1, nullptr, 1, 0.0), "Lv. 1 /  / Lv. 1 / Exp. 0.0 %");
}

// A bar that must not be seen is moved to negative coordinates rather than removed, so its place
// tells whether it is shown. The limits come from SetCharacter: base level 99 reaches the base
// limit of 99, and job level 11 passes the novice limit of 10. One window serves the whole table,
// so a bar hidden by one case must also come back in the next.
TEST_F(PanelTest, EachLayoutPlacesTheGaugesAndBars) {
    struct Case {
        const char* name;
        int height, baseLevel, jobLevel;
        std::pair<int, int> hp, sp, base, job, nameAt;
    } cases[] = {
        {"full", 134, 24, 7, {35, 53}, {35, 68}, {85, 89}, {85, 101}, {9, 22}},
        {"full at the highest base level", 134, 99, 7, {35, 53}, {35, 68}, {-200, 78}, {85, 101}, {9, 22}},
        {"full past the highest job level", 134, 24, 11, {35, 53}, {35, 68}, {85, 89}, {-200, 88}, {9, 22}},
        {"compact", 55, 24, 7, {-100, -100}, {-100, -100}, {-100, -100}, {-100, -100}, {17, 3}},
    };
    InGame([&] {
        B* basic = OpenBasic();
        ASSERT_NE(basic, nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            GetGameState().m_identity.statusParams[11] = c.baseLevel;
            GetGameState().m_identity.statusParams[55] = c.jobLevel;
            // No frame runs between this call and the checks, so SetLayout itself has to read the
            // levels and place the controls.
            basic->SetLayout(c.height);
            EXPECT_EQ(basic->height, c.height);
            EXPECT_EQ(At(basic->HpGauge()), c.hp);
            EXPECT_EQ(At(basic->SpGauge()), c.sp);
            EXPECT_EQ(At(basic->BaseExpBar()), c.base);
            EXPECT_EQ(At(basic->JobExpBar()), c.job);
            EXPECT_EQ(At(basic->NameText()), c.nameAt);
        }
        const int before = basic->height;
        // 77 is neither the compact 55 nor the full 134. The last case left the window at 55, and
        // that must stand.
        basic->SetLayout(77);
        EXPECT_EQ(basic->height, before) << "any other height changes nothing";
    });
}

TEST_F(PanelTest, ATooWideLevelLineTakesTheShortFormCentred) {
    struct Case {
        int baseLevel, jobLevel;
        bool shortForm;
    } cases[] = {{24, 7, false}, {123456789, 987654321, true}};
    InGame([&] {
        UIWndInfo& info = Mgr().GetWndInfo("BASICINFOWNDINFO");
        info = UIWndInfo{};
        // The record must be filled before the window is made, because the window takes its layout
        // from it on opening; 55 gives the compact one, where this line is drawn.
        info.width = 220, info.height = 55;
        B* basic = OpenBasic();
        ASSERT_NE(basic, nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.baseLevel);
            GetGameState().m_identity.statusParams[11] = c.baseLevel;
            GetGameState().m_identity.statusParams[55] = c.jobLevel;
            // The levels were written straight into the game state, so the window is told to
            // redraw before the frame; lastLevelLine and lastLevelX are left by that drawing.
            basic->Invalidate();
            Frame();
            // Searching backwards from position 0 is a prefix test. The long form has a dot after
            // "Lv", so "Lv1" can match only the short one.
            EXPECT_EQ(basic->lastLevelLine.rfind(c.shortForm ? "Lv1" : "Lv.24", 0), 0u) << basic->lastLevelLine;
            if (c.shortForm)
                EXPECT_NE(basic->lastLevelX, 9) << "centred, or 3 when wider than the window";
            else
                EXPECT_EQ(basic->lastLevelX, 9);
        }
    });
}

// The weight line sits left of the florin line, right-aligned 5 pixels
// before it; where the spaced line has no room a close-set, then a smaller,
// one is used, never starting left of the window.
TEST_F(PanelTest, TheWeightLineStaysInsideTheWindowBesideTheFlorin) {
    struct Case {
        int32_t money, weight, maximum;
        bool spaced;  // the room is wide enough for the spaced line
        bool clear;   // and something fits beside the florin
    } cases[] = {{0, 0, 0, true, true},
                 {250000, 1200, 2400, false, true},
                 {1234567, 2400, 2400, false, false},
                 {2000000000, 2000000000, 2000000000, false, false}};
    InGame([&] {
        UIWndInfo& info = Mgr().GetWndInfo("BASICINFOWNDINFO");
        info = UIWndInfo{};
        info.width = 220, info.height = 134;
        B* basic = OpenBasic();
        ASSERT_NE(basic, nullptr);
        basic->SetLayout(134);
        // Widths are measured with the window's own text routine instead of being written as pixel
        // numbers, so the expectations follow whatever font is in use.
        auto textWidth = [&](const std::string& text, int size) {
            return basic->GetTextWidth(text.c_str(), static_cast<int>(text.size()), 1, size, false, false);
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.money);
            GetGameState().m_identity.money = c.money;
            GetGameState().m_identity.statusParams[24] = c.weight;
            GetGameState().m_identity.statusParams[25] = c.maximum;
            basic->Invalidate();
            Frame();
            // The largest amount, 2000000000, takes ten digits and three separators, well within
            // the 32 bytes.
            char amount[32];
            FormatThousands(c.money, amount, sizeof amount);
            // The florin line ends 5 pixels before the right edge. In a window 220 wide, a line of
            // 90 pixels would start at 125, and the weight line would then have to end at 120.
            const int moneyLeft = basic->width - 5 - textWidth(std::string("Florin : ") + amount, 14);
            const std::string spaced = B::WeightLine(false, false, c.weight, c.maximum);
            // This checks the table and not the window: if a font change makes the spaced line fit
            // or not fit contrary to the case, the failure shows here first.
            EXPECT_EQ(textWidth(spaced, 14) <= moneyLeft - 5 - B::kWeightMinLeft, c.spaced) << "the case's premise";
            EXPECT_EQ(basic->lastWeightLine == spaced, c.spaced) << basic->lastWeightLine;
            if (basic->lastWeightLine != spaced) {
                // The close-set text is the same in both sizes; only lastWeightSize tells which
                // was drawn, so the text alone is compared here.
                EXPECT_EQ(basic->lastWeightLine, B::WeightLine(true, false, c.weight, c.maximum));
            }
            // The left limit wins over the gap: when even the smallest line is too wide it may run
            // into the florin line, which is why the right end is checked only for the clear
            // cases.
            EXPECT_GE(basic->lastWeightX, B::kWeightMinLeft);
            const int right = basic->lastWeightX + textWidth(basic->lastWeightLine, basic->lastWeightSize);
            if (c.clear) {
                EXPECT_EQ(right, moneyLeft - 5) << "right-aligned before the florin";
            }
        }
    });
}

TEST_F(PanelTest, TheSavedRecordPlacesTheWindowAndAnInvalidOneIsReset) {
    InGame([&] {
        // This is a reference to the manager's own record, so what StoreInfo writes later can be
        // read through it without fetching it again.
        UIWndInfo& info = Mgr().GetWndInfo("BASICINFOWNDINFO");
        info = UIWndInfo{};
        info.x = 40, info.y = 30, info.width = 220, info.height = 55, info.show = 1;
        B* basic = OpenBasic();
        ASSERT_NE(basic, nullptr);
        EXPECT_EQ(At(basic), std::pair(40, 30));
        EXPECT_EQ(basic->height, 55);
        EXPECT_EQ(basic->StripFlag(), 1);
        basic->Move(60, 70);
        basic->StoreInfo();
        EXPECT_EQ(std::pair(info.x, info.y), std::pair(60, 70));
        EXPECT_EQ(info.show, 1) << "the flag is written back as read";

        // Kept past the test: the window writes its place back into it when it closes.
        static UIWndInfo bad;
        // A static keeps its contents when the test is repeated in the same process, so it is
        // cleared before being filled.
        bad = UIWndInfo{};
        // At x 600 a window 220 wide would reach 820 on a screen of 640. The whole record goes
        // back to its defaults, the strip flag included, not just the position.
        bad.x = 600, bad.y = 10, bad.width = 220, bad.height = 134, bad.show = 1;
        // The record travels as a pointer packed into the message's integer argument. The window
        // then works on that record in place, so the corrected values are read from it directly.
        basic->SendMsg(nullptr, B::kMsgAttachRecord, reinterpret_cast<intptr_t>(&bad));
        EXPECT_EQ(std::tuple(bad.x, bad.y, bad.width, bad.height, bad.show), std::tuple(0, 0, 220, 134, 0));
        EXPECT_EQ(basic->height, 134);
        EXPECT_EQ(basic->StripFlag(), 0);
    });
}

// Each pair is a control number and the window it opens. The window must be absent at the start,
// or the first press would close it and both checks would fail.
TEST_F(PanelTest, TheHubTogglesTheMainWindows) {
    struct Case {
        int control, window;
    } cases[] = {{177, 11}, {179, 8}, {180, 10}, {181, 37}, {346, 321}, {178, 155}, {204, 140}};
    InGame([&] {
        B* basic = OpenBasic();
        ASSERT_NE(basic, nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.control);
            ASSERT_EQ(Mgr().GetWindow(c.window), nullptr);
            basic->SendMsg(nullptr, B::kMsgControl, c.control);
            Frame();
            EXPECT_NE(Mgr().GetWindow(c.window), nullptr) << "opened";
            basic->SendMsg(nullptr, B::kMsgControl, c.control);
            Frame();
            EXPECT_EQ(Mgr().GetWindow(c.window), nullptr) << "closed again";
        }
        // Unknown control numbers have no result to compare; the test only requires that the
        // window comes through them.
        basic->SendMsg(nullptr, B::kMsgControl, 9999);
        basic->SendMsg(nullptr, B::kMsgControl, -1);
    });
}

TEST_F(PanelTest, TheCartOpensOnlyForACartAndTheChatRoomMakerToggles) {
    InGame([&] {
        B* basic = OpenBasic();
        ASSERT_NE(basic, nullptr);
        basic->SendMsg(nullptr, B::kMsgControl, 232);
        Frame();
        EXPECT_EQ(Mgr().GetWindow(40), nullptr) << "no cart, no cart window";
        // Any cart window depends on this value being non-zero. TearDown resets the cart limits,
        // so the 3 does not reach later tests.
        GetGameState().m_cartLimits.value = 3;
        basic->SendMsg(nullptr, B::kMsgControl, 232);
        Frame();
        EXPECT_NE(Mgr().GetWindow(40), nullptr);

        basic->SendMsg(nullptr, B::kMsgControl, 199);
        Frame();
        EXPECT_NE(Mgr().GetWindow(27), nullptr);
        basic->SendMsg(nullptr, B::kMsgControl, 199);
        Frame();
        EXPECT_EQ(Mgr().GetWindow(27), nullptr) << "a second press closes it and makes nothing";
    });
}

TEST_F(PanelTest, SwitchingLayoutsCarriesTheAttachedWindowsAndCloseAllGoesCompact) {
    InGame([&] {
        B* basic = OpenBasic();
        ASSERT_NE(basic, nullptr);
        UIWindow* strip = Mgr().MakeWindow(182);
        ASSERT_NE(strip, nullptr);
        UIWindow* menu = Mgr().GetWindow(307);
        ASSERT_NE(menu, nullptr) << "the factory makes the menu bar with window 0";
        basic->Move(30, 20);
        basic->SetLayout(B::kCompactHeight);
        // The point is worked out at each call because the height changes between checks: with the
        // panel at (30, 20) it is (30, 75) when compact and (30, 154) when full.
        const auto below = [&] { return std::pair(basic->x, basic->y + basic->height); };
        EXPECT_EQ(At(menu), below());
        EXPECT_FALSE(strip->shown) << "the compact layout hides the strip";

        basic->SendMsg(nullptr, B::kMsgControl, B::kLayoutButtonId);
        EXPECT_EQ(basic->height, B::kFullHeight);
        EXPECT_EQ(At(menu), below());
        // Menu bar and strip share one corner here, as no folded band takes up room. With the
        // sample menu pictures loaded the strip sits lower, which
        // TheStripHangsBelowTheFoldedMenuBarsBand covers.
        EXPECT_EQ(At(strip), below());
        EXPECT_TRUE(strip->shown);

        basic->OnLBtnDblClk(50, 40);
        EXPECT_EQ(basic->height, B::kFullHeight) << "a double click below the title does nothing";
        basic->OnLBtnDblClk(50, 8);
        EXPECT_EQ(basic->height, B::kCompactHeight);

        basic->SendMsg(nullptr, B::kMsgControl, 177);
        // The double click left the panel compact. It is made full again so that the close-all
        // control has both a window to close and a layout to change.
        basic->SetLayout(B::kFullHeight);
        Frame();
        ASSERT_NE(Mgr().GetWindow(11), nullptr);
        basic->SendMsg(nullptr, B::kMsgControl, B::kCloseAllId);
        Frame();
        EXPECT_EQ(Mgr().GetWindow(11), nullptr);
        EXPECT_EQ(basic->height, B::kCompactHeight);
    });
}

TEST_F(PanelTest, MessageSixtyShowsTheStripOnlyInTheCompactLayout) {
    InGame([&] {
        UIWndInfo& info = Mgr().GetWndInfo("BASICINFOWNDINFO");
        info = UIWndInfo{};
        info.width = 220, info.height = 134, info.show = 1;
        B* basic = OpenBasic();
        ASSERT_NE(basic, nullptr);
        UIWindow* strip = Mgr().MakeWindow(182);
        ASSERT_NE(strip, nullptr);
        // The strip is hidden by hand first; otherwise a strip left visible from its creation
        // could not be told from one the message had shown.
        strip->SetShow(0);
        basic->SendMsg(nullptr, B::kMsgShowStrip);
        EXPECT_FALSE(strip->shown) << "nothing in the full layout";
        basic->SetLayout(B::kCompactHeight);
        EXPECT_FALSE(strip->shown);
        // Same message, same saved flag of 1, and only the layout differs from the first attempt,
        // so the layout alone decides whether the strip appears.
        basic->SendMsg(nullptr, B::kMsgShowStrip);
        EXPECT_TRUE(strip->shown) << "the saved flag shows it even though the layout hid it";
    });
}

// Folded, the menu bar takes a band of its whole width under the panel: the
// strip hangs below that band, or the band would take every press on the
// strip's first row and do nothing with it.
TEST_F(PanelTest, TheStripHangsBelowTheFoldedMenuBarsBand) {
    // Pictures and window classes must be in place before OpenBasic, because the menu bar is made
    // together with window 0 and its folded height depends on the button's picture.
    std::map<std::string, std::vector<uint8_t>> files;
    tal::tools::AddSampleMenuBarAssets(files);
    for (const auto& [name, bytes] : files) dir.Write(name, bytes);
    RegisterMenuBarWindows();
    InGame([&] {
        B* basic = OpenBasic();
        ASSERT_NE(basic, nullptr);
        auto* menu = dynamic_cast<UIMenuIconWnd*>(Mgr().GetWindow(307));
        ASSERT_NE(menu, nullptr);
        UIWindow* strip = Mgr().MakeWindow(182);
        ASSERT_NE(strip, nullptr);
        ASSERT_GT(menu->FoldedHeight(), 0) << "the menu-new button's picture is there";
        // Full, compact and full again, so that the strip's offset is checked after switching in
        // both directions.
        for (const int layout : {B::kFullHeight, B::kCompactHeight, B::kFullHeight}) {
            basic->SetLayout(layout);
            EXPECT_EQ(At(menu), std::pair(basic->x, basic->y + basic->height)) << layout;
            EXPECT_EQ(At(strip), std::pair(basic->x, basic->y + basic->height + menu->FoldedHeight())) << layout;
        }
        Frame();
        // A press on the middle of the strip's first row lands on the strip.
        UIWindow* hit = Mgr().FindWindowAt(strip->x + strip->width / 2, strip->y + 2);
        ASSERT_NE(hit, nullptr);
        // The hit may be a child control, so its root is compared and not the window found.
        EXPECT_EQ(hit->GetRoot(), strip);
        // And the band's own press still unfolds the bar.
        UIWindow* band = Mgr().FindWindowAt(menu->x + 2, menu->y + 2);
        ASSERT_NE(band, nullptr);
        EXPECT_EQ(band->GetRoot(), menu);
    });
    // TearDown clears only class 182, so 307 is cleared here. A failed ASSERT inside the lambda
    // returns from the lambda alone, so this line is still reached.
    UIWindowMgr::RegisterWindowClass(307, nullptr);
}

TEST_F(PanelTest, OnlyTheTitleStripStartsADragAndTheAttachedWindowsFollow) {
    InGame([&] {
        B* basic = OpenBasic();
        ASSERT_NE(basic, nullptr);
        basic->SetLayout(B::kFullHeight);
        UIWindow* strip = Mgr().MakeWindow(182);
        UIWindow* menu = Mgr().GetWindow(307);
        ASSERT_NE(strip, nullptr);
        ASSERT_NE(menu, nullptr);
        basic->Move(100, 100);
        basic->OnLBtnDown(60, 60);
        EXPECT_NE(Mgr().GetCapture(), basic) << "the body starts no drag";
        basic->OnLBtnDown(60, 8);
        EXPECT_EQ(Mgr().GetCapture(), basic);
        // The pointer goes 30 right and 20 down from the press. The test asks only that the panel
        // has left (100, 100), then measures the attached windows against wherever it ended.
        basic->OnMouseMove(90, 28);
        basic->OnLBtnUp(90, 28);
        EXPECT_NE(At(basic), std::pair(100, 100));
        EXPECT_EQ(At(menu), std::pair(basic->x, basic->y + basic->height));
        EXPECT_EQ(At(strip), std::pair(basic->x, basic->y + basic->height));
    });
}

TEST_F(PanelTest, TheGameStateReachesTheRealWindow) {
    InGame([&] {
        B* basic = OpenBasic();
        ASSERT_NE(basic, nullptr);
        EXPECT_EQ(Mgr().GetWindow(0), basic);
        EXPECT_TRUE(basic->WantsRefresh());
        // No frame has run yet: the bars must already hold SetCharacter's figures when the window
        // is made.
        EXPECT_EQ(basic->BaseExpBar()->Current(), 1234);
        EXPECT_EQ(basic->BaseExpBar()->Maximum(), 4000);
        EXPECT_EQ(basic->JobExpBar()->Maximum(), 200);
        EXPECT_EQ(basic->BaseExpBar()->noWarning, 1);
    });
}

// ---- The status window ------------------------------------------------------------

TEST_F(PanelTest, ARaiseButtonShowsExactlyWhenThePointsCoverItsCost) {
    // A button needs a non-zero cost as well as enough points, so 5 points at cost 0 leave it
    // hidden. The comparison is signed and has no floor: -1 covers -2, and the button shows.
    struct Case {
        int32_t points, cost;
        bool shown;
    } cases[] = {{4, 4, true}, {3, 4, false}, {10, 4, true}, {0, 0, false}, {5, 0, false}, {-1, -2, true}};
    InGame([&] {
        S* status = OpenStatus();
        ASSERT_NE(status, nullptr);
        IdentityState& id = GetGameState().m_identity;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.points) + " points, cost " + std::to_string(c.cost));
            id.statusParams[9] = c.points;
            id.statusSent[2] = c.cost;
            status->SendMsg(nullptr, S::kMsgRefresh);
            EXPECT_EQ(status->RaiseButton(2)->x, c.shown ? S::kRaiseShownX : S::kRaiseHiddenX);
            // The 17 is the title's height, the same height the folded window keeps; 38 is the
            // button's offset for this row below it.
            EXPECT_EQ(status->RaiseButton(2)->y, 17 + 38);
            sent.clear();
            // The message goes to the window directly, so it arrives even when the button is
            // hidden. The window then compares points and cost only: at 5 points and cost 0 there
            // is no button, yet a request is sent.
            status->SendMsg(nullptr, S::kMsgControl, S::kFirstRaiseId + 2);
            const bool asked = !sent.empty();
            EXPECT_EQ(asked, c.points >= c.cost);
            if (asked) {
                // The request number is 13 plus the row: row 2 sends 15, and the last row, 5,
                // sends 18.
                EXPECT_EQ(sent.front(), (tal::test::SentModeMsg{30, 15}));
            }
        }
    });
}

TEST_F(PanelTest, RaisingTheLastRowAsksForLuckByOnePoint) {
    InGame([&] {
        S* status = OpenStatus();
        ASSERT_NE(status, nullptr);
        sent.clear();
        // This test presses the real button with the pointer, so the button must be on show:
        // SetCharacter gives 5 points and row 5 costs 2.
        auto [cx, cy] = Centre(status->RaiseButton(5));
        Script({tal::test::FrameInput::At(cx, cy).Press(), tal::test::FrameInput::At(cx, cy).Release()});
        RunScript();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.front(), (tal::test::SentModeMsg{30, 18}));
    });
}

// The figures fit (2000 - delay) / 10 with the fraction dropped towards zero: 1505 gives 49.5 and
// so 49, and 2105 gives -10.5 and so -10. Nothing is held at zero, so long delays go negative.
TEST(PanelStatusValues, AttackSpeedFromTheDelay) {
    struct Case {
        int32_t delay;
        int speed;
    } cases[] = {{2000, 0}, {1500, 50}, {1505, 49}, {0, 200}, {2100, -10}, {2105, -10}};
    for (const Case& c : cases) EXPECT_EQ(S::AttackSpeed(c.delay), c.speed) << c.delay;
}

// The points sit on the edges of the areas. The first one includes both (9, 28) and (36, 40),
// while x 37 or y 27 falls outside; 0 means no tip. The position returned through ax and ay is not
// checked.
TEST(PanelStatusValues, SixteenToolTipAreas) {
    struct Case {
        int px, py, message;
    } cases[] = {{9, 28, 3112}, {36, 40, 3112}, {37, 40, 0}, {9, 27, 0}, {20, 110, 3117}, {120, 30, 3118},
                 {120, 110, 3122}, {200, 60, 3126}, {221, 88, 3127}, {222, 88, 0}, {150, 30, 0}};
    for (const Case& c : cases) {
        int ax = 0, ay = 0;
        EXPECT_EQ(S::ToolTipAt(c.px, c.py, ax, ay), c.message) << c.px << "," << c.py;
    }
}

TEST_F(PanelTest, TheStatusWindowFoldsToItsTitleAndASavedFoldReopensFolded) {
    InGame([&] {
        UIWndInfo& info = Mgr().GetWndInfo("STATUSWNDINFO");
        info = UIWndInfo{};
        // The record describes a folded window: height is the 17 on screen, and extra[0] keeps the
        // 120 to return to. Both must be saved, or a window reopened folded could not expand.
        info.x = 100, info.y = 90, info.width = 280, info.height = 17, info.extra[0] = 120;
        S* status = OpenStatus();
        ASSERT_NE(status, nullptr);
        EXPECT_EQ(status->height, 17);
        EXPECT_EQ(At(status), std::pair(100, 90));
        status->SendMsg(nullptr, S::kMsgControl, S::kFoldId);
        EXPECT_EQ(status->height, 120) << "expanding restores the full height";
        status->OnLBtnDblClk(40, 8);
        EXPECT_EQ(status->height, 17);
        status->StoreInfo();
        EXPECT_EQ(std::tuple(info.height, info.extra[0]), std::tuple(17, 120));
        status->SendMsg(nullptr, S::kMsgControl, S::kCloseId);
        Frame();
        EXPECT_EQ(Mgr().GetWindow(11), nullptr);
    });
}

// ---- The notices --------------------------------------------------------------------

TEST_F(PanelTest, ANoticeOpensItsWindowWhichClosesTheNotice) {
    // Places are worked out from the fixture's 640 x 480 screen and the notice's size of 43,
    // giving 597 or 0 across and 437 down. Two of the notices share the right corner.
    struct Case {
        int notice, target;
        std::pair<int, int> place;
    } cases[] = {{21, 11, {640 - 43, 480 - 43}}, {49, 37, {0, 480 - 43}}, {143, 321, {640 - 43, 480 - 43}}};
    InGame([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.notice);
            UIWindow* notice = Mgr().MakeWindow(c.notice);
            ASSERT_NE(notice, nullptr);
            EXPECT_EQ(At(notice), c.place);
            EXPECT_EQ(std::pair(notice->width, notice->height), std::pair(43, 43));
            // Message 6 carries a control number, and 170 is not the one the notice answers to, so
            // its target must stay closed.
            notice->SendMsg(nullptr, 6, 170);
            Frame();
            EXPECT_EQ(Mgr().GetWindow(c.target), nullptr) << "another control does nothing";
            // The notice's first child is its button; pressing its centre takes the same path as a
            // player's click.
            auto [cx, cy] = Centre(notice->children.front());
            Script({tal::test::FrameInput::At(cx, cy).Press(), tal::test::FrameInput::At(cx, cy).Release()});
            RunScript();
            Frame();
            EXPECT_NE(Mgr().GetWindow(c.target), nullptr);
            EXPECT_EQ(Mgr().GetWindow(c.notice), nullptr) << "making the target closed the notice";
            // The target is removed and a frame run, so that it cannot cover the next notice's
            // button.
            Mgr().DeleteWindow(c.target);
            Frame();
        }
    });
}

// Here the target already exists, so the notice must reuse it: the same window object stays,
// unfolds from 17 to 120, and the notice still closes.
TEST_F(PanelTest, TheLevelNoticeOpensAFoldedStatusWindowExpanded) {
    InGame([&] {
        S* status = OpenStatus();
        ASSERT_NE(status, nullptr);
        status->SendMsg(nullptr, S::kMsgControl, S::kFoldId);
        ASSERT_EQ(status->height, 17);
        UIWindow* notice = Mgr().MakeWindow(21);
        ASSERT_NE(notice, nullptr);
        notice->SendMsg(nullptr, 6, UINotifyLevelUpWnd::kOpenId);
        Frame();
        EXPECT_EQ(Mgr().GetWindow(11), status);
        EXPECT_EQ(status->height, 120);
        EXPECT_EQ(Mgr().GetWindow(21), nullptr);
    });
}

}  // namespace panel_test
