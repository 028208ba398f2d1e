// The name-card holder and the player-name dictionary: what they keep and
// how far they grow.
#include "contents/namecards/CActorNameCardHolder.h"
#include "contents/names/CPlayerNameDictionary.h"
#include "script/MsgStr.h"

#include <gtest/gtest.h>

namespace {

// Exercises two capped stores of names keyed by id. The card holder merges fields that arrive
// through separate setters into one card per id and stops growing at its cap. The dictionary makes
// room by dropping the id whose latest arrival is oldest, so both of its tests first set up an
// arrival order, then fill it and look at who is gone.
TEST(CActorNameCardHolderTest, SettersFillOneCardPerAccount) {
    CActorNameCardHolder holder;
    EXPECT_EQ(holder.Find(7), nullptr);
    holder.SetTitle(7, "Warden");
    holder.SetCard(8, "Orla", "Lantern", "Ford", "Elder", "", "", 3);
    holder.SetName(7, "Tamsin");
    holder.SetSecondLineTag(8, "Keeper");
    ASSERT_NE(holder.Find(7), nullptr);
    EXPECT_EQ(holder.Find(7)->name, "Tamsin");
    EXPECT_EQ(holder.Find(7)->title, "Warden") << "the title stays beside the name";
    // A title and a name set on their own leave the flag at 0; SetCard is what raised it for id 8.
    EXPECT_EQ(holder.Find(7)->isComplete, 0);
    EXPECT_EQ(holder.Find(8)->secondLineTag, "Keeper");
    EXPECT_EQ(holder.Find(8)->groupIconId, 3);
    EXPECT_EQ(holder.Find(8)->isComplete, 1);
    holder.EraseCard(8);
    EXPECT_EQ(holder.Find(8), nullptr);

    // Id 7 still holds a card, so these ids are 11 more than there is room for.
    for (uint32_t id = 100; id < 100 + CActorNameCardHolder::kMaxCards + 10; ++id) holder.SetName(id, "x");
    EXPECT_EQ(holder.Size(), CActorNameCardHolder::kMaxCards);
    holder.SetName(7, "Tamsin Vale");
    EXPECT_EQ(holder.Find(7)->name, "Tamsin Vale") << "a known id still changes when full";
    holder.ClearAll();
    EXPECT_EQ(holder.Size(), 0u);
}

TEST(CPlayerNameDictionaryTest, NamesAreCutAndTheOldestGiveWay) {
    LoadMsgStringTable(0);
    CPlayerNameDictionary names;
    names.AddName(150001, "Corvath");
    // The explicit length 12 carries the zero and the four bytes behind it; the bare literal would
    // already end at Brindle.
    names.AddName(150002, std::string("Brindle\0tail", 12));
    names.AddName(150003, std::string(40, 'a'));
    EXPECT_EQ(names.GetName(150001), "Corvath");
    EXPECT_EQ(names.GetName(150002), "Brindle") << "cut at the terminator";
    EXPECT_EQ(names.GetName(150003).size(), CPlayerNameDictionary::kNameBytes) << "cut to the packets' field";
    EXPECT_EQ(names.GetName(9), MsgStr(CPlayerNameDictionary::kPlaceholderMsg));

    names.AddName(150001, "Corvath");  // seen again: the newest now
    // Three names plus kMaxNames - 1 is two over the cap, so 150002 and 150003 go, while 150001
    // stays because its repeat renewed it.
    for (uint32_t id = 1; id < CPlayerNameDictionary::kMaxNames; ++id) names.AddName(200000 + id, "n");
    EXPECT_EQ(names.Size(), CPlayerNameDictionary::kMaxNames);
    EXPECT_FALSE(names.HasName(150002)) << "the oldest went first";
    EXPECT_FALSE(names.HasName(150003));
    EXPECT_EQ(names.GetName(150001), "Corvath");
}

TEST(CPlayerNameDictionaryTest, TheArrivalOrderHoldsThroughManyRepeats) {
    LoadMsgStringTable(0);
    CPlayerNameDictionary names;
    names.AddName(150011, "Orrin");
    names.AddName(150012, "Brindle");
    names.AddName(150013, "Quillon");
    // A crowd repeats its names far more often than there are names.
    for (int i = 0; i < 5000; ++i) names.AddName(i % 2 == 0 ? 150011 : 150013, "again");
    // The loop left the text "again" under this id; this puts the name back and keeps the id
    // newest.
    names.AddName(150013, "Quillon");
    // Brindle never came again: it goes first, then Orrin, whose last
    // arrival came before Quillon's.
    for (uint32_t id = 1; id <= CPlayerNameDictionary::kMaxNames - 3; ++id) names.AddName(300000 + id, "n");
    ASSERT_EQ(names.Size(), CPlayerNameDictionary::kMaxNames);
    // The store is exactly full, so each new id pushes out one old one.
    names.AddName(150014, "Mirelda");
    EXPECT_FALSE(names.HasName(150012));
    EXPECT_TRUE(names.HasName(150011));
    names.AddName(150015, "Tamsin");
    EXPECT_FALSE(names.HasName(150011));
    EXPECT_TRUE(names.HasName(150013));
    EXPECT_EQ(names.GetName(150013), "Quillon");
    EXPECT_EQ(names.Size(), CPlayerNameDictionary::kMaxNames);
}

}  // namespace
