// Start-up with the program's own creation steps: the managers the windows
// and controls reach exist while a mode runs and are gone afterwards.
#include "mode/game/ProgramManagers.h"

#include "actor/CSignBoardMgr.h"
#include "actor/CUIResourceMgr.h"
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "app/ClientInfo.h"
#include "app/CreateInstances.h"
#include "app/SetupSettings.h"
#include "app/WinMain.h"
#include "contents/asyncwork/ClientAsyncWorks.h"
#include "contents/quest/CRenewQuestMgr.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/CEffectMgr.h"
#include "effect/object/EffectToolHooks.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "script/CLuaMgr.h"
#include "script/MainLuaMgr.h"
#include "support/GlTestDevice.h"
#include "support/TempDir.h"
#include "ui/controls/text/CTagMgr.h"
#include "ui/windows/guild_party_mail/mail/CTadexSystemMgr.h"
#include "world/EffectHost.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Seen {
    bool tags = false, effects = false, signBoards = false, works = false, effectSeam = false, pools = false;
    // The skill effects answer from their lifetime table (id 164 lives practically forever).
    bool skillSeam = false;
    bool quests = false;
    bool mail = false;
    bool uiResources = false;
};
Seen g_seen;
std::vector<std::string> g_boxes;
// The effect-tool setters on the main Lua state are the effect objects'
// own: the stubs refuse a call without numbers, they find no effect.
bool g_toolSettersInPlace = false;

// The whole program runs inside a test process that also runs game-mode
// sessions: it starts without what a session made on first use and leaves
// no start-up configuration behind for the next session's login.
struct ProgramRunScope {
    ProgramRunScope() {
        if (const char* home = std::getenv("XDG_CONFIG_HOME")) configHome = home;
    }
    ~ProgramRunScope() {
        GetClientInfo() = {};
        LoadClientInfo("no-such-clientinfo.xml");
        if (configHome) ::setenv("XDG_CONFIG_HOME", configHome->c_str(), 1);
        else ::unsetenv("XDG_CONFIG_HOME");
        tal::platform::ReloadRegistry();
        GetModeMgr() = CModeMgr();
    }
    std::optional<std::string> configHome;
};

TEST(ProgramManagersTest, TheProgramsStepsMakeTheManagersAModeUses) {
    tal::test::TempDir dir(true);
    ProgramRunScope scope;
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    ::setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
    tal::platform::ReloadRegistry();
    GetModeMgr() = CModeMgr();
    ClearQuitFlag();
    dir.Write("data/clientinfo.xml",
              "<clientinfo><servicetype>korea</servicetype><servertype>primary</servertype>"
              "<connection><address>127.0.0.1</address><port>6900</port></connection></clientinfo>");
    g_boxes.clear();
    tal::platform::SetMessageBoxHandler([](const std::string& caption, const std::string& text, int) {
        g_boxes.push_back(caption + ": " + text);
        return 1;
    });

    ResetCreationSteps();
    tal::InstallManagersAboveTheShell();
    // Sessions earlier in this process made some managers on first use;
    // the program makes each of them itself.
    DestroyEarlyInstances();
    DestroyLateInstances();
    // Only the leak checker's hold on the video libraries is added to the
    // shell's first step; every other step is the program's own.
    SetCreationStep(
        "CConfigMgr",
        [] {
            tal::test::KeepLoadedLibraries();
            return CConfigMgr::CreateInstance();
        },
        CConfigMgr::DestroyInstance);
    g_seen = {};
    GetModeMgr().SetModeFactory([](int) {
        g_seen = {CTagMgr::GetInstance() != nullptr, CEffectMgr::GetInstance() != nullptr,
                  CSignBoardMgr::GetInstance() != nullptr, InstanceCAsyncWorkMgr() != nullptr,
                  tal::GetEffectHost().IsRegistered(974), CEffectMemoryMgr::GetInstance() != nullptr,
                  tal::GetEffectHost().GetLifeTime(164) == 999999999};
        g_seen.quests = CRenewQuestMgr::GetInstance() != nullptr;
        g_seen.mail = CTadexSystemMgr::GetInstance() != nullptr;
        g_seen.uiResources = CUIResourceMgr::GetInstance() != nullptr;
        CLuaMgr* lua = GetMainLuaMgr();
        g_toolSettersInPlace = lua && luaL_dostring(lua->GetState(), "SetEmitterInfo() SetEZ2STRInfo()") == 0;
        GetModeMgr().Quit();
        return new CMode;
    });
    EXPECT_EQ(WinMain("5ko5 Replay"), 0);

    // Tables missing from this bare folder are only reported; no step failed.
    for (const std::string& box : g_boxes) EXPECT_NE(box.rfind("ERROR:", 0), 0u) << box;
    EXPECT_TRUE(g_seen.tags);
    EXPECT_TRUE(g_seen.effects);
    EXPECT_TRUE(g_seen.signBoards);
    EXPECT_TRUE(g_seen.works);
    EXPECT_TRUE(g_seen.effectSeam) << "the world launches through the effect manager";
    EXPECT_TRUE(g_seen.pools);
    EXPECT_TRUE(g_seen.skillSeam) << "actors launch skill effects";
    EXPECT_TRUE(g_seen.quests);
    EXPECT_EQ(CRenewQuestMgr::GetInstance(), nullptr);
    EXPECT_TRUE(g_seen.mail);
    EXPECT_EQ(CTadexSystemMgr::GetInstance(), nullptr);
    EXPECT_TRUE(g_seen.uiResources);
    EXPECT_EQ(CUIResourceMgr::GetInstance(), nullptr);
    EXPECT_EQ(tal::GetEffectHost().GetLifeTime(164), 100) << "the seam left with the manager";
    EXPECT_EQ(CTagMgr::GetInstance(), nullptr);
    EXPECT_EQ(CEffectMgr::GetInstance(), nullptr);
    EXPECT_FALSE(tal::GetEffectHost().IsRegistered(974));
    EXPECT_EQ(CEffectMemoryMgr::GetInstance(), nullptr);
    EXPECT_TRUE(g_toolSettersInPlace);
    tal::efftool::UninstallEffectToolHooks();

    tal::platform::SetMessageBoxHandler(nullptr);
    ResetCreationSteps();
}

}  // namespace
