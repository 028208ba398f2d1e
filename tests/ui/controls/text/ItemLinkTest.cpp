/*
 * Checks the compact text form of an item in a chat link and the base-62 numbers it is made of.
 * BuildItemLink writes an ItemInfo as a payload, DecodeItemLink splits a payload into a table of
 * entries, and ItemFromLinkPayload rebuilds an item from a payload, with the installed item table
 * deciding which ids are known. The tests compare exact strings, go both ways, and then feed in
 * damaged or oversized payloads, for which the option count must stay within the record.
 */
#include "ui/controls/text/Base62.h"
#include "ui/controls/text/ItemLink.h"

#include "ui/controls/text/ControlsTextFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The digits run 0-9, a-z, A-Z, so jn is 19 * 62 + 23 = 1201. One-digit numbers get a leading
// zero, and 62 * 62 = 3844 is the first that needs a third digit.
TEST(Base62Test, EncodesWithAtLeastTwoDigits) {
    const struct {
        uint32_t value;
        const char* text;
    } cases[] = {{0, "00"}, {5, "05"}, {61, "0Z"}, {62, "10"}, {1201, "jn"}, {3843, "ZZ"}, {3844, "100"}};
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeBase62(c.value), c.text) << c.value;
        EXPECT_EQ(DecodeBase62(c.text), static_cast<int32_t>(c.value)) << c.text;
    }
}

TEST(Base62Test, DecodesForeignCharactersAsZeroAndWrapsLongNumbers) {
    EXPECT_EQ(DecodeBase62(""), 0);
    EXPECT_EQ(DecodeBase62("1:"), 62);  // ':' is digit 0 in its place
    // Six Z digits fit; seven wrap modulo 2^32 without undefined behaviour.
    EXPECT_EQ(DecodeBase62("ZZZZZ"), 916132831);
    // The true value is 62^7 - 1 = 3521614606207, whose remainder modulo 2^32 is 4036390783. As an
    // int32_t that is negative, so both sides are compared unsigned.
    EXPECT_EQ(static_cast<uint32_t>(DecodeBase62("ZZZZZZZ")), static_cast<uint32_t>(3521614606207ULL));
    EXPECT_EQ(EncodeBase62(0xFFFFFFFFu), "4GFfc3");
}

class ItemLinkTest : public tal::test::ControlsTextFixture {};

// The options are copied without a bound, so a caller must pass no more than ItemInfo can hold.
ItemInfo LinkedItem(int32_t id, int32_t type, int32_t location, int32_t refine, std::array<int32_t, 4> cards,
              std::vector<ItemOption> options) {
    ItemInfo item;
    item.SetItemId(id);
    item.type = type;
    item.location = location;
    item.refine = refine;
    for (int i = 0; i < 4; ++i) item.cards[i] = cards[static_cast<size_t>(i)];
    item.optionCount = static_cast<int32_t>(options.size());
    for (size_t k = 0; k < options.size(); ++k) item.options[k] = options[k];
    return item;
}

TEST_F(ItemLinkTest, WritesTheExamplePayload) {
    const ItemInfo item = LinkedItem(1201, 5, 2, 7, {4001, 0, 0, 0}, {{1, 5, 0}});
    // Location 2 takes five digits, 00002, and the 1 after it marks equipment. Then come the id
    // jn, refine 7 after %, the look id after &, and four cards, each after a ), where 12x is 1 *
    // 3844 + 2 * 62 + 33 = 4001. The option is written as id, param and value: +01,00-05.
    EXPECT_EQ(BuildItemLink(item), "000021jn%07&00)12x)00)00)00+01,00-05");
}

// The field after & is the look id, so &00)00)00 holds two cards, not three. A refine of 0 leaves
// out the % field.
TEST_F(ItemLinkTest, WritesCardFieldsBySlotsAndCards) {
    const struct {
        int32_t id;
        std::array<int32_t, 4> cards;
        const char* payload;
    } cases[] = {
        {1202, {0, 0, 0, 0}, "000000jo&00)00)00"},          // two slots, no cards
        {501, {0, 0, 0, 0}, "00000085&00)00)00)00)00"},      // no slots: four fields
        {1202, {4001, 0, 0, 0}, "000000jo&00)12x)00)00)00"},  // a card: four fields
    };
    for (const auto& c : cases) EXPECT_EQ(BuildItemLink(LinkedItem(c.id, 0, 0, 0, c.cards, {})), c.payload) << c.id;
}

