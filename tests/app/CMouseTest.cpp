#include "app/CMouse.h"
#include "platform/Clock.h"
#include "platform/Window.h"
#include "platform/WindowMessages.h"
#include "support/GlTestDevice.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace tal::platform;

uint32_t g_now = 100000;
uint32_t Now() { return g_now; }

// One step of a script: what arrives before the frame, then the frame's facts.
struct Step {
    uint32_t at;         // ms
    uint32_t message;    // 0: none
    int x, y;            // for WM_MOUSEMOVE
    int wheel;           // for WM_MOUSEWHEEL
    int left, right, wheelDelta;
};

void RunScript(const char* name, std::initializer_list<Step> steps) {
    SetClockSource(Now);
    g_now = 100000;
    CMouse mouse;
    for (const Step& s : steps) {
        g_now = 100000 + s.at;
        if (s.message == WM_MOUSEWHEEL)
            mouse.OnMessage(nullptr, s.message, WheelWParam(s.wheel, 0), 0);
        else if (s.message)
            mouse.OnMessage(nullptr, s.message, 0, PointLParam(s.x, s.y));
        mouse.Update();
        EXPECT_EQ(mouse.GetLBtn(), s.left) << name << " at " << s.at;
        EXPECT_EQ(mouse.GetRBtn(), s.right) << name << " at " << s.at;
        EXPECT_EQ(mouse.GetWheel(), s.wheelDelta) << name << " at " << s.at;
    }
    SetClockSource(nullptr);
}

constexpr uint32_t kLDown = WM_LBUTTONDOWN, kLUp = WM_LBUTTONUP, kRDown = WM_RBUTTONDOWN, kRUp = WM_RBUTTONUP;

TEST(CMouse, ButtonStates) {
    RunScript("hold left", {{0, kLDown, 0, 0, 0, 1, 0, 0},
                      {16, 0, 0, 0, 0, 2, 0, 0},
                      {32, 0, 0, 0, 0, 2, 0, 0},
                      {48, kLUp, 0, 0, 0, 3, 0, 0},
                      {64, 0, 0, 0, 0, 0, 0, 0}});
    RunScript("double then fresh", {{0, kLDown, 0, 0, 0, 1, 0, 0},
                              {16, kLUp, 0, 0, 0, 3, 0, 0},
                              {400, kLDown, 0, 0, 0, 4, 0, 0},
                              {416, kLUp, 0, 0, 0, 3, 0, 0},
                              {600, kLDown, 0, 0, 0, 1, 0, 0}});
    RunScript("move between presses", {{0, kLDown, 0, 0, 0, 1, 0, 0},
                                 {16, kLUp, 0, 0, 0, 3, 0, 0},
                                 {200, WM_MOUSEMOVE, 1, 0, 0, 0, 0, 0},
                                 {400, kLDown, 1, 0, 0, 1, 0, 0}});
    RunScript("too slow", {{0, kLDown, 0, 0, 0, 1, 0, 0}, {16, kLUp, 0, 0, 0, 3, 0, 0}, {500, kLDown, 0, 0, 0, 1, 0, 0}});
    RunScript("right button", {{0, kRDown, 0, 0, 0, 0, 1, 0},
                         {16, kRUp, 0, 0, 0, 0, 3, 0},
                         {100, kRDown, 0, 0, 0, 0, 4, 0}});
    // The window system names the second press of a pair a double click.
    RunScript("double as the window system sends it", {{0, kLDown, 0, 0, 0, 1, 0, 0},
                                                   {16, kLUp, 0, 0, 0, 3, 0, 0},
                                                   {200, WM_LBUTTONDBLCLK, 0, 0, 0, 4, 0, 0},
                                                   {216, kLUp, 0, 0, 0, 3, 0, 0},
                                                   {300, kRDown, 0, 0, 0, 0, 1, 0},
                                                   {316, kRUp, 0, 0, 0, 0, 3, 0},
                                                   {400, WM_RBUTTONDBLCLK, 0, 0, 0, 0, 4, 0}});
    RunScript("wheel for one frame", {{0, WM_MOUSEWHEEL, 0, 0, -1, 0, 0, -120}, {16, 0, 0, 0, 0, 0, 0, 0}});
}

