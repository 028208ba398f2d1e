// The shop set-up requests byte for byte: the open and cancel requests of
// both shop kinds, at once and at a chosen cell, with zeroed slots where an
// entry has no inventory position, and the florin limit never cut.
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/QueuedConnection.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace vending_setup_requests_test {

using Bytes = std::vector<uint8_t>;
using tal::test::QueuedConnection;

// Writes the low byte first, so 0x01B2 becomes B2 01. None of these helpers checks the range; the
// buffer must already be large enough.
void Put16(Bytes& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}
// Copies the characters without a terminator. The buffers are filled with zeros beforehand, and
// that supplies the NUL and the padding.
void PutText(Bytes& b, size_t at, const std::string& s) { std::memcpy(b.data() + at, s.data(), s.size()); }

// An index of 0 stands for an entry without an inventory position.
ItemInfo Entry(int32_t index, int32_t itemId, int32_t count, int32_t price) {
    ItemInfo item;
    item.index = index;
    item.SetItemId(itemId);
    item.count = count;
    item.price = price;
    item.identified = 1;
    return item;
}

class VendingSetupRequestsTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIWindowMgr::ResetInstance();
        GetGameState().ClearShopMakeList();
    }
    void TearDown() override {
        GetGameState().ClearShopMakeList();
        GetGameState().m_shopFlags.ownShopTitle.clear();
        UIWindowMgr::ResetInstance();
    }
    // Each request gets its own connection and mode, so the result is the complete output of that
    // message. The shop list is global and carries over from one call to the next.
    Bytes Send(int message, int64_t a = 0, int64_t b = 0, int64_t c = 0, int64_t d = 0) {
        QueuedConnection queued;
        CGameMode mode(queued.connection);
        mode.SendMsg(static_cast<int64_t>(message), a, b, c, d);
        return queued.Sent();
    }
    // Passes the address of the text as a number, the way the message takes it. The string must
    // stay alive and unchanged until Send has returned.
    static int64_t Text(const std::string& s) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(s.c_str())); }
};

TEST_F(VendingSetupRequestsTest, VendingOpenWritesEveryEntryAndZeroesTheUnplaced) {
    CGameState& state = GetGameState();
    state.AddShopMakeItem(Entry(7, 5120, 3, 1500), false, 0);
    state.AddShopMakeItem(Entry(0, 5121, 9, 900), false, 0);  // no inventory position
    state.AddShopMakeItem(Entry(12, 5122, 1, 2000000000), false, 0);
    const std::string title = "Thornwick's wares";
    const Bytes sent = Send(82, Text(title), 1);

    // The header takes 85 bytes: number, length, 80 bytes of title from 4 and the open flag at 84.
    // Each entry adds 8: index, count and a 32-bit price, 109 bytes in all.
    Bytes want(85 + 8 * 3, 0);
    Put16(want, 0, 0x01B2);
    Put16(want, 2, static_cast<uint16_t>(want.size()));
    PutText(want, 4, title);
    want[84] = 1;
    Put16(want, 85, 7);
    Put16(want, 87, 3);
    Put32(want, 89, 1500);
    // The third entry starts at 85 + 2 * 8 = 101. Bytes 93 to 100 belong to the unplaced second
    // entry and stay zero, though its count was 9 and its price 900.
    Put16(want, 101, 12);
    Put16(want, 103, 1);
    Put32(want, 105, 2000000000u);
    EXPECT_EQ(sent, want);
    EXPECT_EQ(state.GetShopMakeCount(), 0) << "the set-up list goes with the request";
    EXPECT_EQ(state.m_shopFlags.ownShopTitle, title);
}

// The title field runs from 4 to 83, so of 120 characters 79 fit and byte 83 remains the NUL. The
// flag is 0 although the caller passed 1.
TEST_F(VendingSetupRequestsTest, AnEmptyListNeverOpensAndTheTitleKeepsItsNul) {
    const std::string longTitle(120, 'q');
    const Bytes sent = Send(82, Text(longTitle), 1);
    ASSERT_EQ(sent.size(), 85u);
    EXPECT_EQ(sent[84], 0) << "nothing to sell: the open flag is 0";
    EXPECT_EQ(std::string(sent.begin() + 4, sent.begin() + 83), std::string(79, 'q'));
    EXPECT_EQ(sent[83], 0);
}