TEST_F(ItemLinkTest, RoundTripsItemsThroughTheLink) {
    // The third item has five options, with values at both ends of the 16-bit range. The last
    // item's location, 916132831, is ZZZZZ, the largest number that five digits can hold.
    const ItemInfo items[] = {
        LinkedItem(501, 0, 0, 0, {0, 0, 0, 0}, {}),
        LinkedItem(1202, 4, 0x8000, 0, {0, 0, 0, 0}, {{3, 40, 1}}),
        LinkedItem(1201, 5, 2, 7, {4001, 4001, 0, 4002}, {{1, 5, 0}, {2, -6, 9}, {300, 32767, 255}, {-1, -32768, 1}, {7, 7, 7}}),
        LinkedItem(4001, 6, 916132831, 0, {0, 0, 0, 0}, {}),
    };
    for (const ItemInfo& original : items) {
        const std::string payload = BuildItemLink(original);
        ItemInfo back;
        ASSERT_TRUE(ItemFromLinkPayload(payload, back)) << payload;
        EXPECT_EQ(back.GetItemId(), original.GetItemId()) << payload;
        EXPECT_EQ(back.location, original.location) << payload;
        // The link records only whether the item is equipment, so type 5 comes back as 4.
        EXPECT_EQ(back.type, original.IsEquipType() ? 4 : 0) << payload;
        EXPECT_EQ(back.refine, original.refine) << payload;
        EXPECT_EQ(back.identified, 1);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(back.cards[i], original.cards[i]) << payload;
        // A link without card fields keeps no options; every link here writes one.
        ASSERT_EQ(back.optionCount, original.optionCount) << payload;
        for (int k = 0; k < original.optionCount; ++k) {
            EXPECT_EQ(back.options[k].id, original.options[k].id) << payload;
            EXPECT_EQ(back.options[k].value, original.options[k].value) << payload;
            EXPECT_EQ(back.options[k].param, original.options[k].param) << payload;
        }
    }
}

TEST_F(ItemLinkTest, RebuildsTheExample) {
    ItemInfo item;
    ASSERT_TRUE(ItemFromLinkPayload("000021jn%07&00)12x)00)00)00+01,00-05", item));
    EXPECT_EQ(item.location, 2);
    EXPECT_EQ(item.type, 4);
    EXPECT_EQ(item.GetItemId(), 1201);
    EXPECT_EQ(item.refine, 7);
    EXPECT_EQ(item.lookId, 0);
    EXPECT_EQ(item.cards[0], 4001);
    EXPECT_EQ(item.optionCount, 1);
    EXPECT_EQ(item.options[0].id, 1);
    EXPECT_EQ(item.options[0].param, 0);
    EXPECT_EQ(item.options[0].value, 5);
    // The name is not in the payload; it comes from the item table entry for 1201.
    EXPECT_EQ(item.extraText, "Knife");
}

// A card count of -1 means that no card field was seen, while )12x)00 gives 2. A payload too short
// to decode leaves filled false, and the loop then skips its entries.
TEST_F(ItemLinkTest, DecodesTheTableOfCases) {
    const struct {
        const char* payload;
        bool rebuilds;
        int32_t id;
        int cards;  // card count entry
        int options;
    } cases[] = {
        {"000020jn", true, 1201, -1, 0},                      // the end closes the id
        {"000020jn&00+01,00-05", true, 1201, -1, 0},          // options without cards are lost
        {"00002", false, 0, -1, 0},                           // five characters: no id
        {"0000", false, 0, 0, 0},                             // too short: empty table
        {"000020j n . &00)12x)00", true, 1201, 2, 0},         // blanks and dots skipped between fields
        {"000020j:&00", false, 0, -1, 0},                     // ':' is digit 0: "j0", unknown
        {"000020zz&00", false, 0, -1, 0},                     // unknown item
        {"000020jp&00", false, 0, -1, 0},                     // its name says it is unknown
    };
    for (const auto& c : cases) {
        ItemLinkTable table;
        DecodeItemLink(c.payload, table);
        ItemInfo item;
        EXPECT_EQ(ItemFromLinkPayload(c.payload, item), c.rebuilds) << c.payload;
        if (!table.filled) continue;
        if (c.rebuilds) {
            EXPECT_EQ(item.GetItemId(), c.id) << c.payload;
        }
        EXPECT_EQ(table.entries[6], c.cards) << c.payload;
        EXPECT_EQ(item.optionCount, c.options) << c.payload;
    }
}

TEST_F(ItemLinkTest, HostileLinksStayInsideTheRecord) {
    std::string manyCards = "000010jn&00";
    for (int i = 0; i < 600; ++i) manyCards += ")12x";
    std::string manyOptions = "000010jn&00)00";
    for (int i = 0; i < 600; ++i) manyOptions += "+01,02-03";
    const std::string cases[] = {
        manyCards,
        manyOptions,
        "000010jn&00(ZZZZ+01,00-05",      // the card count rewritten by a stray marker
        "000010jn&00(zz)00+01",           // and then a card list
        "000010jn&00)00+" + std::string(2000, 'Z'),
        "000010jn&00)00+01,,,,,,,,,,,,,,,,,,,,,,,-----------",
        "000010jn\x80\xff\x01)\x90",
        "000010jn&00)00*ZZZZZZZZZZZZZZZ'ZZ!ZZ#ZZ$ZZ",
    };
    for (const std::string& payload : cases) {
        ItemLinkTable table;
        DecodeItemLink(payload, table);
        ItemInfo item;
        // The result is ignored, since a damaged link may be refused or rebuilt; what counts is
        // that the record stays within its bounds.
        ItemFromLinkPayload(payload, item);
        EXPECT_GE(item.optionCount, 0);
        EXPECT_LE(item.optionCount, ItemInfo::kMaxOptions);
    }
    ItemInfo item;
    ASSERT_TRUE(ItemFromLinkPayload(manyCards, item));
    // Of the 600 cards sent the record keeps four, and of the 600 options it keeps five.
    EXPECT_EQ(item.cards[3], 4001);
    ASSERT_TRUE(ItemFromLinkPayload(manyOptions, item));
    EXPECT_EQ(item.optionCount, 5);
    EXPECT_EQ(item.options[4].value, 3);
}

}  // namespace
