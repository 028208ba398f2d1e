#include "app/CEmptyMode.h"
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "app/CreateInstances.h"
#include "app/SetupSettings.h"
#include "app/WinMain.h"
#include "platform/Fs.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "support/GlTestDevice.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

std::vector<std::string> g_boxes;
std::vector<std::string> g_created;
std::vector<std::string> g_destroyed;

// A working folder with a start-up configuration, a private registry and no display.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("ALSOFT_DRIVERS", "null", 1);
        ::setenv("XDG_CONFIG_HOME", dir_.Path().c_str(), 1);
        tal::platform::ReloadRegistry();
        GetModeMgr() = CModeMgr();
        ClearQuitFlag();
        dir_.Write("data/clientinfo.xml",
                   "<clientinfo><servicetype>korea</servicetype><servertype>primary</servertype>"
                   "<connection><address>127.0.0.1</address><port>6900</port></connection></clientinfo>");
        g_boxes.clear();
        tal::platform::SetMessageBoxHandler([](const std::string& caption, const std::string& text, int) {
            g_boxes.push_back(caption + ": " + text);
            return 1;
        });
        // The first step runs once the display exists: the video driver's
        // libraries stay mapped from there, so that the leak checker can
        // read what they hold.
        SetCreationStep(
            "CConfigMgr",
            [] {
                tal::test::KeepLoadedLibraries();
                return CConfigMgr::CreateInstance();
            },
            CConfigMgr::DestroyInstance);
    }
    void TearDown() override {
        tal::platform::SetMessageBoxHandler(nullptr);
        ResetCreationSteps();
        ::unsetenv("XDG_CONFIG_HOME");
        tal::platform::ReloadRegistry();
    }
    bool Boxed(const std::string& text) const {
        for (const std::string& b : g_boxes)
            if (b == text) return true;
        return false;
    }

    tal::test::TempDir dir_{true};
};

TEST_F(StartupTest, WithoutALaunchWordTheLauncherIsNamed) {
    EXPECT_EQ(WinMain("-t:token tester01 A:Live"), 0);
    EXPECT_TRUE(Boxed("Error: Please run Talvenor.exe"));
}

TEST_F(StartupTest, AFailingCreationStepEndsStartUpWithItsName) {
    ASSERT_TRUE(SetCreationStep("CCooltimerMgr", [] { return false; }, {}));
    EXPECT_EQ(WinMain("1tal1"), 1);
    EXPECT_TRUE(Boxed("ERROR: CCooltimerMgr::CreateInstance()"));
    // The missing setup settings were written with their defaults.
    EXPECT_TRUE(ReadSetupRegistry());
}

TEST_F(StartupTest, ManagersAreMadeAndDestroyedInTheirOrders) {
    for (const CreationStep& step : std::vector<CreationStep>(GetCreationSteps())) {
        const std::string key = step.key;
        SetCreationStep(
            key,
            [key] {
                tal::test::KeepLoadedLibraries();
                g_created.push_back(key);
                return true;
            },
            [key] { g_destroyed.push_back(key); });
    }
    // The first mode ends the program at once.
    GetModeMgr().SetModeFactory([](int) {
        GetModeMgr().Quit();
        return new CMode;
    });
    ASSERT_EQ(WinMain("5ko5 Replay"), 0);

    std::vector<std::string> keys;
    for (const CreationStep& step : GetCreationSteps()) keys.push_back(step.key);
    EXPECT_EQ(keys.size(), 32u);
    EXPECT_EQ(g_created, keys);
    std::vector<std::string> expected = EarlyDestroyOrder();
    expected.push_back("CAsyncWorkMgr::Start");  // drains and stops the workers
    expected.insert(expected.end(), LateDestroyOrder().begin(), LateDestroyOrder().end());
    EXPECT_EQ(g_destroyed, expected);
    EXPECT_EQ(GetLoginStartState(), 29);
    for (const char* folder : {"savedata", "memo", "Replay", "Navigationdata"})
        EXPECT_TRUE(tal::platform::IsDirectory(folder)) << folder;
}

TEST_F(StartupTest, TheEmptyModeDrawsUntilQuit) {
    CEmptyMode::SetPresentHook([](CEmptyMode& mode) {
        static const char prefix[] = "shot/";
        if (mode.FramesDrawn() == 1) mode.SendMsg(68, reinterpret_cast<intptr_t>(prefix), 0, 0, 0);
        if (mode.FramesDrawn() == 3) SetQuitFlag();
    });
    GetModeMgr().SetModeFactory([](int type) { return new CEmptyMode(type); });
    EXPECT_EQ(WinMain("1tal1 Replay"), 0);
    CEmptyMode::SetPresentHook(nullptr);
    EXPECT_FALSE(GetModeMgr().IsRunning() && !IsQuitRequested());
    // The screenshot asked for in the first frame was written in the second.
    EXPECT_TRUE(tal::platform::PathExists("ScreenShot/shot_screen000.jpg"));
}

TEST(LoginStartState, Table) {
    const struct {
        int service, server;
        bool replay;
        int state;
    } cases[] = {{0, 1, false, 0}, {4, 1, false, 1}, {6, 0, false, 1}, {6, 1, false, 0},
                 {1, 0, false, 2}, {1, 5, false, 2}, {2, 1, false, 2}, {19, 1, false, 2},
                 {1, 1, false, 0}, {0, 0, true, 29}};
    for (const auto& c : cases) EXPECT_EQ(LoginStartState(c.service, c.server, c.replay), c.state);
}

TEST(RotateAIFolders, MovesOnlyWithBothFolders) {
    tal::test::TempDir dir(true);
    dir.Write("AI_patch/new.lua", "new");
    RotateAIFolders();  // no "AI": nothing moves
    EXPECT_TRUE(tal::platform::IsDirectory("AI_patch"));
    dir.Write("AI/old.lua", "old");
    dir.Write("AI_backup/older.lua", "older");
    RotateAIFolders();
    EXPECT_FALSE(tal::platform::IsDirectory("AI_patch"));
    EXPECT_EQ(dir.Read("AI/new.lua"), "new");
    EXPECT_EQ(dir.Read("AI_backup/old.lua"), "old");
    EXPECT_FALSE(tal::platform::PathExists("AI_backup/older.lua"));
}

}  // namespace
