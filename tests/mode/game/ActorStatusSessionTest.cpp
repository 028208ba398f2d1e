// The actor status and effect notices against the practice server, end to
// end: spirit spheres round the player, a timed status started and ended, the
// player's likeness set beside him and taken away one by one and all at once;
// then the older forms on the second map.
#include "support/WordSession.h"
#include "PracticeActorStatusWords.h"
#include "PracticeItemNews.h"
#include "PracticeServer.h"
#include "actor/CGameActor.h"
#include "effect/object/CEffectMgr.h"
#include "effect/skill/TalEffectHost.h"
#include "world/EffectHost.h"
#include "actor/CPlayer.h"
#include "gamestate/ActiveStatusList.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/login/LoginSession.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace actor_status_session_test {

using Server = tal::practice::PracticeServer;
using namespace tal::practice;

// Adds an effect host to the word session, because a status word such as the spheres shows on the
// player only as an effect. The manager, the host and the global host pointer depend on each other
// in that order, so set-up builds them one way and teardown undoes them the other way.
class ActorStatusSession : public tal::test::WordSession {
protected:
    void SetUp() override {
        WordSession::SetUp();
        // The spheres are effects: the program's launcher makes them.
        ASSERT_TRUE(CEffectMgr::CreateInstance());
        // The host is built on a reference to the manager, so the manager has to exist first and
        // outlive it.
        effects = std::make_unique<TalEffectHost>(*CEffectMgr::GetInstance());
        tal::SetEffectHost(effects.get());
    }
    void TearDown() override {
        // The global pointer goes first, so nothing can reach the host once it is destroyed; the
        // manager goes only after the host that refers to it.
        tal::SetEffectHost(nullptr);
        effects.reset();
        CEffectMgr::DestroyInstance();
        WordSession::TearDown();
    }
    std::unique_ptr<TalEffectHost> effects;
    static bool HasStatus(int status) { return HasActiveStatus(status); }
};

TEST_F(ActorStatusSession, EachWordChangesTheActorsInSight) {
    auto game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    const uint32_t self = tal::GetLoginSession().accountId;
    // The server's likeness and ground item take ids derived from the player's account id, so the
    // test can work out which ids to look for in the world.
    const uint32_t likeness = kCloneBase + self;
    CGameActor* player = game->world->GetGameActorByAID(self);
    ASSERT_NE(player, nullptr);
    // Captures the game variable itself, not the world, so after the gate the same check looks in
    // the second map's world.
    const auto cloneIn = [&] { return game->world->GetActorByAID(likeness) != nullptr; };

    // Each row gives the word to say, the ids expected for it and the condition to reach; a row
    // with an empty id list rests on its condition alone. Order matters: an "off" row needs its
    // "on" row before it, and the second "!clone" and the "!drop" give "!sweep" both a likeness
    // and an item to clear.
    Play(*game, {
        {"!rings 2", {kSpheres}, [&] { return player->HasEffect(228); }},
        {"!spheres 3", {kManagedSpheres}, [&] { return player->HasEffect(228); }},
        {"!orbs 3", {kCountedEffect}, [&] { return player->orbCount == 3; }},
        {"!status", {kStatusStart}, [&] { return HasStatus(kWordStatus); }},
        {"!status off", {kStatusNotice}, [&] { return !HasStatus(kWordStatus); }},
        {"!hold", {kHold}, [&] { return player->holdFlag == 1; }},
        {"!hold off", {}, [&] { return player->holdFlag == 0; }},
        {"!mark", {kStatusValues}, [&] { return HasStatus(895); }},
        {"!mark off", {}, [&] { return !HasStatus(895); }},
        {"!flash", {kEffectByCode, kCrowdEffect}, [&] { return player->HasEffect(347); }},
        // Lines, numbers and poses over the head pass with the frame: what was sent is what there is to see.
        {"!say a fine morning", {kActorText}, [] { return true; }},
        {"!pose", {kActorStateWords}, [] { return true; }},
        {"!number -42", {kNumberEffect}, [] { return true; }},
        {"!nudge", {kActorNudge}, [] { return true; }},
        {"!signal", {kPlayerSignal}, [] { return true; }},
        {"!clone", {kClone}, cloneIn},
        {"!clone off", {kActorRemoved}, [&] { return !cloneIn(); }},
        {"!clone", {}, cloneIn},
        {"!drop", {kGroundItem}, [&] { return game->world->GetItemByAID(kGroundItemBase + self) != nullptr; }},
        {"!sweep", {kObjectsRemoved},
         [&] { return !cloneIn() && game->world->GetItemByAID(kGroundItemBase + self) == nullptr; }},
    });

    // Through the gate: the older forms.
    game = ThroughTheGate(std::move(game));
    ASSERT_TRUE(game);
    // The earlier pointer belonged to the first map's world, so the player is looked up again
    // before any row uses it.
    player = game->world->GetGameActorByAID(self);
    ASSERT_NE(player, nullptr);
    Play(*game, {
        {"!spheres", {kJobSpheresOld}, [&] { return player->HasEffect(228); }},
        {"!status", {kStatusNoticeOld}, [&] { return HasStatus(kWordStatus); }},
        {"!clone", {kCloneOld}, cloneIn},
    });
    game->Exit();
}

