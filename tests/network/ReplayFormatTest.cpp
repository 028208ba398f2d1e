/*
 * Checks the replay file format from single bytes up to a whole file. MakeFile lays out a small
 * file by hand and hides its chunks and record bodies with ScrambleReplayBody, and ReplayImage
 * then has to read it back. ReadHeader must run before chunks are read, because it fills the
 * header and the directory. Other tests cover the scramble key, the fixed regions and the tagged
 * information chunk. Damaged copies of good files must fail with an error text, and bad offsets
 * must give empty results.
 */
#include "network/ReplayFormat.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "network/ReplayScramble.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using namespace tal;
using namespace tal::replay;

// These two words are also the input of the scramble key, so a file must be scrambled with the
// same pair that its header stores.
const uint32_t kDate = MakeReplayDateWord(2026, 12, 12);
const uint32_t kTime = MakeReplayTimeWord(20, 15, 42);

ReplayHeader SampleHeader() {
    ReplayHeader h;
    h.dateWord = kDate;
    h.timeWord = kTime;
    h.serviceType = 1;
    h.serverType = 2;
    h.sex = 1;
    std::memcpy(h.charName.data(), "Hero", 4);
    std::memcpy(h.mapName.data(), "frost.rsw", 9);
    h.mapValue = -7;
    h.mapId = 12;
    h.cellX = 150;
    h.cellY = 99;
    h.direction = 3;
    h.playTime = 65000;
    h.recordCount = 2;
    h.endOffset = 0;  // set by MakeFile
    h.options.fill(1);
    // One zero among the ones lets the round trip notice options that are shifted or all set
    // alike.
    h.options[6] = 0;
    return h;
}

// A whole file laid out by hand: one snapshot chunk (id 3), the information
// chunk, then two records.
Bytes MakeFile(ReplayHeader h, uint32_t infoSignature) {
    // Entries not set below stay zero, with id 0 and no size.
    ReplayDirectory dir{};
    Bytes snapshot = {1, 2, 3, 4, 5, 6, 7};
    size_t offset = kFirstChunkOffset;
    // An entry holds id, size and offset. The running offset moves on by each chunk's size, so the
    // order here must match the order in which the parts are joined at the end.
    dir[3] = {3, static_cast<uint32_t>(snapshot.size()), static_cast<uint32_t>(offset)};
    offset += snapshot.size();
    dir[2] = {2, static_cast<uint32_t>(kInfoChunkSize), static_cast<uint32_t>(offset)};
    offset += kInfoChunkSize;
    // Entry 1 points at the first record and has size 0. The records are found through its offset.
    dir[1] = {1, 0, static_cast<uint32_t>(offset)};
    dir[24].id = kLastEntryId;
    ByteWriter records;
    for (uint32_t i = 0; i < 2; ++i) {
        records.U32(i);
        // The two records carry the times 1000 and 2000, which the play time test relies on.
        records.U32(1000 * (i + 1));
        Bytes body = {0x80, 0x00, 1, 2, 3, 4, 5};
        // Index, time and length stay readable and only the body is scrambled. One record takes 4
        // + 4 + 2 + 7 = 17 bytes.
        records.U16(static_cast<uint16_t>(body.size()));
        ScrambleReplayBody(body.data(), body.size(), h.dateWord, h.timeWord);
        records.Raw(body.data(), body.size());
    }
    // The end offset and the signature copy must be set before BuildReplayInfo runs, since they
    // are stored in the information chunk.
    h.endOffset = static_cast<uint32_t>(offset + records.Size());
    h.signatureCopy = infoSignature;
    Bytes out = BuildReplayTextHeader();
    Bytes block = BuildReplayHeaderBlock(h);
    Bytes directory = BuildReplayDirectory(dir);
    Bytes info = BuildReplayInfo(h);
    // Text, header block and directory stay plain, because the date and time needed for
    // unscrambling are read from the header block.
    ScrambleReplayBody(snapshot.data(), snapshot.size(), h.dateWord, h.timeWord);
    ScrambleReplayBody(info.data(), info.size(), h.dateWord, h.timeWord);
    for (const Bytes* part : {&block, &directory, &snapshot, &info, &records.Bytes()})
        out.insert(out.end(), part->begin(), part->end());
    return out;
}

