/*
 * Checks the job rules of CGameState as tables of inputs and expected results: which form of a job
 * is drawn, which ids belong to which group, and what shields, weapons and frames a job may use.
 * Most rules are static functions that need no game state. The display job and the weapon view
 * kind run on the LookTest fixture, because they depend on stored fields or on scripts. Many rows
 * sit on the edge of a range or far outside it, so that a changed bound or a missing check shows
 * up.
 */
#include "gamestate/LookTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <tuple>

namespace {

using tal::test::LookTest;

// A job without a riding form comes back unchanged, and so do negative ids and both int limits, so
// the lookup must not use an unchecked id as an index.
TEST(JobRules, RidingForms) {
    struct Case {
        int job, riding;
    } cases[] = {{0, 4124},    {4047, 4123}, {4048, 4123}, {4071, 4120}, {4078, 4120}, {4244, 4247},
                 {28, 28},     {13, 13},     {4114, 4114}, {-5, -5},     {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}};
    for (const Case& c : cases) EXPECT_EQ(CGameState::GetVariantJob(c.job), c.riding) << c.job;
}

// The drawn job depends on the stored job, the option word and the mechanical armour flag
// together. When several mount bits are set, one wins: 0x800000 with 0x1000000 draws 4054 as 4088.
// The flag works without any option bit (4100 becomes 4112), and a job with no mount form, such as
// 1, stays as it is even with every bit set.
TEST_F(LookTest, DisplayJobFollowsTheMountBits) {
    struct Case {
        int job;
        uint32_t option;
        int mechanical;
        int drawn;
    } cases[] = {
        {7, 0x20, 0, 13},
        {4102, 0x20, 0, 4110},
        {7, 0, 0, 7},
        {4047, 0x8000, 0, 4048},
        {4054, 0x80000 | 0x800000, 0, 4080},  // 0x80000 is looked at first
        {4054, 0x800000 | 0x1000000, 0, 4088},
        {4060, 0x4000000, 0, 4095},
        {4060, 0x2000000, 0, 4093},
        {4096, 0x800000, 0, 4096},
        {4098, 0x200000, 0, 4111},
        {4100, 0, 1, 4112},
        {4058, 0x20, 1, 4086},
        {1, 0xFFFFFFFF, 1, 1},
    };
    for (const Case& c : cases) {
        state->m_identity.job = c.job;
        // The cast keeps the bit pattern: 0xFFFFFFFF becomes -1, which still has all 32 bits set
        // for the mask tests.
        state->m_identity.optionWord = static_cast<int32_t>(c.option);
        state->m_looks.mechanicalArmour = c.mechanical;
        EXPECT_EQ(state->GetDisplayJob(), c.drawn) << c.job << " " << std::hex << c.option;
    }
}

// Jobs without a size of their own, and negative ids, use the factor 1.0. The palette job maps a
// variant to the job whose palettes it shares, and other ids to themselves: 4200 gives 4008, but
// its neighbour 4201 stays 4201.
TEST(JobRules, SizeFactorsAndPaletteJobs) {
    EXPECT_FLOAT_EQ(CGameState::GetJobSizeFactor(4220), 0.8f);
    EXPECT_FLOAT_EQ(CGameState::GetJobSizeFactor(4025), 0.75f);
    EXPECT_FLOAT_EQ(CGameState::GetJobSizeFactor(4191), 0.75f);
    EXPECT_FLOAT_EQ(CGameState::GetJobSizeFactor(4030), 0.82f);
    EXPECT_FLOAT_EQ(CGameState::GetJobSizeFactor(4001), 1.0f);
    EXPECT_FLOAT_EQ(CGameState::GetJobSizeFactor(-1), 1.0f);
    EXPECT_EQ(CGameState::GetPaletteJob(4117), 4049);
    EXPECT_EQ(CGameState::GetPaletteJob(4189), 4007);
    EXPECT_EQ(CGameState::GetPaletteJob(4200), 4008);
    EXPECT_EQ(CGameState::GetPaletteJob(4201), 4201);
}

// Player ids are not one unbroken range: 30 and 5999 belong to it, 31 and 6000 do not. Group A has
// a gap as well, since 4113 is outside although 4054 and 4209 are inside.
TEST(JobRules, Predicates) {
    EXPECT_TRUE(CGameState::IsPlayerJobId(30));
    EXPECT_FALSE(CGameState::IsPlayerJobId(31));
    EXPECT_TRUE(CGameState::IsPlayerJobId(5999));
    EXPECT_FALSE(CGameState::IsPlayerJobId(6000));
    EXPECT_TRUE(CGameState::IsNpcClass(45));
    EXPECT_FALSE(CGameState::IsNpcClass(10000));
    EXPECT_TRUE(CGameState::IsJobGroupA(4209));
    EXPECT_FALSE(CGameState::IsJobGroupA(4113));
    EXPECT_TRUE(CGameState::IsJobGroupB(4193));
    EXPECT_FALSE(CGameState::IsJobGroupD(4193));
    EXPECT_TRUE(CGameState::IsJobGroupC(4237));
    // The first and last jobs of the two groups and their neighbours outside.
    for (const auto& [job, inA, inC] : {std::tuple{4053, false, false}, std::tuple{4054, true, false},
                                        std::tuple{4210, false, false}, std::tuple{4211, false, true},
                                        std::tuple{4242, false, true}, std::tuple{4243, false, false}}) {
        EXPECT_EQ(CGameState::IsJobGroupA(job), inA) << job;
        EXPECT_EQ(CGameState::IsJobGroupC(job), inC) << job;
    }
    // The flag selects the sex being asked about, and a job can be locked for one value only: 4105
    // answers true with the flag set and false without it.
    EXPECT_TRUE(CGameState::IsSexLockedJob(4105, true));
    EXPECT_FALSE(CGameState::IsSexLockedJob(4105, false));
    EXPECT_TRUE(CGameState::IsSexLockedJob(19, false));
    EXPECT_FALSE(CGameState::IsSpriteNameChar('h'));
    EXPECT_TRUE(CGameState::IsSpriteNameChar('a'));
    EXPECT_TRUE(CGameState::IsScaledJob(4248));
    EXPECT_FALSE(CGameState::IsScaledJob(4239));
}

// Only a palette of 0 is filled in, so 5 stays 5. Kind 1 gives 2 and kind 6 gives 7, while 0, 7
// and -3 give 1. The result is the same pointer that was passed in, and null is passed through
// without being written to.
TEST(JobRules, FillPaletteKind) {
    struct Case {
        int palette, kind, filled;
    } cases[] = {{0, 1, 2}, {0, 6, 7}, {0, 0, 1}, {0, 7, 1}, {0, -3, 1}, {5, 1, 5}};
    for (const Case& c : cases) {
        int palette = c.palette;
        EXPECT_EQ(CGameState::FillPaletteKind(&palette, c.kind), &palette);
        EXPECT_EQ(palette, c.filled) << c.palette << " " << c.kind;
    }
    EXPECT_EQ(CGameState::FillPaletteKind(nullptr, 1), nullptr);
}

// The kind may be a small shield class or a shield item id such as 2101, and the job limits both:
// job 1 may use class 4 but not 5, and job 13 may not use item 2101 although job 1 may. Kinds 0
// and -1 are refused, as is a negative job.
TEST(JobRules, ShieldKinds) {
    struct Case {
        int job, kind;
        bool allowed;
    } cases[] = {
        {1, 4, true},     {1, 5, false},   {4, 2, true},     {4, 3, false},  {0, 1, true},   {0, 2, false},
        {24, 1, false},   {1, 2101, true}, {13, 2101, false}, {4219, 2001, false}, {4085, 2001, false},
        {-1, 1, false},   {99999, 2001, true}, {1, -1, false}, {1, 0, false},
    };
    for (const Case& c : cases) EXPECT_EQ(CGameState::IsShieldKindForJob(c.job, c.kind), c.allowed) << c.job << " " << c.kind;
}

// All three inputs count. For job 0, class 1 uses the second attack in motion set 0 but not in
// sets 1 or 2, while class 23 does use it in set 1. Classes -1 and 1000 and job -9 answer false.
TEST(JobRules, SecondAttackByWeaponClass) {
    struct Case {
        int job, motionSet, cls;
        bool second;
    } cases[] = {
        {0, 0, 1, true},    {0, 1, 1, false},   {0, 1, 23, true},  {0, 2, 1, false},  {4008, 0, 5, true},
        {3, 0, 11, false},  {3, 0, 0, true},    {9, 0, 23, true},  {9, 1, 1, true},   {12, 0, 27, true},
        {15, 0, 0, true},   {24, 0, 21, true},  {4224, 0, 22, true}, {30, 0, 1, false}, {0, 0, -1, false},
        {1, 0, 1000, false}, {-9, 0, 4, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGameState::WeaponClassUsesSecondAttack(c.job, c.motionSet, c.cls), c.second)
            << c.job << " " << c.motionSet << " " << c.cls;
}

TEST_F(LookTest, WeaponViewKindTakesAClassWhenNoItemIsHeld) {
    // Without scripts the real weapon id is the class itself.
    EXPECT_TRUE(state->GetWeaponViewKind(1, 0, 4, -1));
    // An item id of 0 means no item held, just as -1 does, so the class in the third argument
    // decides.
    EXPECT_TRUE(state->GetWeaponViewKind(1, 0, 5, 0));
    EXPECT_FALSE(state->GetWeaponViewKind(1, 0, 6, 0));
    // The class passes through the script before the job rule is applied: 6 was refused above, but
    // is accepted once the script turns it into 4.
    Script("function GetRealWeaponId(n) if n == 6 then return 4 end return n end");
    EXPECT_TRUE(state->GetWeaponViewKind(1, 0, 6, 0));
}

// The class is 64 bits wide and must be compared in full. Cut to 32 bits, (1 << 32) + 1 would
// become 1, which job 30 accepts, yet the row expects false. Job 4050 accepts whatever class the
// rows give it, even -7.
TEST(JobRules, ModelWeaponMotions) {
    struct Case {
        int job;
        int64_t cls;
        bool has;
    } cases[] = {
        {0, 10, true},        {0, 3, false},  {1, 9, true},   {4050, 12345, true}, {4050, -7, true},
        {30, 1, true},        {30, 2, false}, {4241, 15, true}, {12, 28, true},
        {0, (int64_t{1} << 32) + 1, false},   {30, (int64_t{1} << 32) + 1, false}, {0, -1, false},
    };
    for (const Case& c : cases) EXPECT_EQ(CGameState::HasModelWeaponMotion(c.job, c.cls), c.has) << c.job << " " << c.cls;
    EXPECT_FLOAT_EQ(CGameState::GetModelMotionRate(5, 0, 0, 0), 5.85f);
    EXPECT_FLOAT_EQ(CGameState::GetModelMotionRate(6, 0, 0, 0), 5.75f);
    EXPECT_FLOAT_EQ(CGameState::GetModelMotionRate(4190, 1, 0, 1), 5.85f);
    EXPECT_FLOAT_EQ(CGameState::GetModelMotionRate(4101, 0, 26, 1), 3.0f);
    EXPECT_FLOAT_EQ(CGameState::GetModelMotionRate(4101, 0, 24, 1), 6.0f);
}

// With counts 4 and 8 a row holds 8 / 4 = 2 frames, and at delay 4.0 each lasts 96. Row 3 at 96 is
// therefore 3 * 2 + 1 = 7, and row 0 at 192 wraps back to 0. A countA of 3, 8 or 0 gives -1
// instead of a frame.
TEST(JobRules, ActionFrames) {
    struct Case {
        int countA, countB;
        float delay;
        int row;
        uint32_t elapsed;
        int frame;
    } cases[] = {
        {4, 8, 4.0f, 0, 0, 0},       {4, 8, 4.0f, 0, 96, 1},       {4, 8, 4.0f, 0, 192, 0},
        {4, 8, 4.0f, 3, 96, 7},      {4, 8, 0.5f, 0, 96, 1},       // a delay that truncates to 0 counts 4
        {3, 8, 4.0f, 0, 96, -1},     {8, 8, 4.0f, 0, 0, -1},       {0, 8, 4.0f, 0, 0, -1},
        {4, 8, 4.0f, 0, 0xFFFFFFFFu, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGameState::ActionFrameIndex(c.countA, c.countB, c.delay, c.row, c.elapsed), c.frame)
            << c.countA << "/" << c.countB << " " << c.elapsed;
    EXPECT_EQ(CGameState::GetActionFrame(nullptr, nullptr, 0, 0, 0, nullptr), nullptr);
}

}  // namespace
