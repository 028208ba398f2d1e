// The player shops' requests byte for byte, and the trades of the player's
// own shop reaching the own list and the sale logs, hostile ones dropped.
#include "ShortPacketCheck.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/QueuedConnection.h"
#include "mode/game/packets/PacketTable.h"
#include "support/ManualClock.h"
#include "script/ItemInfo.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vending_shop_packets_test {

using Bytes = std::vector<uint8_t>;

// Checks the player shops in both directions on a CGameMode: purchase requests built from the buy
// list in CGameState, and trade notices that lower the counts in the player's own list. Items made
// by Listed fill those lists. LogRecorder stands in for the log windows 257 and 258 and copies
// each entry into g_logged. The lists and windows are shared by the process, so TearDown clears
// them.
ItemInfo Listed(int index, int id, int count, int price) {
    ItemInfo item;
    item.Clear();
    item.index = index;
    item.SetItemId(id);
    item.count = count;
    item.price = item.secondPrice = price;
    item.identified = 1;
    return item;
}

// What the logs were told: window, item id, count, price, other id, time.
struct Logged {
    int window, itemId, count, price;
    intptr_t other, time;
    // The defaulted comparison covers all the fields, so one EXPECT_EQ checks a whole log entry.
    bool operator==(const Logged&) const = default;
};
std::vector<Logged> g_logged;
class LogRecorder : public UIWindow {
public:
    // The id is kept so that an entry tells which log received it, 257 for sales or 258 for
    // purchases.
    explicit LogRecorder(int id) : id_(id) {}
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t) override {
        // For message 23, a points to an ItemInfo. Its values are copied at once, so nothing
        // depends on how long the item lives.
        if (msg == 23 && a) {
            const auto& item = *reinterpret_cast<const ItemInfo*>(a);
            g_logged.push_back({id_, item.GetItemId(), item.count, item.price, b, c});
        }
        return 0;
    }

private:
    int id_;
};

class VendingShopPacketsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The id is captured by value because the factory runs later, after the loop variable is
        // gone. SetUp only registers the classes and makes neither window itself.
        for (int id : {257, 258}) UIWindowMgr::RegisterWindowClass(id, [id] { return new LogRecorder(id); });
        g_logged.clear();
    }
    void TearDown() override {
        for (int id : {257, 258}) UIWindowMgr::RegisterWindowClass(id, nullptr);
        CGameState& state = GetGameState();
        state.ClearMyVendingList();
        state.ClearVendingBuyLists();
        state.m_identity.accountId = 0;
        UIWindowMgr::ResetInstance();
    }
    bool Dispatch(const Bytes& p) { return mode.DispatchPacket(p.data(), static_cast<int>(p.size())); }
    Bytes Request(int message, int64_t a = 0, int64_t b = 0) {
        // Moves the manual clock on 5 seconds before every request, so that one request does not
        // follow right on the heels of another.
        clock.Advance(5000);
        const size_t before = queued.Sent().size();
        host.SendMsg(message, a, b, 0, 0);
        const Bytes sent = queued.Sent();
        return Bytes(sent.begin() + static_cast<long>(before), sent.end());
    }

    tal::test::ManualMillisecondClock clock{50000};
    tal::test::QueuedConnection queued;
    CGameMode mode{queued.connection};
    // The same mode seen through its WorldHost interface. It is bound to mode and so has to be
    // declared after it.
    tal::WorldHost& host = mode;
};

TEST_F(VendingShopPacketsTest, RequestsAreByteExact) {
    CGameState& state = GetGameState();
    state.AddVendingBuyItem(Listed(3, 7001, 2, 100));
    state.AddVendingBuyItem(Listed(0x0102, 7002, 0x0304, 100));
    // The length of 20 is a head of 12 bytes and two entries of 4. Each entry puts the count
    // before the index, so the second reads 04 03 and then 02 01.
    EXPECT_EQ(Request(83, 0x0A0B0C0D, 0x11121314),
              (Bytes{0x01, 0x08, 20, 0, 0x0D, 0x0C, 0x0B, 0x0A, 0x14, 0x13, 0x12, 0x11, 2, 0, 3, 0, 0x04, 0x03, 0x02,
                     0x01}));
    // Entries here are 8 bytes: index, 32-bit item id, count. Two of them and the 12-byte head
    // make 28, and 7001 appears as 59 1B 00 00.
    EXPECT_EQ(Request(273, 7, 9),
              (Bytes{0x19, 0x08, 28, 0, 7, 0, 0, 0, 9, 0, 0, 0, 3, 0, 0x59, 0x1B, 0, 0, 2, 0, 0x02, 0x01, 0x5A, 0x1B,
                     0, 0, 0x04, 0x03}));
    const struct {
        int message;
        int64_t a, b;
        Bytes bytes;
    } fixed[] = {
        {76, 0x0102, 0x03040506, {0x26, 0x01, 0x02, 0x01, 0x06, 0x05, 0x04, 0x03}},
        {77, 5, 30000, {0x27, 0x01, 5, 0, 0x30, 0x75, 0, 0}},
        {81, 0, 0, {0x2E, 0x01}},
        {270, 0, 0, {0x15, 0x08}},
        {301, 0x01020304, 0, {0x80, 0x0A, 4, 3, 2, 1}},
    };
    for (const auto& f : fixed) EXPECT_EQ(Request(f.message, f.a, f.b), f.bytes) << f.message;
}

