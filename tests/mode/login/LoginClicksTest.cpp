// Clicks whose press and release both fall between two frames (a quick click,
// a touchpad tap, any click on a busy machine) through the real pointer path:
// they pick and choose in the server list and the character slots as held
// clicks do.
#include "LoginTestSupport.h"

#include "app/CLanguage.h"
#include "mode/login/LoginWindows.h"
#include "platform/KeyState.h"
#include "support/UIHarness.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

using tal::test::FrameInput;

class LoginClicksTest : public tal::test::UIHarnessTest {
protected:
    LoginClicksTest() : UIHarnessTest(800, 600) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        SelectActiveLanguage(0);
        tal::platform::ReleaseAllKeys();
        RegisterLoginWindows();
    }

    // One click inside one frame; a tap brings the pointer with it.
    static FrameInput Click(int x, int y) { return FrameInput::At(x, y).Press().Release(); }
};

TEST_F(LoginClicksTest, ClicksWithinOneFrameChooseTheServerAndTheSlot) {
    const struct {
        const char* name;
        bool tap;
    } cases[] = {{"quick click", false}, {"touchpad tap", true}};
    for (const auto& c : cases) {
        Play([&] {
            tal::test::PracticeFixture f;
            CLoginMode mode(f.connection);
            mode.Init("");
            std::string password = "lantern7";
            ASSERT_TRUE(mode.RequestLogin("wayfarer", password));
            ASSERT_TRUE(f.RunUntil(mode, [&] { return mode.m_subState == CLoginMode::kServerList; })) << mode.message;
            // A second row to pick, ahead of the server the practice server offers.
            tal::net::ServerEntry other = mode.servers.front();
            other.name = "Quiet Hollow";
            mode.servers.insert(mode.servers.begin(), other);
            UIWindowMgr& windows = UIWindowMgr::GetInstance();
            Frame();
            auto* servers = dynamic_cast<UISelectServerWnd*>(windows.GetWindow(2));
            ASSERT_NE(servers, nullptr);
            // A quick click finds the pointer already there; a tap moves it in the frame of the click.
            const auto clicks = [&](UIWindow* window, int wx, int wy, int count) {
                window->ToScreen(wx, wy);
                std::vector<FrameInput> script;
                if (!c.tap) script.push_back(FrameInput::At(wx, wy));
                for (int i = 0; i < count; ++i) {
                    script.push_back(Click(wx, wy));
                    script.push_back(FrameInput());
                }
                Script(script);
                RunScript();
            };
            clicks(servers, 10, UISelectServerWnd::kTop + UISelectServerWnd::kRowHeight + 2, 1);
            EXPECT_EQ(servers->selected, 1) << c.name << ": one click picks the row";
            EXPECT_EQ(mode.m_subState, CLoginMode::kServerList) << c.name;
            // Skip the double-click time, so that the next click is a first one.
            Script({FrameInput().Wait(600)});
            RunScript();
            clicks(servers, 10, UISelectServerWnd::kTop + UISelectServerWnd::kRowHeight + 2, 2);
            ASSERT_TRUE(f.RunUntil(mode, [&] { return mode.m_subState == CLoginMode::kCharSelect; }))
                << c.name << ": " << mode.message;
            Frame();
            auto* select = dynamic_cast<UINewSelectCharWnd*>(windows.GetWindow(277));
            ASSERT_NE(select, nullptr);
            Script({FrameInput().Wait(600)});
            RunScript();
            clicks(select, UINewSelectCharWnd::kSlotWidth * 2 + 5, UINewSelectCharWnd::kTop + 5, 1);
            EXPECT_EQ(select->selected, 2) << c.name;
            Script({FrameInput().Wait(600)});
            RunScript();
            // Slot 4 is empty: a double click opens the creation window for it.
            clicks(select, UINewSelectCharWnd::kSlotWidth + 5,
                   UINewSelectCharWnd::kTop + UINewSelectCharWnd::kSlotHeight + 5, 2);
            EXPECT_EQ(mode.m_subState, CLoginMode::kMakeChar) << c.name;
            EXPECT_EQ(mode.selectedSlot, 4) << c.name;
            mode.Exit();
            windows.DeleteRemovedWindows();
        });
    }
}

}  // namespace
