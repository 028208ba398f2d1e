// The inventory's game-mode requests: the ground drop and its turn and lock,
// the drop of the dragged stack, a card's use, and a drag released where no
// window takes it.
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/QueuedConnection.h"
#include "network/CPacketLengthTable.h"
#include "support/ManualClock.h"
#include "script/ItemInfo.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <vector>

namespace inventory_requests_test {

using Bytes = std::vector<uint8_t>;
using tal::test::QueuedConnection;

// Stands in for the count window and the windows that keep items from the ground.
class AskedWindow : public UIWindow {
public:
    // Only the first argument of message 13 is kept, in arrival order. Other messages are
    // swallowed, and each one is answered with 0.
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) override {
        if (msg == 13) asked.push_back(static_cast<int>(a));
        return 0;
    }
    std::vector<int> asked;
};

class CGameModeInventoryRequestsTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIWindowMgr::RegisterWindowClass(15, [] { return new AskedWindow; });
        UIWindowMgr::RegisterWindowClass(295, [] { return new AskedWindow; });
    }
    void TearDown() override {
        GetGameState().m_inventoryFlags = {};
        UIWindowMgr::RegisterWindowClass(15, nullptr);
        UIWindowMgr::RegisterWindowClass(295, nullptr);
        UIWindowMgr::ResetInstance();
    }
    // The queue accumulates everything sent during a test, so the size is noted first and only the
    // bytes this message added are returned. An empty result means the message sent nothing.
    Bytes Send(int message, intptr_t a = 0, intptr_t b = 0) {
        const size_t before = queued.Sent().size();
        asMode.SendMsg(message, a, b, 0, 0);
        const Bytes all = queued.Sent();
        return Bytes(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    }
    void Drag(int kind, int index, int count) {
        mode.dragRecord.Clear();
        mode.dragRecord.sourceKind = kind, mode.dragRecord.itemIndex = index, mode.dragRecord.count = count;
    }

    // Members are built in declaration order, and the mode takes its connection from the queue, so
    // the queue must stay above it.
    tal::test::ManualMillisecondClock clock{500000};
    QueuedConnection queued;
    CGameMode mode{queued.connection};
    CMode& asMode = mode;
};

TEST_F(CGameModeInventoryRequestsTest, GroundDropsCardsAndTheDraggedStackAreExact) {
    // Each field is two bytes, low byte first: request 0x0363, index 0x0104 as 04 01, count 7 as
    // 07 00.
    const Bytes drop = {0x63, 0x03, 0x04, 0x01, 0x07, 0x00};
    EXPECT_EQ(Send(16, 0x0104, 7), drop);
    EXPECT_FALSE(mode.dragRecord.IsActive()) << "every drop ends the drag";
    EXPECT_EQ(Send(123, 0x0203), (Bytes{0x7A, 0x01, 0x03, 0x02}));
    for (const Bytes& packet : {drop, Bytes{0x7A, 0x01, 0x03, 0x02}})
        EXPECT_EQ(PacketLengthTable().Find(packet[0] | packet[1] << 8).second, static_cast<int>(packet.size()));

    // One millisecond short of the gap is refused. The next millisecond is accepted, which also
    // shows that a refused drop does not restart the wait.
    clock.Advance(CGameMode::kGroundDropGapMs - 1);
    EXPECT_TRUE(Send(16, 0x0104, 7).empty()) << "one drop per turn";
    clock.Advance(1);
    Drag(1, 0x0105, 9);
    // Message 21 carries only the count, so the index 0x0105 must come from the drag record, while
    // the typed 4 replaces the record's 9.
    EXPECT_EQ(Send(21, 4), (Bytes{0x63, 0x03, 0x05, 0x01, 0x04, 0x00})) << "the dragged index with the typed count";
    // With the full gap elapsed, only the lock can explain the empty result.
    clock.Advance(CGameMode::kGroundDropGapMs);
    GetGameState().m_inventoryFlags.dropLock = 1;
    EXPECT_TRUE(Send(16, 0x0104, 7).empty()) << "the drop lock keeps items in the bag";
}

TEST_F(CGameModeInventoryRequestsTest, ADragReleasedOverNoWindowGoesToTheGroundOnlyFromTheInventory) {
    Drag(1, 0x0106, 1);
    EXPECT_EQ(Send(17), (Bytes{0x63, 0x03, 0x06, 0x01, 0x01, 0x00})) << "a single item drops at once";

    clock.Advance(CGameMode::kGroundDropGapMs);
    Drag(1, 0x0106, 5);
    EXPECT_TRUE(Send(17).empty());
    // The test never makes window 15 itself, so finding it shows that the release opened it.
    auto* counter = dynamic_cast<AskedWindow*>(UIWindowMgr::GetInstance().GetWindow(15));
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->asked, (std::vector<int>{0})) << "a stack asks how many, for the ground";
    // The drag has to outlive the question, because the later count message reads the item index
    // from it.
    EXPECT_TRUE(mode.dragRecord.IsActive());

    Drag(6, 0x0106, 1);
    EXPECT_TRUE(Send(17).empty());
    EXPECT_FALSE(mode.dragRecord.IsActive()) << "a stored item is not dropped";

    // The drag below matches the one that dropped at once at the start, so the open window is the
    // only difference that matters.
    UIWindowMgr::GetInstance().MakeWindow(295);
    Drag(1, 0x0106, 1);
    EXPECT_TRUE(Send(17).empty()) << "the refining window is open";
    EXPECT_FALSE(mode.dragRecord.IsActive());
}

}  // namespace inventory_requests_test

namespace inventory_requests_test {

// The expansion button and the two answers to the expansion question each
// reach the server as a bare request the length table frames as two bytes.
TEST_F(CGameModeInventoryRequestsTest, TheExpansionRequestAndItsAnswersAreSent) {
    // The bytes are low first, so message 310 is expected to send request 0x0B14.
    const std::pair<int, Bytes> cases[] = {{310, {0x14, 0x0B}}, {311, {0x16, 0x0B}}, {312, {0x19, 0x0B}}};
    for (const auto& [message, bytes] : cases) {
        EXPECT_EQ(Send(message), bytes) << message;
        EXPECT_EQ(PacketLengthTable().Find(bytes[0] | bytes[1] << 8), (std::pair<int32_t, int32_t>{1, 2})) << message;
    }
}

}  // namespace inventory_requests_test
