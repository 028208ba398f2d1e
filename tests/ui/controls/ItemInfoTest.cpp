/*
 * Checks which fields of an item record survive construction, clearing, assignment and copying.
 * Filled makes a record without zero fields, and two comparers split the fields into those that
 * Clear resets and assignment copies, and those that both leave alone. Each test then names the
 * record that each group must match: after an assignment the common group equals the source and
 * the kept group equals the old target, while copy construction takes both groups from the source.
 * A new field belongs in Filled and in one of the comparers.
 */
#include "script/ItemInfo.h"

#include "support/ItemInfoExpect.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace {

// Every field set to a value derived from seed, none of them zero.
ItemInfo Filled(int seed) {
    ItemInfo item;
    item.type = seed + 1;
    item.location = seed + 2;
    item.index = seed + 3;
    item.wearState = seed + 4;
    item.count = seed + 5;
    item.price = seed + 6;
    item.secondPrice = seed + 7;
    for (int i = 0; i < ItemInfo::kCardSlots; ++i) item.cards[i] = seed + 10 + i;
    item.itemId = std::to_string(seed + 20);
    item.reserved0 = seed + 21;
    item.extraText = "maker " + std::to_string(seed);
    // The flags are 1 whatever the seed, so two filled records agree on them; a cleared record is
    // what tells them apart.
    item.identified = 1;
    item.damaged = 1;
    item.refine = seed + 22;
    item.bindWord = static_cast<uint16_t>(seed + 23);
    item.expireTime = seed + 24;
    item.barterWord = static_cast<int16_t>(seed + 25);
    item.lookId = seed + 26;
    item.thirdFlag = 1;
    item.newMark = 1;
    for (int i = 0; i < 3; ++i) item.words[i] = seed + 30 + i;
    item.markByte = 1;
    item.reserved1[0] = seed + 40;
    item.reserved1[1] = seed + 41;
    item.reserved2 = static_cast<uint8_t>(seed + 42);
    // memset uses only the low byte of the value, so every byte of raw becomes the same number:
    // 143 for seed 100.
    std::memset(item.raw, seed + 43, sizeof item.raw);
    std::snprintf(item.name, sizeof item.name, "name %d", seed);
    item.optionCount = 3;
    for (int i = 0; i < ItemInfo::kMaxOptions; ++i) item.options[i] = {static_cast<int16_t>(seed + 50 + i), -7, 9};
    item.indexMatch = 1;
    return item;
}

// The fields that clearing and assignment leave alone.
void ExpectKeptFieldsEqual(const ItemInfo& a, const ItemInfo& b) {
    EXPECT_EQ(a.reserved0, b.reserved0);
    EXPECT_EQ(a.barterWord, b.barterWord);
    EXPECT_EQ(a.reserved1[0], b.reserved1[0]);
    EXPECT_EQ(a.reserved1[1], b.reserved1[1]);
    EXPECT_EQ(a.reserved2, b.reserved2);
    // Compared as bytes over the full array, while the name below is compared only up to its
    // terminator.
    EXPECT_EQ(0, std::memcmp(a.raw, b.raw, sizeof a.raw));
    EXPECT_STREQ(a.name, b.name);
}

// The fields that clearing resets and assignment copies.
void ExpectCommonFieldsEqual(const ItemInfo& a, const ItemInfo& b) {
    // The shared helper covers part of the common fields; the ones checked below are the rest of
    // that group.
    tal::test::ExpectTaggedFieldsEqual(a, b);
    EXPECT_EQ(a.thirdFlag, b.thirdFlag);
    EXPECT_EQ(a.newMark, b.newMark);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(a.words[i], b.words[i]) << "word " << i;
    EXPECT_EQ(a.markByte, b.markByte);
    EXPECT_EQ(a.optionCount, b.optionCount);
    for (int i = 0; i < ItemInfo::kMaxOptions; ++i) {
        EXPECT_EQ(a.options[i].id, b.options[i].id) << "option " << i;
        EXPECT_EQ(a.options[i].value, b.options[i].value) << "option " << i;
        EXPECT_EQ(a.options[i].param, b.options[i].param) << "option " << i;
    }
    EXPECT_EQ(a.indexMatch, b.indexMatch);
}

