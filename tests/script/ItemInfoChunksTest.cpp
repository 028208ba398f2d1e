/*
 * Checks how an item record is written as tagged chunks and read back. A form is a run of chunks,
 * each a 16-bit tag, a 32-bit length and the value, opened by tag 281 and normally closed by 282.
 * ReadChunks returns the bytes it used, or -1 with the record untouched. The tests cover the
 * writer's exact layout, odd but readable forms, broken ones and random bytes, and also compare
 * ItemChunkForm, which makes a record straight from the writer's layout, with the ordinary reader.
 */
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "script/ItemChunkForm.h"
#include "support/ItemInfoExpect.h"
#include "script/ItemInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The tagged fields are given values other than a new record's where possible, so a field that is
// lost or swapped shows. Many tests read over this record, and their expected numbers build on its
// values.
ItemInfo Sample() {
    ItemInfo item;
    item.type = 5;
    item.location = 0x22;
    item.index = 17;
    item.wearState = 0x8000;
    item.count = -1;
    item.price = 0x01020304;
    item.secondPrice = 1100;
    item.cards[0] = 255;
    item.cards[1] = 0x00010203;
    item.cards[2] = 0x1234;
    item.cards[3] = 0x0056;
    item.SetItemId(1201);
    item.extraText = "Smith's";
    item.identified = 1;
    item.damaged = 1;
    item.refine = 7;
    item.bindWord = 2;
    item.expireTime = 1700000000;
    item.lookId = 13;
    return item;
}

// Writes one chunk: a header of 6 bytes, low byte first, and then the value.
void Chunk(tal::ByteWriter& out, uint16_t tag, const Bytes& value) {
    out.U16(tag);
    out.U32(static_cast<uint32_t>(value.size()));
    out.Raw(value.data(), value.size());
}

Bytes Le32(int32_t v) {
    tal::ByteWriter w;
    w.I32(v);
    return w.Bytes();
}

using tal::test::ExpectTaggedFieldsEqual;

// The (tag, length) of every chunk of a well-formed form.
std::vector<std::pair<uint16_t, uint32_t>> Headers(const Bytes& bytes) {
    std::vector<std::pair<uint16_t, uint32_t>> headers;
    tal::ByteReader in(bytes.data(), bytes.size());
    // Fewer than 6 bytes cannot hold a header; anything left over then fails the check after the
    // loop.
    while (in.Remaining() >= 6) {
        const uint16_t tag = in.U16();
        const uint32_t length = in.U32();
        headers.emplace_back(tag, length);
        in.Skip(length);
    }
    EXPECT_TRUE(in.Ok());
    EXPECT_EQ(in.Remaining(), 0u);
    return headers;
}

TEST(ItemInfoChunks, WritesTheChunksInOrder) {
    const Bytes bytes = Sample().WriteChunks();
    // Only the length of 292 varies, here the 7 bytes of "Smith's". The 18 headers take 108 bytes
    // and the values 71, so this form is 179 bytes long.
    const std::vector<std::pair<uint16_t, uint32_t>> expected = {
        {281, 0}, {283, 4}, {284, 4}, {285, 4}, {286, 4}, {287, 4}, {288, 4}, {289, 4}, {290, 16}, {291, 4},
        {292, 7}, {293, 1}, {294, 1}, {295, 4}, {296, 2}, {297, 4}, {298, 4}, {282, 0},
    };
    EXPECT_EQ(Headers(bytes), expected);

    // The id travels as a number, the extra text without its terminator.
    const Bytes idChunk(bytes.begin() + 6 + 7 * 10 + 22, bytes.begin() + 6 + 7 * 10 + 22 + 10);
    EXPECT_EQ(idChunk, (Bytes{0x23, 0x01, 4, 0, 0, 0, 0xB1, 0x04, 0, 0}));
    const std::string text(bytes.begin() + 6 + 7 * 10 + 22 + 10 + 6, bytes.begin() + 6 + 7 * 10 + 22 + 10 + 6 + 7);
    EXPECT_EQ(text, "Smith's");
}

