/*
 * Checks the record file format in both directions on byte vectors in memory. A file is a 32-bit
 * little-endian count followed by records of 1845 bytes each, packed without padding. The tests
 * build bytes with WriteEntryQueueBex or take the sample files, alter them where a case needs it,
 * and pass them to ReadEntryQueueBex, which fills a map keyed by id. It returns false when the
 * bytes end before the promised count is reached, yet the records read whole up to there stay in
 * the map.
 */
#include "spreadsheet/EntryQueueBex.h"

#include "SampleTables.h"
#include "spreadsheet/EntryQueueXls.h"
#include "support/Cp949.h"
#include "EntryQueueTableExpect.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using tal::test::ExpectSameRecord;
using tal::test::ExpectTableHolds;

// Low byte first: 04 03 02 01 gives 0x01020304. The top byte is made unsigned before the shift,
// because as a promoted int a value of 0x80 or more would be shifted into the sign bit.
uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// Takes the whole 260-byte field and does not stop at the terminator, so the bytes after the text
// are compared as well.
std::string TextAt(const std::vector<uint8_t>& b, size_t at) {
    return std::string(reinterpret_cast<const char*>(b.data() + at), 260);
}

TEST(EntryQueueBex, RecordFieldsSitAtTheirOffsetsWithoutGaps) {
    // Each field gets a value of its own, so two fields written in the wrong order cannot pass
    // unnoticed.
    EntryQueueInfo r;
    r.id = 0x01020304;
    SetEntryQueueText(r.name, "name-text");
    SetEntryQueueText(r.displayName, "display-text");
    r.teamSize = 11;
    r.opponentSize = -12;
    r.extra1 = 0xE1;
    r.extra2 = 0xE2;
    r.extra3 = 0xE3;
    r.extra4 = 0xE4;
    r.levelRule = 3;
    r.baseLevel = 0x0A0B0C0D;
    r.baseLevelMax = 175;
    SetEntryQueueText(r.winReward, "win-text");
    SetEntryQueueText(r.drawReward, "draw-text");
    SetEntryQueueText(r.lossReward, "loss-text");
    SetEntryQueueText(r.objective, "objective-text");
    SetEntryQueueText(r.imageFile, "image.bmp");
    const std::vector<uint8_t> b = tal::WriteEntryQueueBex(std::span(&r, 1));

    // The count takes 4 bytes. A record is seven texts of 260 bytes (1820), five 4-byte numbers
    // (20) and five single bytes, together 1845.
    ASSERT_EQ(b.size(), 4u + 1845u);
    EXPECT_EQ(U32At(b, 0), 1u);
    const size_t at = 4;
    EXPECT_EQ(U32At(b, at + 0), 0x01020304u);
    EXPECT_EQ(TextAt(b, at + 4), tal::test::Field(r.name));
    EXPECT_EQ(TextAt(b, at + 264), tal::test::Field(r.displayName));
    EXPECT_EQ(U32At(b, at + 524), 11u);
    EXPECT_EQ(U32At(b, at + 528), static_cast<uint32_t>(-12));
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + at + 532, b.begin() + at + 537),
              (std::vector<uint8_t>{0xE1, 0xE2, 0xE3, 0xE4, 3}));
    // The five single bytes end at 536, so this number starts at the odd offset 537. A struct
    // written with its usual alignment would have it at 540.
    EXPECT_EQ(U32At(b, at + 537), 0x0A0B0C0Du);
    EXPECT_EQ(U32At(b, at + 541), 175u);
    EXPECT_EQ(TextAt(b, at + 545), tal::test::Field(r.winReward));
    EXPECT_EQ(TextAt(b, at + 805), tal::test::Field(r.drawReward));
    EXPECT_EQ(TextAt(b, at + 1065), tal::test::Field(r.lossReward));
    EXPECT_EQ(TextAt(b, at + 1325), tal::test::Field(r.objective));
    EXPECT_EQ(TextAt(b, at + 1585), tal::test::Field(r.imageFile));

    EntryQueueMap table;
    ASSERT_TRUE(tal::ReadEntryQueueBex(b, table));
    ASSERT_EQ(table.size(), 1u);
    ExpectSameRecord(*table.at(0x01020304u), r);
}

