// The practice server's achievements: strikes complete the counting one at
// its target, the update carries the totals, and a claim pays once, only
// for a completed achievement with a reward; damaged claims pay nothing.
#include "PracticeAchievements.h"
#include "PracticeItems.h"
#include "SampleAchievements.h"
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace practice_achievements_test {

using tal::practice::PracticeAchievements;
using tal::practice::PracticeItems;
using Bytes = std::vector<uint8_t>;

// Holds what the tests check from one update packet: the running totals and the state of a single
// achievement. Read fills it and drops the fields no test looks at.
struct Update {
    uint32_t score = 0;
    uint16_t level = 0;
    int32_t id = 0;
    uint8_t completed = 0;
    int32_t counter0 = 0;
    int32_t time = 0;
    uint8_t taken = 0;
};

// The reads follow the order of the fields in the packet, so none can be moved or left out, even
// where the value is dropped. Together they take 66 bytes: 20 up to and including the id, 1 flag,
// 40 for ten counters, 4 for the time and 1 for the taken flag. Ok and Remaining at the end catch
// a packet that is shorter or longer.
Update Read(const Bytes& p) {
    tal::ByteReader r(p.data(), p.size());
    Update u;
    EXPECT_EQ(r.U16(), PracticeAchievements::kUpdate);
    u.score = r.U32();
    u.level = r.U16();
    r.U32();
    r.U32();
    u.id = static_cast<int32_t>(r.U32());
    u.completed = r.U8();
    u.counter0 = r.I32();
    // Starts at 1 because the first of the ten counters has just been read into counter0.
    for (int i = 1; i < 10; ++i) r.I32();
    u.time = r.I32();
    u.taken = r.U8();
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.Remaining(), 0u);
    return u;
}

struct List {
    uint32_t score = 0;
    std::vector<std::pair<int32_t, uint8_t>> completed;  // id, completed flag
};

// A list has a head of 22 bytes and then 50 bytes for each achievement, so one with two rows is
// 122 bytes long. The second field must equal the size of the whole packet, head included.
List ReadList(const Bytes& p) {
    tal::ByteReader r(p.data(), p.size());
    List list;
    EXPECT_EQ(r.U16(), PracticeAchievements::kList);
    EXPECT_EQ(r.U16(), p.size());
    const uint32_t count = r.U32();
    list.score = r.U32();
    r.U16();
    r.U32();
    r.U32();
    // The Ok test ends the loop at the first read past the end, so a damaged count cannot keep it
    // running.
    for (uint32_t i = 0; i < count && r.Ok(); ++i) {
        const int32_t id = static_cast<int32_t>(r.U32());
        list.completed.push_back({id, r.U8()});
        for (int k = 0; k < 10; ++k) r.I32();
        r.I32();
        r.U8();
    }
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.Remaining(), 0u);
    return list;
}

// Six bytes: the packet id and then the achievement id.
Bytes Claim(int32_t id) {
    tal::ByteWriter w;
    w.U16(PracticeAchievements::kClaim);
    w.U32(static_cast<uint32_t>(id));
    return w.Bytes();
}

// Adds up all stacks of the item, and gives 0 when the bag has none.
int32_t Held(const PracticeItems& items, uint32_t itemId) {
    int32_t held = 0;
    for (const auto& item : items.Items())
        if (item.itemId == itemId) held += item.count;
    return held;
}