// Overwrites four bytes in place, low byte first. The size stays the same, so a damaged copy
// differs only in that number.
void PutU32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(ReplayScramble, WholeWordsOnlyAndItsOwnInverse) {
    // The lengths cover less than one word, whole words, and words with a tail of two or three
    // bytes.
    for (size_t length : {1u, 2u, 3u, 4u, 7u, 8u, 254u}) {
        Bytes plain(length);
        for (size_t i = 0; i < length; ++i) plain[i] = static_cast<uint8_t>(i * 37 + 11);
        Bytes body = plain;
        ScrambleReplayBody(body.data(), body.size(), kDate, kTime);
        // Rounds down to whole four-byte words. A length of 7 gives 4, so bytes 4 to 6 must stay
        // as they were.
        size_t words = length / 4 * 4;
        for (size_t i = words; i < length; ++i) EXPECT_EQ(body[i], plain[i]) << "trailing byte " << i << " of " << length;
        if (words) {
            EXPECT_NE(Bytes(body.begin(), body.begin() + static_cast<long>(words)),
                      Bytes(plain.begin(), plain.begin() + static_cast<long>(words)));
        }
        // The same call with the same date and time undoes the first one, so there is no separate
        // function for unscrambling.
        ScrambleReplayBody(body.data(), body.size(), kDate, kTime);
        EXPECT_EQ(body, plain);
    }
}

TEST(ReplayScramble, KeyOfWordIFollowsTheFormula) {
    // Scrambling zeros leaves the key words themselves in the body, so they can be compared with
    // the formula directly.
    Bytes body(12, 0);
    ScrambleReplayBody(body.data(), body.size(), kDate, kTime);
    ByteReader r(body.data(), body.size());
    for (uint32_t i = 0; i < 3; ++i) {
        // The word index is part of the sum, so each word gets its own key. The arithmetic is
        // unsigned and wraps at 32 bits.
        uint32_t expected = ((kDate >> kReplayScrambleDateShift) + i + kReplayScrambleOffset) *
                            (kTime >> kReplayScrambleTimeShift);
        EXPECT_EQ(r.U32(), expected);
    }
}

TEST(ReplayFormat, FixedRegionsHaveTheirExactBytes) {
    Bytes text = BuildReplayTextHeader();
    ASSERT_EQ(text.size(), 100u);
    const std::string head = "<< Talvenor Replay File Version 0.05 >>\r\n \xA1\xD8 Do not modify file! ";
    // Guards the test's own text: the comparison below takes exactly 65 bytes.
    ASSERT_EQ(head.size(), 65u);
    EXPECT_EQ(std::string(text.begin(), text.begin() + 65), head);
    for (size_t i = 65; i < 100; ++i) EXPECT_EQ(text[i], i == 95 ? '\r' : i == 96 ? '\n' : 0) << i;

    ReplayHeader h = SampleHeader();
    // The year 2026 is 0x07EA and is stored as 0xEA 0x07. The signature letters start at byte 1,
    // which is the byte checked for the other signature.
    EXPECT_EQ(BuildReplayHeaderBlock(h),
              (Bytes{0x05, 'L', 'A', 'T', 0xEA, 0x07, 12, 12, 0, 20, 15, 42}));
    h.signature = kProgressSignature;
    EXPECT_EQ(Bytes(BuildReplayHeaderBlock(h)).at(1), 'K');

    ReplayDirectory dir{};
    dir[2] = {2, 254, 0x01020304};
    dir[24].id = kLastEntryId;
    Bytes d = BuildReplayDirectory(dir);
    ASSERT_EQ(d.size(), 250u);
    // An entry is ten bytes: two for the id, four for the size and four for the offset. Entry 2
    // therefore starts at 20 and entry 24 at 240.
    EXPECT_EQ(Bytes(d.begin() + 20, d.begin() + 30), (Bytes{2, 0, 254, 0, 0, 0, 4, 3, 2, 1}));
    EXPECT_EQ(d[240], 111);
}

