/*
 * Checks the bytes of the replay records for window events, edit texts, dragged items and window
 * states, and what the readers make of them. Tests probe a built record at fixed offsets or hand
 * it to its reader, then spoil good bytes to see them refused. Numbers are little-endian. Event
 * records open with a six-byte header of packet id, kind and total length; interface chunks are
 * runs of entries, each a 16-bit tag and a 32-bit payload length before the payload.
 */
#include "ui/framework/UIReplayRecords.h"
#include "ui/framework/UIWindowMgr.h"

#include <gmock/gmock.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using ::testing::ElementsAre;
using namespace tal::ui;

// There is no bounds check, so at + 3 must lie inside the record. The top byte is widened to
// unsigned first, because a promoted int shifted by 24 would carry a byte such as 0xFF into the
// sign bit.
uint32_t U32At(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24; }
uint16_t U16At(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

TEST(UIReplayRecordsTest, EventRecordsHaveTheirFixedLayouts) {
    // Kind 0x0384 is 900, and the length 26 counts the six header bytes plus five 32-bit numbers.
    const Bytes window = MakeWindowEventRecord(34, 1, 2, 3, -1);
    EXPECT_THAT(window, ElementsAre(0xAE, 0x08, 0x84, 0x03, 26, 0, 34, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0,
                                    0xFF, 0xFF, 0xFF, 0xFF));

    const Bytes text = MakeTextEventRecord(7, 9, std::string(120, 't'));  // cut at 100
    ASSERT_EQ(text.size(), 114u);
    EXPECT_EQ(U16At(text, 2), 907);
    EXPECT_EQ(U32At(text, 10), 9u);
    EXPECT_EQ(std::string(text.begin() + 14, text.end()), std::string(100, 't'));
    // One number more than the first form, so the text starts at 18. Its field keeps all 100 bytes
    // even for two letters: 6 + 12 + 100 = 118.
    const Bytes text2 = MakeTextEventRecord2(7, 9, 11, "go");
    ASSERT_EQ(text2.size(), 118u);
    EXPECT_EQ(U32At(text2, 14), 11u);
    EXPECT_EQ(text2[18], 'g');
    EXPECT_EQ(text2[20], 0);  // zero-padded

    // The second argument is stored last: 10 lands at offset 26, while the third, 20, comes right
    // after the id.
    const Bytes quest = MakeQuestEventRecord(5, 10, 20, 30, 40, 50);  // id, b, c, d, e, a
    ASSERT_EQ(quest.size(), 30u);
    EXPECT_EQ(U32At(quest, 6), 5u);
    EXPECT_EQ(U32At(quest, 10), 20u);
    EXPECT_EQ(U32At(quest, 26), 10u);

    EXPECT_THAT(MakeWindowLifeRecord(kWindowMade, 315), ElementsAre(0xAE, 0x08, 0x8D, 0x03, 10, 0, 0x3B, 0x01, 0, 0));
    const Bytes data = {1, 2, 3};
    EXPECT_THAT(MakeWindowDataRecord(950, data), ElementsAre(0xAE, 0x08, 0xB6, 0x03, 9, 0, 1, 2, 3));
    // No record is made for an empty payload, nor for one whose total overflows the 16-bit length:
    // 0xFFFA + 6 = 0x10000.
    EXPECT_TRUE(MakeWindowDataRecord(950, {}).empty());
    EXPECT_TRUE(MakeWindowDataRecord(950, Bytes(0xFFFA, 0)).empty());
}

TEST(UIReplayRecordsTest, EditStateNeverCarriesAMaskedText) {
    // Header 6, window number 4 and count 4, then a 4-byte length and the bytes of each edit: 14 +
    // (4 + 2) + (4 + 0) = 24.
    const Bytes two = MakeEditStateRecord(21, {{"ab", false}, {"", false}});
    ASSERT_EQ(two.size(), 24u);
    EXPECT_EQ(U16At(two, 4), 24);
    EXPECT_EQ(U32At(two, 10), 2u);

    const Bytes login = MakeEditStateRecord(2, {{"tester01", false}, {"secret99", true}});
    const std::string bytes(login.begin(), login.end());
    EXPECT_EQ(bytes.find("secret99"), std::string::npos);
    // The masked edit keeps an entry of length 0, at 14 + 4 + 8 = 26, so the entries still line up
    // with the window's edits.
    EXPECT_EQ(U32At(login, 14), 8u);
    EXPECT_EQ(U32At(login, 14 + 4 + 8), 0u);
    // The body starts at the count, past the header and the window number. The zero length comes
    // back as no value, not as an empty text.
    const EditStateBody body = ReadEditStateBody(std::span(login).subspan(10), 2);
    ASSERT_EQ(body.texts.size(), 2u);
    EXPECT_EQ(*body.texts[0], "tester01");
    EXPECT_FALSE(body.texts[1].has_value());  // the password edit is left as it is

    // Texts are cut to what the reader takes; a window whose texts still do
    // not fit 4,096 bytes records nothing.
    const Bytes longText = MakeEditStateRecord(3, {{std::string(300, 'w'), false}});
    EXPECT_EQ(longText.size(), 14u + 4 + 259);
    // A cut text costs 4 + 259 = 263 bytes. Fifteen make 14 + 3945 = 3959 and fit; sixteen make
    // 4222, and the whole record is dropped.
    EXPECT_FALSE(MakeEditStateRecord(3, std::vector<EditChildState>(15, {std::string(300, 'w'), false})).empty());
    EXPECT_TRUE(MakeEditStateRecord(3, std::vector<EditChildState>(16, {std::string(300, 'w'), false})).empty());
}

TEST(UIReplayRecordsTest, EditStateReaderStaysInsideTheBody) {
    auto body = [](std::initializer_list<uint32_t> words, const std::string& tail) {
        Bytes b;
        for (uint32_t w : words)
            for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(w >> (8 * i)));
        b.insert(b.end(), tail.begin(), tail.end());
        return b;
    };
    // The offset is the number of bytes consumed, 0 when there is nothing to read and -1 when a
    // length does not fit the body. One text of two bytes gives 4 + 4 + 2 = 10.
    struct Case {
        const char* name;
        Bytes body;
        size_t children;
        int offset;
        size_t texts;
    };
    const Case cases[] = {
        {"count 0", body({0, 2}, "ab"), 1, 0, 0},
        {"empty", {}, 1, 0, 0},
        {"one text", body({1, 2}, "ab"), 1, 10, 1},
        {"more children than entries", body({1, 2}, "ab"), 3, 10, 1},
        {"fewer children than entries", body({2, 2}, "ab\x01\0\0\0x"), 1, 10, 1},
        {"length past the body", body({1, 9}, "ab"), 1, -1, 0},
        {"length near 4 GiB", body({1, 0xFFFFFFFF}, "ab"), 1, -1, 0},
        {"length cut short", body({1}, "ab"), 1, -1, 0},
        {"second length past the body", body({2, 2}, "ab\x40\0\0\0xyz"), 2, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EditStateBody read = ReadEditStateBody(c.body, c.children);
        EXPECT_EQ(read.offset, c.offset);
        EXPECT_EQ(read.texts.size(), c.texts);
    }
    const EditStateBody cut = ReadEditStateBody(body({1, 300}, std::string(300, 'k')), 1);
    EXPECT_EQ(cut.texts[0]->size(), 259u);
    // The string is built with an explicit size so that its NUL survives; the reader ends the text
    // there although the length says 3.
    const EditStateBody zero = ReadEditStateBody(body({1, 3}, std::string("a\0b", 3)), 1);
    EXPECT_EQ(*zero.texts[0], "a");
}

// Filled to strain the layout: negative numbers, a name of exactly 100 bytes, one that overruns
// its field, and one option too many.
UIDragRecord FullDrag() {
    UIDragRecord d;
    d.sourceKind = 17, d.itemIndex = 52, d.amountFlag = 1, d.setSlot = -1, d.count = 3, d.itemType = 5;
    d.price = 1200, d.dealPrice = -7, d.identified = 1, d.skillLevel = 9, d.isSkill = 0;
    d.refineLevel = 4, d.entryKey = 0x7FFFFFFF;
    d.itemName = "41207";
    d.displayName = std::string(100, 'n');  // fills its field without a terminator
    d.resourceName = std::string(120, 'r');  // cut at 100
    for (int i = 0; i < 4; ++i) d.cards[i] = 4000 + i;
    d.optionCount = 5;  // the record has room for four
    for (int i = 0; i < 5; ++i) d.options[i] = {static_cast<int16_t>(-100 - i), static_cast<int16_t>(30 + i), uint8_t(i + 1)};
    return d;
}

TEST(UIReplayRecordsTest, ItemEventCarriesTheDragRecord) {
    const UIDragRecord drag = FullDrag();
    const Bytes record = MakeItemEventRecord(23, 14, -2, drag);
    ASSERT_EQ(record.size(), 401u);
    EXPECT_EQ(U16At(record, 0), 0x08AE);
    EXPECT_EQ(U16At(record, 2), 901);
    EXPECT_EQ(U16At(record, 4), 401);
    // Expected 32-bit words by offset. An option's 16-bit id and value are read as one word: -100
    // is 0xFF9C and 30 is 0x001E, giving 0x001EFF9C. Options take five bytes each, so the fourth
    // starts at 381 + 15 = 396.
    struct Field {
        size_t at;
        uint32_t value;
    } fields[] = {{6, 23},   {10, 14},   {14, 0xFFFFFFFE}, {18, 17},   {22, 52},         {26, 1},   {30, 0xFFFFFFFF},
                  {34, 3},   {38, 5},    {42, 1200},       {46, 0xFFFFFFF9}, {351, 9},     {355, 4000}, {367, 4003},
                  {372, 4},  {376, 0x7FFFFFFF}, {381, 0x001EFF9C}, {396, 0x0021FF99}};
    for (const Field& f : fields) EXPECT_EQ(U32At(record, f.at), f.value) << "offset " << f.at;
    EXPECT_EQ(record[50], 1);   // identified
    EXPECT_EQ(record[371], 0);  // not a skill
    EXPECT_EQ(record[380], 4);  // options recorded
    EXPECT_EQ(record[385], 1);
    EXPECT_EQ(record[400], 4);
    EXPECT_EQ(std::string(record.begin() + 51, record.begin() + 57), std::string("41207\0", 6));
    EXPECT_EQ(std::string(record.begin() + 151, record.begin() + 251), std::string(100, 'n'));
    EXPECT_EQ(std::string(record.begin() + 251, record.begin() + 351), std::string(100, 'r'));

    ItemEvent read;
    ASSERT_TRUE(ReadItemEventRecord(record, read));
    EXPECT_EQ(read.targetId, 23);
    EXPECT_EQ(read.a, 14);
    EXPECT_EQ(read.b, -2);
    const UIDragRecord& d = read.drag;
    EXPECT_EQ(std::tie(d.sourceKind, d.itemIndex, d.amountFlag, d.setSlot, d.count, d.itemType, d.price, d.dealPrice,
                       d.skillLevel, d.refineLevel, d.entryKey),
              std::tie(drag.sourceKind, drag.itemIndex, drag.amountFlag, drag.setSlot, drag.count, drag.itemType,
                       drag.price, drag.dealPrice, drag.skillLevel, drag.refineLevel, drag.entryKey));
    EXPECT_EQ(d.identified, 1);
    EXPECT_EQ(d.isSkill, 0);
    EXPECT_EQ(d.itemName, "41207");
    EXPECT_EQ(d.displayName, drag.displayName);
    EXPECT_EQ(d.resourceName, std::string(100, 'r'));
    EXPECT_THAT(d.cards, ElementsAre(4000, 4001, 4002, 4003));
    ASSERT_EQ(d.optionCount, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(d.options[i].id, drag.options[i].id);
        EXPECT_EQ(d.options[i].value, drag.options[i].value);
        EXPECT_EQ(d.options[i].param, drag.options[i].param);
    }
    // Four options were stored, so the fifth keeps its default. The drop target is a pointer and
    // has no place in the record.
    EXPECT_EQ(d.options[4].id, 0);
    EXPECT_EQ(d.dropTarget, nullptr);

    UIDragRecord skill;
    skill.sourceKind = 7, skill.itemIndex = 28, skill.isSkill = 1, skill.skillLevel = 10, skill.itemName = "Thornwhirl";
    // The event still holds the item read above, so this also shows that a second read replaces
    // the old name and option count.
    ASSERT_TRUE(ReadItemEventRecord(MakeItemEventRecord(36, 0, 0, skill), read));
    EXPECT_EQ(read.drag.isSkill, 1);
    EXPECT_EQ(read.drag.itemName, "Thornwhirl");
    EXPECT_EQ(read.drag.optionCount, 0);
}

TEST(UIReplayRecordsTest, ItemEventReaderRefusesDamagedRecords) {
    const Bytes good = MakeItemEventRecord(23, 1, 2, FullDrag());
    auto cut = [&](size_t n) { return Bytes(good.begin(), good.begin() + n); };
    auto with = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        Bytes b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + at);
        return b;
    };
    // The two length cases say 0x0190 = 400 and 0x0192 = 402 where the record has 401 bytes. An
    // option count above 4 claims more than the record has room for.
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"header cut short", cut(5)},
        {"cut after the header", cut(6)},
        {"cut in the numbers", cut(49)},
        {"cut in a text", cut(200)},
        {"cut in the options", cut(390)},
        {"last byte missing", cut(400)},
        {"another packet id", with(0, {0x64, 0x00})},
        {"another kind", with(2, {0x84, 0x03})},
        {"length one short", with(4, {0x90, 0x01})},
        {"length one long", with(4, {0x92, 0x01})},
        {"five options claimed", with(380, {5})},
        {"option count 255", with(380, {255})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemEvent read;
        // Marker values: a refused record must leave the caller's event alone, even when the
        // damage sits behind numbers that are still readable.
        read.targetId = 99;
        read.drag.itemName = "untouched";
        EXPECT_FALSE(ReadItemEventRecord(c.bytes, read));
        EXPECT_EQ(read.targetId, 99);
        EXPECT_EQ(read.drag.itemName, "untouched");
    }
    // Bytes after a whole record are not the record's.
    Bytes longer = good;
    longer.resize(450, 0xEE);
    ItemEvent read;
    EXPECT_TRUE(ReadItemEventRecord(longer, read));
}

