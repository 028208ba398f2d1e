/*
 * Tests the item list of the game state: adding, updating, removing, filtering and looking up
 * entries, and the static helpers for kinds, colours and image paths. An entry is addressed by its
 * index, which is neither its place in the list nor its item id. Changes that should redraw the
 * list are seen as an "items" notice, for some methods only when their last argument is true. Most
 * tests fill the list directly, so that one method is tested at a time.
 */
#include "gamestate/ItemTestSupport.h"
#include "script/ItemTables.h"

#include <gmock/gmock.h>

#include <climits>
#include <functional>

namespace {

using tal::test::ItemStateTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using Entries = std::vector<std::pair<int32_t, int32_t>>;

TEST_F(ItemStateTest, AddInventoryItemMergesByIndexInArrivalOrder) {
    struct Step {
        int32_t index;
        int32_t count;
        bool appended;
    };
    // The result is true for a new entry and false for a merge. Index 5 ends at 2 + 3 and index 7
    // at 1 + 6, each in the place where it first arrived.
    const Step steps[] = {{5, 2, true}, {7, 1, true}, {5, 3, false}, {9, 4, true}, {7, 6, false}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.index);
        EXPECT_EQ(gs().AddInventoryItem(Item(step.index, step.count), false), step.appended);
    }
    EXPECT_EQ(Pairs(gs().m_itemLists.inventory), (Entries{{5, 5}, {7, 7}, {9, 4}}));
    EXPECT_THAT(notices, IsEmpty());

    // A merge takes the third flag and the new mark of the arrival, nothing else.
    ItemInfo again = Item(7, 1, "999");
    again.thirdFlag = 1;
    again.newMark = 1;
    EXPECT_FALSE(gs().AddInventoryItem(again, true));
    const ItemInfo& merged = *std::next(gs().m_itemLists.inventory.begin());
    EXPECT_EQ(merged.count, 8);
    EXPECT_EQ(merged.thirdFlag, 1);
    EXPECT_EQ(merged.newMark, 1);
    EXPECT_EQ(merged.itemId, "501");
    EXPECT_THAT(notices, ElementsAre("items"));
}

TEST_F(ItemStateTest, CountsFromPacketsSaturateInsteadOfOverflowing) {
    gs().AddInventoryItem(Item(1, INT_MAX), false);
    // A plain int sum would overflow here, which is undefined in C++; the count must stop at
    // INT_MAX, and in the same way at INT_MIN below.
    gs().AddInventoryItem(Item(1, INT_MAX), false);
    EXPECT_EQ(gs().m_itemLists.inventory.front().count, INT_MAX);
    gs().AddInventoryItem(Item(2, INT_MIN), false);
    gs().AddInventoryItem(Item(2, -5), false);
    EXPECT_EQ(gs().m_itemLists.inventory.back().count, INT_MIN);
}

