/*
 * Exercises ItemInfo one operation at a time, mostly with tables of inputs and expected results
 * chosen around the edges of each range. Ids are kept as text in itemId, so the id predicates run
 * on items built through SetItemId, while the parser is fed raw text. The last tests fill an item
 * from two kinds of entry and check both what is copied and what must survive. Items are local to
 * each test or loop round, so nothing carries over except where a test reuses an item on purpose.
 */
#include "script/ItemInfoEntries.h"
#include "script/ItemInfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

ItemInfo WithId(int32_t id) {
    ItemInfo item;
    item.SetItemId(id);
    return item;
}

TEST(ItemInfoOps, GetItemIdReadsTheLeadingNumber) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // Leading blanks and one sign are accepted, and reading stops at the first byte that is no
    // digit. '/' and ':' are the ASCII neighbours of '0' and '9', so they catch a digit test that
    // is off by one. Numbers outside 32 bits clamp: 2147483648 gives kMax.
    const struct {
        const char* text;
        int32_t id;
    } cases[] = {
        {"1201", 1201},       {"", 0},           {"abc", 0},          {"  42x", 42},
        {"\t-5", -5},         {"+7", 7},         {"-", 0},            {"12 34", 12},
        {"2147483647", kMax}, {"2147483648", kMax}, {"99999999999999999999", kMax},
        {"-2147483648", kMin}, {"-99999999999999999999", kMin}, {"123456789", 123456789},
        {"1234567890", 1234567890}, {"0007", 7}, {"7/", 7},  {"12345678:", 12345678},
    };
    for (const auto& c : cases) {
        ItemInfo item;
        // The field is written directly, so odd text reaches the parser without passing through
        // SetItemId.
        item.itemId = c.text;
        EXPECT_EQ(item.GetItemId(), c.id) << '"' << c.text << '"';
    }
}

TEST(ItemInfoOps, SetItemIdWritesDecimalText) {
    for (int32_t id : {0, 1201, -1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}) {
        const ItemInfo item = WithId(id);
        EXPECT_EQ(item.itemId, std::to_string(id));
        EXPECT_EQ(item.GetItemId(), id);
    }
}

TEST(ItemInfoOps, SetExtraTextTellsWhetherTheTextIsEmpty) {
    ItemInfo item;
    EXPECT_TRUE(item.SetExtraText("maker"));
    EXPECT_EQ(item.extraText, "maker");
    EXPECT_FALSE(item.SetExtraText(""));
    EXPECT_TRUE(item.extraText.empty());
}

TEST(ItemInfoOps, SetCardStoresOnlySlotsZeroToThree) {
    for (int slot : {-1, 0, 1, 2, 3, 4, 1000}) {
        ItemInfo item;
        item.SetCard(4001, slot);
        for (int i = 0; i < ItemInfo::kCardSlots; ++i) {
            // For slots -1, 4 and 1000 no i equals slot, so all the cards must still be 0.
            EXPECT_EQ(item.cards[i], i == slot ? 4001 : 0) << "slot " << slot << ", card " << i;
        }
    }
}

TEST(ItemInfoOps, SetOptionSplitsThePackedValue) {
    ItemInfo item;
    item.optionCount = 2;
    // The low 16 bits are the id and the high 16 bits a signed value: 0xFFFB0001 splits into id 1
    // and 0xFFFB, which is -5.
    item.SetOption(0xFFFB0001u, 7, 4);
    EXPECT_EQ(item.options[4].id, 1);
    EXPECT_EQ(item.options[4].value, -5);
    EXPECT_EQ(item.options[4].param, 7);
    // Writing option 4 leaves the count at 2, so whoever sets options has to maintain optionCount
    // separately.
    EXPECT_EQ(item.optionCount, 2);

    // Valid numbers are 0 to 4. The inner loop looks at the whole array, so a write redirected to
    // another slot would show too.
    for (int number : {-1, 5, 100}) {
        ItemInfo other;
        other.SetOption(0x00020001u, 1, number);
        for (const ItemOption& option : other.options) {
            EXPECT_EQ(option.id, 0) << number;
            EXPECT_EQ(option.value, 0) << number;
            EXPECT_EQ(option.param, 0) << number;
        }
    }
}

