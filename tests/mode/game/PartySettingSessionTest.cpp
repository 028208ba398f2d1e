// Party options and emotions end to end through the practice server: the
// options arrive at entry, the leader's change comes back and refreshes the
// open setting window, and an emotion asked for is shown over the player.
#include "GameModeSessionFixture.h"
#include "PracticePartySettings.h"
#include "support/SentIdRows.h"
#include "actor/CGameActor.h"
#include "app/CMode.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "ui/controls/UICheckBox.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIPartySettingWnd.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <memory>

namespace party_setting_session_test {

using tal::test::GameModeSession;

class PartySettingSession : public GameModeSession {
protected:
    void SetUp() override {
        GameModeSession::SetUp();
        UIWindowMgr::ResetInstance();
        RegisterCommonWindows();
    }
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        CGameState& state = GetGameState();
        state.m_partyLists.settings = {};
        state.ClearParty();
        state.m_effectWindowWords.partyWord = 0;
        GameModeSession::TearDown();
    }
};

TEST_F(PartySettingSession, TheLeadersChangeComesBackIntoTheWindow) {
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    CGameState& state = GetGameState();
    ASSERT_TRUE(RunUntil(*game, [&] { return state.GetPartyMemberCount() > 0; }));
    EXPECT_EQ(state.m_effectWindowWords.partyWord, 1) << "every practice player leads a party of one";
    auto* window = dynamic_cast<UIPartySettingWnd*>(UIWindowMgr::GetInstance().MakeWindow(53));
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->mode, UIPartySettingWnd::kModeParty);
    EXPECT_EQ(window->radios[0][0]->state, 1);
    // What OK asks the current mode after two radios were chosen (the window's own tests press them).
    static_cast<CMode&>(*game).SendMsg(259, 1, 1, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return state.m_partyLists.settings == std::array<int32_t, 3>{1, 1, 0}; }));
    // The answer refreshed the open window.
    ASSERT_EQ(UIWindowMgr::GetInstance().GetWindow(53), window);
    EXPECT_EQ(window->values, (std::array<int32_t, 3>{1, 1, 0}));
    EXPECT_EQ(window->radios[0][0]->state, 0);
    EXPECT_EQ(window->radios[0][1]->state, 1);
    EXPECT_EQ(window->radios[1][1]->state, 1);
}

// The second map answers a change in the older form, which tells the
// experience sharing alone: the window's first choice follows it.
TEST_F(PartySettingSession, TheOlderMapTellsTheSharingInItsOlderForm) {
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    game = ThroughTheGate(std::move(game));
    ASSERT_TRUE(game) << "through the gate";
    CGameState& state = GetGameState();
    auto* window = dynamic_cast<UIPartySettingWnd*>(UIWindowMgr::GetInstance().MakeWindow(53));
    ASSERT_NE(window, nullptr);
    static_cast<CMode&>(*game).SendMsg(259, 1, 1, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return state.m_partyLists.settings[0] == 1 && window->values[0] == 1; }));
    EXPECT_EQ(window->radios[0][1]->state, 1);
    tal::test::ExpectTableRowsSent(f.server, "party options changed on the second map (the older form)");
    game->Exit();
}

TEST_F(PartySettingSession, AnEmotionIsShownOverThePlayer) {
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    ASSERT_TRUE(game->world && game->world->player);
    CGameActor* player = game->world->player->AsActor();
    ASSERT_NE(player, nullptr);
    const size_t before = player->followers.size();
    static_cast<CMode&>(*game).SendMsg(31, 3, 0, 0, 0);
    EXPECT_EQ(game->emotionPending, 1);
    ASSERT_TRUE(RunUntil(*game, [&] { return player->followers.size() > before; }));
}

}  // namespace party_setting_session_test