TEST(ItemInfoChunks, RoundTripKeepsTheReadersOwnFields) {
    const ItemInfo written = Sample();
    const Bytes bytes = written.WriteChunks();

    ItemInfo read;
    // These fields have no chunk of their own, so reading must leave the values set here alone.
    read.optionCount = 2;
    read.options[1] = {3, -4, 5};
    read.indexMatch = 1;
    read.barterWord = 40;
    read.markByte = 1;
    ASSERT_EQ(read.ReadChunks(bytes), static_cast<int>(bytes.size()));
    ExpectTaggedFieldsEqual(read, written);
    EXPECT_EQ(read.optionCount, 2);
    EXPECT_EQ(read.options[1].value, -4);
    EXPECT_EQ(read.indexMatch, 1);
    EXPECT_EQ(read.barterWord, 40);
    EXPECT_EQ(read.markByte, 1);
}

TEST(ItemInfoChunks, IdWithoutNumberTravelsAsZero) {
    ItemInfo item;
    item.itemId = "none";
    // The record starts out new, so the "0" must come from the id chunk that was read.
    ItemInfo read;
    ASSERT_GT(read.ReadChunks(item.WriteChunks()), 0);
    EXPECT_EQ(read.itemId, "0");
}

// Forms that are read: the bytes, how many the reader takes, and a check of
// the record it fills from a sample record.
struct Accepted {
    const char* name;
    Bytes bytes;
    int consumed;
    void (*check)(const ItemInfo&);
};

// Unlike the writer, this takes chunks of any tag, order and width, which is what the odd and
// broken forms need.
Bytes Form(std::initializer_list<std::pair<uint16_t, Bytes>> chunks) {
    tal::ByteWriter out;
    for (const auto& [tag, value] : chunks) Chunk(out, tag, value);
    return out.Bytes();
}

