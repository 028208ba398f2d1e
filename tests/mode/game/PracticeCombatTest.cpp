// The practice field's fight rules: a blow's notice as the client reads it,
// the HP a blow leaves, the worth of a felled monster, the ids of monsters
// that stand again, and the held attacks' clock.
#include "PracticeCombat.h"

#include "network/CPacketLengthTable.h"
#include "network/GamePackets.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace practice_combat_test {

using namespace tal::practice;

TEST(PracticeCombatTest, ABlowIsAnActionTheClientReads) {
    const std::vector<uint8_t> blow = BuildBlow(2000001, 20001, 7, 5000);
    EXPECT_EQ(PacketLengthTable().Find(tal::net::kActorAction), std::make_pair(1, static_cast<int>(blow.size())));
    tal::net::ActorAction read;
    ASSERT_TRUE(tal::net::ReadActorAction(blow.data(), static_cast<int>(blow.size()), read));
    EXPECT_EQ(read.sourceId, 2000001u);
    EXPECT_EQ(read.targetId, 20001u);
    EXPECT_EQ(read.damage, 7);
    EXPECT_EQ(read.hitCount, 1);
    EXPECT_EQ(read.type, 0);
    EXPECT_EQ(read.hurtMotionMs, 288) << "a flinch of normal speed";
    tal::net::ActorAction huge;
    const std::vector<uint8_t> capped = BuildBlow(1, 2, 1 << 20, 0);
    ASSERT_TRUE(tal::net::ReadActorAction(capped.data(), static_cast<int>(capped.size()), huge));
    EXPECT_EQ(huge.damage, 32767) << "a blow past the field's width is cut, not wrapped";
}

TEST(PracticeCombatTest, BlowsTakeHpDownToZeroAndTheLastFells) {
    struct Case {
        uint32_t hp;
        int damage;
        uint32_t left;
        bool fell;
    };
    for (const Case& c : {Case{60, 7, 53, false}, Case{7, 7, 0, true}, Case{3, 7, 0, true}, Case{60, 0, 60, false},
                          Case{60, -9, 60, false}, Case{1, 1, 0, true}}) {
        uint32_t hp = c.hp;
        EXPECT_EQ(TakeBlow(hp, c.damage), c.fell) << c.hp << " " << c.damage;
        EXPECT_EQ(hp, c.left) << c.hp << " " << c.damage;
    }
    EXPECT_EQ(RewardOf(3).base, 45);
    EXPECT_EQ(RewardOf(3).job, 30);
    EXPECT_GT(RewardOf(0).base, 0) << "even a monster of no level is worth something";
}

// Each monster keeps its own row of ids, however often it stands again:
// two monsters never share one, and the rows wrap short of the other figures.
TEST(PracticeCombatTest, ReturningMonstersTakeTheNextIdOfTheirRow) {
    EXPECT_EQ(ReturnedMonsterId(20001, 3), 20004u);
    EXPECT_EQ(ReturnedMonsterId(20006, 3), 20009u);
    for (int count : {1, 3, 7}) {
        std::set<uint32_t> seen;
        std::vector<uint32_t> ids;
        for (int i = 0; i < count; ++i) ids.push_back(kFirstMonsterId + static_cast<uint32_t>(i));
        for (int round = 0; round < 4000; ++round)
            for (uint32_t& id : ids) {
                id = ReturnedMonsterId(id, count);
                ASSERT_GE(id, kFirstMonsterId);
                ASSERT_LT(id, 29000u) << count;
            }
        for (uint32_t id : ids) EXPECT_TRUE(seen.insert(id).second) << "two monsters on one id " << id;
    }
}

TEST(PracticeCombatTest, HeldAttacksComeDueEachIntervalUntilReleased) {
    HeldAttacks held;
    EXPECT_FALSE(held.NextAt());
    held.Hold(2000001, 20001, 1000);
    held.Hold(2000002, 20002, 1500);
    EXPECT_EQ(held.NextAt(), 1000 + kHeldAttackIntervalMs);
    EXPECT_TRUE(held.Due(1999).empty());
    EXPECT_EQ(held.Due(2000), (std::vector<std::pair<uint32_t, uint32_t>>{{2000001, 20001}}));
    EXPECT_EQ(held.Due(2600), (std::vector<std::pair<uint32_t, uint32_t>>{{2000002, 20002}}));
    EXPECT_EQ(held.NextAt(), 2000 + kHeldAttackIntervalMs);
    held.Hold(2000001, 20003, 2100);  // a new target takes the old one's place
    held.ReleaseTarget(20002);
    EXPECT_EQ(held.Due(3100), (std::vector<std::pair<uint32_t, uint32_t>>{{2000001, 20003}}));
    held.Release(2000001);
    EXPECT_FALSE(held.NextAt());
    // The clock wraps at 32 bits.
    held.Hold(7, 8, 0xFFFFFF00u);
    EXPECT_TRUE(held.Due(0xFFFFFFF0u).empty());
    EXPECT_EQ(held.Due(0x00000400u).size(), 1u);
}

}  // namespace practice_combat_test