TEST(PracticeAchievementsTest, StrikesCompleteTheCountingAchievementAtItsTarget) {
    // One object lives through the whole test, so the strikes and the second map load build on the
    // first entry.
    PracticeAchievements a;
    const PracticeAchievements::Packets entry = a.EnterMap(1000);
    ASSERT_EQ(entry.size(), 2u);
    const List first = ReadList(entry[0]);
    EXPECT_EQ(first.completed, (std::vector<std::pair<int32_t, uint8_t>>{{tal::tools::kSampleAchFirstStrikes, 0}}))
        << "the list leaves out the achievement its own update completes";
    const Update meadow = Read(entry[1]);
    EXPECT_EQ(meadow.id, tal::tools::kSampleAchMeadowEntry);
    EXPECT_EQ(meadow.completed, 1);
    EXPECT_EQ(meadow.time, 1000);
    EXPECT_EQ(meadow.score, 10u);
    EXPECT_EQ(meadow.level, 1);
    // Each strike gives one update whose counter equals the strikes so far; the completed flag
    // stays 0 until the last of them.
    for (int i = 1; i <= tal::tools::kSampleAchStrikesNeeded; ++i) {
        const PracticeAchievements::Packets out = a.Strike(2000 + i);
        ASSERT_EQ(out.size(), 1u);
        const Update u = Read(out[0]);
        EXPECT_EQ(u.counter0, i);
        EXPECT_EQ(u.completed, i == tal::tools::kSampleAchStrikesNeeded ? 1 : 0);
    }
    EXPECT_TRUE(a.Strike(3000).empty()) << "a completed achievement counts no further";
    const PracticeAchievements::Packets later = a.EnterMap(4000);
    ASSERT_EQ(later.size(), 1u) << "a later map load lists the states again";
    const List again = ReadList(later[0]);
    // 10 points came with the map entry, so the finished strikes added the other 10.
    EXPECT_EQ(again.score, 20u);
    // Vectors compare in order, so the rows must also come in this order, the map entry first.
    EXPECT_EQ(again.completed, (std::vector<std::pair<int32_t, uint8_t>>{{tal::tools::kSampleAchMeadowEntry, 1},
                                                                         {tal::tools::kSampleAchFirstStrikes, 1}}));
}

TEST(PracticeAchievementsTest, AClaimPaysOnceAndOnlyForACompletedRewardedAchievement) {
    PracticeAchievements a;
    // Completes the map entry achievement, which is what makes the good claim below payable.
    a.EnterMap(1000);
    PracticeItems items;
    const int32_t before = Held(items, 11701);
    const Bytes good = Claim(tal::tools::kSampleAchMeadowEntry);
    // The cases share one object and one bag and run in this order: the last is refused because
    // the one before it was paid. Result 0 means paid and 1 refused, and answered is false where
    // no packet at all may come back. The truncated claim keeps 4 of its 6 bytes, so half of the
    // achievement id is gone.
    const struct {
        const char* name;
        Bytes packet;
        bool answered;
        uint8_t result;
    } cases[] = {
        {"not completed", Claim(tal::tools::kSampleAchFirstStrikes), true, 1},
        {"unknown id", Claim(999), true, 1},
        {"truncated", Bytes(good.begin(), good.begin() + 4), false, 0},
        {"empty", Bytes(), false, 0},
        {"completed with a reward", good, true, 0},
        {"claimed twice", good, true, 1},
    };
    for (const auto& c : cases) {
        bool changed = false;
        const PracticeAchievements::Packets out = a.Claim(c.packet.data(), c.packet.size(), items, changed);
        if (!c.answered) {
            EXPECT_TRUE(out.empty()) << c.name;
            continue;
        }
        ASSERT_FALSE(out.empty()) << c.name;
        tal::ByteReader r(out[0].data(), out[0].size());
        EXPECT_EQ(r.U16(), PracticeAchievements::kClaimed) << c.name;
        EXPECT_EQ(r.U8(), c.result) << c.name;
        EXPECT_EQ(changed, c.result == 0) << c.name;
        if (c.result == 0) {
            ASSERT_EQ(out.size(), 2u);
            EXPECT_EQ(Read(out[1]).taken, 1) << c.name;
        }
    }
    // Checked after all six cases: the good claim was sent twice, yet the bag grew by one.
    EXPECT_EQ(Held(items, 11701), before + 1);
}

}  // namespace practice_achievements_test
