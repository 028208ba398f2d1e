// Guidance end to end: the practice server starts a navigation to a cell of
// its second map ("!navi"), the player walks through the gate, is guided on
// the far side with ground arrows and arrives near the goal.
#include "GameModeSessionFixture.h"
#include "PracticeNotices.h"
#include "SampleNaviGuideAssets.h"
#include "3dlib/renderer/CRenderer.h"
#include "support/GoldenImage.h"
#include "support/HeadlessFrame.h"
#include "support/ManualClock.h"
#include "PracticeServer.h"
#include "actor/CPlayer.h"
#include "mode/game/CGameMode.h"
#include "mode/game/GameModeServices.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/navigation/CNaviMgr.h"
#include "world/C3dGround.h"
#include "world/CView.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <list>
#include <map>
#include <memory>
#include <vector>
#include <string>

namespace navi_session_test {

using Server = tal::practice::PracticeServer;

bool SawLine(const std::string& text) {
    for (const auto& chat : UIWindowMgr::GetInstance().PendingChatLines())
        if (chat.text == text) return true;
    return false;
}

std::string NaviLine(int message) {
    std::string format = MsgStr(2315);
    return format.replace(format.find("%s"), 2, MsgStr(message));
}

class NaviSession : public tal::test::GameModeSession {
protected:
    void SetUp() override {
        GameModeSession::SetUp();
        std::map<std::string, std::vector<uint8_t>> arrows;
        tal::tools::AddSampleNaviGuideAssets(arrows);
        for (const auto& [name, bytes] : arrows) dir.Write(name, bytes);
        tal::InstallGameModeServices();
        // The two practice maps and the gate between them, as the navigation
        // scripts describe them.
        CNaviMgr& navi = CNaviMgr::GetInstance();
        CNavi_Map* first = new CNavi_Map(0, "sample", "Practice Meadow", 80, 80, 5001);
        CNavi_Map* second = new CNavi_Map(1, tal::tools::kSampleSecondMap, "Practice Vale", 80, 80, 5001);
        first->AddLink(new CNavi_Link(kNaviKindWarp, 0, "Far Field Gate", nullptr, Server::kPortalX, Server::kPortalY,
                                      first, second, Server::kArrivalX, Server::kArrivalY));
        navi.AddMap(first);
        navi.AddMap(second);
    }
    void TearDown() override {
        CNaviMgr& navi = CNaviMgr::GetInstance();
        navi.Reset(true);
        navi.OnRestart();
        navi.ClearNaviTables();
        tal::UninstallGameModeServices();
        UIWindowMgr::ResetInstance();
        GameModeSession::TearDown();
    }
};

TEST_F(NaviSession, TheServersNavigationGuidesThroughTheGateToArrival) {
    auto game = EnterMap();
    ASSERT_TRUE(game->IsMapEntered());
    CNaviMgr& navi = CNaviMgr::GetInstance();

    std::array<std::string, 3> texts{"!navi", "", ""};
    static_cast<CMode&>(*game).SendMsg(42, 0, reinterpret_cast<intptr_t>(&texts), 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return SawLine(NaviLine(2308)); }));
    EXPECT_TRUE(SawLine(MsgStr(2320)));  // through the warp to the next area
    EXPECT_EQ(navi.GetGuidanceState(), 2);
    ASSERT_EQ(navi.GetRouteLength(), 1);
    EXPECT_EQ(navi.GetRouteLink(0)->GetName(), "Far Field Gate");
    EXPECT_TRUE(navi.IsArrowOn());
    EXPECT_GE(navi.GetInMapPath().size(), 3u);
    ASSERT_TRUE(game->view->drawRoute);

    // Through the gate: the next mode's map set-up resumes the guidance.
    CGameObject* player = game->world->GetPlayer();
    player->SendMsg(nullptr, 91, Server::kPortalX, Server::kPortalY);
    ASSERT_TRUE(RunUntil(*game, [&] { return game->m_isRunning == 0; }));
    game->Exit();
    game.reset();
    game = std::make_unique<CGameMode>(f.connection);
    game->Init(tal::tools::kSampleSecondMap);
    ASSERT_TRUE(game->IsMapEntered());
    EXPECT_TRUE(SawLine(NaviLine(2313)));  // the goal is on this map: follow the arrows
    EXPECT_EQ(navi.GetGuidanceState(), 2);
    EXPECT_EQ(navi.GetRouteLength(), 0);
    EXPECT_TRUE(navi.IsArrowOn());
    EXPECT_TRUE(navi.IsFinalApproach());
    EXPECT_TRUE(navi.IsLocationMarkerOn());
    EXPECT_EQ(navi.GetGoalPos(), std::make_pair(tal::practice::kNaviGoalX, tal::practice::kNaviGoalY));
    const NaviPathCell last = navi.GetInMapPath().back();
    EXPECT_EQ(last.x, tal::practice::kNaviGoalX);
    EXPECT_EQ(last.y, tal::practice::kNaviGoalY);
    // The camera's scene drawing reaches the markers every frame.
    ASSERT_TRUE(game->view->drawRoute);
    game->view->drawRoute(Matrix{});

    // A walk that ends within five cells of the goal ends the guidance.
    player = game->world->GetPlayer();
    player->SendMsg(nullptr, 91, tal::practice::kNaviGoalX - 2, tal::practice::kNaviGoalY - 1);
    ASSERT_TRUE(RunUntil(*game, [&] { return SawLine(MsgStr(2309)); }));
    EXPECT_EQ(navi.GetGuidanceState(), 1);
    EXPECT_FALSE(navi.IsArrowOn());
    game->Exit();
}

