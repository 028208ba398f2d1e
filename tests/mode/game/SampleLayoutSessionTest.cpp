// Where the windows of the sample client stand: every window the factory
// makes opens on the screen with its close button within reach, the windows
// that open at their default place leave the basic window, its menu and the
// chat free, a map change keeps the layout the player had, and the world's
// gauges stay under the windows.
#include "SampleFilesFixture.h"
#include "PracticeWhispers.h"
#include "support/GoldenImage.h"
#include "ui/controls/UIPcGage.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/WindowIdTable.h"
#include "ui/windows/chat/UINewChatWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace sample_files_test {
namespace {

using tal::ui::GetWindowIdRow;

// The windows that are always there once the player is on the map.
constexpr int kFixedWindows[] = {0, 1, 36, 182, 307};
constexpr int kMemorialWnd = 137;

bool IsFixed(int id) {
    return std::find(std::begin(kFixedWindows), std::end(kFixedWindows), id) != std::end(kFixedWindows);
}

struct Box {
    int x, y, w, h;
};

Box BoxOf(const UIWindow& window) { return {window.x, window.y, window.width, window.height}; }

bool Overlap(const Box& a, const Box& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Inside the screen, or at its top or left edge on an axis the window is larger than the screen on.
bool OnScreen(const UIWindow& window, int W, int H) {
    const auto axis = [](int pos, int size, int screen) {
        return size >= screen ? pos == 0 : pos >= 0 && pos + size <= screen;
    };
    return axis(window.x, window.width, W) && axis(window.y, window.height, H);
}

std::string Describe(int id, const UIWindow& window) {
    return std::to_string(id) + " " + UIWindowMgr::WindowClassName(id) + " at " + std::to_string(window.x) + "," +
           std::to_string(window.y) + " " + std::to_string(window.width) + "x" + std::to_string(window.height);
}

// Points over the close button (id 186) that a click would not reach it at;
// points beyond the window's edge do not reach it either.
int MissedCloseClicks(UIWindow& window, const UIWindow& close) {
    int sx = 0, sy = 0;
    close.ToScreen(sx, sy);
    int missed = 0;
    for (int dy = 1; dy < close.height; dy += 2)
        for (int dx = 1; dx < close.width; dx += 2)
            if (window.HitTest(sx + dx, sy + dy) != &close) ++missed;
    return missed;
}

// The close button a player sees: a shown one on the window (another may
// wait parked outside it for the window's other form).
const UIWindow* ShownCloseButton(const UIWindow& window) {
    for (const UIWindow* child : window.children)
        if (child->windowId == UIFrameWnd::kCloseId && child->shown && child->x + child->width > 0 &&
            child->y + child->height > 0 && child->x < window.width && child->y < window.height)
            return child;
    return nullptr;
}

struct Screen {
    int width, height;
};

class SampleLayout : public SampleFiles, public ::testing::WithParamInterface<Screen> {
protected:
    SampleLayout() : SampleFiles(GetParam().width, GetParam().height) {}
};

// Each window of the factory's table, made on the map at its default place
// (the layout an empty settings folder gives): it lies on the screen (at
// its top or left edge where it is larger than the screen), and a click
// anywhere on its close button reaches the close button.
TEST_P(SampleLayout, EveryWindowOpensOnTheScreenWithItsCloseButtonInReach) {
    const int W = GetParam().width, H = GetParam().height;
    std::unique_ptr<CGameMode> game = EnterForWindows();
    ASSERT_TRUE(game);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    ASSERT_EQ(windows.GetScreenWidth(), W);
    std::vector<std::string> offScreen, closeMissed;
    int checked = 0;
    for (int id = 0; id < UIWindowMgr::kWindowIdCount; ++id) {
        const tal::ui::WindowIdRow& row = GetWindowIdRow(id);
        if (!row.className || !UIWindowMgr::HasWindowClass(id)) continue;
        const bool fixed = IsFixed(id);
        UIWindow* window = fixed ? windows.GetWindow(id) : windows.MakeWindow(id);
        if (!window) continue;
        WindowFrames(*game, 2);
        if (window->shown) {
            ++checked;
            if (!OnScreen(*window, W, H)) offScreen.push_back(Describe(id, *window));
            if (const UIWindow* close = ShownCloseButton(*window))
                if (const int missed = MissedCloseClicks(*window, *close))
                    closeMissed.push_back(Describe(id, *window) + ": " + std::to_string(missed) + " points");
        }
        if (fixed) continue;
        windows.DeleteWindow(id);
        WindowFrames(*game, 1);
        // The next window opens at its default place, whatever this one left.
        if (row.layout) windows.GetWndInfo(row.layout).SetDefault(row.layout, W, H);
    }
    EXPECT_GT(checked, 150);
    EXPECT_TRUE(offScreen.empty()) << Joined(offScreen);
    EXPECT_TRUE(closeMissed.empty()) << Joined(closeMissed);
    game->Exit();
}

INSTANTIATE_TEST_SUITE_P(Screens, SampleLayout, ::testing::Values(Screen{1024, 768}, Screen{640, 480}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// On a 1024 x 768 screen the windows a new player opens first leave the
// basic window, the menu and the buttons under it, and the chat window
// uncovered: their own icons can close them again, and the chat stays readable.
TEST_F(SampleFiles, WindowsAtTheirDefaultPlaceLeaveTheMenuAndTheChatFree) {
    std::unique_ptr<CGameMode> game = EnterForWindows();
    ASSERT_TRUE(game);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    std::vector<Box> fixed;
    for (int id : {0, 307, 182, 1}) {
        const UIWindow* window = windows.GetWindow(id);
        ASSERT_NE(window, nullptr) << id;
        ASSERT_TRUE(window->shown) << id;
        fixed.push_back(BoxOf(*window));
    }
    const struct {
        int id;
        const char* what;
    } cases[] = {{8, "the bag"}, {59, "the guild"}, {169, "the party recruitment list"}, {273, "the mini map"},
                 {160, "a shop"}, {37, "the skills"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UIWindow* window = windows.MakeWindow(c.id);
        ASSERT_NE(window, nullptr);
        WindowFrames(*game, 2);
        EXPECT_TRUE(OnScreen(*window, 1024, 768)) << Describe(c.id, *window);
        for (const Box& f : fixed) EXPECT_FALSE(Overlap(BoxOf(*window), f)) << Describe(c.id, *window);
        windows.DeleteWindow(c.id);
        WindowFrames(*game, 1);
    }
    // A place the player chose is kept, even over the menu.
    UIWndInfo& bag = windows.GetWndInfo("ITEMWNDINFO");
    bag.x = 60;
    bag.y = 290;
    UIWindow* window = windows.MakeWindow(8);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(std::make_pair(window->x, window->y), std::make_pair(60, 290));
    game->Exit();
}

// The world map's close button closes at its middle, where the monster box
// beside it once took the click.
TEST_F(SampleFiles, TheWorldMapClosesAtTheMiddleOfItsCloseButton) {
    std::unique_ptr<CGameMode> game = EnterForWindows();
    ASSERT_TRUE(game);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    UIWindow* map = windows.MakeWindow(140);
    ASSERT_NE(map, nullptr);
    WindowFrames(*game, 2);
    const UIWindow* close = ShownCloseButton(*map);
    ASSERT_NE(close, nullptr);
    const int cx = close->x + close->width / 2, cy = close->y + close->height / 2;
    MouseClick(*game, cx, cy);
    EXPECT_EQ(windows.GetWindow(140), nullptr) << "closed by a click at " << cx << "," << cy;
    game->Exit();
}

// A warp to the other map and back keeps what the player set up: the chat
// window's size, the button strip under the menu, and the memorial and
// whisper windows stand apart, readable, before and after the map change.
TEST_F(SampleFiles, AMapChangeKeepsThePlayersLayout) {
    StartUp();
    ASSERT_FALSE(HasFatalFailure());
    f.server.SetHermit(true);
    std::unique_ptr<CGameMode> game = EnterMapOnProgramConnection();
    ASSERT_TRUE(game && game->IsMapEntered());
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    ASSERT_TRUE(RunUntil(*game, [&] { return windows.GetWhisperWindow(tal::practice::kHermitName) != nullptr; }));
    WindowFrames(*game, 5);
    CloseStartupTips();
    auto* chat = dynamic_cast<UINewChatWnd*>(windows.GetWindow(1));
    ASSERT_NE(chat, nullptr);
    chat->SendMsg(nullptr, UINewChatWnd::kMsgSizeStep, 0);  // as F10 grows it
    const int chatLevel = chat->GetSizeLevel(), chatHeight = chat->height;
    ASSERT_GT(chatLevel, 1);
    Say(*game, "!memorial");
    ASSERT_TRUE(RunUntil(*game, [&] { return windows.GetWindow(kMemorialWnd) != nullptr; }));
    WindowFrames(*game, 2);
    auto apart = [&](const char* when) {
        const UIWindow* memorial = windows.GetWindow(kMemorialWnd);
        const UIWindow* whisper = windows.GetWhisperWindow(tal::practice::kHermitName);
        ASSERT_NE(memorial, nullptr) << when;
        ASSERT_NE(whisper, nullptr) << when;
        EXPECT_FALSE(Overlap(BoxOf(*memorial), BoxOf(*whisper)))
            << when << ": memorial " << Describe(kMemorialWnd, *memorial) << ", whisper at " << whisper->x << ","
            << whisper->y;
    };
    apart("on the first map");
    const UIWindow* strip = windows.GetWindow(182);
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(strip->shown);
    const Box stripBox = BoxOf(*strip);

    game = ChangeMap(std::move(game));
    ASSERT_TRUE(game);
    WindowFrames(*game, 5);
    chat = dynamic_cast<UINewChatWnd*>(windows.GetWindow(1));
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->GetSizeLevel(), chatLevel) << "the chat keeps its size";
    EXPECT_EQ(chat->height, chatHeight);
    strip = windows.GetWindow(182);
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->shown) << "the button strip stays unfolded";
    EXPECT_EQ(std::make_pair(strip->x, strip->y), std::make_pair(stripBox.x, stripBox.y));
    apart("after the map change");
    game->Exit();
}

// A window over a monster's gauge hides the gauge: the world's windows are
// drawn first, under every window of the interface.
TEST_F(SampleFiles, TheWorldsGaugesStayUnderTheWindows) {
    StartUp();
    ASSERT_FALSE(HasFatalFailure());
    std::unique_ptr<CGameMode> game = EnterMapOnProgramConnection();
    ASSERT_TRUE(game && game->IsMapEntered());
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    CloseStartupTips();
    for (int id : {8, 11, 140})  // made after the gauges, and raised
        if (UIWindow* window = windows.MakeWindow(id)) windows.BringToTop(window);
    windows.DeleteWindow(140);
    UIMonsterGage* gauge = nullptr;
    const auto onScreen = [&](const UIWindow* g) { return g->x > 40 && g->y > 40 && g->x < 700 && g->y < 500; };
    ASSERT_TRUE(RunUntil(*game, [&] {
        DrawnFrames(*game, 1);
        for (UIWindow* window : windows.Windows())
            if (auto* g = dynamic_cast<UIMonsterGage*>(window); g && g->shown && onScreen(g)) gauge = g;
        return gauge != nullptr;
    }));
    bool interfaceSeen = false;
    for (const UIWindow* window : windows.Windows()) {
        if (window->drawLayer != UIWindowMgr::kWorldLayer) interfaceSeen = true;
        else EXPECT_FALSE(interfaceSeen) << "a world window listed over the interface";
    }
    // The status window over the gauge: its pixels, not the gauge's, show.
    UIWindow* status = windows.GetWindow(11);
    ASSERT_NE(status, nullptr);
    status->UIWindow::Move(gauge->x - 20, gauge->y - 30);
    windows.BringToTop(status);
    windows.ProcessWindows();
    screen.renderer->ClearRenderLists();
    screen.renderer->ClearToBackgroundColour();
    windows.Draw();
    const tal::test::RgbImage frame = screen.DrawSceneAndReadBack();
    ASSERT_GT(frame.width, 0);
    const uint32_t under = frame.At(gauge->x + gauge->width / 2, gauge->y + gauge->height / 2);
    const uint32_t beside = frame.At(gauge->x + gauge->width / 2, gauge->y + gauge->height + 12);
    EXPECT_EQ(under, beside) << "the gauge shows through the status window";
    game->Exit();
}

}  // namespace
}  // namespace sample_files_test