TEST(ReplayFormat, InfoChunkIsSixteenElementsAndRoundTrips) {
    ReplayHeader h = SampleHeader();
    h.signatureCopy = kProgressSignature;
    Bytes info = BuildReplayInfo(h);
    ASSERT_EQ(info.size(), kInfoChunkSize);
    ByteReader r(info.data(), info.size());
    std::vector<uint16_t> tags;
    // Each element is a two-byte tag, a four-byte length and the value. Skipping by the stored
    // length reaches the next tag only if each length is right.
    while (r.Remaining()) {
        tags.push_back(r.U16());
        r.Skip(r.U32());
    }
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(tags, (std::vector<uint16_t>{950, 961, 962, 963, 964, 965, 966, 967, 968, 969, 970, 971, 972, 973, 960, 951}));

    ReplayHeader back;
    // Clears the options, so the ones found afterwards can only come from the chunk.
    back.options.fill(0);
    ASSERT_TRUE(ParseReplayInfo(info.data(), info.size(), back));
    // Building the chunk again and comparing all its bytes covers the fields that are not checked
    // one by one.
    EXPECT_EQ(BuildReplayInfo(back), info);
    EXPECT_EQ(back.CharNameText(), "Hero");
    EXPECT_EQ(back.MapNameText(), "frost.rsw");
    EXPECT_EQ(back.mapValue, -7);
    EXPECT_EQ(back.signatureCopy, kProgressSignature);
}

TEST(ReplayFormat, InfoSkipsUnknownTagsAndCutsLongValuesToTheirField) {
    ByteWriter w;
    w.U16(kTagBegin);
    w.U32(0);
    w.U16(999);  // unknown, skipped by its length
    w.U32(3);
    w.Raw("abc", 3);
    w.U16(kTagCharName);
    w.U32(100);  // longer than the 64-byte field
    w.Raw(std::string(100, 'N'));
    w.U16(kTagMapId);
    w.U32(9);  // longer than 4 bytes
    const Bytes longValue = {0x44, 0x33, 0x22, 0x11, 9, 9, 9, 9, 9};
    w.Raw(longValue.data(), longValue.size());
    w.U16(kTagEnd);
    w.U32(0);
    w.U16(kTagSex);  // after the end tag: not read
    w.U32(4);
    w.U32(77);
    ReplayHeader h;
    ASSERT_TRUE(ParseReplayInfo(w.Bytes().data(), w.Size(), h));
    // The name fills all 64 bytes with no zero behind it, so the text must stop at the end of the
    // field.
    EXPECT_EQ(h.CharNameText(), std::string(64, 'N'));
    // The first four bytes are kept and read low byte first. The other five must still be skipped,
    // or the end tag would not be found.
    EXPECT_EQ(h.mapId, 0x11223344);
    EXPECT_EQ(h.sex, 0);
}

TEST(ReplayFormat, DamagedInfoChunksAreRefused) {
    Bytes good = BuildReplayInfo(SampleHeader());
    struct Case {
        const char* name;
        Bytes bytes;
    };
    Bytes wrongStart = good;
    wrongStart[0] = 0x01;
    Bytes hugeLength = good;
    // The start element takes six bytes and the next tag two, so the next length begins at 8. So
    // large a number would wrap if added to an offset in 32 bits.
    PutU32(hugeLength, 8, 0xFFFFFFF0u);  // the element after the start tag
    const Case cases[] = {
        {"empty", {}},
        {"one byte", {0xB6}},
        {"start tag cut", Bytes(good.begin(), good.begin() + 4)},
        {"wrong first tag", wrongStart},
        {"element longer than the chunk", hugeLength},
        {"cut inside an element", Bytes(good.begin(), good.begin() + 80)},
    };
    for (const Case& c : cases) {
        ReplayHeader h;
        EXPECT_FALSE(ParseReplayInfo(c.bytes.data(), c.bytes.size(), h)) << c.name;
    }
    ReplayHeader h;
    // Six bytes hold just the start tag and its zero length. Running out between two elements is
    // accepted, while running out inside one is not.
    EXPECT_TRUE(ParseReplayInfo(good.data(), 6, h)) << "a list that ends after its start tag";
}