// The arrows toward the gate on the ground around the player, headless: a
// cross-map step shows arrows only (the goal's marker is on the far map).
TEST_F(NaviSession, GroundArrowsDrawAsTheGolden) {
    tal::test::HeadlessDisplay screen(640, 480);
    ASSERT_TRUE(screen.Open());
    CRenderer& renderer = *screen.renderer;
    auto game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    CWorld& world = *game->world;
    CNaviMgr& navi = CNaviMgr::GetInstance();
    ASSERT_TRUE(navi.StartNavi({tal::tools::kSampleSecondMap, 0, 0, 1, tal::practice::kNaviGoalX,
                                tal::practice::kNaviGoalY, 0}));
    ASSERT_TRUE(navi.IsArrowOn());
    ASSERT_FALSE(navi.IsLocationMarkerOn());
    // Phase 4 of the second: every arrow in its dim colour.
    tal::test::ManualMillisecondClock clock(60450);

    CView& view = *game->view;
    float at[3] = {};
    ASSERT_TRUE(world.GetPlayer() && world.GetPlayer()->GetWorldPosition(at));
    view.target = view.destTarget = {at[0], at[1], at[2]};
    view.distance = view.destDistance = 300.0f;
    view.latitude = view.destLatitude = -45.0f;
    view.longitude = view.destLongitude = 0.0f;
    view.frameHadTick = 0;
    world.ground->waterFrame = -1;
    world.ground->wavePhase = 0;
    world.ground->AnimateWater();
    decltype(world.objects) actors;
    std::swap(actors, world.objects);
    renderer.backgroundColour = 0xFF6C90B8;
    renderer.ClearToBackgroundColour();
    ++renderer.framesTotal;
    view.Build();
    view.Draw();
    std::swap(actors, world.objects);
    ASSERT_TRUE(renderer.DrawScene());
    const tal::test::RgbImage frame = screen.ReadBack();
    EXPECT_EQ(renderer.Flip(false), 0);
    renderer.ClearRenderLists();
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "navi_ground_arrows", 3, 24));
    game->Exit();
    game.reset();
    CResMgr::GetInstance().UnloadAll();
    screen.Close();
}

}  // namespace navi_session_test
