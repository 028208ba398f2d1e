// What the timed jobs reach through the game mode's services.
#include "app/CModeMgr.h"
#include "foundation/ScheduleServices.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/GameModeServices.h"
#include "network/CConnection.h"
#include "mode/game/QueuedConnection.h"

#include <gtest/gtest.h>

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
