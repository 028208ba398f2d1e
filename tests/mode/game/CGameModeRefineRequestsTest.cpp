// The make, repair and weapon-refine requests as the server reads them, byte
// for byte, refusals included; and the extra item a make window puts on the
// cursor.
#include "mode/game/CGameMode.h"
#include "mode/game/QueuedConnection.h"
#include "network/CPacketLengthTable.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace refine_requests_test {

using Bytes = std::vector<uint8_t>;

// Sends each request through the mode's CMode side, whose arguments are wide enough for an
// address, and compares the bytes it added to the queue. An argument is either a plain number or
// the address of an array that the test keeps alive during the call. The message for an extra item
// sends nothing and fills the mode's drag record, so its test looks there.
class CGameModeRefineRequestsTest : public ::testing::Test {
protected:
    void TearDown() override { UIWindowMgr::ResetInstance(); }
    Bytes Send(int message, intptr_t a = 0, intptr_t b = 0) {
        const size_t before = queued.Sent().size();
        asMode.SendMsg(message, a, b, 0, 0);
        const Bytes all = queued.Sent();
        return Bytes(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    }

    tal::test::QueuedConnection queued;
    CGameMode mode{queued.connection};
    CMode& asMode = mode;
};

TEST_F(CGameModeRefineRequestsTest, EveryRequestHasItsTableLengthAndItsFields) {
    // 995 is 0x03E3 and 1000 is 0x03E8. The zero between them must keep its place in the packet,
    // so that the third slot does not move up.
    const std::array<int32_t, 3> slots{995, 0, 1000};
    struct Case {
        int message;
        intptr_t a, b;
        Bytes want;
    };
    // Message 130 makes 18 bytes: the id, the item in four bytes and three slots of four. 0x04B1
    // is 1201, so the first two rows differ only in the slots, and a null slot pointer sends them
    // as zeros.
    const Case cases[] = {
        {130, 0x04B1, reinterpret_cast<intptr_t>(slots.data()),
         {0x8E, 0x01, 0xB1, 0x04, 0, 0, 0xE3, 0x03, 0, 0, 0, 0, 0, 0, 0xE8, 0x03, 0, 0}},
        {130, 1201, 0, {0x8E, 0x01, 0xB1, 0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // The refusal is all zero, whatever the slots hold.
        {130, 0, reinterpret_cast<intptr_t>(slots.data()), {0x8E, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {182, 0x0105, 0, {0x22, 0x02, 0x05, 0x01, 0, 0}},
        {182, -1, 0, {0x22, 0x02, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        const Bytes sent = Send(c.message, c.a, c.b);
        EXPECT_EQ(sent, c.want) << c.message << " " << c.a;
        EXPECT_EQ(static_cast<int>(sent.size()), PacketLengthTable().Find(static_cast<uint16_t>(sent[0] | sent[1] << 8)).second);
    }
}

TEST_F(CGameModeRefineRequestsTest, RepairSendsTheServersRecordOrAZeroedRefusal) {
    // The bytes climb from A0 to B6, so one that is lost, doubled or swapped on the way would
    // show.
    std::array<uint8_t, 23> record{};
    for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<uint8_t>(0xA0 + i);
    Bytes want{0xFD, 0x01};
    want.insert(want.end(), record.begin(), record.end());
    EXPECT_EQ(Send(174, reinterpret_cast<intptr_t>(record.data())), want);
    // Here -1 is the refusal itself and not an address, so it must be recognised before anything
    // is read through it. The packet keeps its 25 bytes: the id, FF FF and 21 zeros.
    Bytes refusal(25, 0);
    refusal[0] = 0xFD, refusal[1] = 0x01, refusal[2] = 0xFF, refusal[3] = 0xFF;
    EXPECT_EQ(Send(174, -1), refusal) << "only the index says none; nothing else leaves the client";
}

TEST_F(CGameModeRefineRequestsTest, AnExtraItemTakenOutIsDraggedByItsIdText) {
    const char* id = "995";
    EXPECT_EQ(Send(134, reinterpret_cast<intptr_t>(id)), Bytes{});
    EXPECT_EQ(mode.dragRecord.sourceKind, 14);
    // The item is kept as the text it came in and not as a number.
    EXPECT_EQ(mode.dragRecord.itemName, "995");
    EXPECT_EQ(mode.dragRecord.count, 1);
    // Emptied first, so that the 0 below can only mean that no drag was started.
    mode.dragRecord.Clear();
    Send(134, reinterpret_cast<intptr_t>(""));
    EXPECT_EQ(mode.dragRecord.sourceKind, 0) << "no id, no drag";
}

}  // namespace refine_requests_test
