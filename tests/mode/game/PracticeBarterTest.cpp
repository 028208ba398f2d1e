// The practice traders check a purchase again: unknown offers, wrong item
// ids, counts outside 1..30,000 or the stock, and more tonics or florin than
// the bag holds are refused and change nothing; a good one pays and puts
// the goods in the bag.
#include "PracticeBarter.h"
#include "foundation/ByteWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace practice_barter_test {

using tal::practice::PracticeItems;

// One row of a purchase. Both builders below take it, though they write its fields in a different
// order.
struct Line {
    uint32_t itemId;
    int32_t count;
    int32_t key;
};

// The length counts the 4 bytes of the head and 14 for each row (4 + 4 + 2 + 4), so a purchase of
// one row says 18.
std::vector<uint8_t> Barter(const std::vector<Line>& lines) {
    tal::ByteWriter w;
    w.U16(tal::practice::kBarterPurchase);
    w.U16(static_cast<uint16_t>(4 + 14 * lines.size()));
    for (const Line& l : lines) {
        w.U32(l.itemId);
        w.I32(l.count);
        w.U16(2);
        w.I32(l.key);
    }
    return w.Bytes();
}

// Rows here are 12 bytes, and the key comes before the count, the reverse of Barter.
std::vector<uint8_t> Expanded(const std::vector<Line>& lines) {
    tal::ByteWriter w;
    w.U16(tal::practice::kExpandedBarterPurchase);
    w.U16(static_cast<uint16_t>(4 + 12 * lines.size()));
    for (const Line& l : lines) {
        w.U32(l.itemId);
        w.I32(l.key);
        w.I32(l.count);
    }
    return w.Bytes();
}

// Sums over all stacks, since an item may lie in more than one.
int64_t Held(const PracticeItems& items, uint32_t itemId) {
    int64_t held = 0;
    for (const auto& item : items.Items())
        if (item.itemId == itemId) held += item.count;
    return held;
}

TEST(PracticeBarterTest, EachPurchaseIsCheckedAgain) {
    constexpr uint32_t kTonic = 11701, kBlade = 1201, kCap = 2205;
    struct Case {
        const char* what;
        std::vector<uint8_t> packet;
        bool expanded;
        bool paid;
        int64_t tonicsLeft, bladesHeld, capsHeld;
        int32_t florinLeft;
    };
    // The refused rows show the untouched bag: 12 tonics, 1 blade, 1 cap and 5000 florin. Two
    // blades cost 6 tonics, which leaves 6 and makes 3 blades. In the expanded trade a blade takes
    // 2 tonics and 1500 florin, and a cap 300 florin: 16 caps cost 4800 and leave 200, while 17
    // would cost 5100. The cut request claims 18 bytes but holds 5.
    const Case cases[] = {
        {"two blades for six tonics", Barter({{kBlade, 2, 0}}), false, true, 6, 3, 1, 5000},
        {"more than the stock", Barter({{kBlade, 3, 0}}), false, false, 12, 1, 1, 5000},
        {"more tonics than held", Barter({{kCap, 13, 1}}), false, false, 12, 1, 1, 5000},
        {"an offer that is not there", Barter({{kBlade, 1, 7}}), false, false, 12, 1, 1, 5000},
        {"another item under the key", Barter({{kCap, 1, 0}}), false, false, 12, 1, 1, 5000},
        {"no count", Barter({{kCap, 0, 1}}), false, false, 12, 1, 1, 5000},
        {"a negative count", Barter({{kCap, -5, 1}}), false, false, 12, 1, 1, 5000},
        {"a cut request", std::vector<uint8_t>{0x0F, 0x0B, 18, 0, 1}, false, false, 12, 1, 1, 5000},
        {"a blade for florin and tonics", Expanded({{kBlade, 1, 0}}), true, true, 10, 2, 1, 3500},
        {"caps past the florin held", Expanded({{kCap, 17, 1}}), true, false, 12, 1, 1, 5000},
        {"caps within the florin held", Expanded({{kCap, 16, 1}}), true, true, 12, 1, 17, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new bag for each case, so no purchase changes what the next one starts with.
        PracticeItems items;
        const bool paid = c.expanded ? tal::practice::TakeExpandedBarterPurchase(items, c.packet.data(), c.packet.size())
                                     : tal::practice::TakeBarterPurchase(items, c.packet.data(), c.packet.size());
        EXPECT_EQ(paid, c.paid);
        // Goods and payment are compared for refused cases too, so a purchase that fails halfway
        // would show here.
        EXPECT_EQ(Held(items, kTonic), c.tonicsLeft);
        EXPECT_EQ(Held(items, kBlade), c.bladesHeld);
        EXPECT_EQ(Held(items, kCap), c.capsHeld);
        EXPECT_EQ(items.money, c.florinLeft);
    }
}

TEST(PracticeBarterTest, TheTradersAnswerTheirClickAlone) {
    // Builds the 7 bytes of a click on the given figure and returns the answer, which is empty for
    // a figure that is not one of the traders.
    auto talk = [](uint32_t gid) {
        tal::ByteWriter w;
        w.U16(0x0090);
        w.U32(gid);
        w.U8(1);
        return tal::practice::AnswerTraderTalk(w.Bytes().data(), w.Size());
    };
    // The whole packets are compared, so each trader must answer with the offer of its own kind.
    EXPECT_EQ(talk(tal::practice::kBarterTraderGid), tal::practice::BuildBarterOffer());
    EXPECT_EQ(talk(tal::practice::kExpandedTraderGid), tal::practice::BuildExpandedBarterOffer());
    EXPECT_TRUE(talk(30001).empty()) << "the keeper talks for himself";
    ASSERT_EQ(tal::practice::BarterTraders().size(), 2u);
}

}  // namespace practice_barter_test
