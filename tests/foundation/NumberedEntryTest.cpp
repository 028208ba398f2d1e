/*
 * Pins down which values a NumberedEntry accepts and how NumberedEntryMap looks entries up.
 * Setters report through their bool result whether a value was taken, and a refused value leaves
 * the old one in place, so the tests check the result and the getter together. Member ids depend
 * on state set elsewhere: the duplicate check and the lookup work only after the entry has a name.
 */
#include "foundation/NumberedEntry.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(NumberedEntry, StartsEmpty) {
    const NumberedEntry entry;
    EXPECT_EQ(entry.GetNumber(), 0);
    EXPECT_EQ(entry.GetName(), "");
    EXPECT_EQ(entry.GetValueA(), 0);
    EXPECT_EQ(entry.GetValueB(), 0);
    EXPECT_EQ(entry.GetValueC(), 0);
    EXPECT_TRUE(entry.GetMemberIds().empty());
}

TEST(NumberedEntry, SettersTakeOnlyTheirRangesAndKeepTheOldValueOtherwise) {
    using Setter = bool (NumberedEntry::*)(int32_t);
    using Getter = int32_t (NumberedEntry::*)() const;
    // The rows sit on both sides of each limit. For the number, 1001 to 3998 and 20021 to 31999
    // are taken, with the gap between them refused; valueA runs from 0 to 9998, valueB takes 0 up
    // to INT32_MAX, and valueC accepts nothing but 0.
    const struct {
        const char* field;
        Setter set;
        Getter get;
        int32_t value;
        bool taken;
    } cases[] = {
        {"number", &NumberedEntry::SetNumber, &NumberedEntry::GetNumber, 1000, false},
        {"number", &NumberedEntry::SetNumber, &NumberedEntry::GetNumber, 1001, true},
        {"number", &NumberedEntry::SetNumber, &NumberedEntry::GetNumber, 3998, true},
        {"number", &NumberedEntry::SetNumber, &NumberedEntry::GetNumber, 3999, false},
        {"number", &NumberedEntry::SetNumber, &NumberedEntry::GetNumber, 20020, false},
        {"number", &NumberedEntry::SetNumber, &NumberedEntry::GetNumber, 20021, true},
        {"number", &NumberedEntry::SetNumber, &NumberedEntry::GetNumber, 31999, true},
        {"number", &NumberedEntry::SetNumber, &NumberedEntry::GetNumber, 32000, false},
        {"number", &NumberedEntry::SetNumber, &NumberedEntry::GetNumber, 10000, false},
        {"number", &NumberedEntry::SetNumber, &NumberedEntry::GetNumber, INT32_MIN, false},
        {"valueA", &NumberedEntry::SetValueA, &NumberedEntry::GetValueA, -1, false},
        {"valueA", &NumberedEntry::SetValueA, &NumberedEntry::GetValueA, 0, true},
        {"valueA", &NumberedEntry::SetValueA, &NumberedEntry::GetValueA, 9998, true},
        {"valueA", &NumberedEntry::SetValueA, &NumberedEntry::GetValueA, 9999, false},
        {"valueB", &NumberedEntry::SetValueB, &NumberedEntry::GetValueB, -1, false},
        {"valueB", &NumberedEntry::SetValueB, &NumberedEntry::GetValueB, INT32_MIN, false},
        {"valueB", &NumberedEntry::SetValueB, &NumberedEntry::GetValueB, 0, true},
        {"valueB", &NumberedEntry::SetValueB, &NumberedEntry::GetValueB, INT32_MAX, true},
        {"valueC", &NumberedEntry::ResetValueC, &NumberedEntry::GetValueC, 0, true},
        {"valueC", &NumberedEntry::ResetValueC, &NumberedEntry::GetValueC, 1, false},
        {"valueC", &NumberedEntry::ResetValueC, &NumberedEntry::GetValueC, -1, false},
    };
    for (const auto& c : cases) {
        // A new entry per row keeps the rows independent: a value taken by one row can't pass for
        // the old value of the next.
        NumberedEntry entry;
        const int32_t before = (entry.*c.get)();
        EXPECT_EQ((entry.*c.set)(c.value), c.taken) << c.field << " " << c.value;
        EXPECT_EQ((entry.*c.get)(), c.taken ? c.value : before) << c.field << " " << c.value;
    }
}

TEST(NumberedEntry, NamesMustBeGiven) {
    NumberedEntry entry;
    // The cast picks the const char* overload. The two overloads differ on empty text:
    // std::string() is refused, while an empty literal is taken and clears the name.
    EXPECT_FALSE(entry.SetName(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(entry.SetName(std::string()));
    EXPECT_EQ(entry.GetName(), "");
    EXPECT_TRUE(entry.SetName("Guild"));
    EXPECT_FALSE(entry.SetName(std::string()));
    EXPECT_EQ(entry.GetName(), "Guild");
    // A zero-terminated text may be empty: only the pointer is checked.
    EXPECT_TRUE(entry.SetName(""));
    EXPECT_EQ(entry.GetName(), "");
    EXPECT_TRUE(entry.SetName(std::string("Party")));
    EXPECT_EQ(entry.GetName(), "Party");
}

TEST(NumberedEntry, MemberIdsAreUniqueOnlyOnceTheRecordHasAName) {
    NumberedEntry unnamed;
    EXPECT_TRUE(unnamed.AddMemberId(7));
    // Without a name the duplicate check is skipped, so 7 is stored twice, and HasMemberId denies
    // an id that GetMemberIds does return. Negative ids are refused either way.
    EXPECT_TRUE(unnamed.AddMemberId(7));
    EXPECT_FALSE(unnamed.AddMemberId(-1));
    EXPECT_FALSE(unnamed.HasMemberId(7));
    EXPECT_EQ(unnamed.GetMemberIds(), (std::vector<int32_t>{7, 7}));

    NumberedEntry named;
    // The name has to come before the ids, otherwise the second 7 below would be accepted.
    named.SetName("Guild");
    EXPECT_TRUE(named.AddMemberId(0));
    EXPECT_TRUE(named.AddMemberId(7));
    EXPECT_FALSE(named.AddMemberId(7));
    EXPECT_FALSE(named.AddMemberId(INT32_MIN));
    EXPECT_TRUE(named.HasMemberId(0));
    EXPECT_TRUE(named.HasMemberId(7));
    EXPECT_FALSE(named.HasMemberId(8));
    EXPECT_EQ(named.GetMemberIds(), (std::vector<int32_t>{0, 7}));

    // The getter hands out a copy.
    named.GetMemberIds().push_back(9);
    EXPECT_EQ(named.GetMemberIds().size(), 2u);
}

TEST(NumberedEntryMap, FindsByNumber) {
    NumberedEntryMap map;
    NumberedEntry entry;
    entry.SetNumber(1001);
    // The key is given separately from the entry's own number; Find goes by the key, so the caller
    // keeps the two equal.
    map[1001] = entry;
    EXPECT_EQ(map.Find(1001)->second.GetNumber(), 1001);
    EXPECT_EQ(map.Find(1002), map.end());
    const NumberedEntryMap& constMap = map;
    EXPECT_EQ(constMap.Find(5), constMap.end());
}

}  // namespace