TEST(UIReplayRecordsTest, InterfaceChunksRoundTrip) {
    EXPECT_EQ(MakeUIStateRecords({}).size(), 12u);
    // Two entries without payload, tags 26000 and 26001, open and close the chunk: 2 * (2 + 4) =
    // 12 bytes.
    EXPECT_EQ(MakeEmptyUIRecords(), (Bytes{0x90, 0x65, 0, 0, 0, 0, 0x91, 0x65, 0, 0, 0, 0}));

    const Bytes chunk = MakeUIStateRecords({{34, {1, 2}}, {0, {}}, {346, {9}}, {200, {7}}});
    std::vector<std::pair<int, Bytes>> made;
    const int result = ReadUIStateRecords(chunk, [&](int id, std::span<const uint8_t> state) {
        made.emplace_back(id, Bytes(state.begin(), state.end()));
    });
    EXPECT_EQ(result, static_cast<int>(chunk.size()));
    // Window 346 does not come back, while window 0 does although its state is empty.
    EXPECT_THAT(made, ElementsAre(std::pair(34, Bytes{1, 2}), std::pair(0, Bytes{}), std::pair(200, Bytes{7})));

    Bytes foreign = chunk;
    // The opening entry takes bytes 0 to 5, so the first window's tag is at 6 and its length at 8.
    foreign[6] = 0x10;  // a record of tag 20000 + 0x10 names no window: skipped whole
    foreign[7] = 0x4E;
    made.clear();
    EXPECT_EQ(ReadUIStateRecords(foreign, [&](int id, std::span<const uint8_t>) { made.emplace_back(id, Bytes{}); }),
              static_cast<int>(chunk.size()));
    EXPECT_EQ(made.size(), 2u);

    Bytes damaged = chunk;
    damaged[8] = 0x7F;  // the first window's state runs past the chunk
    made.clear();
    EXPECT_EQ(ReadUIStateRecords(damaged, [&](int id, std::span<const uint8_t>) { made.emplace_back(id, Bytes{}); }), -1);
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(ReadUIStateRecords({}, nullptr), -1);
    EXPECT_EQ(ReadEmptyUIRecords(chunk), -1);
    EXPECT_EQ(ReadEmptyUIRecords(MakeEmptyUIRecords()), 12);
}

