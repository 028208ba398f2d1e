// The message boxes and state windows drawn on the real device from the
// sample pictures: one frame of the box kinds, one of the state windows.
#include "BoxesTestSupport.h"
#include "support/GoldenImage.h"
#include "ui/framework/UIMessageBox.h"

#include <string>

namespace boxes_draw_test {

// Draws a set of windows into one frame and compares that frame with a stored picture. Box opens a
// modeless box through the window manager and then moves it. One test adds boxes in mid-countdown;
// the other makes state windows by id inside a running game mode. Both draw two frames first and
// compare the picture of a third.
class UIMessageBoxDrawTest : public boxes_test::BoxesTest {
protected:
    UIMessageBoxDrawTest() : BoxesTest(1024, 768) {}
    // A modeless box of a kind moved to (x, y).
    void Box(const std::string& text, int kind, int x, int y, int countdownMs = 0) {
        UIWindowMgr::MessageBoxArgs args;
        args.text = text;
        args.kind = kind;
        args.flags = 1;
        args.caption = "Notice";
        args.timeoutMs = countdownMs;
        Mgr().OpenMessageBox(args);
        // The new box is taken to be the last window in the manager's list, so nothing may be
        // opened between these two lines. The qualified call runs the base Move, whatever the box
        // overrides.
        Mgr().Windows().back()->UIWindow::Move(x, y);
    }
};

TEST_F(UIMessageBoxDrawTest, TheBoxKindsMatchTheirGolden) {
    Play([&] {
        Box("The storage of Mossgate is full.", 0, 20, 20);
        Box("Leave the party of Orin and join the Lantern Band?", 2, 320, 20);
        Box("Waiting for the ferry master.", 4, 620, 20);
        Box("Read the news of the Frostmere season on the site.", 5, 20, 200);
        Box("The gate closes in %d seconds.", 0, 320, 200, 4000);
        auto* autoBox = new UIMessageBoxAutoreturn;
        autoBox->Build("Returning to town in %d seconds.", 4000);
        Mgr().AddWindow(autoBox);
        autoBox->UIWindow::Move(620, 200);
        // The clock moves after the boxes are built, so they are drawn with 1000 of their 4000 ms
        // gone.
        clock.Advance(1000);
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "message_boxes", 8, 800));
}

TEST_F(UIMessageBoxDrawTest, TheStateWindowsMatchTheirGolden) {
    InGame([&] {
        const struct {
            int id, x, y;
        } windows[] = {{6, 20, 20}, {19, 320, 20}, {48, 620, 20}, {20, 20, 200}, {332, 320, 200}, {7, 620, 260}};
        for (const auto& w : windows) {
            UIWindow* window = Mgr().MakeWindow(w.id);
            ASSERT_NE(window, nullptr);
            window->UIWindow::Move(w.x, w.y);
        }
        Mgr().SendMsg(4, std::string(), 0, 40, 0);
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "state_windows", 8, 800));
}

}  // namespace boxes_draw_test
