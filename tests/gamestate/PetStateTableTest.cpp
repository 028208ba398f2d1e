/*
 * Checks how hunger, intimacy and situation select a pet's act value from the state table, and how
 * a full act number is put together. The table has to be filled before it is asked.
 */
#include "gamestate/CGameState.h"
#include "gamestate/GameStateTestSupport.h"

#include <gtest/gtest.h>

namespace {

using tal::test::GameStateTest;

TEST_F(GameStateTest, PetTableValuesBecomeActNumbers) {
    CGameState state;
    state.FillStateTable();
    struct Case {
        int hunger, intimacy, situation, value;
    };
    // A result is the entry times ten plus 2, so 322 comes from an entry of 32. Valid indices run
    // to 4, 4 and 6; beyond them the answer is -1.
    const Case cases[] = {
        {0, 0, 0, 322}, {0, 2, 2, -1}, {0, 0, 6, 2},   // never written: 0 * 10 + 2
        {4, 4, 6, 302}, {4, 1, 5, 2},  {3, 4, 1, 212},
        {-1, 0, 0, -1}, {5, 0, 0, -1}, {0, 5, 0, -1}, {0, 0, 7, -1}, {0, 0, -1, -1},  // outside the table
    };
    for (const Case& c : cases)
        EXPECT_EQ(state.GetTableValue(c.hunger, c.intimacy, c.situation), c.value)
            << c.hunger << " " << c.intimacy << " " << c.situation;
}

// The cached sex is brought up to date from the server's word first.
TEST_F(GameStateTest, PetActNumberCarriesJobSituationHungerAndSex) {
    struct Case {
        int sex, cachedSex, number;
    };
    // The parts are decimal digits: 1002 * 1000 + 4 * 100 + 3 * 10 + 1 gives 1002431. Where the
    // two sexes differ, the last digit must follow SetSex.
    const Case cases[] = {{1, 1, 1002431}, {0, 0, 1002430}, {1, 0, 1002431}, {0, 1, 1002430}};
    for (const Case& c : cases) {
        CGameState state;
        state.SetSex(c.sex);
        state.m_looks.sex = c.cachedSex;
        EXPECT_EQ(state.MakePetActNumber(1002, 4, 3), c.number) << c.sex << " " << c.cachedSex;
        EXPECT_EQ(state.m_looks.sex, c.sex);
    }
}

}  // namespace