TEST(ItemInfoChunks, ReadsOddButWholeForms) {
    const Bytes extraZero = {'a', 'b', 0, 'c'};
    const Bytes longText(300, 'x');
    // The middle number is the sum of the chunks taken. With the unknown tag 400 it is 6 + 10 + 9
    // + 10 + 6 = 41, the 9 being a header and three skipped bytes. Reading stops after the header
    // of an end chunk, so whatever follows it is not counted.
    const Accepted cases[] = {
        {"only begin and end", Form({{281, {}}, {282, {}}}), 12,
         [](const ItemInfo& r) { ExpectTaggedFieldsEqual(r, Sample()); }},
        {"unknown tag between known ones", Form({{281, {}}, {283, Le32(9)}, {400, {1, 2, 3}}, {284, Le32(8)}, {282, {}}}),
         6 + 10 + 9 + 10 + 6,
         [](const ItemInfo& r) {
             EXPECT_EQ(r.type, 9);
             EXPECT_EQ(r.location, 8);
         }},
        {"no end chunk reads to the end", Form({{281, {}}, {287, Le32(3)}}), 16,
         [](const ItemInfo& r) { EXPECT_EQ(r.count, 3); }},
        {"bytes after the end chunk stay unread", Form({{281, {}}, {282, {}}, {283, Le32(9)}}), 12,
         [](const ItemInfo& r) { EXPECT_EQ(r.type, 5); }},
        {"end chunk length is not read", Form({{281, {}}, {282, {1, 2}}}), 12,
         [](const ItemInfo& r) { EXPECT_EQ(r.type, 5); }},
        {"begin chunk length is not skipped", Form({{281, {}}, {283, Le32(9)}}), 16,
         [](const ItemInfo& r) { EXPECT_EQ(r.type, 9); }},
        {"short value replaces the low bytes", Form({{281, {}}, {288, {0xAA, 0xBB}}, {282, {}}}), 6 + 8 + 6,
         [](const ItemInfo& r) { EXPECT_EQ(r.price, 0x0102BBAA); }},
        {"long value is cut to the field", Form({{281, {}}, {295, {9, 0, 0, 0, 0xFF, 0xFF}}, {283, Le32(2)}}),
         6 + 12 + 10,
         [](const ItemInfo& r) {
             // The field takes the first four of six bytes, yet all six are skipped; otherwise the
             // type chunk after it would not be found.
             EXPECT_EQ(r.refine, 9);
             EXPECT_EQ(r.type, 2);
         }},
        {"short card chunk fills the first cards", Form({{281, {}}, {290, {1, 0, 0, 0, 2, 0}}}), 6 + 12,
         [](const ItemInfo& r) {
             EXPECT_EQ(r.cards[0], 1);
             // The chunk ends after two bytes of this card, so the upper half of the sample's
             // 0x00010203 stays.
             EXPECT_EQ(r.cards[1], 0x00010002);
             EXPECT_EQ(r.cards[2], 0x1234);
         }},
        {"empty id chunk gives id 0", Form({{281, {}}, {291, {}}}), 12,
         [](const ItemInfo& r) { EXPECT_EQ(r.itemId, "0"); }},
        {"negative id", Form({{281, {}}, {291, Le32(-3)}}), 16,
         [](const ItemInfo& r) { EXPECT_EQ(r.itemId, "-3"); }},
        {"extra text ends at a zero byte", Form({{281, {}}, {292, extraZero}}), 6 + 10,
         [](const ItemInfo& r) { EXPECT_EQ(r.extraText, "ab"); }},
        {"extra text is cut to 259 bytes", Form({{281, {}}, {292, longText}}), 6 + 306,
         [](const ItemInfo& r) { EXPECT_EQ(r.extraText, std::string(259, 'x')); }},
        {"empty extra text", Form({{281, {}}, {292, {}}}), 12,
         [](const ItemInfo& r) { EXPECT_TRUE(r.extraText.empty()); }},
        {"a second begin chunk is skipped", Form({{281, {}}, {281, {1}}, {283, Le32(4)}}), 6 + 7 + 10,
         [](const ItemInfo& r) { EXPECT_EQ(r.type, 4); }},
        {"later chunk of a tag wins", Form({{281, {}}, {283, Le32(1)}, {283, Le32(2)}}), 26,
         [](const ItemInfo& r) { EXPECT_EQ(r.type, 2); }},
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE(c.name);
        ItemInfo item = Sample();
        ASSERT_EQ(item.ReadChunks(c.bytes), c.consumed);
        c.check(item);
    }
    // A begin chunk with a length: reading goes on right after its header.
    Bytes begin = Form({{281, {}}, {283, Le32(9)}});
    // Byte 2 is the low byte of the begin chunk's length. Skipping 4 bytes on its word would land
    // inside the type chunk.
    begin[2] = 4;
    ItemInfo item = Sample();
    EXPECT_EQ(item.ReadChunks(begin), 16);
    EXPECT_EQ(item.type, 9);
}

// Every record of a form in the writer's order, with the widths given.
Bytes InWritersOrder(const Bytes& bindWord, const Bytes& text) {
    return Form({{281, {}}, {283, Le32(1)}, {284, Le32(2)}, {285, Le32(3)}, {286, Le32(4)}, {287, Le32(5)},
                 {288, Le32(6)}, {289, Le32(7)}, {290, Bytes(16, 0)}, {291, Le32(99)}, {292, text}, {293, {0}},
                 {294, {0}}, {295, Le32(3)}, {296, bindWord}, {297, Le32(8)}, {298, Le32(4)}, {282, {}}});
}

