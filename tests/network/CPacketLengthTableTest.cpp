/*
 * Pins down the packet length table: first the totals over the whole table, then single ids and
 * their neighbours outside it. Entries, Find and IsRecordable are three views of the same table,
 * so one changed entry can break both tests.
 */
#include "network/CPacketLengthTable.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(CPacketLengthTable, HoldsTheProtocolsCounts) {
    const auto& entries = PacketLengthTable().Entries();
    int fixed = 0, twoByte = 0, variable = 0, recordable = 0;
    for (const auto& [id, entry] : entries) {
        EXPECT_GE(id, 0x0064);
        EXPECT_LE(id, 0x0B73);
        // A length of -1 means that the packet carries its own length. The minimum of 4 leaves
        // room for a 2-byte id and a 2-byte length.
        if (entry.length == -1) {
            ++variable;
            EXPECT_GE(entry.minimum, 4) << std::hex << id;
        } else {
            ++fixed;
            EXPECT_EQ(entry.minimum, entry.length) << std::hex << id;
            EXPECT_GE(entry.length, 2) << std::hex << id;
            if (entry.length == 2) ++twoByte;
        }
        if (entry.recordable) ++recordable;
    }
    EXPECT_EQ(entries.size(), 1534u);
    EXPECT_EQ(fixed, 1235);
    EXPECT_EQ(twoByte, 298);
    EXPECT_EQ(variable, 299);
    EXPECT_EQ(recordable, 697);
}

// found holds a kind and a size: kind 1 gives a fixed length, 0 the minimum of a variable one, and
// -1 with 4 stands for an id that is not in the table.
struct FindCase {
    int32_t id;
    std::pair<int32_t, int32_t> found;
    int32_t recordable;
};

TEST(CPacketLengthTable, FindAndIsRecordableOfNamedIds) {
    const FindCase cases[] = {
        {0x0064, {1, 55}, 0},  {0x0065, {1, 17}, 0}, {0x0069, {0, 63}, 0}, {0x0B73, {1, 8}, 1},
        {0x0187, {1, 6}, 0},   {0x0436, {1, 19}, 0}, {0x0B1C, {1, 2}, 0},  {0x006F, {1, 2}, 0},
        {0x035F, {1, 5}, 0},   {0x0087, {1, 12}, 1}, {0x00BB, {1, 5}, 0},  {0x0B36, {0, 14}, 1},
        {0x01D6, {1, 4}, 1},   {0x099B, {1, 8}, 1},  {0x0075, {0, 11}, 1}, {0x09C5, {1, 1042}, 0},
        {0x0063, {-1, 4}, 0},  {0x02BF, {-1, 4}, 0}, {0x02C0, {-1, 4}, 0}, {0x08AE, {-1, 4}, 0},
        {0xFFFF, {-1, 4}, 0},  {0, {-1, 4}, 0},      {-1, {-1, 4}, 0},     {0x0B74, {-1, 4}, 0},
    };
    const CPacketLengthTable& table = PacketLengthTable();
    for (const FindCase& c : cases) {
        EXPECT_EQ(table.Find(c.id), c.found) << std::hex << c.id;
        EXPECT_EQ(table.IsRecordable(c.id), c.recordable) << std::hex << c.id;
    }
}

}  // namespace
