// The practice server's status: every packet it sends has its table length,
// a raise is granted exactly when the points cover the cost, malformed
// requests get nothing, "!levelup" raises the base level with points.
#include "PracticeStatus.h"

#include "foundation/ByteReader.h"
#include "network/CPacketLengthTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace practice_status_test {

using tal::practice::PracticeStatus;

// Ids are stored low byte first, so B0 00 reads as 0x00B0. The packet must hold at least two
// bytes.
uint16_t IdOf(const std::vector<uint8_t>& p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The table's size counts the whole packet, id included, and a kind of -1 means an unknown id. An
// empty list passes without a check, so callers test for emptiness themselves. The ASSERT leaves
// only this helper; the calling test goes on.
void ExpectFramed(const PracticeStatus::Packets& packets) {
    for (const auto& p : packets) {
        ASSERT_GE(p.size(), 2u);
        const auto [kind, size] = PacketLengthTable().Find(IdOf(p));
        EXPECT_NE(kind, -1) << std::hex << IdOf(p);
        EXPECT_EQ(size, static_cast<int>(p.size())) << std::hex << IdOf(p);
    }
}

// Builds the five bytes of a raise: the id 0x00BB, the parameter in two bytes and the amount in
// one.
std::vector<uint8_t> RaiseRequest(int param, int amount) {
    return {0xBB, 0x00, static_cast<uint8_t>(param), 0x00, static_cast<uint8_t>(amount)};
}

// The points are set after Begin, so they replace whatever Begin put there. All six parameters are
// 9, which lets the tests work out costs from RaiseCost(9).
PracticeStatus Fresh(int points) {
    tal::net::CharacterRecord record;
    record.baseLevel = 12;
    record.jobLevel = 4;
    record.stats = {9, 9, 9, 9, 9, 9};
    PracticeStatus status;
    status.Begin(record);
    status.points = points;
    return status;
}

TEST(PracticeStatus, EntryPacketsAreFramedAndCarryTheValues) {
    const PracticeStatus status = Fresh(20);
    const PracticeStatus::Packets packets = status.EntryPackets();
    ExpectFramed(packets);
    ASSERT_FALSE(packets.empty());
    EXPECT_EQ(IdOf(packets[0]), PracticeStatus::kAllValues);
    tal::ByteReader r(packets[0].data(), packets[0].size());
    // Skips the two id bytes. The points follow, then the first parameter and the cost of raising
    // it.
    r.Seek(2);
    EXPECT_EQ(r.I16(), 20);
    EXPECT_EQ(r.U8(), 9);
    EXPECT_EQ(r.U8(), PracticeStatus::RaiseCost(9));
}

TEST(PracticeStatus, ARaiseIsGrantedExactlyWhenThePointsCoverTheCost) {
    struct Case {
        const char* name;
        int points;
        std::vector<uint8_t> request;
        // Answered and granted differ on purpose: a request of the wrong length or id gets no
        // packet at all, while a well-formed one that cannot be met gets an answer that says no.
        bool answered, granted;
    } cases[] = {
        {"exactly the cost", 2, RaiseRequest(13, 1), true, true},
        {"one short", 1, RaiseRequest(13, 1), true, false},
        {"luck", 5, RaiseRequest(18, 1), true, true},
        {"not a parameter", 5, RaiseRequest(19, 1), true, false},
        {"two at once", 5, RaiseRequest(13, 2), true, false},
        {"too short", 5, {0xBB, 0x00, 13, 0x00}, false, false},
        {"too long", 5, {0xBB, 0x00, 13, 0x00, 1, 0}, false, false},
        {"another id", 5, {0xBC, 0x00, 13, 0x00, 1}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PracticeStatus status = Fresh(c.points);
        const PracticeStatus::Packets out = status.Raise(c.request.data(), static_cast<int>(c.request.size()));
        ExpectFramed(out);
        ASSERT_EQ(!out.empty(), c.answered);
        if (!c.answered) continue;
        EXPECT_EQ(IdOf(out[0]), PracticeStatus::kRaiseAnswer);
        EXPECT_EQ(out[0][4], c.granted ? 1 : 0);
        // A raise from 9 costs 2, so 2 points become 0 and 5 become 3. A refused raise must leave
        // the points as they were.
        EXPECT_EQ(status.points, c.granted ? c.points - PracticeStatus::RaiseCost(9) : c.points);
    }
    PracticeStatus capped = Fresh(50);
    // With 50 points the cost is covered, so only the cap can be the reason for the refusal.
    capped.parameters[0] = PracticeStatus::kParameterCap;
    const std::vector<uint8_t> request = RaiseRequest(13, 1);
    const PracticeStatus::Packets out = capped.Raise(request.data(), static_cast<int>(request.size()));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0][4], 0) << "a parameter at its cap stays";
}

