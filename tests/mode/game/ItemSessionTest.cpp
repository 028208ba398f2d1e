// The items of the practice character end to end: the inventory fills when
// the map is entered, and using an item lowers its count.
#include "support/SentIdRows.h"
#include "GameModeSessionFixture.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"

#include <gtest/gtest.h>

namespace {

using tal::test::GameModeSession;

TEST_F(GameModeSession, TheInventoryFillsAtEntryAndAnItemUseLowersItsCount) {
    CGameState& state = GetGameState();
    state.ClearInventoryAndEquip();
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game);
    // The tonics, the blade, the book, two box items and the pebbles; the cap is worn.
    ASSERT_TRUE(RunUntil(*game, [&] { return state.GetInventoryCount() == 6; }));
    ItemInfo tonic;
    state.GetInventoryItemByIndex(tonic, 2);
    EXPECT_EQ(tonic.itemId, "11701");
    EXPECT_EQ(tonic.count, 12);
    ItemInfo cap;
    state.GetEquipItem(cap, 8);
    EXPECT_EQ(cap.itemId, "2205") << "the worn cap is in the equipment, not the inventory";
    EXPECT_FALSE(state.HasInventoryIndex(4));

    // The use the item windows ask for (message 27 with the index).
    static_cast<CMode&>(*game).SendMsg(27, 2, 0, 0, 0);
    EXPECT_TRUE(game->itemUsePending);
    ASSERT_TRUE(RunUntil(*game, [&] {
        ItemInfo now;
        state.GetInventoryItemByIndex(now, 2);
        return now.count == 11;
    }));
    EXPECT_FALSE(game->itemUsePending);
    // Equipment cannot be used: the server refuses, nothing changes.
    static_cast<CMode&>(*game).SendMsg(27, 3, 0, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return !game->itemUsePending; }));
    EXPECT_EQ(state.GetInventoryCount(), 6);
    tal::test::ExpectTableRowsSent(f.server, "the homunculus and the mercenary: map entry, feeding, renaming");
    tal::test::ExpectTableRowsSent(f.server, "map entry: the shortcut bar");
    tal::test::ExpectTableRowsSent(f.server, "map entry: the inventory lists; using a tonic");
    tal::test::ExpectTableRowsSent(f.server, "map entry: the skill list; the skill tree");
}

}  // namespace
