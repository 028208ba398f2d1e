/*
 * Checks the pulsing alpha of transparent items, a function of the item's two alphas, its period
 * and the current time.
 */
#include "gamestate/CGameState.h"
#include "gamestate/GameStateTestSupport.h"

#include <gtest/gtest.h>

namespace {

using tal::test::GameStateTest;

TEST_F(GameStateTest, PulseAlphaRunsATriangleBetweenTheTwoAlphas) {
    CGameState state;
    auto& items = state.m_transparentItems.items;
    // The alpha rises for half the period and falls for the other half: at 250 of 1000 it is 50 +
    // 200 * 250 / 500 = 150.
    items[1] = {50, 250, 1000};
    items[2] = {100, 100, 1000};
    items[3] = {300, 300, 1000};
    items[4] = {0, 400, 1000};
    // With the larger alpha first, the pulse still starts from the smaller.
    items[5] = {250, 50, 1000};
    items[6] = {10, 20, 1};   // no half period
    items[7] = {10, 20, 0};
    items[8] = {10, 20, -40};
    struct Case {
        int id;
        uint32_t now;
        int alpha;
    };
    // A peak of 400 is cut to 255. Without a usable half period the second alpha is returned.
    const Case cases[] = {
        {1, 0, 50},     {1, 250, 150},  {1, 500, 250}, {1, 750, 150}, {1, 1000, 50}, {1, 4294967000u, 50},
        {2, 123, 100},  {3, 0, 300},    {3, 999, 300},  // equal alphas come back unclamped
        {4, 500, 255},  {4, 0, 0},      {5, 0, 50},     {5, 500, 250},
        {6, 7, 20},     {7, 7, 20},     {8, 7, 20},
        {99, 0, 255},  // no entry: drawn as it is
    };
    for (const Case& c : cases) EXPECT_EQ(state.GetPulseAlpha(c.id, c.now), c.alpha) << c.id << " at " << c.now;
}

}  // namespace
