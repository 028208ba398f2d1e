// What the timed jobs reach through the game mode's services.
#include "app/CModeMgr.h"
#include "foundation/CrashFacts.h"
#include "foundation/ScheduleServices.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/GameModeCrashFacts.h"
#include "mode/game/GameModeHosts.h"
#include "mode/game/GameModeServices.h"
#include "network/CConnection.h"
#include "resource/C3dAttr.h"
#include "app/CSoundMgr.h"
#include "support/ClipWriter.h"
#include "support/TempDir.h"
#include "ui/controls/CCreateLineInfo.h"
#include "ui/controls/UILinkRunner.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CGameObject.h"
#include "world/CView.h"
#include "world/CWorld.h"
#include "mode/game/QueuedConnection.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

// The quest window: keeps the quests it is told to show.
std::vector<intptr_t> g_shownQuests;
class QuestWindowProbe : public UIWindow {
public:
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) override {
        if (msg == 23) g_shownQuests.push_back(a);
        return 0;
    }
};

}  // namespace

// A quest link in a text opens the quest window at that quest through the
// current game mode; with none it does nothing.
TEST(GameModeServices, AQuestLinkOpensTheQuestWindow) {
    constexpr int kQuestWindow = 321;
    UIWindowMgr::ResetInstance();
    UIWindowMgr::RegisterWindowClass(kQuestWindow, [] { return new QuestWindowProbe; });
    g_shownQuests.clear();
    tal::InstallGameModeServices();
    RunLink(tagged::kQuest, {"4102"});
    EXPECT_EQ(UIWindowMgr::GetInstance().GetWindow(kQuestWindow), nullptr);

    tal::test::QueuedConnection queued;
    CGameMode mode(queued.connection);
    SetGameMode(&mode);
    RunLink(tagged::kQuest, {"4102"});
    SetGameMode(nullptr);
    tal::UninstallGameModeServices();
    RunLink(tagged::kQuest, {"4103"});  // uninstalled: nothing
    EXPECT_EQ(g_shownQuests, (std::vector<intptr_t>{4102}));
    UIWindowMgr::RegisterWindowClass(kQuestWindow, nullptr);
    UIWindowMgr::ResetInstance();
}

TEST(GameModeServices, ReachTheCurrentGameModeAndTheCompanions) {
    tal::InstallGameModeServices();
    tal::ScheduleServices& services = tal::GetScheduleServices();
    EXPECT_FALSE(services.IsGameModeCurrent());
    services.SendGameModeMsg(184, 1);  // no game mode: nothing happens

    tal::test::QueuedConnection queued;
    CGameMode mode(queued.connection);
    SetGameMode(&mode);
    EXPECT_TRUE(services.IsGameModeCurrent());
    services.SendGameModeMsg(184, 1);
    EXPECT_EQ(queued.Sent(), (std::vector<uint8_t>{0x2D, 0x02, 0x00, 0x00, 0x01}));
    SetGameMode(nullptr);

    GetGameState().m_companions.homun.id = 7;
    GetGameState().m_companions.homun.values[HomunculusBlock::kHunger] = 42;
    EXPECT_TRUE(services.GetHomunState().present);
    EXPECT_EQ(services.GetHomunState().hunger, 42);
    GetGameState().m_companions.homun.id = -1;
    EXPECT_FALSE(services.GetHomunState().present);
    tal::UninstallGameModeServices();
}

// The crash report names the map only while the game mode is current; the
// texts arrive in the service's code page and are kept whole in UTF-8.
TEST(GameModeServices, TheCrashReportReadsTheEnteredMapAndTheJob) {
    tal::InstallGameModeServices();
    // "\xB0\xA1" is one two-byte character of the home code page.
    std::string longName;
    for (int i = 0; i < 60; ++i) longName += "\xB0\xA1";
    tal::GetGameModeCrashFacts().OnMapEntered("frost.rsw", 17, 23, longName);
    tal::CrashFacts facts;
    tal::GatherCrashFacts(facts);
    EXPECT_FALSE(facts.inMap) << "no game mode";
    const std::string job = facts.jobName;
    EXPECT_EQ(job.size(), 93u) << "31 whole three-byte characters";
    EXPECT_EQ(job.substr(0, 3), "\xEA\xB0\x80");

    tal::test::QueuedConnection queued;
    CGameMode mode(queued.connection);
    SetGameMode(&mode);
    tal::GatherCrashFacts(facts);
    EXPECT_TRUE(facts.inMap);
    EXPECT_STREQ(facts.mapName, "frost.rsw");
    EXPECT_EQ(facts.cellX, 17);
    EXPECT_EQ(facts.cellY, 23);
    SetGameMode(nullptr);
    tal::UninstallGameModeServices();
    tal::GatherCrashFacts(facts);
    EXPECT_STREQ(facts.jobName, "") << "uninstalled";
}

