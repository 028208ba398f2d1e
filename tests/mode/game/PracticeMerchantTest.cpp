// The practice merchant checks every purchase and sale whole before the bag
// changes: unknown goods, counts past a stack, florin short, items not held
// or worn, and packets whose length lies are all refused with the bag as it
// was; the para-shop keeper's stock runs down and stops a second purchase.
#include "PracticeMerchant.h"
#include "foundation/ByteWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace practice_merchant_test {

using tal::practice::AnswerMerchant;
using tal::practice::PracticeItems;
using Bytes = std::vector<uint8_t>;

Bytes Request(uint16_t id, std::initializer_list<std::pair<uint32_t, uint32_t>> entries, int lengthSlip = 0) {
    tal::ByteWriter w;
    w.U16(id);
    w.U16(0);
    for (const auto& [a, b] : entries) {
        if (id == 0x00C8) {
            w.U16(static_cast<uint16_t>(a));
            w.U32(b);
        } else {
            w.U16(static_cast<uint16_t>(a));
            w.U16(static_cast<uint16_t>(b));
        }
    }
    Bytes bytes = w.Bytes();
    const size_t length = bytes.size() + static_cast<size_t>(lengthSlip);
    bytes[2] = static_cast<uint8_t>(length), bytes[3] = static_cast<uint8_t>(length >> 8);
    return bytes;
}

uint8_t Result(const tal::practice::MerchantReply& reply) { return reply.packets.empty() ? 0xFF : reply.packets[0][2]; }

TEST(PracticeMerchant, PurchasesAndSalesAreCheckedWhole) {
    struct Case {
        const char* what;
        Bytes request;
        uint8_t result;
    };
    const Case cases[] = {
        {"ten tonics", Request(0x00C8, {{10, 11701}}), 0},
        {"unknown goods", Request(0x00C8, {{1, 999}}), 3},
        {"past a stack", Request(0x00C8, {{30000, 11701}}), 3},
        {"florin short", Request(0x00C8, {{5, 1201}}), 1},
        {"a lying length", Request(0x00C8, {{1, 11701}}, 2), 3},
        {"five tonics sold", Request(0x00C9, {{2, 5}}), 0},
        {"more than held", Request(0x00C9, {{2, 13}}), 3},
        {"the same stack twice", Request(0x00C9, {{2, 7}, {2, 6}}), 3},
        {"the worn cap", Request(0x00C9, {{4, 1}}), 3},
        {"nothing at that index", Request(0x00C9, {{9, 1}}), 3},
    };
    for (const Case& c : cases) {
        PracticeItems bag;  // 12 tonics at index 2, a blade, the worn cap; 5,000 florin
        const int32_t money = bag.money;
        const auto reply = AnswerMerchant(bag, c.request.data(), c.request.size());
        EXPECT_EQ(Result(reply), c.result) << c.what;
        EXPECT_EQ(reply.bagChanged, c.result == 0) << c.what;
        if (c.result != 0) {
            EXPECT_EQ(bag.money, money) << c.what;
        }
    }
    PracticeItems bag;
    const Bytes buy = Request(0x00C8, {{10, 11701}, {1, 2205}});
    AnswerMerchant(bag, buy.data(), buy.size());
    EXPECT_EQ(bag.money, 5000 - 500 - 800);
    EXPECT_EQ(bag.Find(2)->count, 22);
}

TEST(PracticeMerchant, TheParaKeepersStockRunsDown) {
    PracticeItems bag;
    bag.money = 100000;
    tal::ByteWriter w;
    w.U16(0x0AAA);
    w.U16(14);
    w.U32(1201);
    w.U32(2);
    w.U16(2);
    const auto first = AnswerMerchant(bag, w.Bytes().data(), w.Size());
    ASSERT_FALSE(first.packets.empty());
    EXPECT_EQ(first.packets[0][4], 1) << "both blades bought";
    EXPECT_EQ(bag.money, 100000 - 3000);
    const auto second = AnswerMerchant(bag, w.Bytes().data(), w.Size());
    EXPECT_EQ(second.packets[0][4], 0) << "none left";
    EXPECT_EQ(bag.money, 97000);
}

}  // namespace practice_merchant_test