TEST(ReplayImage, ReadsAClosedFile) {
    ReplayImage image;
    image.bytes = MakeFile(SampleHeader(), kFinalSignature);
    std::string error;
    ASSERT_TRUE(image.ReadHeader(error)) << error;
    EXPECT_EQ(image.header.playTime, 65000u);
    EXPECT_EQ(image.header.recordCount, 2u);
    // MakeFile counts the records into the end offset, so in a whole file it equals the file size.
    EXPECT_EQ(image.header.endOffset, image.bytes.size());
    EXPECT_EQ(image.ReadChunk(3), (Bytes{1, 2, 3, 4, 5, 6, 7}));
    // The chunk comes back unscrambled and equals one built from the parsed header, which shows
    // that no stored field was lost.
    EXPECT_EQ(image.ReadChunk(2), BuildReplayInfo(image.header));
    // 0 and 4 are unused entries, slot 24 holds the id 111 instead of 24, and 25, -1 and 1000 lie
    // outside the directory.
    for (int id : {0, 4, 24, 25, -1, 1000}) EXPECT_TRUE(image.ReadChunk(id).empty()) << id;
    ReplayRecordHeader record;
    ASSERT_TRUE(image.RecordAt(image.directory[1].offset, record));
    EXPECT_EQ(record.time, 1000u);
    EXPECT_EQ(record.length, 7);
}

TEST(ReplayImage, AnUnclosedFileTakesItsPlayTimeFromTheLastRecord) {
    ReplayImage image;
    image.bytes = MakeFile(SampleHeader(), kProgressSignature);
    std::string error;
    ASSERT_TRUE(image.ReadHeader(error)) << error;
    // The stored play time is 65000, so 2000 can only come from the second record. The signature
    // copy in the information chunk is all that differs from the closed file.
    EXPECT_EQ(image.header.playTime, 2000u);

    // A record count past the records on disk stops at the last whole record.
    ReplayHeader h = SampleHeader();
    // The loop over the records must be bounded by the file as well as by this count.
    h.recordCount = 0xFFFFFFFFu;
    image.bytes = MakeFile(h, kProgressSignature);
    ASSERT_TRUE(image.ReadHeader(error)) << error;
    EXPECT_EQ(image.header.playTime, 2000u);
}

TEST(ReplayImage, EntriesAreStoredAtTheIndexOfTheirId) {
    ReplayImage image;
    image.bytes = MakeFile(SampleHeader(), kFinalSignature);
    // Move chunk 3's entry to slot 5 of the stored directory.
    Bytes& b = image.bytes;
    // The directory starts at 112, after 100 bytes of text and the 12-byte block. Entry 3 is at 30
    // within it and entry 5 at 50.
    std::copy(b.begin() + 112 + 30, b.begin() + 112 + 40, b.begin() + 112 + 50);
    std::fill(b.begin() + 112 + 30, b.begin() + 112 + 40, 0);
    std::string error;
    ASSERT_TRUE(image.ReadHeader(error)) << error;
    // Reading the header puts the entry back at index 3, although the file holds it in slot 5.
    EXPECT_EQ(FindReplayChunk(image.directory, 3), 3);
    EXPECT_EQ(image.ReadChunk(3), (Bytes{1, 2, 3, 4, 5, 6, 7}));
    // An entry found elsewhere than at its own index is still found.
    ReplayDirectory dir{};
    dir[5] = {3, 7, 400};
    EXPECT_EQ(FindReplayChunk(dir, 3), 5);
    // Unused entries have id 0, yet a search for 0 must not find one of them.
    EXPECT_EQ(FindReplayChunk(dir, 0), -1);
    EXPECT_EQ(FindReplayChunk(dir, 25), -1);
}

