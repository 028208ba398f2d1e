// The player's death and the way back: the death notice for the player
// offers the rebirth window, getting up takes it away, and against the
// practice server "!fall" kills the player and the restart at the save point
// brings it back whole.
#include "GameModeSessionFixture.h"
#include "SampleMap.h"
#include "actor/CPlayer.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "network/CConnection.h"
#include "network/CReplayMgr.h"
#include "network/GamePackets.h"
#include "resource/C3dAttr.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/occasions/OccasionWindows.h"
#include "ui/windows/occasions/UIRebirthWnd.h"
#include "ui/windows/shortcut/UIEscOptionWnd.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace rebirth_session_test {

// Checks how a death notice, a get-up notice and the replay flag decide whether the player counts
// as dead and whether the rebirth window is open. The fixture wires a bare mode, world and grid
// together by raw pointers and feeds packets straight to the dispatcher, without a server. The
// last test uses the session fixture instead and follows one death through a restart into a second
// game mode. Both kinds share the global game state and the window manager, so each starts by
// resetting the windows.
class RebirthWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIWindowMgr::ResetInstance();
        RegisterOccasionWindows();
        grid.SetSize(10, 10);
        world.attr = &grid;
        mode.world = &world;
        world.CreatePlayer();
        // Packets naming 4100 concern the player; the tests use 4101 for somebody else.
        GetGameState().m_identity.accountId = 4100;
    }
    // Runs even when an ASSERT ends a test early, so the global replay flag cannot leak into the
    // next test. The pointers are cleared before the members are destroyed, mode first.
    void TearDown() override {
        g_replayPlaying = 0;
        world.ClearObjects();
        world.player = nullptr;
        mode.world = nullptr;
        UIWindowMgr::RegisterWindowClass(UIRebirthWnd::kWindowId, nullptr);
        UIWindowMgr::ResetInstance();
    }
    bool Dispatch(const std::vector<uint8_t>& packet) {
        return mode.DispatchPacket(packet.data(), static_cast<int>(packet.size()));
    }
    // Packet 0x0148, low byte first: the id in four bytes, then two zero bytes. For 4100 (0x1004)
    // the id bytes are 04 10 00 00.
    static std::vector<uint8_t> GetUp(uint32_t id) {
        return {0x48, 0x01, static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id >> 16),
                static_cast<uint8_t>(id >> 24), 0, 0};
    }
    // Looks the window up afresh at each call, so no test keeps a pointer to a window that has
    // since closed.
    static UIWindow* Rebirth() { return UIWindowMgr::GetInstance().GetWindow(UIRebirthWnd::kWindowId); }

    C3dAttr grid;
    CWorld world;
    CTalConnection connection;
    // Declared after the connection because it is constructed from it.
    CGameMode mode{connection};
};

TEST_F(RebirthWorldTest, ThePlayersDeathOffersTheRebirthWindowAndGettingUpTakesItAway) {
    ASSERT_TRUE(Dispatch(tal::net::BuildActorVanish(4101, 1)));
    EXPECT_FALSE(mode.IsPlayerDead()) << "another actor's death";
    EXPECT_EQ(Rebirth(), nullptr);
    // The second argument decides: with 3 the same account stays alive, with 1 below it dies.
    ASSERT_TRUE(Dispatch(tal::net::BuildActorVanish(4100, 3)));
    EXPECT_NE(world.GetPlayer(), nullptr) << "the player never leaves its own sight";
    EXPECT_FALSE(mode.IsPlayerDead());

    ASSERT_TRUE(Dispatch(tal::net::BuildActorVanish(4100, 1)));
    EXPECT_TRUE(mode.IsPlayerDead());
    EXPECT_NE(Rebirth(), nullptr);
    EXPECT_EQ(UIEscOptionWnd::CurrentLayoutKind(), UIEscOptionWnd::kAlive) << "no mode current: alive";

    ASSERT_TRUE(Dispatch(GetUp(4101)));
    EXPECT_NE(Rebirth(), nullptr) << "someone else got up";
    ASSERT_TRUE(Dispatch(GetUp(4100)));
    EXPECT_FALSE(mode.IsPlayerDead());
    EXPECT_EQ(Rebirth(), nullptr);
}

