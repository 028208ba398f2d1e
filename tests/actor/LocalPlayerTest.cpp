// The local player: move orders through the 350 ms gate, a move held back
// while busy, turning toward a cell, pursuit of an attack target that walks
// away until one attack request goes out, and picking up an item.
#include "CharacterFixture.h"
#include "actor/CItem.h"
#include "actor/CNpc.h"
#include "actor/CPlayer.h"
#include "gamestate/PlayerValues.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using tal::test::CharacterTest;

class LocalPlayerTest : public CharacterTest {
protected:
    using FakeWorldHostMessage = tal::test::FakeWorldHost::Message;

    void SetUp() override {
        CharacterTest::SetUp();
        GetGameState().m_identity.accountId = 500;
        GetGameState().SetStartPos(5, 5, 0);
        GetPlayerValues() = PlayerValues{};
        player = new CPlayer;
        world.AddObject(player);
        world.player = player;
        player->InitFromGameState();
    }

    // The game-mode requests of a number since the last look.
    std::vector<FakeWorldHostMessage> Requests(int64_t msg) {
        std::vector<FakeWorldHostMessage> out;
        for (const auto& m : host.messages)
            if (m.msg == msg) out.push_back(m);
        return out;
    }

    std::pair<int, int> PlayerCell() { return CellOf(*player); }

    // The server answers each move request at once with a walk from the
    // player's cell, and the world runs ticks of 16 ms.
    void Tick(int ticks) {
        for (int i = 0; i < ticks; ++i) {
            for (size_t m = answered; m < host.messages.size(); ++m) {
                const auto& request = host.messages[m];
                if (request.msg != 138) continue;
                MoveRecord move;
                int x = 0, y = 0, sx = 8, sy = 8;
                host.WorldToCellSub(player->pos[0], player->pos[2], x, y, sx, sy);
                move.words = {static_cast<int32_t>(GetGameState().GetServerTick()), x, y, sx, sy,
                              static_cast<int32_t>(request.a), static_cast<int32_t>(request.b)};
                player->SendMsg(nullptr, 0, reinterpret_cast<intptr_t>(&move));
            }
            answered = host.messages.size();
            clock.Advance(16);
            world.OnProcess();
        }
    }

    CPlayer* player = nullptr;
    size_t answered = 0;
};

// The route of the navigation follows every server walk of the player,
// one without a path with the cell the player stands on.
TEST_F(LocalPlayerTest, EveryServerWalkTellsTheRouteTheCell) {
    const auto walk = [&](int x, int y) {
        int cx = 0, cy = 0, sx = 8, sy = 8;
        host.WorldToCellSub(player->pos[0], player->pos[2], cx, cy, sx, sy);
        MoveRecord move;
        move.words = {static_cast<int32_t>(GetGameState().GetServerTick()), cx, cy, sx, sy, x, y};
        player->SendMsg(nullptr, 0, reinterpret_cast<intptr_t>(&move));
    };
    const auto [x, y] = PlayerCell();
    walk(x + 3, y);
    EXPECT_EQ(player->state, 1);
    grid.GetCell(x + 5, y)->type = 1;
    walk(x + 5, y);  // onto a wall: no path, the last walk's cell
    EXPECT_EQ(host.moveStarts, (std::vector<std::pair<int, int>>{{x + 3, y}, {x + 3, y}}));
}

TEST_F(LocalPlayerTest, OneMoveRequestPer350Ms) {
    player->SendMsg(nullptr, 17, 8, 5);
    clock.Advance(100);
    player->SendMsg(nullptr, 17, 9, 5);
    EXPECT_EQ(Requests(138).size(), 1u) << "the second order within 350 ms is dropped";
    clock.Advance(300);
    player->SendMsg(nullptr, 17, 10, 5);
    ASSERT_EQ(Requests(138).size(), 2u) << "400 ms after the first it passes";
    EXPECT_EQ(Requests(138)[1].a, 10);
    // Every order first stops the target (game-mode 26 with 0).
    EXPECT_EQ(Requests(26).size(), 3u);
}

TEST_F(LocalPlayerTest, AMoveOrderWhileAttackingWaitsForTheAttackToEnd) {
    player->SetState(CGameActor::kAttack, 1);
    ASSERT_EQ(player->state, CGameActor::kAttack);
    clock.Advance(1000);
    player->SendMsg(nullptr, 17, 7, 5);
    player->SendMsg(nullptr, 17, 8, 6);
    EXPECT_TRUE(Requests(138).empty());
    EXPECT_EQ(player->pendingMoveX, 8);
    player->SetState(CGameActor::kStand, 1);
    ASSERT_EQ(Requests(138).size(), 1u) << "sent when the attack state ends";
    EXPECT_EQ(Requests(138)[0].a, 8);
    EXPECT_EQ(Requests(138)[0].b, 6);
    EXPECT_EQ(player->pendingMove, 0);

    // Dead, no state change is taken.
    player->SetState(CGameActor::kDead, 1);
    EXPECT_EQ(Requests(5).size(), 1u) << "the game mode learns of the death";
    player->SetState(CGameActor::kStand, 1);
    EXPECT_EQ(player->state, CGameActor::kDead);
}