// Changes that come and go between two frames: each frame reports the next
// one still owed. Input letters: d left down, u left up, m a one-pixel move.
TEST(CMouse, ChangesWithinOneFrameAreNotLost) {
    struct Frame {
        uint32_t at;
        const char* input;
        int left;
    };
    const struct {
        const char* name;
        std::vector<Frame> frames;
    } cases[] = {
        {"press and release in one frame", {{0, "du", 1}, {16, "", 3}, {32, "", 0}}},
        {"two quick clicks within the double-click time",
         {{0, "du", 1}, {16, "", 3}, {200, "du", 4}, {216, "", 3}, {232, "", 0}}},
        {"a double click in one frame", {{0, "dudu", 1}, {16, "", 3}, {32, "", 4}, {48, "", 3}, {64, "", 0}}},
        {"press, move, press", {{0, "du", 1}, {16, "", 3}, {200, "m", 0}, {400, "du", 1}, {416, "", 3}}},
        {"move and click in one frame", {{0, "du", 1}, {16, "", 3}, {200, "mdu", 1}}},
        {"release and press again while held", {{0, "d", 1}, {16, "", 2}, {32, "ud", 3}, {48, "", 4}, {64, "", 2}}},
        // A frame stalled through many clicks owes only the last of them.
        {"stalled frame", {{0, "dudududu", 1}, {16, "", 3}, {32, "", 4}, {48, "", 3}, {64, "", 0}}},
    };
    SetClockSource(Now);
    for (const auto& c : cases) {
        g_now = 100000;
        CMouse mouse;
        int x = 0;
        for (const Frame& f : c.frames) {
            g_now = 100000 + f.at;
            for (const char* i = f.input; *i; ++i) {
                if (*i == 'm') mouse.OnMessage(nullptr, WM_MOUSEMOVE, 0, PointLParam(++x, 0));
                else mouse.OnMessage(nullptr, *i == 'd' ? kLDown : kLUp, 0, PointLParam(x, 0));
            }
            mouse.Update();
            EXPECT_EQ(mouse.GetLBtn(), f.left) << c.name << " at " << f.at;
            EXPECT_EQ(mouse.GetRBtn(), 0) << c.name << " at " << f.at;
        }
    }
    SetClockSource(nullptr);
}

TEST(CMouse, PositionsDeltasAndDisabling) {
    CMouse mouse;
    mouse.Init(800, 600);
    EXPECT_EQ(mouse.GetXPos(), 400);
    EXPECT_EQ(mouse.GetYPos(), 300);
    mouse.OnMessage(nullptr, WM_MOUSEMOVE, 0, PointLParam(410, 290));
    mouse.Update();
    EXPECT_EQ(mouse.GetXDelta(), 10);
    EXPECT_EQ(mouse.GetYDelta(), -10);
    // The cursor left the client area: the next frame reports the jump.
    mouse.SetX(-100);
    mouse.SetY(-100);
    mouse.OnMessage(nullptr, WM_MOUSEMOVE, 0, PointLParam(5, 5));
    mouse.Update();
    EXPECT_EQ(mouse.GetXDelta(), 105);

    mouse.OnMessage(nullptr, WM_LBUTTONDOWN, 0, 0);
    mouse.SetEnabled(false);
    mouse.Update();  // nothing while disabled
    EXPECT_EQ(mouse.GetLBtn(), CMouse::kNone);
    // The next message re-enables it with clean buttons.
    mouse.OnMessage(nullptr, WM_MOUSEMOVE, 0, PointLParam(5, 5));
    EXPECT_TRUE(mouse.IsEnabled());
    mouse.Update();
    EXPECT_EQ(mouse.GetLBtn(), CMouse::kNone);
}

// The desktop's idea of the pointer may lag behind the messages (injected
// input on X keeps the old spot until a press): the messages' own point is
// the one that counts, so a double click right after a move lands there.
TEST(CMouse, TakesThePointFromTheMessagesNotFromTheDesktop) {
    Window window;
    std::string error;
    ASSERT_TRUE(tal::test::OpenOffscreenWindow(window, 320, 240, error)) << error;
    tal::test::KeepLoadedLibraries();
    SetClockSource(Now);
    g_now = 100000;
    CMouse mouse;
    mouse.Init(320, 240);
    struct Step {
        uint32_t at, message;
        int left;
    };
    // The platform's pointer stays at the window's corner throughout.
    const Step steps[] = {{0, WM_MOUSEMOVE, 0},     {16, kLDown, 1}, {32, kLUp, 3},
                          {200, WM_LBUTTONDBLCLK, 4}, {216, kLUp, 3}};
    for (const Step& s : steps) {
        g_now = 100000 + s.at;
        mouse.OnMessage(&window, s.message, 0, PointLParam(220, 200));
        mouse.Update();
        EXPECT_EQ(mouse.GetXPos(), 220) << s.at;
        EXPECT_EQ(mouse.GetYPos(), 200) << s.at;
        EXPECT_EQ(mouse.GetLBtn(), s.left) << s.at;
    }
    // A press carries its point too: one somewhere else is a new single click.
    g_now += 100;
    mouse.OnMessage(&window, kLDown, 0, PointLParam(40, 30));
    mouse.Update();
    EXPECT_EQ(mouse.GetXPos(), 40);
    EXPECT_EQ(mouse.GetYPos(), 30);
    EXPECT_EQ(mouse.GetLBtn(), CMouse::kPressed);
    mouse.OnMessage(&window, kLUp, 0, PointLParam(40, 30));
    SetClockSource(nullptr);
    window.Destroy();
}

}  // namespace
