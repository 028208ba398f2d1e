// The practice roulette's rules: which balance pays a first spin and which
// row it plays, the free climb after a win up to the top row, the refusal
// without coins, and the prize put in the bag once.
#include "PracticeRoulette.h"
#include "SampleRouletteAssets.h"
#include "foundation/ByteReader.h"

#include <gtest/gtest.h>

#include <vector>

namespace practice_roulette_test {

using tal::practice::PracticeRoulette;

struct Spun {
    int code, stage, column;
    std::array<int32_t, 3> balances;
};

// Checks the layout as it reads: 2 + 1 + 2 + 2 + 4 + 3 × 4 = 23 bytes. It uses EXPECT because
// gtest's ASSERT macros return without a value and cannot stand in a function that returns one.
Spun Read(const std::vector<uint8_t>& p) {
    EXPECT_EQ(p.size(), 23u);
    tal::ByteReader r(p.data(), p.size());
    EXPECT_EQ(r.U16(), tal::practice::kRouletteSpun);
    Spun s{};
    s.code = r.U8();
    s.stage = r.U16();
    s.column = r.U16();
    r.U32();
    for (int32_t& b : s.balances) b = r.I32();
    EXPECT_TRUE(r.Ok());
    return s;
}

TEST(PracticeRouletteTest, FirstSpinsPayWithTheBestBalanceAndWinsClimb) {
    PracticeRoulette roulette;
    // Enough for exactly one first spin from each balance: the third pays 1, the second and the
    // first pay 10 each.
    roulette.balances = {10, 10, 1};
    struct Step {
        bool takeFirst;
        int code, stage;
        std::array<int32_t, 3> balances;
    };
    // Steps share one roulette, so their order matters. The third balance is used before the
    // second and the second before the first, and these start on rows 0, 2 and 4.
    const Step steps[] = {
        {false, PracticeRoulette::kSpun, 0, {10, 10, 0}},   // one of balance 3: row 0
        {false, PracticeRoulette::kSpun, 1, {10, 10, 0}},   // a win climbs for free
        {true, PracticeRoulette::kSpun, 2, {10, 0, 0}},     // after the prize, ten of balance 2: row 2
        {true, PracticeRoulette::kSpun, 4, {0, 0, 0}},      // then ten of balance 1: row 4
        {true, PracticeRoulette::kNoCoins, 0, {0, 0, 0}},
    };
    tal::practice::PracticeItems bag;
    for (const Step& step : steps) {
        // Taking the prize ends the climb, so the next spin is a first spin again and has to be
        // paid for.
        if (step.takeFirst) {
            bool given = false;
            roulette.Take(bag, given);
        }
        const Spun s = Read(roulette.Spin());
        EXPECT_EQ(s.code, step.code);
        EXPECT_EQ(s.stage, step.stage);
        EXPECT_EQ(s.balances, step.balances);
        if (s.code == PracticeRoulette::kSpun) {
            // Rows get shorter going up: row 0 has columns 0 to 8, row 4 only 0 to 4.
            EXPECT_LE(s.column, 8 - s.stage);
        }
    }
}

TEST(PracticeRouletteTest, TheTopRowWantsItsPrizeAndThePrizeIsGivenOnce) {
    PracticeRoulette roulette;
    // The first spin starts on row 0 and six free climbs follow, so seven spins end on row 6, the
    // top.
    for (int spin = 0; spin < 7; ++spin) EXPECT_EQ(Read(roulette.Spin()).code, PracticeRoulette::kSpun);
    EXPECT_EQ(roulette.stage, 6);
    EXPECT_EQ(Read(roulette.Spin()).code, PracticeRoulette::kTopRow);

    tal::practice::PracticeItems bag;
    const size_t before = bag.Items().size();
    // Worked out before Take, which sets the stage back to 0; the count depends on the row and
    // column won.
    const int won = tal::tools::SampleRouletteCount(6, roulette.result);
    bool given = false;
    const std::vector<uint8_t> taken = roulette.Take(bag, given);
    ASSERT_EQ(taken.size(), 7u);
    EXPECT_EQ(taken[2], PracticeRoulette::kGiven);
    EXPECT_TRUE(given);
    ASSERT_EQ(bag.Items().size(), before + 1);
    EXPECT_EQ(bag.Items().back().itemId, static_cast<uint32_t>(tal::tools::kSampleRouletteTopPrize));
    EXPECT_EQ(bag.Items().back().count, won);
    EXPECT_EQ(roulette.stage, 0);

    // given is still true from the first Take, so the check below also shows that a refusal writes
    // false to it.
    EXPECT_EQ(roulette.Take(bag, given)[2], PracticeRoulette::kNothing);
    EXPECT_FALSE(given);
    EXPECT_EQ(bag.Items().size(), before + 1);
}

TEST(PracticeRouletteTest, TheTableHoldsTheStaircase) {
    const std::vector<uint8_t> table = PracticeRoulette::PrizeTable();
    // The table is a head of 8 bytes and 42 slots of 12: 8 + 504 = 512. The slots are 9 + 8 + 7 +
    // 6 + 5 + 4 + 3, one column fewer on each row.
    ASSERT_EQ(table.size(), 512u);
    tal::ByteReader r(table.data(), table.size());
    r.Skip(2);
    EXPECT_EQ(r.U16(), 512);
    r.Skip(4);
    int slots = 0;
    for (int row = 0; row < 7; ++row)
        for (int column = 0; column <= 8 - row; ++column, ++slots) {
            EXPECT_EQ(r.U16(), row);
            EXPECT_EQ(r.U16(), column);
            // The item depends on the row alone, while the count also depends on the column.
            EXPECT_EQ(r.U32(), static_cast<uint32_t>(tal::tools::kSampleRoulettePrizes[row].itemId));
            EXPECT_EQ(r.U16(), tal::tools::SampleRouletteCount(row, column));
            r.Skip(2);
        }
    EXPECT_EQ(slots, 42);
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.Remaining(), 0u);
}

}  // namespace practice_roulette_test