TEST_F(ItemStateTest, UpdateInventoryItemReplacesErasesOrAppends) {
    struct Case {
        const char* name;
        ItemInfo update;
        Entries expected;
    };
    // A count of zero erases only an entry that exists; for an unknown index the same update adds
    // an entry with count 0.
    const Case cases[] = {
        {"replace", Item(7, 9, "600"), {{5, 1}, {7, 9}}},
        {"zero count erases", Item(7, 0), {{5, 1}}},
        {"absent appends", Item(8, 3), {{5, 1}, {7, 2}, {8, 3}}},
        {"absent with zero count appends", Item(8, 0), {{5, 1}, {7, 2}, {8, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gs().m_itemLists.inventory = {Item(5, 1), Item(7, 2)};
        gs().UpdateInventoryItem(c.update, false);
        EXPECT_EQ(Pairs(gs().m_itemLists.inventory), c.expected);
    }
    EXPECT_EQ(std::next(gs().m_itemLists.inventory.begin())->itemId, "501");
    gs().m_itemLists.inventory = {Item(5, 1), Item(7, 2)};
    gs().UpdateInventoryItem(Item(7, 9, "600"), true);
    EXPECT_EQ(std::next(gs().m_itemLists.inventory.begin())->itemId, "600");
    // One notice in all: the updates in the loop passed false and sent none.
    EXPECT_THAT(notices, ElementsAre("items"));
}

TEST_F(ItemStateTest, RemoveInventoryCountLowersOrErasesAndClearsTheMark) {
    struct Case {
        const char* name;
        int32_t index;
        int32_t n;
        Entries expected;
        uint8_t markLeft;  // of the first entry with index 5 afterwards
    };
    // Index 5 is held in two stacks, and only the first one loses items: taking 99 erases its 5
    // and leaves the stack of 7 whole. Negative amounts change no count but still clear the mark,
    // and INT_MIN is there because it cannot be negated in an int.
    const Case cases[] = {
        {"fewer than held", 5, 2, {{5, 3}, {6, 1}, {5, 7}}, 0},
        {"all of it", 5, 5, {{6, 1}, {5, 7}}, 0},  // the next stack of the index loses its mark too
        {"more than held", 5, 99, {{6, 1}, {5, 7}}, 0},
        {"absent index", 4, 1, {{5, 5}, {6, 1}, {5, 7}}, 1},
        {"negative amount", 5, -3, {{5, 5}, {6, 1}, {5, 7}}, 0},
        {"lowest int", 5, INT_MIN, {{5, 5}, {6, 1}, {5, 7}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gs().m_itemLists.inventory = {Item(5, 5), Item(6, 1), Item(5, 7)};
        for (ItemInfo& e : gs().m_itemLists.inventory) e.markByte = 1;
        notices.clear();
        gs().RemoveInventoryCount(c.index, c.n);
        EXPECT_EQ(Pairs(gs().m_itemLists.inventory), c.expected);
        // The result is used without a check for the end, which holds because the stack of 7 with
        // index 5 remains in all cases.
        auto first5 = std::find_if(gs().m_itemLists.inventory.begin(), gs().m_itemLists.inventory.end(),
                                   [](const ItemInfo& e) { return e.index == 5; });
        EXPECT_EQ(first5->markByte, c.markLeft);
        EXPECT_THAT(notices, ElementsAre("items"));  // also when nothing matched
    }
}

TEST_F(ItemStateTest, KindFiltersSplitTheInventoryAndKeepOrder) {
    // Runs one type past each end of 0 to 19, so values outside the known kinds are filtered as
    // well.
    for (int32_t type = -1; type <= 20; ++type) gs().m_itemLists.inventory.push_back(Item(100 + type, 1, "1", type));
    gs().RemoveOtherKindItems();
    std::vector<int32_t> kept;
    for (const ItemInfo& e : gs().m_itemLists.inventory) kept.push_back(e.type);
    EXPECT_THAT(kept, ElementsAre(4, 5, 8, 9, 11, 12, 13, 14, 15));

    gs().m_itemLists.inventory.clear();
    for (int32_t type = -1; type <= 20; ++type) gs().m_itemLists.inventory.push_back(Item(100 + type, 1, "1", type));
    // The exact counterpart of the first filter: 9 types were kept there and the other 13 of the
    // 22 are kept here, with none in both.
    gs().RemoveEquipKindItems();
    kept.clear();
    for (const ItemInfo& e : gs().m_itemLists.inventory) kept.push_back(e.type);
    EXPECT_THAT(kept, ElementsAre(-1, 0, 1, 2, 3, 6, 7, 10, 16, 17, 18, 19, 20));
    EXPECT_THAT(notices, ElementsAre("items", "items"));
}

TEST_F(ItemStateTest, LookupsCompareItemIdsAsNumbersAndAnswerEmptyWhenAbsent) {
    ItemInfo unidentified = Item(3, 1, "0501");
    unidentified.identified = 0;
    // "0501" and "501 " both equal 501 once read as numbers; a comparison of texts would find
    // neither.
    gs().m_itemLists.inventory = {unidentified, Item(4, 2, "502"), Item(9, 3, "501 ")};

    ItemInfo out = Item(1, 1);
    gs().GetInventoryItemByItemId(out, 501, false);
    EXPECT_EQ(out.index, 3);
    // With true, unidentified items are passed over, so the search skips index 3 and ends at 9.
    gs().GetInventoryItemByItemId(out, 501, true);
    EXPECT_EQ(out.index, 9);
    // The output still holds the item found before; a miss has to blank it, or the caller would
    // take the old item for the answer.
    gs().GetInventoryItemByItemId(out, 777, false);
    EXPECT_EQ(out.index, 0);
    EXPECT_TRUE(out.itemId.empty());

    EXPECT_EQ(gs().GetInventoryIndexByItemId(501), 3);
    // A miss is told as 0xFFFF here, not as 0 or -1.
    EXPECT_EQ(gs().GetInventoryIndexByItemId(777), 0xFFFF);
    EXPECT_THAT(gs().GetInventoryIndexesByItemId(501, false), ElementsAre(3, 9));
    EXPECT_THAT(gs().GetInventoryIndexesByItemId(501, true), ElementsAre(9));

    // Place 3 is the first one behind the three entries.
    for (int pos : {-1, 3, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(pos);
        out = Item(1, 1);
        gs().GetInventoryItemAt(out, pos);
        EXPECT_EQ(out.index, 0);
        EXPECT_EQ(out.count, 0);
    }
    gs().GetInventoryItemAt(out, 1);
    EXPECT_EQ(out.index, 4);
    gs().GetInventoryItemByIndex(out, 9);
    EXPECT_EQ(out.count, 3);
    EXPECT_TRUE(gs().HasInventoryIndex(4));
    EXPECT_FALSE(gs().HasInventoryIndex(5));
    EXPECT_EQ(gs().GetInventoryCount(), 3);
}

TEST_F(ItemStateTest, ClearsAndNewMarks) {
    ItemInfo fresh = Item(1, 1);
    fresh.newMark = 1;
    ItemInfo other = Item(2, 1);
    other.newMark = 2;
    gs().m_itemLists.inventory = {fresh, other};
    // Only a mark of 1 is cleared; the mark of 2 on the other item stays.
    gs().ClearInventoryNewFlags();
    EXPECT_EQ(gs().m_itemLists.inventory.front().newMark, 0);
    EXPECT_EQ(gs().m_itemLists.inventory.back().newMark, 2);

    gs().m_tenSlotSets.equipment[3] = Item(8, 1);
    gs().m_pingAndEmotions.pingSamples = {1, 2};
    // Empties the ping samples as well as items and equipment, and sends no notice, whereas
    // ClearInventory sends one.
    gs().ClearInventoryAndEquip();
    EXPECT_THAT(gs().m_itemLists.inventory, IsEmpty());
    EXPECT_THAT(gs().m_pingAndEmotions.pingSamples, IsEmpty());
    EXPECT_EQ(gs().m_tenSlotSets.equipment[3].count, 0);
    EXPECT_THAT(notices, IsEmpty());
    gs().ClearInventory();
    EXPECT_THAT(notices, ElementsAre("items"));
}

TEST_F(ItemStateTest, IsDigitTextDropsCommasInPlace) {
    struct Case {
        std::string text;
        bool digits;
        std::string after;
    };
    // Commas are taken out and the text is filled up with spaces to its old length, so "1,000"
    // becomes "1000 ". Spaces and an empty text pass as digits, but a minus sign does not.
    const Case cases[] = {
        {"1,000", true, "1000 "}, {"12a", false, "12a"},       {"", true, ""},
        {",,", true, "  "},       {"1 2", true, "1 2"},       {"-5", false, "-5"},
        {"1,2,3", true, "123  "}, {"\xB0\xA1", false, "\xB0\xA1"},
    };
    // Copied and not taken by reference, because the call changes the text it is given.
    for (Case c : cases) {
        SCOPED_TRACE(c.after);
        EXPECT_EQ(CGameState::IsDigitText(c.text), c.digits);
        EXPECT_EQ(c.text, c.after);
    }
}

TEST_F(ItemStateTest, KindPredicates) {
    struct Case {
        std::function<bool(int32_t)> test;
        std::vector<int32_t> trueFor;
    };
    const Case cases[] = {
        {CGameState::IsKind4To15, {4, 5, 8, 9, 11, 12, 13, 14, 15}},
        {CGameState::IsKind18, {18}},
        {CGameState::IsKind0To2Or18, {0, 1, 2, 18}},
        {CGameState::IsOtherKind3To19, {3, 6, 7, 10, 16, 17, 19}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::vector<int32_t> got;
        // Goes beyond the named kinds on both sides, so a predicate that is too wide at its ends
        // shows up in the list.
        for (int32_t type = -2; type <= 25; ++type)
            if (cases[i].test(type)) got.push_back(type);
        EXPECT_EQ(got, cases[i].trueFor) << "predicate " << i;
    }
    // Both ends, 9001 and 9499, belong to the range; their neighbours do not.
    for (int32_t id : {9000, 9500, 0, -9001}) EXPECT_FALSE(CGameState::IsId9001To9499(id)) << id;
    for (int32_t id : {9001, 9499}) EXPECT_TRUE(CGameState::IsId9001To9499(id)) << id;
}

TEST_F(ItemStateTest, ClassNumberRangesAnswerMinusOne) {
    const int32_t tableAnswer = GetItemTableEntry(2100)->classNum;
    // These ids get -1 whatever the table says. The ids below stand next to the ranges and must
    // give the table's answer: 28998 is still inside, 28999 is not.
    for (int32_t id : {2101, 2199, 28901, 28998, 460000, 469999})
        EXPECT_EQ(CGameState::GetItemClassNum(id), -1) << id;
    for (int32_t id : {2100, 2200, 28900, 28999, 459999, 470000})
        EXPECT_EQ(CGameState::GetItemClassNum(id), tableAnswer) << id;
}

TEST_F(ItemStateTest, NameColours) {
    ItemInfo item = Item(1, 1);
    struct Case {
        uint8_t identified;
        uint16_t bindWord;
        uint32_t colour;
    };
    // The identified flag is tested first, so an unidentified item with bind word 2 gets the
    // unidentified colour. Among identified items only the value 2 changes the colour.
    const Case cases[] = {{0, 2, 0xFFAAAAAA}, {1, 2, 0xFFFFFF00}, {1, 1, 0xFFFFFFFF}, {1, 0, 0xFFFFFFFF}};
    for (const Case& c : cases) {
        item.identified = c.identified;
        item.bindWord = c.bindWord;
        EXPECT_EQ(CGameState::GetItemNameColor(item), c.colour) << int(c.identified) << "/" << c.bindWord;
    }
}

TEST_F(ItemStateTest, ItemImagePaths) {
    std::string path;
    const std::string bmp = "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\item\\sword.bmp";
    EXPECT_EQ(CGameState::MakeItemBmpPath("sword", path), bmp.size());
    EXPECT_EQ(path, bmp);
    // An id the item table does not know has no resource name: the sprite
    // falls back to the default apple.
    EXPECT_EQ(CGameState::GetItemSprPath("987654", true), "\xBE\xC6\xC0\xCC\xC5\xDB\\\xBB\xE7\xB0\xFA");
    // An id that is no number ends at the same fallback as an unknown one.
    EXPECT_EQ(CGameState::GetItemSprPath("garbage", false), "\xBE\xC6\xC0\xCC\xC5\xDB\\\xBB\xE7\xB0\xFA");
    const size_t length = CGameState::GetItemBmpPath("987654", path, true);
    // The last nine characters, "sword.bmp", are cut off and only the ending is put back, since
    // the resource name is empty. The path still held the sword's text, so the call must replace
    // it and not append.
    EXPECT_EQ(path, bmp.substr(0, bmp.size() - 9) + ".bmp");
    EXPECT_EQ(length, path.size());
}

}  // namespace
