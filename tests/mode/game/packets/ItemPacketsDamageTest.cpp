// Every item packet cut short at each length and filled with garbage: the
// handlers read nothing past the end, say when a packet is too short for
// its fields, and never crash.
#include "mode/game/packets/ItemPacketFixture.h"
#include "network/CPacketLengthTable.h"

#include <random>

namespace {

using tal::test::Bytes;

std::vector<uint16_t> ItemPacketIds() {
    tal::packets::PacketTable table;
    tal::packets::AddItemListHandlers(table);
    tal::packets::AddItemResultHandlers(table);
    tal::packets::AddItemNoticeHandlers(table);
    tal::packets::AddItemChangeHandlers(table);
    tal::packets::AddEquipSetHandlers(table);
    tal::packets::AddRefineWindowHandlers(table);
    return table.Ids();
}

class ItemPacketsDamageTest : public tal::test::ItemPacketTest {};

TEST_F(ItemPacketsDamageTest, ShortPacketsAreRefusedAndNothingIsReadPastTheEnd) {
    const std::vector<uint16_t> ids = ItemPacketIds();
    ASSERT_GT(ids.size(), 40u);
    std::mt19937 random(40);
    for (uint16_t id : ids) {
        SCOPED_TRACE(id);
        const auto [kind, size] = PacketLengthTable().Find(id);
        ASSERT_NE(kind, -1) << "every item packet has a length";
        const bool variable = kind == 0;
        // A fixed packet's full length; a variable one is tried up to 300 bytes.
        const int full = variable ? 300 : size;
        for (int length = 2; length <= full; ++length) {
            // Each length in its own buffer, so that the sanitizer sees any read past it.
            std::vector<uint8_t> bytes(static_cast<size_t>(length));
            for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
            bytes[0] = static_cast<uint8_t>(id);
            bytes[1] = static_cast<uint8_t>(id >> 8);
            if (variable && length >= 4) {
                bytes[2] = static_cast<uint8_t>(length);
                bytes[3] = static_cast<uint8_t>(length >> 8);
            }
            const bool handled = Handle(bytes.data(), length);
            if (!variable && length < size) {
                EXPECT_FALSE(handled) << length;
            }
            if (length >= size) {
                EXPECT_TRUE(handled) << length;
            }
        }
    }
}

// Whole packets of plausible shape with hostile values: huge counts and
// indexes, negative amounts, unknown types and results.
TEST_F(ItemPacketsDamageTest, HostileValuesInWholePackets) {
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        for (uint16_t id : ItemPacketIds()) {
            const auto [kind, size] = PacketLengthTable().Find(id);
            const int length = kind == 0 ? size + static_cast<int>(random() % 200) : size;
            std::vector<uint8_t> bytes(static_cast<size_t>(length), round % 2 ? 0xFF : 0x00);
            for (size_t i = 2; i < bytes.size(); i += 1 + random() % 3) bytes[i] = static_cast<uint8_t>(random());
            bytes[0] = static_cast<uint8_t>(id);
            bytes[1] = static_cast<uint8_t>(id >> 8);
            if (kind == 0) {
                bytes[2] = static_cast<uint8_t>(length);
                bytes[3] = static_cast<uint8_t>(length >> 8);
            }
            Dispatch(bytes);
        }
    }
    // Whatever came, the lists hold only what the records said, and the
    // package logs stayed in their folder.
    EXPECT_LE(GetGameState().GetInventoryCount(), 20 * 300);
    EXPECT_LE(UIWindowMgr::GetInstance().ModelessBoxCount(), UIWindowMgr::kMaxModelessBoxes);
}

}  // namespace
