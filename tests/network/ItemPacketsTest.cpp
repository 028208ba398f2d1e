/*
 * Checks the bytes of the item list packets and of the request to use an item with its answer.
 * Lists are compared by size, by chosen offsets and with the packet length table; the request and
 * the answer are also read back and tried at wrong lengths or with another id.
 */
#include "network/ItemPackets.h"
#include "network/CPacketLengthTable.h"

#include <gtest/gtest.h>

namespace {

using namespace tal::net;

TEST(ItemPackets, ListsAreFramedWithWholeRecords) {
    ListItem worn;
    worn.index = 4;
    worn.itemId = 2205;
    worn.locations = worn.worn = 0x0100;
    worn.options[1] = {7, -3, 2};
    const std::vector<uint8_t> equip = BuildItemListEquip(0, {worn, worn});
    // Five header bytes and two records of 67 make 139.
    ASSERT_EQ(equip.size(), 5u + 2 * 67);
    EXPECT_EQ(equip[2] | equip[3] << 8, static_cast<int>(equip.size()));
    // Only the second option slot is filled, so the count is 1 although the first slot is empty.
    EXPECT_EQ(equip[5 + 40], 1) << "the count of used options";
    EXPECT_EQ(equip[5 + 46], 7) << "the second option's id";
    EXPECT_EQ(equip[5 + 66], 1) << "identified";
    const std::vector<uint8_t> normal = BuildItemListNormal(1, {worn});
    EXPECT_EQ(normal.size(), 5u + 34);
    EXPECT_EQ(normal[4], 1);
    EXPECT_EQ(BuildItemListStart(2, {'a', 'b'}), (std::vector<uint8_t>{0x08, 0x0B, 7, 0, 2, 'a', 'b'}));
    EXPECT_EQ(BuildItemListEnd(0, 1), (std::vector<uint8_t>{0x0B, 0x0B, 0, 1}));
    // Kind 0 marks a variable length, and 5 is the header that even an empty list has.
    for (uint16_t id : {kItemListStart, kItemListNormal, kItemListEquip})
        EXPECT_EQ(PacketLengthTable().Find(id), (std::pair<int32_t, int32_t>{0, 5})) << id;
}

TEST(ItemPackets, TheUseAndItsAnswerReadBack) {
    const std::vector<uint8_t> request = BuildUseItemRequest(2, 0x01020304);
    // Id 0x0439, the index in two bytes, then the account in four, each low byte first.
    EXPECT_EQ(request, (std::vector<uint8_t>{0x39, 0x04, 2, 0, 4, 3, 2, 1}));
    uint16_t index = 0;
    uint32_t account = 0;
    ASSERT_TRUE(ReadUseItemRequest(request.data(), 8, index, account));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(account, 0x01020304u);
    EXPECT_FALSE(ReadUseItemRequest(request.data(), 7, index, account));

    const std::vector<uint8_t> answer = BuildItemUsed({2, 11701, 77, -1, 1});
    // Fails if the builder and the table disagree on the answer's 15 bytes.
    ASSERT_EQ(static_cast<int>(answer.size()), PacketLengthTable().Find(kItemUsed).second);
    ItemUsed used;
    ASSERT_TRUE(ReadItemUsed(answer.data(), 15, used));
    EXPECT_EQ(used.itemId, 11701u);
    EXPECT_EQ(used.remaining, -1);
    EXPECT_EQ(used.success, 1);
    for (int length = 0; length < 15; ++length) EXPECT_FALSE(ReadItemUsed(answer.data(), length, used)) << length;
    EXPECT_FALSE(ReadItemUsed(request.data(), 8, used)) << "another id";
}

}  // namespace
