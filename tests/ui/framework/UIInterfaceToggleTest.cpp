// The interface against the world's own windows, as the player sees them:
// F11 hides the interface and brings it back however the world's gauges
// come and go, and those gauges, name plates and tags lie beneath every
// interface window, whenever they were made.
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "platform/KeyState.h"
#include "script/CLuaMgr.h"
#include "support/UIHarness.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <memory>

namespace {

using namespace tal::platform;
using tal::test::FrameInput;

UIWindowMgr& Mgr() { return UIWindowMgr::GetInstance(); }

// A window painted in one colour.
class Solid : public UIWindow {
public:
    explicit Solid(uint32_t gdi) : colour_(gdi) {}
    void OnDraw() override { FillBox(0, 0, width, height, colour_); }

private:
    uint32_t colour_;
};

class InterfaceToggleTest : public tal::test::UIHarnessTest {
protected:
    InterfaceToggleTest() : UIHarnessTest(640, 480) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        if (HasFatalFailure()) return;
        ReleaseAllKeys();
        CGameState& state = GetGameState();
        state.m_luaMgr = std::make_unique<CLuaMgr>();
        state.m_luaMgr->Init();
        // The key table binds F11 to the interface toggle.
        ASSERT_EQ(luaL_dostring(state.m_luaMgr->GetState(),
                                "function GetBehaviorOfHotKey(option, key, modifier)\n"
                                "  if key == 122 and modifier == 0 then return 116 end\n"
                                "  return -1 end\n"),
                  0);
        state.SetKeyedOption(5, 0, 0);
        static int gameModeStandIn = 0;
        SetGameMode(reinterpret_cast<CGameMode*>(&gameModeStandIn));  // only its presence is asked
    }
    void TearDown() override {
        SetGameMode(nullptr);
        GetGameState().CloseLuaMgr();
        ReleaseAllKeys();
        UIHarnessTest::TearDown();
    }
    void PressF11() {
        FrameInput in;
        in.Key(VK_F1 + 10);  // F11
        Script({in});
        Frame();
    }
    // A gauge over an actor: its owner shows it again in every frame the
    // actor is drawn, whatever the interface did to it.
    UIWindow* WorldGauge(int x, int y) {
        auto* gauge = new Solid(0x0000FF00);
        gauge->Create(60, 8);
        gauge->Move(x, y);
        Mgr().AddWorldWindow(gauge);
        gauge->SetShow(1);
        return gauge;
    }
};

TEST_F(InterfaceToggleTest, F11HidesTheInterfaceAndBringsItBackWhateverTheWorldShows) {
    Play([&] {
        UIWindow* basic = Mgr().MakeWindow(0);
        UIWindow* chat = Mgr().MakeWindow(1);
        ASSERT_TRUE(basic && chat);
        ASSERT_NE(Mgr().MakeWindow(8), nullptr);
        std::vector<UIWindow*> gauges{WorldGauge(300, 200)};
        beforeFrame = [&] {
            for (UIWindow* g : gauges) g->SetShow(1);
        };
        Frame();

        PressF11();  // remembers what is shown
        PressF11();  // closes the windows the player opened
        EXPECT_EQ(Mgr().GetWindow(8), nullptr);
        EXPECT_TRUE(basic->shown && chat->shown);
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            PressF11();
            EXPECT_EQ(Mgr().m_hideUiState, 2);
            EXPECT_FALSE(basic->shown || chat->shown) << "hidden";
            // Meanwhile another actor comes into sight with its gauge, and
            // the player opens a window.
            gauges.push_back(WorldGauge(100 + 20 * round, 300));
            ASSERT_NE(Mgr().MakeWindow(8), nullptr);
            Frame();
            PressF11();
            EXPECT_EQ(Mgr().m_hideUiState, 1);
            EXPECT_TRUE(basic->shown && chat->shown) << "back with one press";
            EXPECT_EQ(Mgr().GetWindow(8), nullptr) << "the window opened while hidden is closed";
        }
        beforeFrame = nullptr;
    });
}

// A gauge made after a window, where they overlap, is beneath it; an
// interface window made after the gauge is above it, as before.
TEST_F(InterfaceToggleTest, TheWorldsWindowsLieBeneathTheInterface) {
    constexpr uint32_t kPanel = 0x00FF0000, kLater = 0x000000FF;
    Play([&] {
        auto* panel = new Solid(kPanel);
        panel->Create(200, 100);
        panel->Move(100, 100);
        Mgr().AddWindow(panel);
        panel->SetShow(1);
        UIWindow* gauge = WorldGauge(260, 150);  // its right part sticks out
        UIWindow* plate = WorldGauge(420, 300);
        auto* later = new Solid(kLater);
        later->Create(100, 100);
        later->Move(400, 280);
        Mgr().AddWindow(later);
        later->SetShow(1);
        // The gauge raised by a click stays in the world.
        Mgr().BringToTop(gauge);
        ASSERT_EQ(Mgr().Windows().front(), gauge) << "older world windows first, newer above them";
        EXPECT_EQ(*std::next(Mgr().Windows().begin()), plate);
        Frame(true);
    });
    const uint32_t green = 0x00FF00;  // the gauges' colour in either byte order
    auto near = [](uint32_t a, uint32_t b) {
        for (int shift : {0, 8, 16}) {
            const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
            if (d > 8 || d < -8) return false;
        }
        return true;
    };
    const uint32_t overPanel = lastFrame.At(280, 153), outside = lastFrame.At(310, 153);
    const uint32_t underLater = lastFrame.At(440, 303);
    EXPECT_FALSE(near(overPanel, green)) << std::hex << overPanel << ": the panel covers the gauge";
    EXPECT_TRUE(near(outside, green)) << std::hex << outside;
    EXPECT_FALSE(near(underLater, green)) << std::hex << underLater;
    EXPECT_EQ(overPanel, lastFrame.At(150, 150)) << "the panel's own colour";
    EXPECT_EQ(underLater, lastFrame.At(480, 370)) << "the later window's own colour";
}

}  // namespace
