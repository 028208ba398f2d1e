// The two barter offers as the server sends them: every field where it
// belongs, and cut, over-long or over-counted lists refused whole.
#include "contents/barter/BarterOffers.h"

#include "foundation/ByteWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace barter_test {

using Bytes = std::vector<uint8_t>;
using tal::barter::ReadBarterOffer;
using tal::barter::ReadExpandedBarterOffer;

// Stores the total size, header included, in bytes 2 and 3, low byte first, over the 0 the
// builders write there. Two offers take 4 + 2 * 25 = 54 bytes, giving 54 and 0. The packet must
// have at least four bytes and at most 65535, as higher bits are dropped.
Bytes WithLength(tal::ByteWriter& w) {
    Bytes bytes = w.Bytes();
    bytes[2] = static_cast<uint8_t>(bytes.size());
    bytes[3] = static_cast<uint8_t>(bytes.size() >> 8);
    return bytes;
}

// Writes 25 bytes in wire order: a 32-bit id, a one-byte type and five 32-bit values. The order of
// these calls is the format under test, so it must change only together with the reader.
void OfferRecord(tal::ByteWriter& w, uint32_t id, uint8_t type, int32_t count, int32_t currency, int32_t price,
                 int32_t weight, int32_t slot) {
    w.U32(id);
    w.U8(type);
    w.I32(count);
    w.I32(currency);
    w.I32(price);
    w.I32(weight);
    w.I32(slot);
}

Bytes TwoOffers() {
    tal::ByteWriter w;
    w.U16(0x0B0E);
    w.U16(0);
    OfferRecord(w, 5101, 3, 12, 7001, 40, 155, 0);
    // Holds the edge values: an id above the signed 32-bit range, the highest type byte, -1 for an
    // unlimited count, and a negative weight that doesn't divide evenly by ten.
    OfferRecord(w, 4'000'000'000u, 0xFF, -1, 7002, 2, -25, 1);
    return WithLength(w);
}

struct Item {
    uint32_t id = 6201;
    int32_t currencies = 0;  // the count written
    // Lets the written count and the records disagree: {6201, 3, 2} announces three currencies but
    // writes two.
    int32_t currenciesGiven = -1;  // records written; -1: the count
};

// The item count is passed apart from the items so that a case can make it wrong. The header with
// the count takes 8 bytes, each item head 26 and each currency 12, so one item with one currency
// makes 46 bytes.
Bytes Expanded(int32_t count, const std::vector<Item>& items) {
    tal::ByteWriter w;
    w.U16(0x0B56);
    w.U16(0);
    w.I32(count);
    for (const Item& item : items) {
        w.U32(item.id);
        w.U16(0xFFFE);
        w.I32(-1);
        w.I32(1234);
        w.I32(7);
        w.I32(500);
        w.I32(item.currencies);
        const int32_t given = item.currenciesGiven < 0 ? item.currencies : item.currenciesGiven;
        for (int32_t c = 0; c < given; ++c) {
            // Ids rise from 7101, so a test can tell the second currency (7102) from the first.
            w.U32(7101 + static_cast<uint32_t>(c));
            w.U16(0xFFFF);
            w.I32(3);
            w.U16(0x8001);
        }
    }
    return WithLength(w);
}

TEST(BarterOffers, AnOfferGivesOneEntryPerRecord) {
    const Bytes packet = TwoOffers();
    std::vector<ItemCombineEntry> entries;
    ASSERT_TRUE(ReadBarterOffer(packet.data(), static_cast<int>(packet.size()), entries));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].itemId, "5101");
    EXPECT_EQ(entries[0].type, 3);
    EXPECT_EQ(entries[0].count, 12);
    EXPECT_FALSE(entries[0].unlimited);
    EXPECT_EQ(entries[0].exchangeItemId, 7001);
    EXPECT_EQ(entries[0].price, 40);
    // The wire carries ten times the weight kept in the entry: 155 / 10 gives 15, and -25 / 10
    // gives -2 in the second record.
    EXPECT_EQ(entries[0].weight, 15);
    EXPECT_EQ(entries[0].entryIndex, 0);
    EXPECT_EQ(entries[0].identified, 1) << "the record's own defaults stay";
    EXPECT_EQ(entries[1].itemId, "4000000000");
    EXPECT_EQ(entries[1].type, 255);
    EXPECT_TRUE(entries[1].unlimited);
    EXPECT_EQ(entries[1].weight, -2) << "signed division, toward zero";

    // A bare header of four bytes is a valid offer with no records. The vector still holds the two
    // entries read above, so this also shows that a read replaces the old content.
    const Bytes empty = {0x0E, 0x0B, 4, 0};
    EXPECT_TRUE(ReadBarterOffer(empty.data(), 4, entries));
    EXPECT_TRUE(entries.empty());
}