TEST(ItemInfoOps, IdPredicates) {
    // The rows sit on both sides of each edge. 994 and 997 satisfy both additive checks, 1000 only
    // the forge one, and 9500 and 9999 fall in the gap between the two pet egg ranges.
    const struct {
        int32_t id;
        bool petEgg, forgeAdditive, elementAdditive, between501And599;
    } cases[] = {
        {500, false, false, false, false},  {501, false, false, false, true},
        {599, false, false, false, true},   {600, false, false, false, false},
        {993, false, false, false, false},  {994, false, true, true, false},
        {997, false, true, true, false},    {998, false, false, false, false},
        {1000, false, true, false, false},  {9000, false, false, false, false},
        {9001, true, false, false, false},  {9499, true, false, false, false},
        {9500, false, false, false, false}, {9999, false, false, false, false},
        {10000, true, false, false, false}, {10999, true, false, false, false},
        {11000, false, false, false, false},
    };
    for (const auto& c : cases) {
        const ItemInfo item = WithId(c.id);
        EXPECT_EQ(item.IsPetEgg(), c.petEgg) << c.id;
        EXPECT_EQ(item.IsForgeAdditive(), c.forgeAdditive) << c.id;
        EXPECT_EQ(item.IsForgeElementAdditive(), c.elementAdditive) << c.id;
        EXPECT_EQ(item.IsIdBetween501And599(), c.between501And599) << c.id;
    }
}

TEST(ItemInfoOps, IsEquipTypeAnswersTheEquipmentTypes) {
    for (int32_t type = -1; type <= 30; ++type) {
        ItemInfo item;
        item.type = type;
        const bool expected = type == 4 || type == 5 || type == 8 || type == 9 || (type >= 11 && type <= 15) ||
                              type == 21;
        EXPECT_EQ(item.IsEquipType(), expected) << type;
    }
}

TEST(ItemInfoOps, IsForgedLooksAtTheFirstCard) {
    for (int32_t card : {0, 253, 254, 255, 256}) {
        ItemInfo item;
        item.cards[0] = card;
        EXPECT_EQ(item.IsForged(), card == 254 || card == 255) << card;
    }
    ItemInfo second;
    // A value that counts in slot 0 must mean nothing in slot 1.
    second.cards[1] = 255;
    EXPECT_FALSE(second.IsForged());
}

TEST(ItemInfoOps, LessByExtraTextSortsBytes) {
    // Bytes compare as unsigned: 0x7f sorts before 0x80, which a signed char comparison would
    // reverse. 'B' before 'a' shows that case is not folded.
    const struct {
        std::string a, b;
        bool less;
    } cases[] = {
        {"ab", "abc", true},  {"abc", "ab", false}, {"", "a", true},
        {"a", "a", false},    {"B", "a", true},     {"\x7f", "\x80", true},
        {"\x80", "\x7f", false},
    };
    for (const auto& c : cases) {
        ItemInfo a, b;
        a.extraText = c.a;
        b.extraText = c.b;
        EXPECT_EQ(a.LessByExtraText(b), c.less) << '"' << c.a << "\" < \"" << c.b << '"';
    }
}

