// The practice server's swap set: what it takes in and refuses, damaged
// requests, and the exchange that wears the set and keeps what came off.
#include "PracticeSwapSets.h"
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace practice_swap_sets_test {

using tal::practice::PracticeItems;
using tal::practice::PracticeSwapSets;

// Eight bytes: packet id, bag index and the 32-bit place where the item is to be worn.
std::vector<uint8_t> AddRequest(uint16_t index, uint32_t location) {
    tal::ByteWriter w;
    w.U16(tal::practice::kSwapSetAdd);
    w.U16(index);
    w.U32(location);
    return w.Bytes();
}

struct Answer {
    uint16_t id, index;
    uint32_t location;
    uint16_t result;
};

// The braces matter: values in a braced list are read from left to right, in the order of the
// packet, which function arguments would not promise. The same ten-byte layout serves the answers
// to adding and removing.
Answer Read(const std::vector<uint8_t>& bytes) {
    tal::ByteReader r(bytes.data(), bytes.size());
    Answer a{r.U16(), r.U16(), r.U32(), r.U16()};
    EXPECT_TRUE(r.Ok());
    return a;
}

// The practice bag: the tonic (2), the blade (3) and the worn cap (4).
TEST(PracticeSwapSetsTest, OnlyTheCharactersUnwornWearableGearJoins) {
    // One bag and one set serve all the cases, so the single entry at the end shows that the four
    // refusals left nothing behind.
    PracticeItems items;
    PracticeSwapSets sets;
    const struct {
        const char* what;
        uint16_t index;
        uint32_t location;
        uint16_t result;
    } cases[] = {
        {"a tonic", 2, 0x0002, 1},      {"not in the bag", 9, 0x0002, 1}, {"the worn cap", 4, 0x0100, 1},
        {"the wrong place", 3, 0x0100, 1}, {"the blade", 3, 0x0002, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> packet = AddRequest(c.index, c.location);
        const auto answers = sets.Add(items, packet.data(), static_cast<int>(packet.size()));
        // A whole request that is refused still gets an answer, with result 1; a cut one further
        // down gets none.
        ASSERT_EQ(answers.size(), 1u);
        const Answer a = Read(answers[0]);
        EXPECT_EQ(a.id, tal::practice::kSwapSetAdded);
        EXPECT_EQ(a.index, c.index);
        EXPECT_EQ(a.result, c.result);
    }
    ASSERT_EQ(sets.Entries().size(), 1u);
    for (int cut = 0; cut < 8; ++cut) {
        const std::vector<uint8_t> packet = AddRequest(3, 2);
        EXPECT_TRUE(sets.Add(items, packet.data(), cut).empty()) << cut;
        // A removal is whole at 4 bytes, so the length is held at 3 once the cut reaches that
        // size.
        EXPECT_TRUE(sets.Remove(packet.data(), cut < 4 ? cut : 3).empty()) << cut;
    }
    EXPECT_EQ(sets.Entries().size(), 1u) << "cut requests change nothing";
}

TEST(PracticeSwapSetsTest, TheExchangeWearsTheSetAndKeepsWhatCameOff) {
    PracticeItems items;
    // The plume goes on the same place as the worn cap, 0x0100, so wearing it must push the cap
    // off. The lambda is called on the spot to fill in the item.
    items.Put([] {
        tal::net::ListItem plume;
        plume.itemId = 2231;
        plume.type = PracticeItems::kArmourType;
        plume.locations = 0x0100;
        return plume;
    }());
    // Put chooses the index, so it is read back from the item just added at the end.
    const int16_t plume = items.Items().back().index;
    PracticeSwapSets sets;
    const std::vector<uint8_t> add = AddRequest(static_cast<uint16_t>(plume), 0x0100);
    ASSERT_EQ(Read(sets.Add(items, add.data(), static_cast<int>(add.size())).back()).result, 0);
    const auto answers = sets.Exchange(items);
    // The order counts: the set's new list comes last, and answers.back() is compared with List()
    // below.
    ASSERT_EQ(answers.size(), 3u) << "the cap off, the plume on, the new set";
    EXPECT_EQ(items.Find(4)->worn, 0u);
    EXPECT_EQ(items.Find(static_cast<uint16_t>(plume))->worn, 0x0100u);
    ASSERT_EQ(sets.Entries().size(), 1u);
    // An entry is a bag index and a place: the cap has taken the plume's entry under its own index
    // 4.
    EXPECT_EQ(sets.Entries()[0].first, 4);
    EXPECT_EQ(sets.Entries()[0].second, 0x0100u);
    const std::vector<uint8_t> list = sets.List();
    EXPECT_EQ(list, answers.back());
    // The length 10 is a head of 4 bytes and one entry of 6: index 4 in two bytes, then the place
    // 0x0100 in four, low byte first.
    EXPECT_EQ(list, (std::vector<uint8_t>{0x9B, 0x0A, 10, 0, 4, 0, 0x00, 0x01, 0, 0}));

    tal::ByteWriter remove;
    remove.U16(tal::practice::kSwapSetRemove);
    remove.U16(4);
    // A removal names only the index; the answer gives back the place that was kept with it.
    const Answer removed = Read(sets.Remove(remove.Bytes().data(), 4).front());
    EXPECT_EQ(removed.result, 0);
    EXPECT_EQ(removed.location, 0x0100u);
    EXPECT_EQ(Read(sets.Remove(remove.Bytes().data(), 4).front()).result, 2) << "nothing left to take out";
}

}  // namespace practice_swap_sets_test