TEST(EntryQueueBex, SampleFilesLoadAsTheirContentSays) {
    const auto samples = tal::tools::SampleEntryQueues();
    struct Case {
        const char* file;
        // The expected return value: false if the file holds fewer records than its count
        // promises.
        bool whole;
        std::vector<EntryQueueInfo> records;
    };
    const Case cases[] = {
        {"count0.bex", true, {}},
        {"two.bex", true, samples},
        // The later record of id 101 goes without a word; the first stays.
        {"repeated.bex", true, samples},
        // The count promises two records; the cut second one is not made up.
        {"short.bex", false, {samples[0]}},
    };
    const auto files = tal::tools::SampleBexFiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto file = std::find_if(files.begin(), files.end(), [&](const auto& f) { return f.first == c.file; });
        // Has to stop the test here, since the iterator is dereferenced below.
        ASSERT_NE(file, files.end());
        EntryQueueMap table;
        EXPECT_EQ(tal::ReadEntryQueueBex(file->second, table), c.whole);
        ExpectTableHolds(table, c.records);
    }
}

TEST(EntryQueueBex, DamagedFilesKeepOnlyWholeRecords) {
    const auto samples = tal::tools::SampleEntryQueues();
    const std::vector<uint8_t> one = tal::WriteEntryQueueBex(std::span(samples.data(), 1));
    auto cut = [&](size_t size) { return std::vector<uint8_t>(one.begin(), one.begin() + size); };
    // Replaces only the count and leaves the single record as it is; a count of 3 becomes the
    // bytes 03 00 00 00.
    auto withCount = [&](uint32_t count) {
        std::vector<uint8_t> b = one;
        for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(count >> (8 * i));
        return b;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t records;
    };
    std::vector<Case> cases = {
        {"empty", {}, 0},
        {"count cut", cut(3), 0},
        {"count past the end", withCount(0xFFFFFFFFu), 1},
        {"count of three, one record", withCount(3), 1},
    };
    // Cut inside every field of the only record.
    for (size_t field : {0, 4, 264, 524, 528, 532, 536, 537, 541, 545, 805, 1065, 1325, 1585, 1844})
        cases.push_back({"record cut", cut(4 + field), 0});
    // The record cuts run from 4 bytes, the count alone, to 1848, one byte short of the whole
    // file. Losing even the last byte of the last text drops the record.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(c.bytes.size()));
        EntryQueueMap table;
        EXPECT_FALSE(tal::ReadEntryQueueBex(c.bytes, table));
        EXPECT_EQ(table.size(), c.records);
    }
}

TEST(EntryQueueBex, UnterminatedTextsAreCutOnWholeCharacters) {
    std::vector<uint8_t> b = tal::WriteEntryQueueBex(tal::tools::SampleEntryQueues());
    // name of record 1: 260 letters; objective of record 2: 130 two-byte characters.
    std::memset(b.data() + 4 + 4, 'Q', 260);
    std::string wide;
    for (int i = 0; i < 130; ++i) wide += tal::test::Cp949("빙");
    ASSERT_EQ(wide.size(), 260u);
    // Skips the count and the first record, then goes to the objective at 1325: file offset 3174.
    std::memcpy(b.data() + 4 + 1845 + 1325, wide.data(), 260);

    EntryQueueMap table;
    ASSERT_TRUE(tal::ReadEntryQueueBex(b, table));
    const EntryQueueInfo& first = *table.at(101);
    // The terminator needs the last of the 260 bytes, so 259 of the letters remain.
    EXPECT_EQ(std::string(first.name), std::string(259, 'Q'));
    EXPECT_EQ(first.name[259], '\0');
    EXPECT_EQ(std::string(first.displayName), "Glacier Rift") << "the next field starts where it should";
    const EntryQueueInfo& second = *table.at(205);
    // With 259 bytes to fill, the 130th character would be split after its first byte. It is
    // dropped whole, which leaves 129 characters or 258 bytes.
    EXPECT_EQ(std::string(second.objective), wide.substr(0, 258));
    EXPECT_EQ(std::string(second.imageFile), "bf_ashen.bmp");
}

}  // namespace
