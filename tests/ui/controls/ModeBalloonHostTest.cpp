// The mode's balloon text as the player sees it: a real balloon window in the
// window manager, filled, kept on the screen, drawn over the windows under a
// hovered button, and gone 100 ms after the pointer left.
#include "ui/controls/ModeBalloonHost.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "platform/FontCatalog.h"
#include "support/GoldenImage.h"
#include "ui/controls/GalleryFixture.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/controls/UIButton.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using tal::ui::ModeBalloonHost;

// Puts a real host behind the global balloon interface for the length of one test, so a mode's
// tool tips end in windows the test can look up.
class ModeBalloonHostTest : public tal::test::GalleryTest {
protected:
    void SetUp() override {
        GalleryTest::SetUp();
        tal::SetBalloonHost(&host);
    }
    void TearDown() override {
        // The global pointer is taken back before the base teardown and before the host member is
        // destroyed, so nothing can call a host that is gone.
        tal::SetBalloonHost(nullptr);
        GalleryTest::TearDown();
    }
    // Compares pointers only and never looks into the window.
    static bool Listed(const UIWindow* window) {
        const auto& windows = UIWindowMgr::GetInstance().Windows();
        return std::find(windows.begin(), windows.end(), window) != windows.end();
    }

    ModeBalloonHost host;
};

TEST_F(ModeBalloonHostTest, MakesFillsMovesAndRemovesOneWindow) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    // The host hands out a number instead of a pointer; Find turns it back into the window for as
    // long as that window exists.
    const int number = host.MakeBalloon();
    UITransBalloonText* balloon = ModeBalloonHost::Find(number);
    ASSERT_NE(balloon, nullptr);
    EXPECT_TRUE(Listed(balloon));
    EXPECT_EQ(balloon->width, 8);
    EXPECT_EQ(balloon->height, 8);

    tal::BalloonLook look;
    look.text = "Seven lanterns hang over the quay of the old harbour";
    look.textColour = 0x00332211;
    look.boxColour = 0x88000000;
    look.codedText = 1;
    // FillBalloon writes the resulting size into these two; the checks below tie them to the
    // window's own width and height.
    int w = 0, h = 0;
    host.FillBalloon(number, look, w, h);
    // The break falls between words and the space stays at the end of the first line, which makes
    // it 34 characters long.
    EXPECT_EQ(balloon->lines, (std::vector<std::string>{"Seven lanterns hang over the quay ", "of the old harbour"}));
    EXPECT_EQ(balloon->textColour, 0x00332211u);
    EXPECT_EQ(balloon->shade.colour, 0x88000000u);
    EXPECT_EQ(balloon->codedText, 1);
    EXPECT_GT(w, 8);
    EXPECT_EQ(w, balloon->width);
    EXPECT_EQ(h, balloon->height);

    host.MoveBalloon(number, 70, 90);
    EXPECT_EQ(balloon->x, 70);
    EXPECT_EQ(balloon->shade.y, 90) << "the shade follows";
    int screenW = 0, screenH = 0;
    host.GetScreenSize(screenW, screenH);
    EXPECT_EQ(screenW, kWidth);
    EXPECT_EQ(screenH, kHeight);

    host.RemoveBalloon(number);
    // Removal only queues the window, so the pointer may still be used here, yet the host already
    // reports it as not shown. After DeleteRemovedWindows the pointer must not be used again.
    EXPECT_TRUE(mgr.IsRemovalQueued(balloon));
    EXPECT_FALSE(host.IsBalloonShown(number)) << "on its way out";
    mgr.DeleteRemovedWindows();
    EXPECT_FALSE(host.IsBalloonShown(number));
}

TEST_F(ModeBalloonHostTest, ANumberOfADeletedWindowNamesNothing) {
    const int number = host.MakeBalloon();
    // The window goes without the host being told, which leaves the test with a stale number.
    UIWindowMgr::GetInstance().RemoveAllWindows();
    EXPECT_FALSE(host.IsBalloonShown(number));
    // Starting at -1 shows that the fill really writes a zero width for a number without a window.
    int w = -1, h = -1;
    tal::BalloonLook look;
    look.text = "Lantern oil";
    host.FillBalloon(number, look, w, h);
    EXPECT_EQ(w, 0);
    // These calls return nothing to check; the test is that they accept a number that no longer
    // names a window.
    host.BringToTop(number);
    host.MoveBalloon(number, 1, 1);
    host.RemoveBalloon(number);
    EXPECT_FALSE(host.IsBalloonShown(0));
    EXPECT_EQ(ModeBalloonHost::Find(0), nullptr);
}