// The writer's own layout is read without walking it; forms that only look
// like it must still read as the walk reads them.
TEST(ItemInfoChunks, TheWritersLayoutAndNearMissesReadAlike) {
    ItemInfo zeroInText = Sample();
    // The explicit size keeps the zero byte and the two letters after it in the string. The writer
    // sends all five bytes, and the reader keeps "ab".
    zeroInText.extraText = std::string("ab\0cd", 5);
    ItemInfo longText = Sample();
    longText.extraText = std::string(300, 'y');
    const Bytes whole = Sample().WriteChunks();
    Bytes twice = whole;
    twice.insert(twice.end(), whole.begin(), whole.end());
    Bytes endLength = whole;
    // The length of the end chunk is its last four bytes. It now claims two bytes that do not
    // follow, and the form must still be accepted.
    endLength[endLength.size() - 4] = 2;
    Bytes beginLength = whole;
    beginLength[2] = 4;
    Bytes swapped = InWritersOrder({5, 0}, {'z'});
    // Exchanges the two 10-byte records at 6 and 16. The total size stays that of the writer's
    // order, so only the tags tell the two apart.
    std::swap_ranges(swapped.begin() + 6, swapped.begin() + 16, swapped.begin() + 16);  // location before type
    Bytes textPastEnd = whole;
    // Offset 110 is the low length byte of the text chunk. The text starts at 114, and 255 bytes
    // from there run past the end at 179.
    textPastEnd[6 + 7 * 10 + 22 + 10 + 2] = 0xFF;
    // A one-letter text makes the swapped form 179 - 7 + 1 = 173 bytes. A bind word of one byte
    // takes off one more and moves every record after it, so fixed offsets would misread the
    // fields that follow.
    const Accepted cases[] = {
        {"followed by the next form", twice, static_cast<int>(whole.size()),
         [](const ItemInfo& r) { ExpectTaggedFieldsEqual(r, Sample()); }},
        {"end record with a length", endLength, static_cast<int>(whole.size()),
         [](const ItemInfo& r) { ExpectTaggedFieldsEqual(r, Sample()); }},
        {"begin record with a length", beginLength, static_cast<int>(whole.size()),
         [](const ItemInfo& r) { ExpectTaggedFieldsEqual(r, Sample()); }},
        {"zero inside the text", zeroInText.WriteChunks(), static_cast<int>(zeroInText.WriteChunks().size()),
         [](const ItemInfo& r) { EXPECT_EQ(r.extraText, "ab"); }},
        {"text longer than its buffer", longText.WriteChunks(), static_cast<int>(longText.WriteChunks().size()),
         [](const ItemInfo& r) { EXPECT_EQ(r.extraText, std::string(259, 'y')); }},
        {"one record narrower", InWritersOrder({9}, {'z'}), static_cast<int>(whole.size()) - 7 + 1 - 1,
         [](const ItemInfo& r) {
             EXPECT_EQ(r.bindWord, 9);  // the low byte of Sample's 2
             EXPECT_EQ(r.itemId, "99");
             EXPECT_EQ(r.lookId, 4);
         }},
        {"two records swapped", swapped, static_cast<int>(whole.size()) - 7 + 1,
         [](const ItemInfo& r) {
             EXPECT_EQ(r.type, 1);
             EXPECT_EQ(r.location, 2);
             EXPECT_EQ(r.bindWord, 5);
             EXPECT_EQ(r.extraText, "z");
         }},
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE(c.name);
        ItemInfo item = Sample();
        ASSERT_EQ(item.ReadChunks(c.bytes), c.consumed);
        c.check(item);
    }
    ItemInfo item = Sample();
    EXPECT_EQ(item.ReadChunks(textPastEnd), -1);
    // The chunks before the bad length are sound, but none of their values may have been stored.
    ExpectTaggedFieldsEqual(item, Sample());
}