TEST_F(RebirthWorldTest, TheEscapeMenuReadsThePlayersLifeFromTheMode) {
    // The layout is asked for without an argument, so the mode must be made current first.
    SetGameMode(&mode);
    EXPECT_EQ(UIEscOptionWnd::CurrentLayoutKind(), UIEscOptionWnd::kAlive);
    world.GetPlayer()->AsActor()->state = CGameActor::kDead;
    EXPECT_EQ(UIEscOptionWnd::CurrentLayoutKind(), UIEscOptionWnd::kDead) << "nothing in the bag revives";
    SetGameMode(nullptr);
}

TEST_F(RebirthWorldTest, AReplaysDeathOffersNothing) {
    // Set before the dispatch, since the flag matters while the notice is handled.
    g_replayPlaying = 1;
    ASSERT_TRUE(Dispatch(tal::net::BuildActorVanish(4100, 1)));
    EXPECT_TRUE(mode.IsPlayerDead());
    EXPECT_EQ(Rebirth(), nullptr);
}

using tal::test::GameModeSession;

TEST_F(GameModeSession, APracticeFallOffersTheRebirthWindowAndTheSavePointBringsThePlayerBack) {
    UIWindowMgr::ResetInstance();
    RegisterOccasionWindows();
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    CGameState& state = GetGameState();
    // Waits for the server's value; a fullHp of 0 would make the final comparison meaningless.
    ASSERT_TRUE(RunUntil(*game, [&] { return state.m_identity.statusParams[5] > 0; }));
    const int32_t fullHp = state.m_identity.statusParams[5];

    std::array<std::string, 3> texts{"!fall", "", ""};
    CMode& asMode = *game;  // as the windows reach it
    asMode.SendMsg(42, 0, reinterpret_cast<intptr_t>(&texts), 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return game->IsPlayerDead(); }));
    EXPECT_EQ(state.m_identity.statusParams[5], 0);
    UIWindow* rebirth = UIWindowMgr::GetInstance().GetWindow(UIRebirthWnd::kWindowId);
    ASSERT_NE(rebirth, nullptr) << "the death offers the ways back";

    // Nothing in the bag revives in place: the server lets the request pass
    // and the session goes on.
    asMode.SendMsg(250, 0, 0, 0, 0);
    // No state change marks the refusal, so a fixed number of frames gives it time to show.
    for (int i = 0; i < 20; ++i) Frame(*game);
    EXPECT_EQ(game->m_isRunning, 1);
    EXPECT_TRUE(game->IsPlayerDead());

    // The save point, as the window's button asks for it.
    asMode.SendMsg(25, 0, 0, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return game->m_isRunning == 0; }));
    EXPECT_TRUE(tal::GetLoginSession().mapChange);
    game->Exit();
    // The old mode goes before the next one takes over the same connection.
    game.reset();
    game = std::make_unique<CGameMode>(f.connection);
    game->Init("sample");
    ASSERT_TRUE(game->IsMapEntered());
    CPlayer* player = game->world->GetPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(game->IsPlayerDead());
    EXPECT_EQ(player->cellX, tal::tools::kSampleStartCellX);
    EXPECT_EQ(player->cellY, tal::tools::kSampleStartCellY);
    // The game state is global and outlives the first mode, so the earlier value can still be
    // compared.
    ASSERT_TRUE(RunUntil(*game, [&] { return state.m_identity.statusParams[5] == fullHp; })) << "whole again";
    // Up again, the player walks.
    player->SendMsg(nullptr, 91, 45, 44);
    // Both coordinates must match at once; crossing column 45 on another row does not end the
    // wait.
    ASSERT_TRUE(RunUntil(*game, [&] { return player->cellX == 45 && player->cellY == 44; }));
    game->Exit();
    // RebirthWorldTest's TearDown does not serve this fixture, so the window class is unregistered
    // here.
    UIWindowMgr::RegisterWindowClass(UIRebirthWnd::kWindowId, nullptr);
}

}  // namespace rebirth_session_test
