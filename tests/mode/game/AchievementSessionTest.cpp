// An achievement end to end through the practice server: entering the map
// completes the meadow achievement, the achievement window shows it with
// its reward waiting, and the claim puts a tonic in the bag and hides the
// button.
#include "GameModeSessionFixture.h"
#include "SampleAchievements.h"
#include "SampleScripts.h"
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "foundation/ByteWriter.h"
#include "gamestate/GameStateHost.h"
#include "mode/game/CGameMode.h"
#include "mode/game/GameModeHosts.h"
#include "network/CConnection.h"
#include "script/CAchievementMgr.h"
#include "script/ItemInfo.h"
#include "ui/controls/UIButton.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/achievement/AchievementWindows.h"
#include "ui/windows/progress_events_options/achievement/UIAchViewWnd.h"
#include "ui/windows/progress_events_options/achievement/UIAchievementWnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace achievement_session_test {

using tal::test::GameModeSession;

// The practice bag holds 12 tonics at index 2; the meadow's reward is one more.
constexpr int32_t kTonicIndex = 2;
constexpr int32_t kMeadow = tal::tools::kSampleAchMeadowEntry;

class AchievementSession : public GameModeSession {
protected:
    void SetUp() override {
        GameModeSession::SetUp();
        UIWindowMgr::ResetInstance();
        RegisterAchievementWindows();
        const std::string rows = tal::tools::BuildSampleScripts().at("System/Achievement_list.lub");
        dir.Write("System/Achievement_list.lub", std::vector<uint8_t>(rows.begin(), rows.end()));
        CAchievementMgr::DestroyInstance();
        ASSERT_TRUE(CAchievementMgr::CreateInstance());
        tal::SetGameStateHost(&stateHost);
    }
    void TearDown() override {
        LeaveProgramConnection();
        tal::SetGameStateHost(nullptr);
        GetGameState().m_achievements = AchievementState{};
        CAchievementMgr::DestroyInstance();
        GameModeSession::TearDown();
    }
    static int Held(int32_t index) {
        ItemInfo item;
        GetGameState().GetInventoryItemByIndex(item, index);
        return item.count;
    }
    static void SendClaim() {
        tal::ByteWriter claim;
        claim.U16(0x0A25);
        claim.U32(static_cast<uint32_t>(kMeadow));
        const std::vector<uint8_t> bytes = claim.Bytes();
        ASSERT_TRUE(CTalConnection::GetInstance().Send(static_cast<int>(bytes.size()), bytes.data()));
    }
    tal::GameModeStateHost stateHost;
};

TEST_F(AchievementSession, TheMeadowRewardIsClaimedFromTheDetailView) {
    std::unique_ptr<CGameMode> game = EnterMapOnProgramConnection();
    ASSERT_TRUE(game && game->IsMapEntered());
    CGameState& state = GetGameState();
    ASSERT_TRUE(RunUntil(*game, [&] { return state.GetAchievementState(kMeadow).completed == 1; }));
    ASSERT_TRUE(RunUntil(*game, [&] { return Held(kTonicIndex) == 12; }));
    EXPECT_EQ(state.m_achievements.totals.a, 10u) << "the meadow's points";
    EXPECT_EQ(state.GetAchievementState(kMeadow).rewardFlag, 0);

    auto* window = dynamic_cast<UIAchievementWnd*>(UIWindowMgr::GetInstance().MakeWindow(270));
    ASSERT_NE(window, nullptr);
    window->ShowAchievement(kMeadow);
    UIAchViewWnd& view = *window->view;
    ASSERT_EQ(view.shownId, kMeadow);
    ASSERT_TRUE(view.receiveButton->shown);
    EXPECT_FALSE(view.receiveButton->disabled) << "completed, reward waiting";

    view.SendMsg(view.receiveButton, 6, UIAchViewWnd::kReceiveId);
    ASSERT_TRUE(RunUntil(*game, [&] { return state.GetAchievementState(kMeadow).rewardFlag == 1; }));
    ASSERT_TRUE(RunUntil(*game, [&] { return Held(kTonicIndex) == 13; }));
    EXPECT_FALSE(view.receiveButton->shown) << "the update hides the button";

    // A second claim is refused: the bag stays as it is.
    view.SendMsg(view.receiveButton, 6, UIAchViewWnd::kReceiveId);
    for (int i = 0; i < 20; ++i) Frame(*game);
    EXPECT_EQ(Held(kTonicIndex), 13);
}

// A claim is kept with the character: the next login lists the reward as
// taken, and claiming it there again pays nothing.
TEST_F(AchievementSession, AClaimedRewardStaysClaimedAtTheNextLogin) {
    CGameState& state = GetGameState();
    {
        std::unique_ptr<CGameMode> game = EnterMapOnProgramConnection();
        ASSERT_TRUE(game && game->IsMapEntered());
        ASSERT_TRUE(RunUntil(*game, [&] { return state.GetAchievementState(kMeadow).completed == 1; }));
        ASSERT_TRUE(RunUntil(*game, [&] { return Held(kTonicIndex) == 12; }));
        SendClaim();
        ASSERT_TRUE(RunUntil(*game, [&] { return Held(kTonicIndex) == 13; }));
        // The game goes before the windows its actors hold.
        SetGameMode(nullptr);
        GetModeMgr().SetCurMode(nullptr, 0);
        game.reset();
        LeaveProgramConnection();
    }
    state.m_achievements = AchievementState{};
    RegisterAchievementWindows();

    std::unique_ptr<CGameMode> game = EnterMapOnProgramConnection();
    ASSERT_TRUE(game && game->IsMapEntered());
    ASSERT_TRUE(RunUntil(*game, [&] { return state.GetAchievementState(kMeadow).completed == 1; }));
    EXPECT_EQ(state.GetAchievementState(kMeadow).rewardFlag, 1) << "the list tells the reward is taken";
    ASSERT_TRUE(RunUntil(*game, [&] { return Held(kTonicIndex) == 13; })) << "the bag came back with the reward in it";

    auto* window = dynamic_cast<UIAchievementWnd*>(UIWindowMgr::GetInstance().MakeWindow(270));
    ASSERT_NE(window, nullptr);
    window->ShowAchievement(kMeadow);
    EXPECT_FALSE(window->view->receiveButton->shown) << "nothing left to receive";

    // The server refuses a claim sent all the same.
    SendClaim();
    for (int i = 0; i < 20; ++i) Frame(*game);
    EXPECT_EQ(Held(kTonicIndex), 13);
}

}  // namespace achievement_session_test