TEST_F(LocalPlayerTest, TurningTowardACell) {
    // Facing direction 0 (angle 180, toward +y): a cell behind turns the
    // body (angles stay unreduced, 0 reads as 360).
    player->angle = 180.0f;
    player->SendMsg(nullptr, 16, 5, 2);
    EXPECT_EQ(player->headDir, 0);
    EXPECT_FLOAT_EQ(std::fmod(player->angle, 360.0f), 0.0f);
    ASSERT_EQ(Requests(139).size(), 1u);
    EXPECT_EQ(Requests(139)[0].a, 4);
    // One direction to the side: the head turns first, then the body.
    player->angle = 180.0f;
    player->SendMsg(nullptr, 16, 6, 6);
    EXPECT_EQ(player->headDir, 1);
    EXPECT_FLOAT_EQ(player->angle, 180.0f);
    EXPECT_EQ(player->curMotion, 1) << "the stand frame shows the head turn";
    EXPECT_EQ(Requests(139)[1].b, 1);
    player->SendMsg(nullptr, 16, 6, 6);
    EXPECT_EQ(player->headDir, 0);
    EXPECT_FLOAT_EQ(std::fmod(player->angle, 360.0f), 135.0f);
}

TEST_F(LocalPlayerTest, PursuitReachesAMovingTargetAndAttacksOnce) {
    GetPlayerValues().attackRange = 1;
    auto* target = Spawn<CNpc>(900);
    target->moveSpeed = 150;
    target->SetJobAndSex(kMonsterJob, 0, 0);
    target->SendMsg(nullptr, 61, 12, 5);
    target->pos[1] = 0.0f;
    // The target walks away east for a while, then stops.
    MoveRecord away;
    away.words = {static_cast<int32_t>(GetGameState().GetServerTick()), 12, 5, 8, 8, 16, 5};
    target->SendMsg(nullptr, 0, reinterpret_cast<intptr_t>(&away));
    ASSERT_EQ(target->state, CGameActor::kWalk);

    player->SendMsg(nullptr, 10, 900, 0);
    EXPECT_EQ(player->targetKind, CPlayer::kAttackByCell) << "not faster than the player: chased by its cell";
    Tick(300);
    const auto attacks = Requests(137);
    ASSERT_EQ(attacks.size(), 1u) << "one attack request once in reach";
    EXPECT_EQ(attacks[0].a, 0);
    EXPECT_EQ(attacks[0].b, 900);
    EXPECT_GE(Requests(138).size(), 1u) << "it walked after the target";
    EXPECT_LE(player->Distance3D(target->pos[0], target->pos[1], target->pos[2]), 10.5f);
    Tick(100);
    EXPECT_EQ(Requests(137).size(), 1u) << "no second request without a new target";
}

TEST_F(LocalPlayerTest, AFasterTargetIsChasedByItsPosition) {
    auto* target = Spawn<CNpc>(901);
    target->moveSpeed = 1000;  // slower per cell than 4/3 of the player
    player->SendMsg(nullptr, 10, 901, 0);
    EXPECT_EQ(player->targetKind, CPlayer::kAttackByPosition);
    player->SendMsg(nullptr, 10, 12345, 0);
    EXPECT_EQ(player->targetId, 901u) << "an actor outside the world is ignored";
    player->state = CGameActor::kSit;
    player->SendMsg(nullptr, 10, 901, 0);
    player->SendMsg(nullptr, 18, 5);
    EXPECT_EQ(player->targetKind, CPlayer::kAttackByPosition) << "orders while sitting are ignored";
}

TEST_F(LocalPlayerTest, PickingUpAnItemOneCellAway) {
    auto* item = new CItem;
    world.AddObject(item);
    world.AddItem(item);
    item->itemGid = 77;
    host.CellToWorld(6, 5, item->pos[0], item->pos[2]);
    player->SendMsg(nullptr, 18, 77);
    Tick(1);
    EXPECT_EQ(Requests(139).size(), 1u) << "it turns to the item";
    ASSERT_EQ(Requests(136).size(), 1u);
    EXPECT_EQ(Requests(136)[0].a, 77);
    EXPECT_EQ(player->targetKind, CPlayer::kNoTarget);
    // The game mode remembers the request: a second order only stops.
    player->SendMsg(nullptr, 18, 77);
    Tick(1);
    EXPECT_EQ(Requests(136).size(), 1u);
    EXPECT_EQ(player->targetKind, CPlayer::kNoTarget);
}

}  // namespace