TEST(ItemInfoOps, FromPacketOverlaysTheEntry) {
    ItemInfo item;
    // These three fields get values beforehand because the overlay must leave them alone.
    item.count = 9;
    item.refine = 4;
    item.extraText = "kept";
    tal::CompactItemEntry entry;
    entry.index = -1;
    entry.price = 100;
    entry.secondPrice = 90;
    entry.type = 5;
    entry.identified = 1;
    entry.itemId = "1201";
    item.FromPacket(entry);
    EXPECT_EQ(item.index, -1);
    EXPECT_EQ(item.price, 100);
    EXPECT_EQ(item.secondPrice, 90);
    EXPECT_EQ(item.type, 5);
    EXPECT_EQ(item.identified, 1);
    EXPECT_EQ(item.itemId, "1201");
    EXPECT_EQ(item.indexMatch, 0) << "no server index";
    EXPECT_EQ(item.count, 9);
    EXPECT_EQ(item.refine, 4);
    EXPECT_EQ(item.extraText, "kept");

    entry.index = 12;
    item.FromPacket(entry);
    EXPECT_EQ(item.index, 12);
    EXPECT_EQ(item.indexMatch, 1);

    entry.index = -1;
    item.FromPacket(entry);
    EXPECT_EQ(item.indexMatch, 1) << "a later entry without index leaves the flag";
}

// Gives the fields recognisable values, so a mixed-up copy is noticed. All the options are filled
// whatever optionCount says, which lets a test pass a count that does not match the array.
tal::ShopListEntry ListEntry(int32_t optionCount) {
    tal::ShopListEntry entry;
    entry.index = 7;
    entry.price = 500;
    entry.secondPrice = 450;
    entry.count = 3;
    entry.itemId = "2301";
    entry.type = 4;
    entry.identified = 1;
    entry.refine = 6;
    for (int i = 0; i < ItemInfo::kCardSlots; ++i) entry.cards[i] = 4000 + i;
    entry.optionCount = optionCount;
    for (int i = 0; i < ItemInfo::kMaxOptions; ++i) entry.options[i] = {static_cast<int16_t>(i + 1), -2, 3};
    entry.indexMatch = 1;
    return entry;
}

TEST(ItemInfoOps, FromListEntryCopiesTheEntry) {
    ItemInfo item;
    // Set beforehand to prove that copying a list entry does not reset the rest of the item.
    item.wearState = 0x10;
    item.FromListEntry(ListEntry(2));
    EXPECT_EQ(item.index, 7);
    EXPECT_EQ(item.price, 500);
    EXPECT_EQ(item.secondPrice, 450);
    EXPECT_EQ(item.count, 3);
    EXPECT_EQ(item.itemId, "2301");
    EXPECT_EQ(item.type, 4);
    EXPECT_EQ(item.identified, 1);
    EXPECT_EQ(item.refine, 6);
    EXPECT_EQ(item.cards[3], 4003);
    EXPECT_EQ(item.optionCount, 2);
    EXPECT_EQ(item.options[1].id, 2);
    EXPECT_EQ(item.options[1].value, -2);
    EXPECT_EQ(item.options[1].param, 3);
    EXPECT_EQ(item.indexMatch, 1);
    EXPECT_EQ(item.wearState, 0x10);
}

TEST(ItemInfoOps, FromListEntryKeepsNoOptionsForACountTheRecordCannotHold) {
    // Counts 0 to 5 are kept; anything else becomes 0 and no option is copied. A count of 0 is
    // valid, so the array is still copied then.
    const struct {
        int32_t count;
        int32_t stored;
        bool optionsCopied;
    } cases[] = {{0, 0, true},  {5, 5, true},  {6, 0, false}, {-1, 0, false},
                 {std::numeric_limits<int32_t>::min(), 0, false}, {1000, 0, false}};
    for (const auto& c : cases) {
        ItemInfo item;
        item.FromListEntry(ListEntry(c.count));
        EXPECT_EQ(item.optionCount, c.stored) << c.count;
        // The last option is the probe: ListEntry gives it id 4 + 1 = 5, and it stays 0 when the
        // copy was refused.
        EXPECT_EQ(item.options[4].id, c.optionsCopied ? 5 : 0) << c.count;
    }
}

}  // namespace
