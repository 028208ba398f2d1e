// The practice server's shops set on a cell, below the session: the
// owner's close as read from its packet, the buying store's notices to its
// owner, and the goods that come home when a selling shop closes.
#include "PracticeItems.h"
#include "PracticePlacedShop.h"
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace practice_placed_shop_test {

namespace placed = tal::practice::placed;
using tal::practice::PracticeItems;
using Bytes = std::vector<uint8_t>;

// In a packet this is 0x51, 0xC3, 0, 0, since 50001 is 0xC351 and ids are written low byte first.
constexpr uint32_t kShopId = 50001;

tal::net::ListItem Stack(int16_t index, uint32_t itemId, int16_t count) {
    tal::net::ListItem item;
    item.index = index;
    item.itemId = itemId;
    item.type = PracticeItems::kUsableType;
    item.count = count;
    return item;
}

// Answers kOpened for whatever cell is asked about, so the place of the shop never decides these
// tests.
uint8_t AnyCell(int, int) { return placed::kOpened; }

// Adds up all stacks of the item and gives 0 when there is none, so the checks do not depend on
// the index that returned goods land on.
int32_t CountOf(const PracticeItems& bag, uint32_t itemId) {
    int32_t count = 0;
    for (const tal::net::ListItem& item : bag.Items())
        if (item.itemId == itemId) count += item.count;
    return count;
}

// Only a packet of exactly six bytes, two of packet id and four of shop id, yields an id; 0 stands
// for no shop.
TEST(PracticePlacedShopTest, TheCloseNamesAShopOnlyInAPacketOfItsLength) {
    struct Case {
        const char* what;
        Bytes packet;
        uint32_t id;
    };
    const Case cases[] = {
        {"empty", {}, 0},
        {"the id alone", {0x80, 0x0A}, 0},
        {"cut in the shop id", {0x80, 0x0A, 0x51, 0xC3, 0}, 0},
        {"whole", {0x80, 0x0A, 0x51, 0xC3, 0, 0}, kShopId},
        {"a byte too many", {0x80, 0x0A, 0x51, 0xC3, 0, 0, 9}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(placed::ClosedShopId(c.packet.data(), static_cast<int>(c.packet.size())), c.id) << c.what;
}

TEST(PracticePlacedShopTest, EachSaleToAStoreTellsItsOwnerTheFlorinLeftAfterIt) {
    tal::ByteWriter open;
    // 116 is the whole length: 96 bytes up to the cell (2 + 2 + 4 + 4 + 80 + 2 + 2), then two
    // wants of 10 bytes each. It must be changed along with the list of wants.
    open.U16(placed::kOpenBuying), open.U16(116);
    open.U32(500), open.U32(0);  // limit cut to the 220 the wants cost
    open.FixedString("Roots Wanted", 80);
    open.U16(30), open.U16(50);
    // Each want is an item id, a count and a price for one, so the two cost 4 × 30 + 2 × 50 = 220.
    open.U32(11701), open.U16(4), open.I32(30);
    open.U32(11705), open.U16(2), open.I32(50);
    const Bytes request = open.Bytes();
    placed::OpenAnswer answer =
        placed::OpenBuying(request.data(), static_cast<int>(request.size()), 5000, kShopId, AnyCell);
    ASSERT_TRUE(answer.shop);
    placed::PlacedShop& store = *answer.shop;
    ASSERT_EQ(store.florinLimit, 220);

    // The sale below names these stacks by their indexes 2 and 5. The owner's bag is built from an
    // explicit empty list because a bag made with no arguments starts with goods of its own.
    PracticeItems seller({Stack(2, 11701, 12), Stack(5, 11705, 3)});
    PracticeItems owner(std::vector<tal::net::ListItem>{});
    int32_t sellerFlorin = 100, ownerFlorin = 5000;
    tal::ByteWriter sell;
    // The length 28 is a head of 12 bytes and two entries of 8: bag index, item id and count.
    sell.U16(placed::kSellToBuying), sell.U16(28), sell.U32(kShopId), sell.U32(kShopId);
    sell.U16(2), sell.U32(11701), sell.U16(3);
    sell.U16(5), sell.U32(11705), sell.U16(2);
    const Bytes sale = sell.Bytes();
    const placed::SaleAnswer done = placed::SellTo(store, seller, sellerFlorin, &owner, ownerFlorin, 150002, 1700000000,
                                                   sale.data(), static_cast<int>(sale.size()));
    ASSERT_TRUE(done.done);
    struct Line {
        uint32_t itemId;
        uint16_t count;
        uint32_t price, left;
    };
    // The florin left is a running figure: 220 - 3 × 30 = 130 after the first line, then 130 - 2 ×
    // 50 = 30. A notice built from the final limit would fail on the first line.
    const Line lines[] = {{11701, 3, 30, 130}, {11705, 2, 50, 30}};
    ASSERT_EQ(done.bought.size(), std::size(lines));
    for (size_t i = 0; i < std::size(lines); ++i) {
        const Bytes& p = done.bought[i];
        // The fields read below fill the packet exactly: 2 + 4 + 2 + 4 + 4 + 4 + 4 = 24, with no
        // length field among them.
        ASSERT_EQ(p.size(), 24u);
        tal::ByteReader r(p.data(), p.size());
        EXPECT_EQ(r.U16(), 0x09E6);
        EXPECT_EQ(r.U32(), lines[i].itemId);
        EXPECT_EQ(r.U16(), lines[i].count);
        EXPECT_EQ(r.U32(), lines[i].price);
        EXPECT_EQ(r.U32(), lines[i].left) << "line " << i;
        EXPECT_EQ(r.U32(), 150002u) << "the seller's character";
        EXPECT_EQ(r.U32(), 1700000000u);
    }
    EXPECT_EQ(store.florinLimit, 30);
    EXPECT_EQ(ownerFlorin, 5000 - 190);
    EXPECT_EQ(sellerFlorin, 100 + 190);

    // The owner's copy of the list is marked as the owner's and shows the rest.
    const Bytes own = placed::OwnList(store);
    tal::ByteReader r(own.data(), own.size());
    EXPECT_EQ(r.U16(), 0x0A91);
    EXPECT_EQ(r.U16(), own.size());
    EXPECT_EQ(r.U32(), kShopId);
    r.U32();
    EXPECT_EQ(r.U8(), 1);
    r.U32();
    EXPECT_EQ(r.U32(), 30u);
    // Both 11705 are bought, so that want has left the list; one of the four 11701 is still
    // wanted, which is the 30 florin remaining.
    EXPECT_EQ(own.size(), 25u + 11u) << "one want left";
}

TEST(PracticePlacedShopTest, AClosedShopsUnsoldGoodsGoBackToTheBag) {
    PracticeItems bag({Stack(2, 11701, 12), Stack(3, 11702, 4)});
    tal::ByteWriter open;
    // 104 is 88 bytes up to the cell and two goods of 8 bytes each: bag index, count and price.
    open.U16(placed::kOpenVending), open.U16(104);
    open.FixedString("Dewfall Tonics", 80);
    open.U16(30), open.U16(50);
    open.I16(2), open.U16(5), open.I32(40);
    open.I16(3), open.U16(4), open.I32(90);
    const Bytes request = open.Bytes();
    placed::OpenAnswer answer = placed::OpenVending(request.data(), static_cast<int>(request.size()), bag, kShopId, AnyCell);
    ASSERT_TRUE(answer.shop);
    // Opening takes the goods out of the bag at once: 12 - 5 leaves 7 of the first, and the whole
    // stack of 4 goes from the second.
    EXPECT_EQ(CountOf(bag, 11701), 7);
    EXPECT_EQ(CountOf(bag, 11702), 0);

    const Bytes own = placed::OwnList(*answer.shop);
    ASSERT_EQ(own.size(), 17u + 2 * 63u) << "the owner's list has a closing time and the shop's records";
    EXPECT_EQ(own[0] | own[1] << 8, 0x0A8D);
    // Offset 12 follows the packet id, the length and two four-byte fields, the same place as the
    // mark in the buying store's list.
    EXPECT_EQ(own[12], 1) << "marked as the owner's";

    placed::ReturnGoods(*answer.shop, bag);
    EXPECT_EQ(CountOf(bag, 11701), 12);
    EXPECT_EQ(CountOf(bag, 11702), 4);
    // The goods must be moved and not copied: the bag is back at 7 + 5 and 0 + 4, and nothing may
    // stay behind in the shop or its cart.
    EXPECT_TRUE(answer.shop->Empty());
    EXPECT_TRUE(answer.shop->stall.cart.Items().empty());
}

}  // namespace practice_placed_shop_test
