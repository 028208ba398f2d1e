// Storage as the game mode sees it: the moves and the close go out byte for
// byte (the guild's ids while the guild's storage is open), and the count,
// stack and close packets reach the game state and the storage windows,
// whatever their bytes.
#include "ShortPacketCheck.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/QueuedConnection.h"
#include "network/StoragePackets.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <vector>

namespace storage_packets_test {

using Bytes = std::vector<uint8_t>;

class StorageWindowPacketsTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The storage list and the flags sit in the global game state. A guild flag left at 1
        // would make the next test send the guild's ids.
        GetGameState().ClearStorageList();
        GetGameState().m_storageFlags = StorageFlags();
        UIWindowMgr::ResetInstance();
    }
    // Returns only the bytes this one message caused. The queue keeps everything sent so far, so
    // its size is noted first and the part before it is cut off. An empty result means that
    // nothing was sent.
    Bytes Request(int message, intptr_t a = 0, intptr_t b = 0) {
        const size_t before = queued.Sent().size();
        static_cast<CMode&>(mode).SendMsg(message, a, b, 0, 0);
        const Bytes sent = queued.Sent();
        return Bytes(sent.begin() + static_cast<long>(before), sent.end());
    }
    bool Dispatch(const Bytes& packet) { return mode.DispatchPacket(packet.data(), static_cast<int>(packet.size())); }
    static int StorageCount(int index) { return GetGameState().GetStorageCountByIndex(index); }

    tal::test::QueuedConnection queued;
    CGameMode mode{queued.connection};
};

TEST_F(StorageWindowPacketsTest, MovesAndTheCloseGoOutByteExactForBothStorages) {
    struct Case {
        int message;
        int guild;
        Bytes bytes;
    };
    // Each row is a little-endian id, a 16-bit index and a 32-bit count: 0x64 0x03 is 0x0364, 7 is
    // 07 00, and 300 is 0x012C, so 2C 01 00 00. The close, message 57, is the bare id and ignores
    // both arguments. The guild ids do not follow the message order: 78 sends 0x09E4 and 79 sends
    // 0x09E3.
    const Case cases[] = {
        {55, 0, {0x64, 0x03, 0x07, 0x00, 0x2C, 0x01, 0x00, 0x00}},
        {56, 0, {0x65, 0x03, 0x07, 0x00, 0x2C, 0x01, 0x00, 0x00}},
        {78, 0, {0x28, 0x01, 0x07, 0x00, 0x2C, 0x01, 0x00, 0x00}},
        {79, 0, {0x29, 0x01, 0x07, 0x00, 0x2C, 0x01, 0x00, 0x00}},
        {57, 0, {0x93, 0x01}},
        {55, 1, {0xE1, 0x09, 0x07, 0x00, 0x2C, 0x01, 0x00, 0x00}},
        {56, 1, {0xE2, 0x09, 0x07, 0x00, 0x2C, 0x01, 0x00, 0x00}},
        {78, 1, {0xE4, 0x09, 0x07, 0x00, 0x2C, 0x01, 0x00, 0x00}},
        {79, 1, {0xE3, 0x09, 0x07, 0x00, 0x2C, 0x01, 0x00, 0x00}},
        {57, 1, {0xBE, 0x09}},
    };
    for (const Case& c : cases) {
        GetGameState().m_storageFlags.guildStorageMode = c.guild;
        EXPECT_EQ(Request(c.message, 7, 300), c.bytes) << c.message << " guild " << c.guild;
    }
    GetGameState().m_storageFlags.guildStorageMode = 0;
    // 0x1FFFF loses its upper bits and goes out as FF FF, while 70000 is 0x00011170 and keeps its
    // third byte.
    EXPECT_EQ(Request(55, 0x1FFFF, 70000), (Bytes{0x64, 0x03, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}))
        << "the index is 16 bits, the count 32";
}

