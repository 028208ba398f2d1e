/*
 * Checks how a window's state is packed into bytes and read back. A record is a 16-bit tag, a
 * 32-bit length, both low byte first, and then the payload. WindowStateWriter opens a sequence
 * with an empty record carrying the window's begin tag, adds the fields, and closes it in Finish
 * with an empty end marker. WalkWindowState takes the bytes and the expected begin tag, hands over
 * the whole records in between, and returns their number. The typed readers of a StateRecord then
 * accept or refuse each one by its width.
 */
#include "ui/windows/common/WindowStateRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace state_records_test {

using tal::ui::StateRecord;
using tal::ui::WalkWindowState;
using tal::ui::WindowStateWriter;

// Collects the records in the order the walk hands them over. The walk's own return value goes to
// applied when the caller wants it, so the damage cases can test that number itself.
std::vector<StateRecord> Walk(const std::vector<uint8_t>& bytes, uint16_t begin, int* applied = nullptr) {
    std::vector<StateRecord> seen;
    const int n = WalkWindowState(bytes, begin, [&](const StateRecord& r) { seen.push_back(r); });
    if (applied) *applied = n;
    return seen;
}

TEST(WindowStateRecordsTest, AnEmptyRecordIsTheTagAndFourZeroBytesAndReadsNoSource) {
    // The old contents show that the builder replaces the buffer and does not append to it.
    std::vector<uint8_t> out{9, 9, 9};
    // A null source is allowed because the length is zero and nothing is read from it.
    BuildRecordBytes(out, 0x5014, nullptr, 0);
    EXPECT_EQ(out, (std::vector<uint8_t>{0x14, 0x50, 0, 0, 0, 0}));
    const std::vector<uint8_t> payload{'a', 'b', 'c'};
    BuildRecordBytesFromVector(out, 21652, payload);
    // 21652 is 0x5494, stored as 0x94, 0x54, followed by the length 3 in four bytes.
    EXPECT_EQ(out, (std::vector<uint8_t>{0x94, 0x54, 3, 0, 0, 0, 'a', 'b', 'c'}));
}

TEST(WindowStateRecordsTest, AWrittenSequenceWalksBackInOrder) {
    WindowStateWriter w(20600);
    w.U32(20603, 0x01020304);
    w.U16(20604, 99);
    w.Text(20602, "Oskarine");
    const std::vector<uint8_t> bytes = w.Finish();
    // Begin tag 6, number 6 + 4, level 6 + 2, text 6 + 8, end marker 6. The text is stored without
    // a closing zero, which would make it 15.
    ASSERT_EQ(bytes.size(), 6u + 10u + 8u + 14u + 6u);
    const auto seen = Walk(bytes, 20600);
    ASSERT_EQ(seen.size(), 3u);
    uint32_t number = 0;
    uint16_t level = 0;
    EXPECT_TRUE(seen[0].U32(number));
    EXPECT_EQ(number, 0x01020304u);
    EXPECT_TRUE(seen[1].U16(level));
    EXPECT_EQ(level, 99);
    EXPECT_EQ(seen[2].Text(), "Oskarine");
    EXPECT_FALSE(seen[1].U32(number));  // a width other than the table's is refused
}