TEST(ItemInfo, ConstructionClearsEveryField) {
    // Built over stale bytes, so a field left out of the clear shows.
    alignas(ItemInfo) unsigned char storage[sizeof(ItemInfo)];
    std::memset(storage, 0xAB, sizeof storage);
    ItemInfo* item = new (storage) ItemInfo;
    // The expected record is zeroed by hand and not made with ItemInfo(), since comparing the
    // constructor with itself would prove nothing. A field added to Filled must be zeroed here
    // too.
    ItemInfo zero = Filled(1);
    zero.type = zero.location = zero.index = zero.wearState = zero.count = zero.price = zero.secondPrice = 0;
    for (int32_t& card : zero.cards) card = 0;
    zero.itemId.clear();
    zero.extraText.clear();
    zero.identified = zero.damaged = 0;
    zero.refine = 0;
    zero.bindWord = 0;
    zero.expireTime = zero.lookId = 0;
    zero.thirdFlag = zero.newMark = zero.markByte = 0;
    for (int32_t& word : zero.words) word = 0;
    zero.optionCount = 0;
    for (ItemOption& option : zero.options) option = {0, 0, 0};
    zero.indexMatch = 0;
    zero.reserved0 = 0;
    zero.barterWord = 0;
    zero.reserved1[0] = zero.reserved1[1] = 0;
    zero.reserved2 = 0;
    std::memset(zero.raw, 0, sizeof zero.raw);
    std::memset(zero.name, 0, sizeof zero.name);
    ExpectCommonFieldsEqual(*item, zero);
    ExpectKeptFieldsEqual(*item, zero);
    // The string comparison stops at the first zero, so the last byte of the name is looked at
    // separately.
    EXPECT_EQ(item->name[ItemInfo::kNameSize - 1], 0);
    // Placement new has no matching delete; the destructor is called by hand so the record's
    // strings release their memory.
    item->~ItemInfo();
}

TEST(ItemInfo, ClearResetsAllButTheKeptFields) {
    const ItemInfo before = Filled(5);
    ItemInfo item = before;
    item.Clear();
    // A fresh record is the measure for cleared fields, which relies on the construction test
    // above.
    ExpectCommonFieldsEqual(item, ItemInfo());
    ExpectKeptFieldsEqual(item, before);
}

TEST(ItemInfo, AssignmentCopiesAllButTheKeptFields) {
    const ItemInfo source = Filled(100);
    const ItemInfo before = Filled(7);
    // Copy construction carries the kept fields too, so the target starts as a full match of
    // before. The next line is then a true assignment to an existing object.
    ItemInfo target = before;
    target = source;
    ExpectCommonFieldsEqual(target, source);
    // With seeds 100 and 7 the groups are easy to tell apart: type must become 101, while
    // barterWord stays 32 and does not turn into 125.
    ExpectKeptFieldsEqual(target, before);
}

TEST(ItemInfo, CopyConstructionCarriesTheWholeRecord) {
    const ItemInfo source = Filled(3);
    const ItemInfo copy(source);
    ExpectCommonFieldsEqual(copy, source);
    ExpectKeptFieldsEqual(copy, source);
}

TEST(ItemInfo, SelfAssignmentChangesNothing) {
    const ItemInfo before = Filled(9);
    ItemInfo item = before;
    // Going through a reference avoids compiler warnings about plain self-assignment. An
    // assignment that cleared its target before copying would lose the strings here.
    ItemInfo& alias = item;
    item = alias;
    ExpectCommonFieldsEqual(item, before);
    ExpectKeptFieldsEqual(item, before);
}

}  // namespace