// Follows one stack through its life by index 4: 12 arrive, 12 more make 24, taking 20 leaves 4,
// and taking the last 4 removes the entry itself, so the list ends up empty.
TEST_F(StorageWindowPacketsTest, StacksArriveAndLeaveAndTheCountsReachTheWindows) {
    tal::net::StoredStack stack;
    stack.index = 4;
    stack.count = 12;
    stack.itemId = 7301;
    stack.type = 2;
    stack.refine = 3;
    stack.cards = {4001, 0, 0, 0};
    // Slot 0 is left empty on purpose. The stored item closes the gap, so this option is found at
    // options[0] with a count of 1.
    stack.options[1] = {17, -4, 2};
    const Bytes added = tal::net::BuildStorageAdded(stack);
    ASSERT_EQ(added.size(), static_cast<size_t>(tal::net::kStorageAddedSize));
    ASSERT_TRUE(Dispatch(added));
    ItemInfo item;
    GetGameState().GetStorageItemByIndex(item, 4);
    EXPECT_EQ(item.count, 12);
    EXPECT_EQ(item.GetItemId(), 7301);
    EXPECT_EQ(item.refine, 3);
    EXPECT_EQ(item.cards[0], 4001);
    ASSERT_EQ(item.optionCount, 1) << "empty option records are skipped";
    EXPECT_EQ(item.options[0].value, -4);
    ASSERT_TRUE(Dispatch(added));
    EXPECT_EQ(StorageCount(4), 24) << "a second arrival joins the stack";
    ASSERT_TRUE(Dispatch(tal::net::BuildStorageRemoved(4, 20)));
    EXPECT_EQ(StorageCount(4), 4);
    ASSERT_TRUE(Dispatch(tal::net::BuildStorageRemoved(4, 4)));
    EXPECT_EQ(GetGameState().GetStorageCount(), 0);

    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // Window 33 is opened first, so that the counts and the close have a storage window to reach.
    UIWindow* storage = windows.MakeWindow(33);
    ASSERT_NE(storage, nullptr);
    ASSERT_TRUE(Dispatch(tal::net::BuildStorageCounts(41, 600)));
    ASSERT_TRUE(Dispatch(tal::net::BuildStorageClosed()));
    // Pending removals are carried out before the lookup, which then has to find nothing.
    windows.DeleteRemovedWindows();
    EXPECT_EQ(windows.GetWindow(33), nullptr);
}

TEST_F(StorageWindowPacketsTest, HostileStoragePacketsChangeNothing) {
    tal::net::StoredStack stack;
    stack.index = 0;  // no such index
    stack.count = 5;
    const tal::packets::PacketRoute* route = tal::packets::GameModePacketTable().Find(tal::net::kStorageAdded);
    ASSERT_NE(route, nullptr);
    Bytes zero = tal::net::BuildStorageAdded(stack);
    // The handler is called directly to see its own answer. Index 0 makes it refuse the stack,
    // although the packet has its full length.
    EXPECT_FALSE(route->handler(mode, zero.data(), static_cast<int>(zero.size()), 0));
    stack.index = 9;
    // The field is unsigned in the packet, but read as a signed 32-bit number it is -2147483648.
    stack.count = 0x80000000u;  // a negative count
    Bytes negative = tal::net::BuildStorageAdded(stack);
    EXPECT_FALSE(route->handler(mode, negative.data(), static_cast<int>(negative.size()), 0));
    EXPECT_EQ(GetGameState().GetStorageCount(), 0);
    // An unknown index is not an error for the dispatch: the packet is taken and the list stays as
    // it was.
    ASSERT_TRUE(Dispatch(tal::net::BuildStorageRemoved(9, 3))) << "removing what is not there";
    EXPECT_EQ(GetGameState().GetStorageCount(), 0);

    struct Case {
        uint16_t id;
        int minimum;
    };
    const Case cases[] = {{tal::net::kStorageCounts, 6}, {tal::net::kStorageRemoved, 8}};
    uint8_t seed = 21;
    // The minimum is the full size of each packet, and each id gets its own seed, 21 and then 22.
    for (const Case& c : cases) tal::test::ExpectShortPacketsDropped(mode, c.id, c.minimum, seed++);
    for (int length = 2; length < tal::net::kStorageAddedSize; ++length) {
        Bytes cut(zero.begin(), zero.begin() + length);
        EXPECT_FALSE(route->handler(mode, cut.data(), length, 0)) << length;
    }
    EXPECT_EQ(GetGameState().GetStorageCount(), 0);
}

}  // namespace storage_packets_test