// Damaged and foreign payloads: what the walk hands out, record by record.
TEST(WindowStateRecordsTest, DamagedPayloadsApplyOnlyWholeRecords) {
    WindowStateWriter w(21900);
    w.Text(21903, "first");
    w.Text(21903, "second");
    const std::vector<uint8_t> good = w.Finish();

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        uint16_t begin;
        size_t applied;
    };
    // Keeps the begin record (6), the whole first record (6 + 5 = 11) and 8 bytes of the second:
    // its header and two of its six letters.
    std::vector<uint8_t> cutInSecond(good.begin(), good.begin() + 6 + 11 + 8);
    std::vector<uint8_t> noEnd(good.begin(), good.end() - 6);
    std::vector<uint8_t> fragment = noEnd;
    // Three bytes are fewer than a header's six, so they cannot form a record and the walk ends
    // there.
    fragment.insert(fragment.end(), {1, 2, 3});
    std::vector<uint8_t> huge = good;
    // Sets the length of the first record after the begin tag to 0xFFFFFFFF; its length field
    // starts two bytes into the header at offset 6. A bounds check that added this to an offset in
    // 32 bits would wrap round.
    huge[6 + 2] = 0xFF, huge[6 + 3] = 0xFF, huge[6 + 4] = 0xFF, huge[6 + 5] = 0xFF;
    // Records before the damage still count, which is why a cut second record gives 1. The
    // four-byte case carries the right tag, 0x558C = 21900, but not a full length.
    const Case cases[] = {
        {"whole", good, 21900, 2},
        {"other window's begin tag", good, 20500, 0},
        {"shorter than a header", {0x8C, 0x55, 0, 0}, 21900, 0},
        {"second record cut", cutInSecond, 21900, 1},
        {"no end marker", noEnd, 21900, 2},
        {"trailing fragment", fragment, 21900, 2},
        {"length past the payload", huge, 21900, 0},
    };
    for (const Case& c : cases) {
        int applied = -1;
        Walk(c.bytes, c.begin, &applied);
        EXPECT_EQ(static_cast<size_t>(applied), c.applied) << c.name;
    }
}

TEST(WindowStateRecordsTest, TextsAreCutAt259BytesAndAtAZero) {
    WindowStateWriter w(22500);
    w.Text(22503, std::string(400, 'x'));
    // Written as raw bytes so that the zero is inside the payload; the text must end before it.
    w.Bytes(22503, std::vector<uint8_t>{'a', 0, 'b'});
    const std::vector<uint8_t> bytes = w.Finish();
    const auto seen = Walk(bytes, 22500);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].Text(), std::string(259, 'x'));
    EXPECT_EQ(seen[1].Text(), "a");
}

TEST(WindowStateRecordsTest, APayloadFromAMessageNeedsAPointerAndALength) {
    const uint8_t bytes[3] = {1, 2, 3};
    // Either a null pointer or a negative length gives an empty payload, so a handler can pass
    // message arguments on unchecked.
    EXPECT_TRUE(tal::ui::StatePayload(0, 3).empty());
    EXPECT_TRUE(tal::ui::StatePayload(reinterpret_cast<intptr_t>(bytes), -1).empty());
    EXPECT_EQ(tal::ui::StatePayload(reinterpret_cast<intptr_t>(bytes), 3).size(), 3u);
}

}  // namespace state_records_test

namespace state_records_test {

TEST(WindowStateRecordsTest, TheEndMarkerStopsTheWalkAndUnknownTagsAreHandedOverInOrder) {
    WindowStateWriter w(21700);
    w.U8(21702, 3);
    w.U32(29999, 7);  // a tag this window does not know: skipped by its reader, not by the walk
    w.U8(21702, 4);
    std::vector<uint8_t> bytes = w.Finish();
    // Records after the end marker belong to nobody.
    std::vector<uint8_t> after;
    // A well-formed record with a tag this window knows, so only its place behind the end marker
    // can keep it out of the three records seen.
    BuildRecordBytes(after, 21702, "\x09", 1);
    bytes.insert(bytes.end(), after.begin(), after.end());
    const auto seen = Walk(bytes, 21700);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].tag, 29999);
    uint8_t kind = 0;
    EXPECT_TRUE(seen[2].U8(kind));
    EXPECT_EQ(kind, 4);
    uint16_t wide = 0;
    EXPECT_FALSE(seen[0].U16(wide)) << "a one-byte record is no 16-bit number";
}

TEST(WindowStateRecordsTest, AnEmptyTextRecordReadsAsAnEmptyText) {
    WindowStateWriter w(21750);
    w.Text(21752, "");
    const std::vector<uint8_t> bytes = w.Finish();
    // Begin tag, text record and end marker. An empty text is still a record of its own and is
    // handed over, not dropped.
    EXPECT_EQ(bytes.size(), 18u) << "three records of six bytes";
    const auto seen = Walk(bytes, 21750);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Text(), "");
}

}  // namespace state_records_test