TEST(ReplayImage, DamagedFilesFailCleanly) {
    const Bytes good = MakeFile(SampleHeader(), kFinalSignature);
    // The fixed regions end at 362 and the snapshot takes seven bytes, so the information chunk
    // starts at 369.
    const size_t infoOffset = kFirstChunkOffset + 7;
    struct Case {
        const char* name;
        Bytes bytes;
    };
    std::vector<Case> cases = {{"empty", {}}};
    // Cut at every field of the header block and the directory, and inside the info chunk.
    for (size_t cut : {1u, 99u, 100u, 103u, 104u, 108u, 111u, 112u, 113u, 118u, 122u, 200u, 361u, 362u, 369u, 400u, 615u})
        cases.push_back({"cut", Bytes(good.begin(), good.begin() + static_cast<long>(cut))});
    Bytes badSignature = good;
    // Byte 101 is the second byte of the header block, where the signature starts.
    badSignature[101] = 'X';
    cases.push_back({"bad signature", badSignature});
    Bytes zeroDirectory = good;
    std::fill(zeroDirectory.begin() + 112, zeroDirectory.begin() + 362, 0);
    cases.push_back({"directory never written", zeroDirectory});
    Bytes infoOutside = good;
    // Entry 2 starts at 20 in the directory. Its size is at 2 and its offset at 6 within the
    // entry.
    PutU32(infoOutside, 112 + 20 + 6, 0xFFFFFF00u);
    cases.push_back({"info offset past the end", infoOutside});
    Bytes infoHuge = good;
    PutU32(infoHuge, 112 + 20 + 2, 0x7FFFFFFFu);
    cases.push_back({"info size past the end", infoHuge});
    Bytes infoWrap = good;
    PutU32(infoWrap, 112 + 20 + 2, 0xFFFFFFFFu);
    // Size and offset are both at their largest, so their sum does not fit in 32 bits and each has
    // to be checked without relying on it.
    PutU32(infoWrap, 112 + 20 + 6, 0xFFFFFFFFu);
    cases.push_back({"info size and offset wrapping", infoWrap});
    Bytes garbageInfo = good;
    // Directory and sizes stay right here, so the failure has to come from parsing the chunk's
    // content.
    for (size_t i = infoOffset; i < infoOffset + kInfoChunkSize; ++i) garbageInfo[i] = static_cast<uint8_t>(i * 13);
    cases.push_back({"garbage info chunk", garbageInfo});
    Bytes garbage(5000);
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 7 + 3);
    cases.push_back({"garbage", garbage});

    for (const Case& c : cases) {
        ReplayImage image;
        image.bytes = c.bytes;
        std::string error;
        EXPECT_FALSE(image.ReadHeader(error)) << c.name << " " << c.bytes.size();
        // A failed read must also leave a message, not just return false.
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(ReplayImage, ChunksAndRecordsOutsideTheFileReadAsEmpty) {
    ReplayImage image;
    image.bytes = MakeFile(SampleHeader(), kFinalSignature);
    std::string error;
    ASSERT_TRUE(image.ReadHeader(error));
    // The directory is changed after the header was accepted, so ReadChunk has to check the range
    // itself. In 32 bits 400 + 0xFFFFFFF0 wraps to 384, which would look like a place inside the
    // file.
    image.directory[3] = {3, 0xFFFFFFF0u, 400};
    EXPECT_TRUE(image.ReadChunk(3).empty());
    // Eight bytes are asked for where four are left.
    image.directory[3] = {3, 8, static_cast<uint32_t>(image.bytes.size() - 4)};
    EXPECT_TRUE(image.ReadChunk(3).empty());
    ReplayRecordHeader record;
    // Five bytes are fewer than the ten of a record header.
    EXPECT_FALSE(image.RecordAt(image.bytes.size() - 5, record));
    EXPECT_FALSE(image.RecordAt(image.bytes.size() + 100, record));
    // The last record is 17 bytes long, ten of header and seven of body, and ends exactly at the
    // end of the file.
    const size_t last = image.bytes.size() - 17;
    EXPECT_TRUE(image.RecordAt(last, record));
    image.bytes.pop_back();
    EXPECT_FALSE(image.RecordAt(last, record)) << "body runs one byte past the end";
}

}  // namespace