TEST(PracticeStatus, TheLevelUpWordRaisesTheBaseLevelUntilTheTop) {
    EXPECT_TRUE(PracticeStatus::IsLevelUpWord("!levelup"));
    EXPECT_FALSE(PracticeStatus::IsLevelUpWord("!levelup now"));
    PracticeStatus status = Fresh(0);
    const PracticeStatus::Packets out = status.LevelUp();
    ExpectFramed(out);
    EXPECT_EQ(status.baseLevel, 13);
    EXPECT_EQ(status.points, PracticeStatus::kPointsPerLevel);
    ASSERT_FALSE(out.empty());
    // The first packet reports parameter 11, the base level, under the id 0x00B0.
    EXPECT_EQ(std::vector<uint8_t>(out[0].begin(), out[0].begin() + 4), (std::vector<uint8_t>{0xB0, 0x00, 11, 0}));
    status.baseLevel = PracticeStatus::kMaxBaseLevel;
    EXPECT_TRUE(status.LevelUp().empty());
}

// Experience a fight brings: the new values, a level rise for each need the
// base experience reaches (the rest carried over), and the bars stop full at
// the top level.
TEST(PracticeStatus, GainedExperienceRisesLevelsAndCarriesTheRest) {
    PracticeStatus status = Fresh(0);
    ASSERT_EQ(status.baseLevel, 12);
    const int64_t need = 12 * 120;
    // The need is 120 times the level, so this gain is 1440 + 1560 + 50 = 3050. The first 1440
    // lift level 12 to 13, the next 1560 lift it to 14, and 50 remain.
    PracticeStatus::Packets out = status.Gain(need + 13 * 120 + 50, 7);
    ExpectFramed(out);
    EXPECT_EQ(status.baseLevel, 14) << "two needs reached";
    EXPECT_EQ(status.baseExp, 50);
    EXPECT_EQ(status.jobExp, 7);
    EXPECT_EQ(status.points, 2 * PracticeStatus::kPointsPerLevel);
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(IdOf(out.back()), PracticeStatus::kLongValue);

    status.Gain(-500, -3);
    EXPECT_EQ(status.baseExp, 50) << "nothing is taken away";
    status.baseLevel = PracticeStatus::kMaxBaseLevel;
    // A gain of 2 to the 40th is far beyond any need here. At the top level both bars must stop
    // exactly at their need, 120 for each base level and 80 for each job level, and not run past
    // it.
    status.Gain(1LL << 40, 1LL << 40);
    EXPECT_EQ(status.baseLevel, PracticeStatus::kMaxBaseLevel);
    EXPECT_EQ(status.baseExp, PracticeStatus::kMaxBaseLevel * 120LL);
    EXPECT_EQ(status.jobExp, status.jobLevel * 80LL);
}

// What the record does not carry comes back as it was kept; damaged values
// are brought into range.
TEST(PracticeStatus, KeptValuesComeBackWithinRange) {
    PracticeStatus status = Fresh(17);
    status.baseExp = 99;
    status.jobExp = 12;
    PracticeStatus again = Fresh(0);
    again.Restore(status.Keep());
    EXPECT_EQ(again.points, 17);
    EXPECT_EQ(again.jobLevel, 4);
    EXPECT_EQ(again.baseExp, 99);
    EXPECT_EQ(again.jobExp, 12);
    // The values are points, job level, base experience and job experience, each out of range. The
    // job level is brought up to 1, so the job experience has to end below 1 times 80.
    again.Restore({-3, 0, -5, 1LL << 50});
    EXPECT_EQ(again.points, 0);
    EXPECT_EQ(again.jobLevel, 1);
    EXPECT_EQ(again.baseExp, 0);
    EXPECT_LT(again.jobExp, 80) << "below the job level's need";
    // Each fifth is rounded down by itself: 9 / 5 gives 1 twice, for 11 in all. Adding dexterity
    // and luck first would give 18 / 5 = 3 and a damage of 12.
    EXPECT_EQ(Fresh(0).AttackDamage(), 9 + 1 + 1) << "strength and a fifth of dexterity and luck";
}

}  // namespace practice_status_test