// The ground grid stands on the current map's attribute grid under the game
// mode's camera; without a game mode or a map it has neither.
TEST(GameModeServices, TheGroundGridReadsTheCurrentMap) {
    tal::InstallGameModeServices();
    tal::GameModeGroundGrid source;
    float height = 1.0f;
    EXPECT_EQ(source.ViewMatrix(), nullptr);
    EXPECT_FALSE(source.GroundHeight(0, 0, height));

    tal::test::QueuedConnection queued;
    CGameMode mode(queued.connection);
    SetGameMode(&mode);
    EXPECT_EQ(source.ViewMatrix(), &mode.view->viewMatrix);
    EXPECT_FALSE(source.GroundHeight(0, 0, height)) << "no map";
    C3dAttr grid;
    grid.SetSize(4, 4);
    for (AttrCell& cell : grid.cells) cell.h[0] = cell.h[1] = cell.h[2] = cell.h[3] = -7.5f;
    CWorld world;
    world.attr = &grid;
    mode.world = &world;
    ASSERT_TRUE(source.GroundHeight(0, 0, height));
    EXPECT_EQ(height, -7.5f);
    mode.world = nullptr;
    world.attr = nullptr;
    SetGameMode(nullptr);
    tal::UninstallGameModeServices();
}

// A ".bik" texture takes the frame size of that movie among the current
// world's videos; the world's tick sets each movie's sound by the player's
// distance to the places that show it.
TEST(GameModeServices, VideoTexturesOfTheCurrentWorld) {
    tal::test::TempDir dir(true);
    ASSERT_TRUE(tal::test::WriteTestClip(dir.Path() + "/clip.avi", 32, 24, 3, 25));
    std::ifstream in(dir.Path() + "/clip.avi", std::ios::binary);
    dir.Write("data/video/falls.bik", std::string(std::istreambuf_iterator<char>(in), {}));
    uint32_t width = 0, height = 0;
    EXPECT_FALSE(tal::GameModeVideoSize("falls.bik", width, height)) << "no game mode";

    tal::test::QueuedConnection queued;
    CGameMode mode(queued.connection);
    SetGameMode(&mode);
    CWorld world;
    world.videoTextures = std::make_unique<CVideoTextureMgr>();
    mode.world = &world;
    ASSERT_TRUE(tal::GameModeVideoSize("falls.bik", width, height));
    EXPECT_EQ(width, 32u);
    EXPECT_EQ(height, 24u);
    EXPECT_FALSE(tal::GameModeVideoSize("absent.bik", width, height));

    struct Spot : CGameObject {
        bool GetWorldPosition(float out[3]) const override {
            out[0] = 90.0f, out[1] = out[2] = 0.0f;
            return true;
        }
    } spot;
    CVideoTextureMgr::Entry* falls = world.videoTextures->Get("falls.bik", 1);
    ASSERT_NE(falls, nullptr);
    world.videoTextures->AddPosition(falls, 100.0f, 0.0f, 0.0f);
    const int untouched = falls->video.GetVolume();
    world.UpdateVideoTextures();
    EXPECT_EQ(falls->video.GetVolume(), untouched) << "no player: the sound stays";
    world.player = &spot;
    world.UpdateVideoTextures();
    const int effectVolume = CSoundMgr::GetInstance() ? CSoundMgr::GetInstance()->GetEffectVolume() : 0;
    EXPECT_EQ(falls->video.GetVolume(), CVideoTextureMgr::DistanceVolume(10.0f, falls->soundRange, effectVolume));
    world.player = nullptr;
    mode.world = nullptr;
    SetGameMode(nullptr);
}