TEST_F(ModeBalloonHostTest, HoveredButtonShowsItsToolTipOnTheScreen) {
    ASSERT_TRUE(tal::platform::HasFontFamily("Noto Sans CJK KR"));
    SetServiceCodePage(949);
    Play([&] {
        UIWindowMgr& mgr = UIWindowMgr::GetInstance();
        auto* panel = new tal::test::GalleryWindow;
        panel->Create(120, 60);
        // With the panel at 510,200 and the button at 20,20 inside it, the button covers x 530 to
        // 620 and y 220 to 242, so the pointer at 560,230 is over it.
        panel->Move(510, 200);
        mgr.AddWindow(panel);
        auto* hoist = new UIColorButton;
        hoist->Create(90, 22);
        hoist->caption = "Hoist";
        hoist->normalRed = 90, hoist->normalGreen = 120, hoist->normalBlue = 180;
        hoist->hoverRed = 120, hoist->hoverGreen = 160, hoist->hoverBlue = 220;
        // The underscores show as spaces in the balloon, as the expected lines below have it.
        hoist->SetToolTip("Raise_the_anchor_and_set_sail_for_the_northern_isles");
        tal::test::AddControl(panel, hoist, 20, 20);
        CMode* mode = GetModeMgr().GetCurMode();
        // A frame as the modes run it: input (the hover shows the tip), draw,
        // then the balloon's expiry.
        auto modeFrame = [&](tal::test::FrameInput input, bool capture = false) {
            // Input is queued first, then drawn, then the expiry runs, so a balloon shown again in
            // this frame is renewed before its age is checked.
            Script({std::move(input)});
            Frame(capture);
            mode->ExpireBalloonText();
        };

        modeFrame(tal::test::FrameInput::At(560, 230));
        modeFrame({});
        // The only frame run with capture on; it is the one compared with the golden image at the
        // end.
        modeFrame({}, true);
        const UITransBalloonText* balloon = ModeBalloonHost::Find(mode->m_balloonWnd);
        ASSERT_NE(balloon, nullptr);
        EXPECT_EQ(balloon->lines, (std::vector<std::string>{"Raise the anchor and set sail for ", "the northern isles"}));
        // Asked for 20 pixels over the button at x 530; the right edge holds it.
        EXPECT_EQ(balloon->x, kWidth - balloon->width + 3);
        EXPECT_LT(balloon->x, 530);
        // Twenty pixels above the button's top: 200 + 20 - 20 = 200.
        EXPECT_EQ(balloon->y, 200);
        EXPECT_EQ(mgr.Windows().back(), balloon) << "over every other window";

        // The pointer leaves: the balloon lasts 100 ms more, then goes.
        modeFrame(tal::test::FrameInput::At(100, 400).Wait(50));
        // 50 + 49 gives 99 ms, one short of the limit; the 1 ms wait after the next check reaches
        // 100 and the balloon goes.
        modeFrame(tal::test::FrameInput().Wait(49));
        EXPECT_NE(ModeBalloonHost::Find(mode->m_balloonWnd), nullptr) << "99 ms after it was last shown";
        modeFrame(tal::test::FrameInput().Wait(1));
        EXPECT_EQ(mode->m_balloonWnd, 0);
        // The mode has already forgotten its number; one more frame lets the window itself leave
        // the manager's list.
        Frame();
        EXPECT_EQ(std::count_if(mgr.Windows().begin(), mgr.Windows().end(),
                                [](UIWindow* w) { return dynamic_cast<UITransBalloonText*>(w) != nullptr; }),
                  0);
    });
    ASSERT_EQ(lastFrame.width, kWidth);
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "mode_balloon_tooltip", 3, 40));
}

}  // namespace