TEST(UIReplayRecordsTest, DragAllWordTravelsInChunk19) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    mgr.m_isDragAll = 1;
    const Bytes chunk = mgr.MakeDragAllRecords();
    EXPECT_EQ(chunk.size(), 6u + 10 + 6);
    // Cleared so that the 1 checked below can come only from the chunk.
    mgr.m_isDragAll = 0;
    EXPECT_EQ(mgr.ReadDragAllRecords(chunk), static_cast<int>(chunk.size()));
    EXPECT_EQ(mgr.m_isDragAll, 1);

    // A payload longer than the word is accepted: its first four bytes give 2, and the two 9s are
    // stepped over.
    Bytes wide = {0xA8, 0x61, 0, 0, 0, 0, 0xB2, 0x61, 6, 0, 0, 0, 2, 0, 0, 0, 9, 9};  // 25010 of 6 bytes
    EXPECT_EQ(mgr.ReadDragAllRecords(wide), static_cast<int>(wide.size()));
    EXPECT_EQ(mgr.m_isDragAll, 2);
    EXPECT_EQ(mgr.ReadDragAllRecords(MakeEmptyUIRecords()), -1);
    EXPECT_EQ(mgr.m_isDragAll, 2);
    EXPECT_EQ(mgr.ReadEmptyUIRecords(mgr.MakeEmptyUIRecords()), 12);
    // The manager is one shared instance and this test has no fixture to reset it.
    mgr.m_isDragAll = 0;
}

}  // namespace