TEST(BarterOffers, AnExpandedOfferGivesItemsWithTheirCurrencies) {
    const Bytes packet = Expanded(2, {{6201, 2}, {4'100'000'000u, 0}});
    std::vector<ExpandedBarterOfferItem> items;
    ASSERT_TRUE(ReadExpandedBarterOffer(packet.data(), static_cast<int>(packet.size()), items));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].itemId, 6201u);
    EXPECT_EQ(items[0].type, 0xFFFE) << "16 bits, unsigned";
    EXPECT_EQ(items[0].count, -1);
    EXPECT_EQ(items[0].weight, 1234);
    EXPECT_EQ(items[0].slotIndex, 7);
    EXPECT_EQ(items[0].price, 500);
    ASSERT_EQ(items[0].currencies.size(), 2u);
    EXPECT_EQ(items[0].currencies[1].itemId, 7102u);
    EXPECT_EQ(items[0].currencies[1].minRefine, 0xFFFF);
    EXPECT_EQ(items[0].currencies[1].amount, 3);
    EXPECT_EQ(items[0].currencies[1].extra, 0x8001);
    EXPECT_EQ(items[1].itemId, 4'100'000'000u);
    EXPECT_TRUE(items[1].currencies.empty());

    const Bytes none = Expanded(0, {});
    EXPECT_TRUE(ReadExpandedBarterOffer(none.data(), static_cast<int>(none.size()), items));
    EXPECT_TRUE(items.empty());
}

TEST(BarterOffers, DamagedListsAreRefusedWhole) {
    const Bytes two = TwoOffers();
    // Only the buffer changes; the length bytes inside still say 54, while the packets hold 53 and
    // 55 bytes.
    Bytes cutOffer(two.begin(), two.end() - 1);
    Bytes longOffer = two;
    longOffer.push_back(0);
    struct Case {
        const char* what;
        bool expanded;
        Bytes packet;
    };
    // Each count is wrong in one direction at a time. The largest 32-bit counts must be refused
    // without reserving room for them, and multiplying them by a record size would overflow 32
    // bits.
    const Case cases[] = {
        {"offer: shorter than its header", false, {0x0E, 0x0B, 3}},
        {"offer: a record cut", false, cutOffer},
        {"offer: a byte past the records", false, longOffer},
        {"expanded: shorter than its header", true, {0x56, 0x0B, 8, 0, 1, 0, 0}},
        {"expanded: a negative item count", true, Expanded(-1, {})},
        {"expanded: more items counted than given", true, Expanded(2, {{6201, 0}})},
        {"expanded: an item count no packet can hold", true, Expanded(std::numeric_limits<int32_t>::max(), {})},
        {"expanded: fewer items counted than given", true, Expanded(1, {{6201, 0}, {6202, 0}})},
        {"expanded: an item head cut", true, [] {
             Bytes b = Expanded(1, {{6201, 0}});
             // Cuts into the currency count, the last field of the head, leaving 32 of 34 bytes.
             b.resize(b.size() - 2);
             return b;
         }()},
        {"expanded: a negative currency count", true, Expanded(1, {{6201, -1, 0}})},
        {"expanded: more currencies counted than given", true, Expanded(1, {{6201, 3, 2}})},
        {"expanded: a currency count no packet can hold", true,
         Expanded(1, {{6201, std::numeric_limits<int32_t>::max(), 1}})},
        {"expanded: a currency cut", true, [] {
             Bytes b = Expanded(1, {{6201, 1}});
             // Leaves 45 of 46 bytes, so the last 16-bit field of the currency is split.
             b.resize(b.size() - 1);
             return b;
         }()},
        {"expanded: fewer currencies counted than given", true, Expanded(1, {{6201, 1, 2}})},
    };
    for (const Case& c : cases) {
        const int length = static_cast<int>(c.packet.size());
        if (c.expanded) {
            // Starts with one stale element, so an empty list afterwards proves that a refused
            // packet clears the output and doesn't just leave it untouched.
            std::vector<ExpandedBarterOfferItem> items(1);
            EXPECT_FALSE(ReadExpandedBarterOffer(c.packet.data(), length, items)) << c.what;
            EXPECT_TRUE(items.empty()) << c.what;
        } else {
            std::vector<ItemCombineEntry> entries(1);
            EXPECT_FALSE(ReadBarterOffer(c.packet.data(), length, entries)) << c.what;
            EXPECT_TRUE(entries.empty()) << c.what;
        }
    }
}

}  // namespace barter_test
