// The practice server's monsters as the client sees them: they come into
// sight with their level, HP gauge and option word, and an attack on one
// brings every player its new HP.
#include "../GameModeSessionFixture.h"
#include "actor/CGameActor.h"
#include "foundation/ByteWriter.h"
#include "mode/game/CGameMode.h"
#include "mode/login/PracticeBot.h"
#include "network/AppearancePackets.h"
#include "network/GamePackets.h"
#include "platform/Clock.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

namespace {

using tal::test::GameModeSession;

TEST_F(GameModeSession, MonstersAppearGaugedAndAnAttackSendsTheirNewHp) {
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->world);
    CWorld& world = *game->world;
    ASSERT_TRUE(RunUntil(*game, [&] {
        return world.GetActorByAID(20001) && world.GetActorByAID(20002) && world.GetActorByAID(20003);
    }));
    for (uint32_t i = 0; i < 3; ++i) {
        CGameActor* monster = world.GetActorByAID(20001 + i);
        SCOPED_TRACE(i);
        EXPECT_EQ(monster->objectType, 5);
        EXPECT_EQ(monster->level, 3 + 2 * static_cast<int>(i));
        EXPECT_EQ(monster->gaugeFlag, 1);
        EXPECT_EQ(monster->GetGaugeMax(), 60 + 20 * static_cast<int>(i));
        EXPECT_EQ(monster->GetGaugeCurrent(), monster->GetGaugeMax());
        EXPECT_EQ(monster->tintFlag, i == 1 ? 1 : 0);
    }
    EXPECT_EQ(game->GetActorName(20002), "Mossback");
    // Darkened, and still so after a second of frames and their ticks.
    const uint32_t until = tal::platform::TimeGetTime() + 1000;
    ASSERT_TRUE(RunUntil(*game, [&] { return static_cast<int32_t>(tal::platform::TimeGetTime() - until) >= 0; }));
    EXPECT_EQ(world.GetActorByAID(20002)->colorR, 64);

    tal::test::PracticeBot bot(f.server);
    ASSERT_TRUE(f.server.Store().AddAccount("quillby", "fernpath3", 0));
    ASSERT_TRUE(bot.EnterMap("quillby", "fernpath3", "Tamsin Reed"));
    tal::ByteWriter attack;
    attack.U16(tal::net::kActionRequest);
    attack.U32(20001);
    attack.U8(7);
    bot.Send(attack.Bytes());
    std::vector<uint8_t> gauge;
    ASSERT_TRUE(bot.Take(gauge, tal::net::kHpGauge, [&] { Frame(*game); }));
    uint32_t gid = 0, hp = 0, maxHp = 0;
    ASSERT_TRUE(tal::net::ReadHpGauge(gauge.data(), static_cast<int>(gauge.size()), gid, hp, maxHp));
    EXPECT_EQ(gid, 20001u);
    EXPECT_EQ(hp, 53u);
    EXPECT_EQ(maxHp, 60u);
}

}  // namespace
