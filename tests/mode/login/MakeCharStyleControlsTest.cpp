// The older creation window's style controls: where they stand, the bars'
// starting positions from the head and palette numbers, and the bars and
// turn buttons changing them.
#include "mode/login/LoginWindows.h"
#include "resource/CResMgr.h"
#include "support/ChromeFixtures.h"
#include "support/UIHarness.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace make_char_style_test {

// Builds the older creation window over small generated bitmaps and checks its buttons and its two
// scroll bars. The head and palette numbers are set before the controls are created, since the
// bars take their starting positions from them. After that, messages sent to the window move the
// bars, and the positions, the numbers and the returned movement must agree. Bitmaps are cached
// for the whole process, so the caches are emptied before and after each test.
class MakeCharStyleControlsTest : public tal::test::UIHarnessTest {
protected:
    MakeCharStyleControlsTest() : UIHarnessTest(640, 480) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before going on.
        if (HasFatalFailure()) return;
        const std::string ui = std::string("data/texture/") + tal::test::kUiDiskFolder;
        for (const char* name : {"btn_ok", "btn_ok_a", "btn_ok_b", "btn_cancel", "btn_cancel_a", "btn_cancel_b"})
            dir.Write(ui + name + ".bmp", tal::test::TileBmp(42, 20, 0x406080));
        // The two arrows differ in size on purpose, 13 by 11 and 9 by 9, so a test can tell which
        // of them gives the turn buttons their size.
        dir.Write(ui + "scroll1left.bmp", tal::test::TileBmp(13, 11, 0x204060));
        dir.Write(ui + "scroll1right.bmp", tal::test::TileBmp(9, 9, 0x204060));
        // Both caches are emptied once the files are in place, so that the controls are built from
        // these bitmaps.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
    }
    void TearDown() override {
        // Runs while `dir` still exists, since members are destroyed only after TearDown; no
        // cached bitmap of these files reaches the next test.
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        UIHarnessTest::TearDown();
    }
    // A window 4 with the given numbers set before its controls are made.
    static UIMakeCharWnd* Make(int head, int palette) {
        auto* window = new UIMakeCharWnd;
        window->hairStyle = head;
        window->hairColour = palette;
        window->Create(150, 286);
        // From here the window is in the window manager's hands; tests take it out with
        // RemoveWindow and DeleteRemovedWindows instead of deleting it.
        UIWindowMgr::GetInstance().AddWindow(window);
        return window;
    }
    // Looks through direct children only and returns null when none has the id, which a test also
    // uses to show that a button is absent.
    static UIWindow* Child(UIWindow* window, int id) {
        for (UIWindow* child : window->GetChildren())
            if (child->windowId == id) return child;
        return nullptr;
    }

    tal::test::TempDir dir{true};
};

TEST_F(MakeCharStyleControlsTest, ControlsStandWhereTheyBelong) {
    UIMakeCharWnd* window = Make(1, 0);
    const struct {
        int id, x, y, w, h;
    } buttons[] = {
        {UIMakeCharWnd::kOkId, 57, 286 - 20 - 5, 42, 20},
        {UIMakeCharWnd::kCancelId, 104, 286 - 20 - 5, 42, 20},
        {UIMakeCharWnd::kTurnLeftId, 20, 80, 13, 11},
        {UIMakeCharWnd::kTurnRightId, 110, 80, 13, 11},  // the left button's size
    };
    // OK and Cancel stand 5 above the bottom edge: 286 - 20 - 5 = 261.
    for (const auto& b : buttons) {
        UIWindow* button = Child(window, b.id);
        ASSERT_NE(button, nullptr) << b.id;
        EXPECT_EQ(std::pair(button->x, button->y), std::pair(b.x, b.y)) << b.id;
        EXPECT_EQ(std::pair(button->width, button->height), std::pair(b.w, b.h)) << b.id;
    }
    EXPECT_EQ(window->makeButton, nullptr) << "OK stands in for the wider window's make button";
    EXPECT_EQ(Child(window, UINewMakeCharWnd::kMakeId), nullptr);
    ASSERT_NE(window->styleBar, nullptr);
    ASSERT_NE(window->colourBar, nullptr);
    EXPECT_EQ(std::pair(window->styleBar->x, window->styleBar->y), std::pair(10, 190));
    EXPECT_EQ(std::pair(window->colourBar->x, window->colourBar->y), std::pair(10, 230));
    EXPECT_EQ(window->styleBar->orientation, 0);
    EXPECT_EQ(window->styleBar->width, 130);
    // Positions start at 0, so a maximum of 22 means 23 places, one for each head from 1 to 23;
    // the palettes 0 to 8 make nine.
    EXPECT_EQ(std::pair(window->styleBar->maximum, window->styleBar->totalAmount), std::pair(22, 23));
    EXPECT_EQ(std::pair(window->colourBar->maximum, window->colourBar->totalAmount), std::pair(8, 9));
    EXPECT_EQ(window->styleBar->visibleAmount, 1);
}

