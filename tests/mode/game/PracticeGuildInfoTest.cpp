// The practice guild's skills and castles: what the server takes, what it
// refuses, and the packets it answers with.
#include "PracticeGuildInfo.h"
#include "foundation/ByteReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace practice_guildinfo_test {

using Bytes = std::vector<uint8_t>;

// The skill id goes low byte first: 10001 is 0x2711 and becomes 0x11, 0x27.
Bytes SkillUp(uint16_t skillId) { return {0x12, 0x01, static_cast<uint8_t>(skillId), static_cast<uint8_t>(skillId >> 8)}; }
// Three bytes, the packet id low byte first and then the castle. The id is a parameter because two
// different requests share this form.
Bytes Castle(uint16_t id, uint8_t castle) { return {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8), castle}; }

// (skill points, level of 10001) of a skill list.
std::pair<int, int> PointsAndWarden(const Bytes& list) {
    tal::ByteReader r(list.data(), list.size());
    // Passes over the packet id and the length, 2 bytes each, to reach the points.
    r.Seek(4);
    const int points = r.U16();
    // A row is 37 bytes: 2 + 4 + 2 read one by one and 29 skipped. The loop ends when less than a
    // whole row is left.
    while (r.Ok() && r.Remaining() >= 37) {
        const int id = r.U16();
        r.U32();
        const int level = r.U16();
        r.Skip(2 + 2 + 24 + 1);
        if (id == 10001) return {points, level};
    }
    // Level -1 says the list has no row for 10001, so it cannot match an expected level.
    return {points, -1};
}

// The guild's state lives outside the fixture, so it is reset before and after each test;
// otherwise raised skills would carry over.
class PracticeGuildInfoTest : public ::testing::Test {
protected:
    void SetUp() override { tal::practice::ResetPracticeGuildInfo(); }
    void TearDown() override { tal::practice::ResetPracticeGuildInfo(); }
};

TEST_F(PracticeGuildInfoTest, SkillsRiseWhilePointsAndLevelsLast) {
    using tal::practice::RaiseGuildSkill;
    const Bytes start = tal::practice::BuildGuildSkillList();
    ASSERT_EQ(start.size(), 6u + 5 * 37);
    EXPECT_EQ(start[2] | start[3] << 8, static_cast<int>(start.size()));
    EXPECT_EQ(PointsAndWarden(start), std::make_pair(3, 1));
    const Bytes shortOne = {0x12, 0x01, 0x51};
    // The steps run on one state, so their order matters. Of the 3 points, two take 10001 from
    // level 1 to 3. Its next raise is refused with a point still left, so the level is what stops
    // it. 10002 then takes the last point, and 10003 finds none.
    const struct {
        Bytes packet;
        int points;  // -1: refused
        int warden;
    } steps[] = {
        {shortOne, -1, 0},        {SkillUp(10009), -1, 0}, {SkillUp(2001), -1, 0},
        {SkillUp(10001), 2, 2},   {SkillUp(10001), 1, 3},  {SkillUp(10001), -1, 0},  // its last level
        {SkillUp(10000), -1, 0},  {SkillUp(10002), 0, 3},  {SkillUp(10003), -1, 0},  // no points left
    };
    for (const auto& step : steps) {
        const Bytes answer = RaiseGuildSkill(step.packet.data(), step.packet.size());
        if (step.points < 0) {
            EXPECT_TRUE(answer.empty());
            continue;
        }
        ASSERT_FALSE(answer.empty());
        EXPECT_EQ(PointsAndWarden(answer), std::make_pair(step.points, step.warden));
    }
}

TEST_F(PracticeGuildInfoTest, OnlyAHeldCastleIsEnteredOrReached) {
    EXPECT_EQ(tal::practice::BuildGuildCastleList(), (Bytes{0x27, 0x0B, 6, 0, 1, 2}));
    // Castles 1 and 2 are the ones in the list above, so 0 and 9 are refused. The last two packets
    // are one byte short and one byte long: the size must be exactly 3.
    const struct {
        Bytes packet;
        bool taken;
    } cases[] = {
        {Castle(0x0B28, 1), true},  {Castle(0x0B2C, 2), true},  {Castle(0x0B28, 0), false},
        {Castle(0x0B2C, 9), false}, {Bytes{0x2C, 0x0B}, false}, {Bytes{0x28, 0x0B, 1, 0}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tal::practice::TakeCastleRequest(c.packet.data(), c.packet.size()), c.taken) << int(c.packet.size());
}

}  // namespace practice_guildinfo_test
