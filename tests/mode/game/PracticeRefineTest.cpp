// The practice refiner and smith check every request again: an item that is
// not there or not gear, another material, too little florin or an extra
// material she does not offer change nothing; a good refine takes and the
// next fails, by turns; a make takes its tonics and florin.
#include "PracticeRefine.h"
#include "foundation/ByteWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace practice_refine_test {

using tal::practice::PracticeItems;
using tal::practice::RefineBench;

// Where a default PracticeItems keeps its 12 tonics and its unrefined blade.
constexpr int16_t kTonics = 2, kBlade = 3;

// The request is 9 bytes: packet id 2, bag index 2, material 4 and the extra material 1.
std::vector<uint8_t> RefineAsk(int16_t index, uint32_t material, uint8_t extra) {
    tal::ByteWriter w;
    w.U16(tal::practice::kRefineAsk);
    w.I16(index);
    w.U32(material);
    w.U8(extra);
    return w.Bytes();
}

// Gives -1 if the blade is gone, so a lost item fails the comparison instead of being read through
// a null pointer.
int16_t Refine(PracticeItems& items) { return items.Find(kBlade) ? items.Find(kBlade)->refine : -1; }

TEST(PracticeRefineTest, RefusedRefinesChangeNothing) {
    struct Case {
        const char* name;
        int16_t index;
        uint32_t material;
        uint8_t extra;
        int32_t money;
    };
    // Each row spoils one thing and keeps the rest valid, so the refusal can have only that cause.
    // The last row is one florin below the cost, the nearest amount that must still be refused.
    const Case cases[] = {
        {"no such item", 40, tal::practice::kRefineMaterial, 0, 5000},
        {"not gear", kTonics, tal::practice::kRefineMaterial, 0, 5000},
        {"another material", kBlade, 985, 0, 5000},
        {"an extra material not offered", kBlade, tal::practice::kRefineMaterial, 1, 5000},
        {"too little florin", kBlade, tal::practice::kRefineMaterial, 0, tal::practice::kRefineCost - 1},
    };
    for (const Case& c : cases) {
        PracticeItems items;
        items.money = c.money;
        RefineBench bench;
        const std::vector<uint8_t> ask = RefineAsk(c.index, c.material, c.extra);
        EXPECT_TRUE(tal::practice::AnswerRefineRequest(bench, items, ask.data(), ask.size()).empty()) << c.name;
        EXPECT_EQ(items.money, c.money) << c.name;
        EXPECT_EQ(items.Find(kTonics)->count, 12) << c.name;
        EXPECT_EQ(Refine(items), 0) << c.name;
        // A refused request must not count as a refine either, or it would show in the bench's
        // tally.
        EXPECT_EQ(bench.refines, 0) << c.name;
    }
    PracticeItems items;
    RefineBench bench;
    std::vector<uint8_t> cut = RefineAsk(kBlade, tal::practice::kRefineMaterial, 0);
    // Drops only the last byte, the extra material, so a request one byte short is refused.
    cut.resize(8);
    EXPECT_TRUE(tal::practice::AnswerRefineRequest(bench, items, cut.data(), cut.size()).empty()) << "cut short";
}

// One bench serves all three requests, because the turn between success and failure has to carry
// over from one to the next.
TEST(PracticeRefineTest, RefinesTakeAndFailByTurnsAndArePaidFor) {
    PracticeItems items;
    RefineBench bench;
    const std::vector<uint8_t> ask = RefineAsk(kBlade, tal::practice::kRefineMaterial, 0);
    // Code 0 is a success and 2 a failure. The failed second try leaves the blade at level 1, and
    // the third brings it to 2.
    const int16_t results[] = {0, 2, 0};
    const int16_t levels[] = {1, 1, 2};
    for (int i = 0; i < 3; ++i) {
        const tal::practice::PacketList out = tal::practice::AnswerRefineRequest(bench, items, ask.data(), ask.size());
        // The result is read as the last packet but one, so fewer than two packets would put the
        // index out of range.
        ASSERT_GE(out.size(), 2u);
        const std::vector<uint8_t>& result = out[out.size() - 2];
        ASSERT_EQ(result.size(), 8u);
        EXPECT_EQ(result[0] | result[1] << 8, 0x0188);
        EXPECT_EQ(result[2], results[i]) << i;
        // The result holds four two-byte fields: packet id, code at 2, bag index at 4 and level at
        // 6. One byte is enough for these small values.
        EXPECT_EQ(result[4], kBlade);
        EXPECT_EQ(result[6], levels[i]) << i;
        EXPECT_EQ(Refine(items), levels[i]);
        EXPECT_EQ(out.back()[0] | out.back()[1] << 8, 0x0AA2) << "the refined item's materials";
    }
    // The failed try is charged like the others: one tonic for each of three tries leaves 12 - 3 =
    // 9, and the florin is taken three times.
    EXPECT_EQ(items.Find(kTonics)->count, 9);
    EXPECT_EQ(items.money, 5000 - 3 * tal::practice::kRefineCost);
}

TEST(PracticeRefineTest, TheSmithMakesABladeForTonicsAndFlorin) {
    PracticeItems items;
    RefineBench bench;
    tal::ByteWriter w;
    w.U16(tal::practice::kMakeAsk);
    // The make request is the packet id and four 32-bit values: the item to make, then three left
    // at zero.
    for (uint32_t v : {1201u, 0u, 0u, 0u}) w.U32(v);
    const std::vector<uint8_t> make = w.Bytes();
    const size_t before = items.Items().size();
    const tal::practice::PacketList out = tal::practice::AnswerRefineRequest(bench, items, make.data(), make.size());
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back()[0] | out.back()[1] << 8, 0x018F);
    EXPECT_EQ(items.Items().size(), before + 1);
    EXPECT_EQ(items.Find(kTonics)->count, 12 - tal::practice::kMakeTonics);
    EXPECT_EQ(items.money, 5000 - tal::practice::kMakeCost);

    std::vector<uint8_t> refusal = make;
    // Starts at 2 to keep the packet id, so the request still arrives as a make but names no item.
    for (size_t i = 2; i < refusal.size(); ++i) refusal[i] = 0;
    EXPECT_TRUE(tal::practice::AnswerRefineRequest(bench, items, refusal.data(), refusal.size()).empty());
    std::vector<uint8_t> unknown = make;
    // Changes the low byte of the item id: 1201 is 0x04B1, and 0x0499 is 1177, which the smith
    // does not make.
    unknown[2] = 0x99;
    EXPECT_TRUE(tal::practice::AnswerRefineRequest(bench, items, unknown.data(), unknown.size()).empty());
}

}  // namespace practice_refine_test