TEST_F(VendingShopPacketsTest, EmptyAndOversizedPurchasesSendNothing) {
    struct Case {
        int message, entries;
        size_t bytes;
    };
    // Tests both sides of the size limit. 12 + 509 x 4 is 2048 and is sent, but one more entry
    // makes 2052 and nothing goes out. With 8-byte entries, 254 give 2044 and 255 give 2052.
    const Case cases[] = {{83, 0, 0}, {83, 509, 2048}, {83, 510, 0}, {273, 0, 0}, {273, 254, 2044}, {273, 255, 0}};
    CGameState& state = GetGameState();
    for (const Case& c : cases) {
        state.ClearVendingBuyLists();
        // The list was emptied just before, so the number of entries is exact for each case.
        for (int i = 1; i <= c.entries; ++i) state.AddVendingBuyItem(Listed(i, 7100, 1, 1));
        EXPECT_EQ(Request(c.message, 1, 2).size(), c.bytes) << c.message << " with " << c.entries;
    }
}

TEST_F(VendingShopPacketsTest, TradesOfTheOwnShopReachTheListAndTheLogs) {
    CGameState& state = GetGameState();
    state.AddMyVendingItem(Listed(4, 7201, 5, 900));
    tal::ByteWriter sold;
    // Index 4, 2 pieces, buyer, time and a last number of 900 add up to the 18 bytes of the long
    // sale notice.
    sold.U16(0x09E5), sold.U16(4), sold.U16(2), sold.U32(150077), sold.U32(1700000000), sold.U32(900);
    ASSERT_TRUE(Dispatch(sold.Bytes()));
    ASSERT_TRUE(Dispatch({0x37, 0x01, 4, 0, 1, 0}));
    ItemInfo left;
    state.GetMyVendingItemByIndex(left, 4);
    // 5 listed, less 2 from the long notice and 1 from the short one.
    EXPECT_EQ(left.count, 2);
    ASSERT_EQ(g_logged.size(), 2u);
    EXPECT_EQ(g_logged[0], (Logged{257, 7201, 2, 900, 150077, 1700000000}));
    EXPECT_EQ(g_logged[1].other, 0) << "the short form names no buyer";
    EXPECT_GT(g_logged[1].time, 1700000000) << "and is logged now";

    state.ClearMyVendingList();
    state.AddMyVendingItem(Listed(1, 7301, 10, 40));
    tal::ByteWriter bought;
    // A purchase notice names the item id where a sale names the index, so the own entry is found
    // by id. The 3 pieces here and 1 in the short form bring 10 down to 6.
    bought.U16(0x09E6), bought.U32(7301), bought.U16(3), bought.U32(40), bought.U32(5000), bought.U32(150078),
        bought.U32(1700000100);
    ASSERT_TRUE(Dispatch(bought.Bytes()));
    tal::ByteWriter shortBought;
    shortBought.U16(0x081B), shortBought.U32(7301), shortBought.U16(1), shortBought.U32(40);
    ASSERT_TRUE(Dispatch(shortBought.Bytes()));
    state.GetMyVendingItemByItemId(left, 7301);
    EXPECT_EQ(left.count, 6);
    ASSERT_EQ(g_logged.size(), 4u);
    EXPECT_EQ(g_logged[2], (Logged{258, 7301, 3, 40, 150078, 1700000100}));
    EXPECT_EQ(g_logged[3].other, 0);

    // The notice is well formed, so it counts as handled, but with no matching entry it must not
    // reach a log.
    ASSERT_TRUE(Dispatch({0x37, 0x01, 99, 0, 1, 0})) << "an index the shop never had";
    EXPECT_EQ(g_logged.size(), 4u);
}

TEST_F(VendingShopPacketsTest, TheCartsCountsReachTheGameState) {
    tal::ByteWriter counts;
    // Read as unsigned, 0xFFFFFFF0 is 4294967280, which does not fit the int field. Plain
    // conversion would make it negative.
    counts.U16(0x0121), counts.U16(7), counts.U16(100), counts.U32(0xFFFFFFF0), counts.U32(8000);
    ASSERT_TRUE(Dispatch(counts.Bytes()));
    const CartLimits& cart = GetGameState().m_cartLimits;
    EXPECT_EQ(cart.count, 7);
    EXPECT_EQ(cart.maxCount, 100);
    EXPECT_EQ(cart.weight, INT32_MAX) << "a weight past the field is held at its top";
    EXPECT_EQ(cart.maxWeight, 8000);
    // Reset here because TearDown leaves the cart limits alone.
    GetGameState().m_cartLimits = CartLimits();
}

TEST_F(VendingShopPacketsTest, ShortAndArbitraryPacketsAreSafe) {
    const std::pair<uint16_t, int> cases[] = {{0x09E5, 18}, {0x0137, 6}, {0x09E6, 24}, {0x081B, 12}, {0x0121, 14}};
    // Lists an item at index 4 so the own shop is not empty while the notices are tried.
    GetGameState().AddMyVendingItem(Listed(4, 7201, 5, 900));
    uint8_t seed = 31;
    // Each id is given its own seed, counting up from 31.
    for (const auto& [id, minimum] : cases) tal::test::ExpectShortPacketsDropped(mode, id, minimum, seed++);
}

}  // namespace vending_shop_packets_test
