/*
 * Checks the key, length and value records that make up replay chunks. ChunkRecordWriter produces
 * a small group, and ChunkGroupReader walks it and reports either the offset where it ended or -1.
 * SplitNestedGroups cuts a run of such groups into views of the original bytes. The last test
 * covers the helpers that copy a record's value into a field of fixed size.
 */
#include "network/ReplayChunkRecords.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using ::testing::ElementsAre;

// Writes just the six header bytes, a two-byte key and a four-byte length, low byte first. Key 500
// is 0x01F4 and becomes 0xF4 0x01.
void Header(Bytes& b, uint16_t key, uint32_t length) {
    for (int i = 0; i < 2; ++i) b.push_back(static_cast<uint8_t>(key >> (8 * i)));
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(length >> (8 * i)));
}

// begin 500, 510 = {1, 2}, 511 = "ab", end 501
Bytes SampleGroup() {
    tal::ChunkRecordWriter w;
    w.Empty(500);
    w.U16(510, 0x0201);
    w.Text(511, "ab");
    w.Empty(501);
    return w.Take();
}

// Copies each value out of the reader, so the returned list does not depend on the bytes staying
// alive. The caller gets the group's result only when it passes a pointer.
std::vector<std::pair<uint16_t, Bytes>> Records(const Bytes& bytes, uint16_t begin, int* result = nullptr) {
    tal::ChunkGroupReader group(bytes, begin);
    std::vector<std::pair<uint16_t, Bytes>> out;
    tal::ChunkRecord r;
    while (group.Next(r)) out.emplace_back(r.key, Bytes(r.value.begin(), r.value.end()));
    if (result) *result = group.Result();
    return out;
}

TEST(ReplayChunkRecordsTest, WriterLaysOutKeyLengthValue) {
    EXPECT_THAT(SampleGroup(), ElementsAre(0xF4, 0x01, 0, 0, 0, 0,             // 500, begin
                                           0xFE, 0x01, 2, 0, 0, 0, 1, 2,       // 510
                                           0xFF, 0x01, 2, 0, 0, 0, 'a', 'b',   // 511
                                           0xF5, 0x01, 0, 0, 0, 0));           // 501, end
}

TEST(ReplayChunkRecordsTest, ReaderHandsOutTheValueRecordsAndTheEndOffset) {
    Bytes bytes = SampleGroup();
    bytes.insert(bytes.end(), {9, 9, 9});  // after the end record: not looked at
    int result = 0;
    EXPECT_THAT(Records(bytes, 500, &result), ElementsAre(std::pair<uint16_t, Bytes>{510, {1, 2}},
                                                          std::pair<uint16_t, Bytes>{511, {'a', 'b'}}));
    // The records take 6 + 8 + 8 + 6 bytes, so the group ends at 28 and the three added bytes do
    // not count.
    EXPECT_EQ(result, 28);
}