// The map entry's timed status still runs when the player goes through the
// gate: the second map restates it with what is left, not from its start.
TEST_F(ActorStatusSession, AStatusRunningOverTheGateIsRestatedWithWhatIsLeft) {
    constexpr int16_t kEntryStatus = 16;
    constexpr uint32_t kEntryMs = 600000;
    // Set before the map is entered, since the entry is what starts this status.
    f.server.SetEntryStatus(kEntryStatus, kEntryMs);
    // The status list is global and outlives a game, so an entry left by an earlier test could
    // satisfy the first wait below.
    GetActiveStatuses().clear();
    auto game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    ASSERT_TRUE(RunUntil(*game, [&] { return HasStatus(kEntryStatus); }));
    game = ThroughTheGate(std::move(game));
    ASSERT_TRUE(game);
    ASSERT_TRUE(RunUntil(*game, [&] { return f.server.HasSent(tal::net::kStatusStart); }));
    // The total must still be the full 600000 while the remainder is below it: 599000 left would
    // pass, but a status started afresh with 600000 left would not, nor would one that has run out
    // at 0.
    ASSERT_TRUE(RunUntil(*game, [&] {
        for (const ActiveStatus& status : GetActiveStatuses())
            if (status.id == kEntryStatus && status.total == static_cast<int32_t>(kEntryMs) &&
                status.remaining < status.total && status.remaining > 0)
                return true;
        return false;
    })) << "restated with what is left";
    // The restatement must update the entry already in the list; a second entry with the same id
    // would make this 2.
    EXPECT_EQ(std::count_if(GetActiveStatuses().begin(), GetActiveStatuses().end(),
                            [&](const ActiveStatus& s) { return s.id == kEntryStatus; }),
              1)
        << "once";
    ExpectTableRowsSent("a timed status still running over a map change");
    game->Exit();
    // Both the list and the server's entry status are put back, so no later map entry starts with
    // this one.
    GetActiveStatuses().clear();
    f.server.SetEntryStatus(0, 0);
}

// Refused input gives 0, the same as no argument: a lone sign, trailing letters, or a value past
// 32 bits such as 2147483648. 99999 is still taken and 999999 is not, so the limit lies somewhere
// between them.
TEST(ActorStatusWords, TheSaidNumberIsBounded) {
    struct Case {
        const char* argument;
        int32_t number;
    };
    for (const Case& c : std::vector<Case>{{"", 0}, {"42", 42}, {"-42", -42}, {"9999", 9999}, {"-9999", -9999},
                                           {"99999", 99999}, {"999999", 0}, {"-", 0}, {"4x", 0}, {"2147483648", 0}})
        EXPECT_EQ(SaidNumber(c.argument), c.number) << c.argument;
}

// Counts from 0 to 5 are kept as said. Anything else falls back to the most spheres rather than to
// the nearest bound, so "-1" gives the most and not 0.
TEST(ActorStatusWords, TheSphereCountIsBounded) {
    struct Case {
        const char* argument;
        int16_t count;
    };
    for (const Case& c : std::vector<Case>{{"", kMostSpheres}, {"0", 0}, {"3", 3}, {"5", 5}, {"6", kMostSpheres},
                                           {"-1", kMostSpheres}, {"99999", kMostSpheres}, {"x", kMostSpheres}})
        EXPECT_EQ(SphereCount(c.argument), c.count) << c.argument;
}

}  // namespace actor_status_session_test