// A list reader makes each entry straight from a form in the writer's
// layout: the entry must be what a new record reading the form would be.
TEST(ItemInfoChunks, AnEntryMadeFromTheFormIsANewRecordThatReadIt) {
    ItemInfo longText = Sample();
    longText.extraText = std::string(300, 'y');
    ItemInfo noText = Sample();
    noText.extraText.clear();
    // The lowest 32-bit id is written as a subtraction because 2147483648 does not fit an int.
    noText.SetItemId(-2147483647 - 1);
    Bytes textPastEnd = Sample().WriteChunks();
    textPastEnd[6 + 7 * 10 + 22 + 10 + 2] = 0xFF;
    Bytes swapped = InWritersOrder({5, 0}, {'z'});
    std::swap_ranges(swapped.begin() + 6, swapped.begin() + 16, swapped.begin() + 16);
    // `usual` tells whether the bytes have the writer's layout. Forms that do not must give an
    // empty ItemChunkForm, even where ReadChunks can still read them.
    const struct {
        const char* name;
        Bytes bytes;
        bool usual;
    } cases[] = {
        {"sample", Sample().WriteChunks(), true},
        {"long text", longText.WriteChunks(), true},
        {"no text, lowest id", noText.WriteChunks(), true},
        {"one record narrower", InWritersOrder({9}, {'z'}), false},
        {"two records swapped", swapped, false},
        {"text past the end", textPastEnd, false},
        {"empty", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const tal::ItemChunkForm form = tal::ItemChunkForm::Find(c.bytes);
        ItemInfo read;
        const int used = read.ReadChunks(c.bytes);
        if (!c.usual) {
            EXPECT_EQ(form.Bytes(), 0u);
            continue;
        }
        // A record may be made from the form only once Find has recognised it, and the form must
        // cover the same bytes the reader uses.
        ASSERT_EQ(static_cast<int>(form.Bytes()), used);
        const ItemInfo made(form);
        ExpectTaggedFieldsEqual(made, read);
        // The form carries none of these fields, so they must hold a new record's zeros and not
        // leftover memory.
        EXPECT_EQ(made.reserved0, 0);
        EXPECT_EQ(made.barterWord, 0);
        EXPECT_EQ(made.optionCount, 0);
        EXPECT_EQ(made.name[0], 0);
        EXPECT_EQ(made.indexMatch, 0);
    }
}

// An entry made from a form spells its id as the record's own setter does,
// for every digit count and both signs.
TEST(ItemInfoChunks, AnEntryMadeFromTheFormSpellsEveryId) {
    // The ids sit on both sides of changes in digit count, such as 99 and 100 or 99999999 and
    // 100000000, and include both ends of the positive and negative range.
    for (int32_t id : {0, 7, 10, 99, 100, 4321, 12345678, 99999999, 100000000, 2147483647, -1, -2147483647 - 1}) {
        SCOPED_TRACE(id);
        ItemInfo written = Sample();
        written.SetItemId(id);
        const Bytes bytes = written.WriteChunks();
        const tal::ItemChunkForm form = tal::ItemChunkForm::Find(bytes);
        ASSERT_EQ(form.Bytes(), bytes.size());
        EXPECT_EQ(ItemInfo(form).itemId, std::to_string(id));
        EXPECT_EQ(ItemInfo(form).GetItemId(), id);
    }
}

TEST(ItemInfoChunks, RefusesBrokenFormsAndKeepsTheRecord) {
    Bytes whole = Sample().WriteChunks();
    Bytes hugeLength = Form({{281, {}}, {283, Le32(1)}});
    // Bytes 8 to 11 are the length of the second chunk. Added to the value's offset of 12,
    // 0xFFFFFFFF wraps to 11 in 32 bits, so a check on such a sum would let it through.
    hugeLength[8] = hugeLength[9] = hugeLength[10] = hugeLength[11] = 0xFF;
    Bytes pastEnd = Form({{281, {}}, {292, {'a', 'b', 'c'}}});
    Bytes trailing = Form({{281, {}}, {283, Le32(1)}, {0xFFFF, {}}});
    // One byte after the last chunk is too short for a header. It is an error because no end chunk
    // came before it to stop the reading.
    trailing.push_back(0xFF);
    pastEnd[8] = 4;  // claims one byte more than follows
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"one byte", {0x19}},
        {"begin header cut", {0x19, 0x01, 0, 0, 0}},
        {"other first tag", Form({{283, Le32(1)}, {282, {}}})},
        {"end tag first", Form({{282, {}}})},
        {"byte-swapped begin tag", {0x01, 0x19, 0, 0, 0, 0}},
        {"chunk header cut", Bytes{0x19, 0x01, 0, 0, 0, 0, 0x1B, 0x01, 4}},
        {"length beyond the data", pastEnd},
        {"length of 4 GiB", hugeLength},
        {"value cut short", Bytes(whole.begin(), whole.begin() + 6 + 8)},
        {"a byte after a whole chunk", trailing},
    };
    for (const auto& c : cases) {
        ItemInfo item = Sample();
        EXPECT_EQ(item.ReadChunks(c.bytes), -1) << c.name;
        // Some forms fail only after a good chunk, as the trailing byte does after a type of 1;
        // the sample's type 5 must survive that.
        ExpectTaggedFieldsEqual(item, Sample());
    }
}

