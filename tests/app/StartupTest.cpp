/*
 * Runs the whole program start and end inside the test process by calling WinMain with a command
 * line, then checks message boxes, managers, folders and settings. Start-up walks a process-wide
 * table of named steps, each with a create and a destroy function; tests swap entries with
 * SetCreationStep before the call. Between creation and destruction the mode manager runs modes
 * from a factory the test supplies, which must lead to a quit or WinMain would not return.
 * Handlers and steps report through globals that SetUp empties. The last tests call the
 * login-state and folder-rotation functions directly.
 */
#include "app/CEmptyMode.h"
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "app/CreateInstances.h"
#include "app/SetupSettings.h"
#include "app/WinMain.h"
#include "platform/Fs.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "foundation/NMessageMgr.h"
#include "platform/Semaphore.h"
#include "support/FakeAsyncWorks.h"
#include "support/GlTestDevice.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <unistd.h>

namespace {

std::vector<std::string> g_startupBoxes;
std::vector<std::string> g_created;
std::vector<std::string> g_destroyed;

// A working folder with a start-up configuration, a private registry and no display.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("ALSOFT_DRIVERS", "null", 1);
        ::setenv("XDG_CONFIG_HOME", dir_.Path().c_str(), 1);
        // Comes after the environment changes, so that the registry is read again from the
        // temporary folder and not from the user's own settings.
        tal::platform::ReloadRegistry();
        // A quit from the previous test's run would otherwise end this one early.
        GetModeMgr() = CModeMgr();
        ClearQuitFlag();
        dir_.Write("data/clientinfo.xml",
                   "<clientinfo><servicetype>korea</servicetype><servertype>primary</servertype>"
                   "<connection><address>127.0.0.1</address><port>6900</port></connection></clientinfo>");
        g_startupBoxes.clear();
        g_created.clear();
        g_destroyed.clear();
        // Answers each box with 1 at once, so WinMain does not wait for a user. Caption and text
        // are joined: "Error" and "Please run Talvenor.exe" become one string for Boxed to compare
        // whole.
        tal::platform::SetMessageBoxHandler([](const std::string& caption, const std::string& text, int) {
            g_startupBoxes.push_back(caption + ": " + text);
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
        // Steps set by a test may capture its locals by reference, so they must not stay in the
        // table for the next one.
        ResetCreationSteps();
    }
    bool Boxed(const std::string& text) const {
        for (const std::string& b : g_startupBoxes)
            if (b == text) return true;
        return false;
    }

    tal::test::TempDir dir_{true};
};

TEST_F(StartupTest, WithoutALaunchWordTheLauncherIsNamed) {
    // A missing launch word ends with 0 after the box, while a failed creation step ends with 1.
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

// Every step records its key when it makes and when it destroys; the
// message registry is made for real when asked (asynchronous work needs it).
void RecordEveryStep(bool realMessages) {
    // Walks a copy, because SetCreationStep changes the table the loop would otherwise be reading.
    // The key is copied into a string as well, since the lambdas keep it after the loop.
    for (const CreationStep& step : std::vector<CreationStep>(GetCreationSteps())) {
        const std::string key = step.key;
        const bool real = realMessages && key == "NMessageMgr";
        SetCreationStep(
            key,
            [key, real] {
                tal::test::KeepLoadedLibraries();
                g_created.push_back(key);
                // A step that makes nothing still reports success; a false here would end start-up
                // with an error box.
                return !real || NMessageMgr::CreateInstance();
            },
            [key, real] {
                g_destroyed.push_back(key);
                if (real) NMessageMgr::DestroyInstance();
            });
    }
}

TEST_F(StartupTest, ManagersAreMadeAndDestroyedInTheirOrders) {
    RecordEveryStep(false);
    // The first mode ends the program at once.
    GetModeMgr().SetModeFactory([](int) {
        // Quits while the mode is still being made, so the loop has nothing more to do once it
        // gets it.
        GetModeMgr().Quit();
        return new CMode;
    });
    ASSERT_EQ(WinMain("5ko5 Replay"), 0);

    const std::vector<std::string> made = {
        "CConfigMgr",       "CReassemblyPacketMgr", "CEffectMgr",           "CEffectMemoryMgr",
        "CEntryQueueMgr",   "CTimeScheduler",       "CUIResourceMgr",       "CTownInfoMgr",
        "CCooltimerMgr",    "CRenewQuestMgr",       "CClanInfoMgr",         "CChampionMonsterMgr",
        "CMapPropertyMgr",  "MapInformation",       "CTadexSystemMgr",      "CRoulletteMgr",
        "CCURLMgr",         "CAccountLinkedUserDataMgr", "CCharacterLinkedUserDataMgr", "CTwitterDataMgr",
        "NMessageMgr",      "CAsyncWorkMgr",        "CAsyncWorkMgr::Start", "CWhisperBlockMgr",
        "CPlayerNameDictionary", "CGuildMgr",       "CEmblemDataMgr",       "CTagMgr",
        "CConnectSnsMgr",   "CSignBoardMgr",        "CAdventurerAgencyMgr", "UIRequestJoinPartyMgr"};
    EXPECT_EQ(g_created, made);
    // The workers are drained and stopped before any manager their
    // completions reach goes; then the six that go first, then the rest.
    const std::vector<std::string> destroyed = {
        "CAsyncWorkMgr::Start",
        "CSignBoardMgr", "CConnectSnsMgr", "CTagMgr", "CEmblemDataMgr", "CGuildMgr", "CPlayerNameDictionary",
        "CWhisperBlockMgr", "CAsyncWorkMgr", "NMessageMgr", "CAccountLinkedUserDataMgr",
        "CCharacterLinkedUserDataMgr", "CTwitterDataMgr", "CCURLMgr", "CRoulletteMgr", "CTadexSystemMgr",
        "CMapPropertyMgr", "CChampionMonsterMgr", "CClanInfoMgr", "CRenewQuestMgr", "CCooltimerMgr",
        "CTownInfoMgr", "CUIResourceMgr", "CTimeScheduler", "CEntryQueueMgr", "CEffectMemoryMgr", "CEffectMgr",
        "CReassemblyPacketMgr", "CConfigMgr", "CAdventurerAgencyMgr", "UIRequestJoinPartyMgr"};
    // Not the plain reverse of creation: the three user-data managers go in the order they were
    // made, the last two made go last, and MapInformation records no destruction. A new step
    // therefore needs its own place in both lists.
    EXPECT_EQ(g_destroyed, destroyed);
    // The Replay word gives 29, as in the replay row of the LoginStartState table.
    EXPECT_EQ(GetLoginStartState(), 29);
    for (const char* folder : {"savedata", "memo", "Replay", "Navigationdata"})
        EXPECT_TRUE(tal::platform::IsDirectory(folder)) << folder;
}

// The save hook is a plain function and cannot capture the test's semaphore, so it reaches it
// through this pointer.
tal::platform::Semaphore* g_saveGate = nullptr;

// A settings save that finishes only once shut-down has begun.
bool SaveAfterGate(NAsyncWork&) {
    // Holds the worker until the shut-down callback releases the gate.
    g_saveGate->Wait();
    return false;
}

// A save still running when the mode loop ends completes during the
// shut-down's bounded wait, woken by its completion rather than a pause,
// while every manager a completion reaches still exists.
TEST_F(StartupTest, PendingCompletionsRunBeforeTheManagersTheyUseGo) {
    using tal::test::FakeAsyncWorkMgr;
    using Save = tal::test::FakeAsyncWorks::AccountLinkedUserDataSave;
    tal::test::FakeAsyncWorks::ResetAll();
    tal::platform::Semaphore gate;
    g_saveGate = &gate;
    g_destroyed.clear();
    // Has to come before the two steps below, since it replaces the whole table and would
    // overwrite them.
    RecordEveryStep(true);
    SetCreationStep(
        "CAsyncWorkMgr", [] { return FakeAsyncWorkMgr::CreateInstance(2); }, FakeAsyncWorkMgr::DestroyInstance);
    int polls = 0;
    SetCreationStep(
        "CAsyncWorkMgr::Start", [] { return FakeAsyncWorkMgr::GetInstance()->Start(); },
        [&polls] {
            // The callback returns true while work is pending, which keeps ShutDown waiting. The
            // first call opens the gate and finds no completion yet; the second finds it, notes it
            // and returns false. That makes the two polls checked below.
            FakeAsyncWorkMgr::ShutDown([&polls] {
                if (++polls == 1) g_saveGate->Release(1);  // the save finishes while shut-down waits
                const bool pending = tal::test::FakeCompletions().empty();
                if (!pending) g_destroyed.push_back("save completed");
                return pending;
            });
            g_destroyed.push_back("workers stopped");
        });
    GetModeMgr().SetModeFactory([](int) {
        // The hook is set before the work is posted, so the worker cannot start without it.
        // Posting from the factory means the creation steps have run, and quitting at once leaves
        // the save blocked when shut-down begins.
        Save::onRun = SaveAfterGate;
        FakeAsyncWorkMgr::GetInstance()->PostAccountLinkedUserDataSave(1, "a", "b", "c", "d");
        GetModeMgr().Quit();
        return new CMode;
    });
    const auto before = std::chrono::steady_clock::now();
    ASSERT_EQ(WinMain("5ko5 Replay"), 0);
    // Woken by the completion: well inside the 3 s bound.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(10));
    EXPECT_EQ(polls, 2);
    ASSERT_GE(g_destroyed.size(), 3u);
    EXPECT_EQ(g_destroyed[0], "save completed");
    EXPECT_EQ(g_destroyed[1], "workers stopped");
    // The search starts at the third entry, so a manager destroyed before the workers stopped
    // would not be found.
    for (const char* manager : {"CTagMgr", "CEmblemDataMgr", "CGuildMgr", "CPlayerNameDictionary"})
        EXPECT_NE(std::find(g_destroyed.begin() + 2, g_destroyed.end(), manager), g_destroyed.end()) << manager;
    EXPECT_EQ(FakeAsyncWorkMgr::GetInstance(), nullptr);
    tal::test::FakeAsyncWorks::ResetAll();
    g_saveGate = nullptr;
}

TEST_F(StartupTest, TheEmptyModeDrawsUntilQuit) {
    CEmptyMode::SetPresentHook([](CEmptyMode& mode) {
        // Static, because the message passes a bare pointer and the picture is written a frame
        // later, after this hook has returned. The slash becomes an underscore in the file name:
        // "shot/" gives shot_screen000.jpg.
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

// Services 1 and 6 depend on the server too: service 1 gives 2 with server 0 or 5 but 0 with
// server 1, and service 6 gives 1 with server 0 but 0 with server 1.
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
    // With both folders present, AI becomes AI_backup and AI_patch becomes AI. The former backup
    // is replaced, not merged, so older.lua is gone.
    RotateAIFolders();
    EXPECT_FALSE(tal::platform::IsDirectory("AI_patch"));
    EXPECT_EQ(dir.Read("AI/new.lua"), "new");
    EXPECT_EQ(dir.Read("AI_backup/old.lua"), "old");
    EXPECT_FALSE(tal::platform::PathExists("AI_backup/older.lua"));
}

TEST(RotateAIFolders, ABackupThatIsALinkIsDroppedNotEmptied) {
    tal::test::TempDir dir(true);
    dir.Write("AI_patch/new.lua", "new");
    dir.Write("AI/old.lua", "old");
    dir.Write("elsewhere/keep.lua", "keep");
    // The target is relative to the link's own folder, so the link leads to the "elsewhere" beside
    // it.
    ASSERT_EQ(::symlink("elsewhere", "AI_backup"), 0);
    RotateAIFolders();
    // Shows that the link itself was removed; a delete that followed it would have taken keep.lua.
    EXPECT_EQ(dir.Read("elsewhere/keep.lua"), "keep");
    EXPECT_EQ(dir.Read("AI_backup/old.lua"), "old");
    EXPECT_EQ(dir.Read("AI/new.lua"), "new");
}

}  // namespace
