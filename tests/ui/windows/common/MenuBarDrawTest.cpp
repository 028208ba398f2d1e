// The menu bar unfolded with two icons marked new, and the shortcut guide
// with an action held, drawn on the real device from the sample pictures.
#include "MenuBarTestSupport.h"
#include "support/GoldenImage.h"
#include "ui/controls/UIButton.h"
#include "ui/windows/common/UIHotkeyGuideWnd.h"
#include "ui/windows/common/UIMenuIconWnd.h"

namespace menubar_test {

class MenuBarDrawTest : public MenuBarTest {};

TEST_F(MenuBarDrawTest, TheUnfoldedBarMatchesItsGolden) {
    Play([&] {
        auto* bar = dynamic_cast<UIMenuIconWnd*>(Mgr().MakeWindow(UIMenuIconWnd::kWindowId));
        ASSERT_NE(bar, nullptr);
        bar->Move(40, 64);
        bar->SendMsg(nullptr, 6, UIMenuIconWnd::kMenuId);
        bar->SendMsg(nullptr, 6, UIMenuIconWnd::kMarkId, UIMenuIconWnd::kItem, 1);
        bar->SendMsg(nullptr, 6, UIMenuIconWnd::kMarkId, UIMenuIconWnd::kMail, 1);
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "menu_icon_bar_expanded", 8, 600));
}

TEST_F(MenuBarDrawTest, TheGuideWithAHeldActionMatchesItsGolden) {
    Scripts("function GetHotKey(list, index)\n"
            "  if index == 9 then return 73, 0, 'I', '' end\n"
            "  if index == 1 then return 69, 18, 'E', '' end\n"
            "  if index == 10 then return 16, 0, 'S', '' end\n"
            "  if index == 12 then return 13, 17, 'E', '' end\n"
            "  return 0, 0, '', '' end\n");
    Play([&] {
        auto* guide = dynamic_cast<UIHotkeyGuideWnd*>(Mgr().MakeWindow(UIHotkeyGuideWnd::kWindowId));
        ASSERT_NE(guide, nullptr);
        // The sit action (Ctrl + Enter) held: both Enter caps and Ctrl light up.
        for (UIBasicButton* button : guide->actionButtons)
            if (button->windowId == 3138) button->state = 2;
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "hotkey_guide_held", 8, 2000));
}

}  // namespace menubar_test