TEST_F(MakeCharStyleControlsTest, BarsStartFromTheHeadAndPaletteNumbers) {
    // The style position is the head number less one and not below 0, so head 23 gives 22 and head
    // 0 gives 0. A palette is used as it is, with -4 raised to 0, but 12 stays 12 although the
    // bar's maximum is 8.
    const struct {
        int head, palette, style, colour;
    } cases[] = {
        {0, 0, 0, 0}, {1, 3, 0, 3}, {23, 8, 22, 8}, {7, -4, 6, 0}, {5, 12, 4, 12},
    };
    for (const auto& c : cases) {
        UIMakeCharWnd* window = Make(c.head, c.palette);
        EXPECT_EQ(window->stylePosition, c.style) << c.head;
        EXPECT_EQ(window->styleBar->position, c.style) << c.head;
        EXPECT_EQ(window->colourPosition, c.colour) << c.palette;
        EXPECT_EQ(window->colourBar->position, c.colour) << "set unchanged: " << c.palette;
        // Each case makes a new window, so the old one is removed and deleted before the next is
        // added.
        UIWindowMgr::GetInstance().RemoveWindow(window);
        UIWindowMgr::GetInstance().DeleteRemovedWindows();
    }
}

TEST_F(MakeCharStyleControlsTest, BarStepsChangeTheNumbersWithinTheirRanges) {
    UIMakeCharWnd* window = Make(1, 12);
    // `moved` is the change that really took place, not the one asked for: from position 2 a step
    // of 40 stops at 22 and returns 20. Palette 12 is first brought back to 8 and then stepped to
    // 7, which returns 7 - 12 = -5. The steps build on one another, so their order matters.
    const struct {
        bool style;
        int msg, a, moved, position, number;
    } steps[] = {
        {true, UIScrollBar::kMsgScrollH, 1, 1, 1, 2},
        {true, UIScrollBar::kMsgPageRight, 0, 1, 2, 3},
        {true, UIScrollBar::kMsgScrollH, 40, 20, 22, 23},
        {true, UIScrollBar::kMsgScrollH, 1, 0, 22, 23},
        {true, UIScrollBar::kMsgScrollH, -30, -22, 0, 1},
        {true, UIScrollBar::kMsgPageLeft, 0, 0, 0, 1},
        // A palette above the range comes back into it on the first step.
        {false, UIScrollBar::kMsgScrollH, -1, -5, 7, 7},
        {false, UIScrollBar::kMsgScrollH, 5, 1, 8, 8},
    };
    for (const auto& s : steps) {
        UIScrollBar* bar = s.style ? window->styleBar : window->colourBar;
        EXPECT_EQ(window->SendMsg(bar, s.msg, s.a), s.moved) << s.msg << " " << s.a;
        EXPECT_EQ(bar->position, s.position);
        // The head number is the bar's position plus one, while the palette number equals the
        // position.
        EXPECT_EQ(s.style ? window->hairStyle : window->hairColour, s.number);
    }
    EXPECT_EQ(window->SendMsg(nullptr, UIScrollBar::kMsgScrollH, 1), 0) << "only the bars move the numbers";
    EXPECT_EQ(window->hairStyle, 1);
}

TEST_F(MakeCharStyleControlsTest, TurnButtonsTurnThePreviewRound) {
    UIMakeCharWnd* window = Make(1, 0);
    // Left adds one and right takes one away, wrapping within eight directions: 0, 1, 0, 7 and
    // back to 0.
    const std::pair<int, int> presses[] = {
        {UIMakeCharWnd::kTurnLeftId, 1}, {UIMakeCharWnd::kTurnRightId, 0}, {UIMakeCharWnd::kTurnRightId, 7},
        {UIMakeCharWnd::kTurnLeftId, 0},
    };
    for (const auto& [id, direction] : presses) {
        window->SendMsg(nullptr, UIButton::kMsgClick, id);
        EXPECT_EQ(window->direction, direction) << id;
    }
}

}  // namespace make_char_style_test
