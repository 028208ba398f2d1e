// The name-card holder and the player-name dictionary: what they keep and
// how far they grow.
#include "contents/CActorNameCardHolder.h"
#include "contents/CPlayerNameDictionary.h"

#include <gtest/gtest.h>

namespace {

TEST(CActorNameCardHolderTest, SettersFillOneCardPerAccount) {
    CActorNameCardHolder holder;
    // Find answers an unknown id with null, while Get gives a card with an empty name, so a caller
    // of Get needs no null check.
    EXPECT_EQ(holder.Find(7), nullptr);
    EXPECT_EQ(holder.Get(7).name, "");
    holder.SetTitleText(7, "Warden");
    CActorNameCard card{"Orla", "Lantern", "Ford", "Elder", "ignored", "", 3, 0};
    holder.SetCard(8, card);
    holder.SetName(7, "Tamsin");
    holder.SetText4(8, "Keeper");
    EXPECT_EQ(holder.Get(7).name, "Tamsin");
    EXPECT_EQ(holder.Get(7).fifth, "Warden") << "the title stays beside the name";
    EXPECT_EQ(holder.Get(8).fourth, "Keeper");
    EXPECT_EQ(holder.Get(8).value, 3);
    holder.Remove(8);
    EXPECT_EQ(holder.Find(8), nullptr);

    // Card 7 is still held, so the loop offers kMaxCards + 10 new ids for kMaxCards - 1 free
    // places, and the size has to stop at the bound.
    for (uint32_t id = 100; id < 100 + CActorNameCardHolder::kMaxCards + 10; ++id) holder.SetName(id, "x");
    EXPECT_EQ(holder.Size(), CActorNameCardHolder::kMaxCards);
    holder.SetName(7, "Tamsin Vale");
    EXPECT_EQ(holder.Get(7).name, "Tamsin Vale") << "a known id still changes when full";
    holder.Clear();
    EXPECT_EQ(holder.Size(), 0u);
}

TEST(CPlayerNameDictionaryTest, NamesAreCutAndTheOldestGiveWay) {
    CPlayerNameDictionary& names = CPlayerNameDictionary::GetInstance();
    names.Clear();
    names.AddName(150001, "Corvath");
    // The explicit length of 12 keeps the zero byte and the tail in the string: 7 letters, the
    // zero, 4 letters.
    names.AddName(150002, std::string("Brindle\0tail", 12));
    names.AddName(150003, std::string(40, 'a'));
    names.AddName(150004, "");
    EXPECT_EQ(GetPlayerName(150001), "Corvath");
    EXPECT_EQ(GetPlayerName(150002), "Brindle") << "cut at the terminator";
    EXPECT_EQ(GetPlayerName(150003).size(), CPlayerNameDictionary::kNameBytes - 1);
    EXPECT_EQ(GetPlayerName(150004), "") << "an empty name is not kept";
    EXPECT_EQ(GetPlayerName(9), "");

    names.AddName(150001, "Corvath");  // seen again: the newest now
    // Three names are held, in the order 150002, 150003, 150001. Adding kMaxNames - 1 more makes
    // two too many, so the first two go and 150001 stays.
    for (uint32_t id = 1; id < CPlayerNameDictionary::kMaxNames; ++id) names.AddName(200000 + id, "n");
    EXPECT_EQ(names.Size(), CPlayerNameDictionary::kMaxNames);
    EXPECT_EQ(GetPlayerName(150002), "") << "the oldest went first";
    EXPECT_EQ(GetPlayerName(150003), "");
    EXPECT_EQ(GetPlayerName(150001), "Corvath");
    names.Clear();
}

}  // namespace
