#include "network/CByteBuffer.h"
#include "network/CConnection.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint8_t> Queued(const CByteBuffer& queue) {
    const uint8_t* data = queue.GetData();
    return data ? std::vector<uint8_t>(data, data + queue.GetSize()) : std::vector<uint8_t>();
}

TEST(CConnection, ConstructionFacts) {
    CTalConnection connection;
    EXPECT_EQ(connection.GetSocket(), -1);
    for (const CByteBuffer* queue : {&connection.GetReceiveQueue(), &connection.GetSendQueue(),
                                     &connection.GetHeldSendQueue(), &connection.GetSpareQueue()}) {
        EXPECT_EQ(queue->GetCapacity(), 40960);
        EXPECT_EQ(queue->GetSize(), 0);
    }
}

TEST(CConnection, SendQueuesACopyOfEachPacketInOrder) {
    CTalConnection connection;
    std::vector<uint8_t> packet = {0xA1, 0x01, 0x01};
    connection.Send(static_cast<int>(packet.size()), packet.data());
    packet.assign({0x2D, 0x02, 0x00, 0x00, 0x01});
    connection.Send(static_cast<int>(packet.size()), packet.data());
    packet.assign(packet.size(), 0xEE);  // the caller reuses its buffer at once
    connection.Send(0, packet.data());
    connection.Send(4, nullptr);
    EXPECT_EQ(Queued(connection.GetSendQueue()),
              (std::vector<uint8_t>{0xA1, 0x01, 0x01, 0x2D, 0x02, 0x00, 0x00, 0x01}));
}

TEST(CConnection, AFullSendQueueGrowsInsteadOfDroppingBytes) {
    CTalConnection connection;
    std::vector<uint8_t> piece(1032);
    for (int i = 0; i < 50; ++i) {
        std::fill(piece.begin(), piece.end(), static_cast<uint8_t>(i));
        connection.Send(static_cast<int>(piece.size()), piece.data());
    }
    std::vector<uint8_t> queued = Queued(connection.GetSendQueue());
    ASSERT_EQ(queued.size(), 50u * 1032u);
    for (size_t i = 0; i < queued.size(); i += 1032) EXPECT_EQ(queued[i], i / 1032);
}

TEST(CByteBuffer, CapacityZeroHasNoData) {
    CByteBuffer empty(0);
    EXPECT_EQ(empty.GetData(), nullptr);
    EXPECT_EQ(empty.GetCapacity(), 0);
    CByteBuffer sized(16);
    ASSERT_NE(sized.GetData(), nullptr);
    EXPECT_EQ(sized.GetCapacity(), 16);
    EXPECT_EQ(sized.GetSize(), 0);
    EXPECT_EQ(sized.GetData()[15], 0);
}

}  // namespace