TEST(ItemInfoChunks, EveryCutOfAFormIsReadToAChunkEndOrRefused) {
    ItemInfo written = Sample();
    // Differs from the sample's 5, so a refused cut that had already stored the type would be
    // noticed.
    written.type = 77;
    const Bytes whole = written.WriteChunks();
    // Chunk ends after the begin chunk: a cut there reads as a form without end.
    std::vector<size_t> ends;
    for (size_t pos = 6; pos + 6 <= whole.size();) {
        // The length is put together low byte first. The top byte is widened to unsigned before
        // its shift, so it cannot reach an int's sign bit.
        const uint32_t length = whole[pos + 2] | whole[pos + 3] << 8 | whole[pos + 4] << 16 | uint32_t{whole[pos + 5]} << 24;
        pos += 6 + length;
        ends.push_back(pos);
    }
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        const Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        ItemInfo item = Sample();
        const int consumed = item.ReadChunks(part);
        // A cut at 6 leaves the begin chunk alone, which is a readable form. A cut at 16 also
        // keeps the type chunk whole and is read, while one at 20 splits the next header and is
        // refused.
        const bool atChunkEnd = cut == 6 || std::find(ends.begin(), ends.end(), cut) != ends.end();
        if (atChunkEnd) {
            EXPECT_EQ(consumed, static_cast<int>(cut)) << cut;
        } else {
            EXPECT_EQ(consumed, -1) << cut;
            ExpectTaggedFieldsEqual(item, Sample());
        }
    }
}

TEST(ItemInfoChunks, GarbageNeverReadsOutsideTheBytes) {
    // The fixed seed makes every run use the same byte strings, so a failing round can be
    // repeated.
    std::mt19937 random(1234);
    for (int round = 0; round < 3000; ++round) {
        Bytes bytes(random() % 80);
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
        if (bytes.size() >= 2 && round % 2 == 0) {
            bytes[0] = 0x19;  // the begin tag, so the chunk walk runs
            bytes[1] = 0x01;
        }
        // Small lengths now and then, so values get stored too.
        for (size_t pos = 6; round % 3 == 0 && pos + 6 <= bytes.size(); pos += 6 + bytes[pos + 2]) {
            bytes[pos + 2] %= 8;
            bytes[pos + 3] = bytes[pos + 4] = bytes[pos + 5] = 0;
        }
        ItemInfo item;
        const int consumed = item.ReadChunks(bytes);
        // A form that is accepted has at least its 6-byte begin header, and the count may not
        // exceed the bytes given.
        EXPECT_TRUE(consumed == -1 || (consumed >= 6 && consumed <= static_cast<int>(bytes.size()))) << round;
    }
}

}  // namespace
