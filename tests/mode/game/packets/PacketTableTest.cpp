/*
 * Checks the table that maps packet ids to handlers, first on a local table and then on the one
 * the game mode uses. A second Add for an id wins and is remembered in Replaced(), which lets the
 * last test detect two topics claiming one packet.
 */
#include "mode/game/packets/PacketTable.h"

#include <gtest/gtest.h>

namespace {

using tal::packets::PacketTable;

bool First(CGameMode&, const uint8_t*, int, int) { return true; }
bool Second(CGameMode&, const uint8_t*, int, int) { return false; }

TEST(PacketTableTest, FindsWhatWasAddedAndReplacesOnASecondAdd) {
    PacketTable table;
    EXPECT_EQ(table.Find(0x0091), nullptr);
    table.Add(0xFFFF, First);
    table.Add(0x0091, First, 1);
    table.Add(0x0091, Second);
    ASSERT_NE(table.Find(0x0091), nullptr);
    EXPECT_EQ(table.Find(0x0091)->handler, &Second);
    EXPECT_EQ(table.Find(0x0091)->form, 0);
    EXPECT_EQ(table.Find(0xFFFF)->handler, &First);
    // Ids come out in ascending order, although 0xFFFF was added first.
    EXPECT_EQ(table.Ids(), (std::vector<uint16_t>{0x0091, 0xFFFF}));
    EXPECT_EQ(table.Replaced(), (std::vector<uint16_t>{0x0091}));
}

TEST(PacketTableTest, CountsOnlyWholeRecordsAfterTheHeader) {
    struct Case { int length, header, size, count; };
    // 23 - 4 leaves 19 bytes, one whole record of 10. A zero record size or a negative length
    // gives 0.
    for (const Case c : {Case{4, 4, 10, 0}, Case{3, 4, 10, 0}, Case{23, 4, 10, 1}, Case{24, 4, 10, 2},
                         Case{24, 4, 0, 0}, Case{-1, 4, 10, 0}}) {
        EXPECT_EQ(tal::packets::RecordCount(c.length, c.header, c.size), c.count) << c.length << " " << c.size;
    }
}

TEST(PacketTableTest, TheGameModeTableHoldsTheMapChange) {
    EXPECT_NE(tal::packets::GameModePacketTable().Find(0x0091), nullptr);
}

TEST(PacketTableTest, NoPacketOfTheGameModeTableIsClaimedByTwoTopics) {
    EXPECT_EQ(tal::packets::GameModePacketTable().Replaced(), std::vector<uint16_t>{});
}

}  // namespace