TEST(ReplayChunkRecordsTest, DamagedGroupsAreRefusedWhole) {
    const Bytes good = SampleGroup();
    struct Case {
        const char* name;
        Bytes bytes;
        int result;  // -1: refused
        size_t records;
    };
    Bytes longLength = good;
    // The begin record fills bytes 0 to 5 and the key of 510 bytes 6 and 7, so its length starts
    // at 8. Only 16 bytes follow that header.
    longLength[8] = 0xFF;  // 510 claims 255 bytes
    Bytes hugeLength = good;
    // With all four length bytes set, adding the length to an offset in 32 bits would wrap round,
    // so this catches an end check done that way.
    for (int i = 8; i < 12; ++i) hugeLength[i] = 0xFF;
    // Without its last six bytes the group has no end record. It still counts as whole, with both
    // values handed out and a result of 22.
    Bytes noEnd(good.begin(), good.end() - 6);
    Bytes beginOnly(good.begin(), good.begin() + 6);
    Bytes beginWithLength = good;
    beginWithLength[2] = 40;  // the begin record's own length is not read
    std::vector<Case> cases = {
        {"empty", {}, -1, 0},
        {"wrong begin key", Bytes{0xF5, 0x01, 0, 0, 0, 0}, -1, 0},
        {"begin cut short", Bytes(good.begin(), good.begin() + 5), -1, 0},
        {"length past the end", longLength, -1, 0},
        {"length near 4 GiB", hugeLength, -1, 0},
        {"header cut short", Bytes(good.begin(), good.begin() + 10), -1, 0},
        {"value cut short", Bytes(good.begin(), good.begin() + 13), -1, 0},
        {"no end record", noEnd, 22, 2},
        {"begin only", beginOnly, 6, 0},
        {"begin with a length", beginWithLength, 28, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tal::ChunkGroupReader group(c.bytes, 500);
        EXPECT_EQ(group.Valid(), c.result >= 0);
        int result = 0;
        // A refused group hands out no records at all, even when the damage lies behind its begin
        // record.
        EXPECT_EQ(Records(c.bytes, 500, &result).size(), c.records);
        EXPECT_EQ(result, c.result);
    }
    // Every cut of a good group is either whole records or refused.
    for (size_t n = 0; n <= good.size(); ++n) {
        const Bytes cut(good.begin(), good.begin() + static_cast<ptrdiff_t>(n));
        // Result() is asked without any call to Next, so the check of the whole group cannot
        // depend on walking it first.
        const int result = tal::ChunkGroupReader(cut, 500).Result();
        // A cut at 14 ends right after record 510 and gives 14, while a cut at 13 splits its value
        // and gives -1.
        EXPECT_TRUE(result == -1 || result == static_cast<int>(n)) << n;
    }
}

TEST(ReplayChunkRecordsTest, NestedGroupsSplitUntilAForeignKey) {
    Bytes list = SampleGroup();
    Bytes second = SampleGroup();
    list.insert(list.end(), second.begin(), second.end());
    std::vector<std::span<const uint8_t>> groups;
    ASSERT_TRUE(tal::SplitNestedGroups(list, 500, groups));
    ASSERT_EQ(groups.size(), 2u);
    // The view points into the list itself, at the byte after the first group, so the list must
    // outlive the groups.
    EXPECT_EQ(groups[1].data(), list.data() + 28);

    Bytes foreign = list;
    foreign[28] = 0x77;  // the second group does not begin with 500: the list ends
    // The same vector is passed again without clearing it. The count drops from 2 to 1, so old
    // entries must not stay.
    ASSERT_TRUE(tal::SplitNestedGroups(foreign, 500, groups));
    EXPECT_EQ(groups.size(), 1u);

    Bytes emptyGroup;
    Header(emptyGroup, 500, 0);
    Header(emptyGroup, 501, 0);
    ASSERT_TRUE(tal::SplitNestedGroups(emptyGroup, 500, groups));
    EXPECT_EQ(groups.size(), 1u);

    ASSERT_TRUE(tal::SplitNestedGroups({}, 500, groups));
    EXPECT_TRUE(groups.empty());

    Bytes trailing = list;
    trailing.push_back(0xF4);  // fewer bytes than a header
    EXPECT_FALSE(tal::SplitNestedGroups(trailing, 500, groups));
    Bytes longInner = list;
    // The second group starts at 28, its record 510 at 34 and that record's length at 36. 0x40
    // claims 64 bytes where 16 are left.
    longInner[36] = 0x40;  // a value of the second group runs past the list
    EXPECT_FALSE(tal::SplitNestedGroups(longInner, 500, groups));
}

TEST(ReplayChunkRecordsTest, OverlaysStayInsideTheField) {
    int64_t wide = -1;
    const Bytes four = {1, 0, 0, 0};
    tal::OverlayInteger(wide, four);  // the high half keeps what it held
    // The value replaces the low four bytes only, and the -1 set before leaves the upper half all
    // ones.
    EXPECT_EQ(static_cast<uint64_t>(wide), 0xFFFFFFFF00000001ull);
    int32_t narrow = 0;
    const Bytes eight = {1, 2, 3, 4, 5, 6, 7, 8};
    tal::OverlayInteger(narrow, eight);
    // Only the first four of the eight bytes fit, read low byte first.
    EXPECT_EQ(narrow, 0x04030201);
    uint8_t byte = 7;
    // An empty value changes nothing, so the field keeps its earlier 7.
    tal::OverlayInteger(byte, {});
    EXPECT_EQ(byte, 7);

    std::array<uint8_t, 3> field{};
    tal::OverlayBytes(field, eight);
    EXPECT_THAT(field, ElementsAre(1, 2, 3));

    const Bytes text = {'a', 'b', 0, 'c'};
    EXPECT_EQ(tal::BoundedText(text, 260), "ab");
    // A limit of 260 includes room for a closing zero, so at most 259 letters come back.
    EXPECT_EQ(tal::BoundedText(Bytes(300, 'x'), 260), std::string(259, 'x'));
    EXPECT_EQ(tal::BoundedText({}, 260), "");
}

}  // namespace
