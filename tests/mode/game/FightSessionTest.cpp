// A fight on the meadow, end to end and on a hand-driven clock: the player
// holds an attack on a monster; each blow is a swing with its damage on the
// monster, the last one fells it (it lies down after its last number), the player gets its
// experience and a line saying so, and the monster stands again later, whole.
#include "support/WordSession.h"
#include "PracticeCombat.h"
#include "PracticeProgressNotices.h"
#include "gamestate/CGameState.h"
#include "platform/Clock.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace fight_session_test {

using FightSession = tal::test::WordSession;

// The first of the meadow's monsters: level 3, 60 HP.
constexpr uint32_t kMonster = 20001;
constexpr int64_t kExperience = 45;

TEST_F(FightSession, HeldBlowsFellTheMonsterWhichComesBackLater) {
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    tal::test::ManualMillisecondClock clock(tal::platform::TimeGetTime());
    // Frames 40 ms apart; the bound only guards against a hang.
    auto until = [&](const std::function<bool()>& done, int frames = 3000) {
        for (int i = 0; i < frames && !done(); ++i) {
            clock.Advance(40);
            Frame(*game);
        }
        return done();
    };
    CWorld& world = *game->world;
    ASSERT_TRUE(until([&] { return world.GetActorByAID(kMonster) != nullptr && GetGameState().m_identity.baseExpNext > 0; }));
    CGameActor* monster = world.GetActorByAID(kMonster);
    const int32_t kind = monster->job;
    const int64_t expBefore = GetGameState().m_identity.baseExp;

    // The player's order to keep attacking (what a click on a monster sends
    // once the button is let go).
    game->SendMsg(137, tal::practice::kAttackHeld, kMonster, 0, 0);
    ASSERT_TRUE(until([&] { return world.GetPlayer()->state == CGameActor::kAttack; })) << "the player swings";
    ASSERT_TRUE(until([&] { return monster->lastDamageByPlayer != 0; })) << "the blow's number shows";
    EXPECT_EQ(monster->lastDamageByPlayer, 7);

    ASSERT_TRUE(until([&] { return monster->state == CGameActor::kDead; })) << "the last blow fells it";
    EXPECT_TRUE(monster->delayedMsgs.empty()) << "after its last number showed";
    monster = nullptr;  // the fallen figure goes once it has lain down
    EXPECT_EQ(GetGameState().m_identity.baseExp, expBefore + kExperience);
    EXPECT_TRUE(f.server.HasSent(tal::practice::kGainLine)) << "a line tells the experience gained";

    // The fallen monster is not attacked any more, and stands again later,
    // whole, as a new figure of its kind.
    const uint32_t returned = tal::practice::ReturnedMonsterId(kMonster, 3);
    EXPECT_FALSE(until([&] { return world.GetActorByAID(returned) != nullptr; }, 50)) << "not at once";
    clock.Advance(tal::practice::kMonsterReturnMs);
    ASSERT_TRUE(until([&] { return world.GetActorByAID(returned) != nullptr; }));
    CGameActor* back = world.GetActorByAID(returned);
    EXPECT_NE(back->state, CGameActor::kDead);
    EXPECT_EQ(back->job, kind);
    EXPECT_EQ(GetGameState().m_identity.baseExp, expBefore + kExperience) << "no blow fell on it meanwhile";
    tal::test::ExpectTableRowsSent(f.server, "an attack on a monster: swings, its fall, its return");
}

}  // namespace fight_session_test
