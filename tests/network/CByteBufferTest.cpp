/*
 * Checks a growable byte queue that is written at its end and read from its front. Append adds
 * bytes in one step, Reserve and Commit in two; Read and Skip take them off, and Peek only copies.
 * When the room at the end is short, the unread bytes are first moved to the start of the storage,
 * which grows only if that is not enough. A read of more than is stored is refused and changes
 * nothing.
 */
#include "network/CByteBuffer.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

// The bytes wrap after 255: Ramp(100, 200) runs from 200 to 255 and goes on from 0.
std::vector<uint8_t> Ramp(int count, uint8_t first) {
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

// Storage of capacity zero has no data pointer, so null stands for no bytes.
std::vector<uint8_t> Stored(const CByteBuffer& queue) {
    const uint8_t* data = queue.GetData();
    return data ? std::vector<uint8_t>(data, data + queue.Size()) : std::vector<uint8_t>();
}

TEST(CByteBuffer, CapacityZeroHasNoData) {
    CByteBuffer empty(0);
    EXPECT_EQ(empty.GetData(), nullptr);
    EXPECT_EQ(empty.GetCapacity(), 0);
    CByteBuffer sized(16);
    ASSERT_NE(sized.GetData(), nullptr);
    EXPECT_EQ(sized.GetCapacity(), 16);
    EXPECT_EQ(sized.Size(), 0);
}

TEST(CByteBuffer, AppendGrowsByDoublingAndAsFarAsNeeded) {
    // In the last row 105535 bytes need two doublings, 40960 to 81920 to 163840. Zero cannot grow
    // by doubling, so empty storage needs a start of its own: five bytes give 8.
    struct Case {
        int32_t capacity, first, second, expectedCapacity;
    } cases[] = {
        {16, 10, 6, 16},     // fits exactly
        {16, 10, 7, 32},     // one doubling
        {16, 10, 100, 128},  // a doubling is not enough
        {0, 0, 5, 8},        // empty storage
        {40960, 40000, 65535, 163840},
    };
    for (const Case& c : cases) {
        CByteBuffer queue(c.capacity);
        std::vector<uint8_t> first = Ramp(c.first, 1), second = Ramp(c.second, 200);
        ASSERT_TRUE(queue.Append(c.first, first.data()));
        ASSERT_TRUE(queue.Append(c.second, second.data()));
        EXPECT_EQ(queue.GetCapacity(), c.expectedCapacity) << c.capacity << " " << c.second;
        first.insert(first.end(), second.begin(), second.end());
        EXPECT_EQ(Stored(queue), first);
    }
}

// The receive path reads into the queue in place: only the committed part
// of the room is kept, after what was stored before.
TEST(CByteBuffer, ReserveGivesRoomThatCommitKeeps) {
    CByteBuffer queue(8);
    std::vector<uint8_t> head = Ramp(6, 1);
    queue.Append(6, head.data());
    ASSERT_TRUE(queue.Skip(4));
    // Two unread bytes and room for ten need 12, so 8 doubles to 16. The room starts behind the
    // two.
    uint8_t* room = queue.Reserve(10);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(queue.GetCapacity(), 16);
    EXPECT_EQ(queue.Size(), 2);  // nothing kept before Commit
    room[0] = 90;
    room[1] = 91;
    room[2] = 92;
    queue.Commit(3);
    EXPECT_EQ(Stored(queue), (std::vector<uint8_t>{5, 6, 90, 91, 92}));
    // Five bytes are stored, so only 11 of the 1000 are added, whatever they hold.
    queue.Commit(1000);  // never past the storage
    EXPECT_EQ(queue.Size(), 16);
    EXPECT_EQ(queue.Reserve(-1), nullptr);
}

TEST(CByteBuffer, AppendReusesTheSpaceInFrontBeforeGrowing) {
    CByteBuffer queue(16);
    std::vector<uint8_t> bytes = Ramp(12, 0);
    queue.Append(12, bytes.data());
    // Leaves two bytes with four free behind them. Twelve more make 14, which fits in 16 once the
    // two are moved to the front.
    ASSERT_TRUE(queue.Skip(10));
    queue.Append(12, bytes.data());
    EXPECT_EQ(queue.GetCapacity(), 16);
    EXPECT_EQ(Stored(queue), (std::vector<uint8_t>{10, 11, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST(CByteBuffer, ShortReadsTakeNothing) {
    CByteBuffer queue(8);
    std::vector<uint8_t> bytes = Ramp(3, 7);
    queue.Append(3, bytes.data());
    // The filler shows whether a refused read wrote a part.
    uint8_t out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_FALSE(queue.Read(4, out));
    EXPECT_FALSE(queue.Peek(4, out));
    EXPECT_FALSE(queue.Skip(4));
    EXPECT_FALSE(queue.Read(-1, out));
    EXPECT_EQ(out[0], 0xEE);
    EXPECT_EQ(queue.Size(), 3);
    EXPECT_TRUE(queue.Peek(2, out));
    EXPECT_TRUE(queue.Read(3, out));
    EXPECT_EQ((std::vector<uint8_t>(out, out + 3)), bytes);
    EXPECT_EQ(queue.Size(), 0);
    EXPECT_TRUE(queue.Append(0, nullptr));
    EXPECT_EQ(queue.Size(), 0);
}

}  // namespace