TEST_F(VendingSetupRequestsTest, BuyingStoreRequestsCarryLimitTitleAndEntries) {
    CGameState& state = GetGameState();
    state.AddShopMakeItem(Entry(2, 7301, 40, 12000), true, 0);
    state.AddShopMakeItem(Entry(5, 7302, 2, 99990000), true, 0);
    const std::string title = "Buying moss";

    // Here the limit comes before the flag and the title, and an entry takes 10 bytes: a 32-bit
    // item id, a 16-bit count and a 32-bit price. The entries start at 89 and 99.
    Bytes open(89 + 10 * 2, 0);
    Put16(open, 0, 0x0811);
    Put16(open, 2, static_cast<uint16_t>(open.size()));
    Put32(open, 4, 480000);
    open[8] = 1;
    PutText(open, 9, title);
    Put32(open, 89, 7301);
    Put16(open, 93, 40);
    Put32(open, 95, 12000);
    Put32(open, 99, 7302);
    Put16(open, 103, 2);
    Put32(open, 105, 99990000);
    EXPECT_EQ(Send(271, Text(title), 1, 480000), open);

    // The limit stays at 4 and bytes 8 to 11 stay zero. The title fills 12 to 91, the cell follows
    // at 92 and 94, and the entries start at 96.
    Bytes placed(96 + 10 * 2, 0);
    Put16(placed, 0, 0x0A92);
    Put16(placed, 2, static_cast<uint16_t>(placed.size()));
    Put32(placed, 4, 480000);
    PutText(placed, 12, title);
    Put16(placed, 92, 151);
    Put16(placed, 94, 88);
    std::copy(open.begin() + 89, open.end(), placed.begin() + 96);
    // The same two entries are expected again, so request 271 has to leave the list in place,
    // unlike 82, which empties it.
    EXPECT_EQ(Send(298, Text(title), 480000, 151, 88), placed);

    // A limit beyond the 32-bit field goes out as the largest it carries, never wrapped.
    const Bytes huge = Send(271, Text(title), 1, int64_t{5000000000});
    ASSERT_GE(huge.size(), 8u);
    // 5000000000 cut to 32 bits would read 705032704; the field must hold 2147483647 instead.
    EXPECT_EQ(huge[4] | huge[5] << 8 | huge[6] << 16 | huge[7] << 24, INT32_MAX);
}

TEST_F(VendingSetupRequestsTest, PlacedVendingAndTheShortRequests) {
    CGameState& state = GetGameState();
    state.AddShopMakeItem(Entry(0, 5121, 9, 900), false, 0);
    state.AddShopMakeItem(Entry(4, 5123, 6, 75), false, 0);
    const std::string title = "Cellside stall";
    Bytes want(88 + 8 * 2, 0);
    Put16(want, 0, 0x0A7F);
    Put16(want, 2, static_cast<uint16_t>(want.size()));
    PutText(want, 4, title);
    Put16(want, 84, 40);
    // A coordinate of -1 goes into its 16-bit field as 0xFFFF.
    Put16(want, 86, 0xFFFF);
    // The first entry has no inventory position, so bytes 88 to 95 stay zero and the second entry
    // starts at 96.
    Put16(want, 96, 4);
    Put16(want, 98, 6);
    Put32(want, 100, 75);
    EXPECT_EQ(Send(296, Text(title), 40, -1), want);

    EXPECT_EQ(Send(297), (Bytes{0x8C, 0x0A}));
    EXPECT_EQ(Send(299), (Bytes{0x94, 0x0A}));
    EXPECT_EQ(Send(301, 0x01020304), (Bytes{0x80, 0x0A, 4, 3, 2, 1}));
}

}  // namespace vending_setup_requests_test
