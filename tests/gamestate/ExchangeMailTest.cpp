/*
 * Covers the ten-slot trade offers of both sides and the five mail attachments. Items offered by
 * the player leave the inventory at once, and the return calls bring them back; the partner's
 * offer is only displayed and takes nothing from the inventory. A slot is free when its count is
 * 0, while its other fields may stay, so lookups have to look at the count. Mail differs in its
 * order of calls: returning the attachments does not free them, and the caller must clear the
 * counts afterwards.
 */
#include "gamestate/ItemTestSupport.h"

#include <gmock/gmock.h>

#include <climits>

namespace {

using tal::test::ItemStateTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Entries = std::vector<std::pair<int32_t, int32_t>>;

TEST_F(ItemStateTest, FullOfferRefusesAndLeavesTheInventory) {
    // Eleven stacks of three let ten offers fill the slots and leave an eleventh item to refuse.
    for (int32_t i = 1; i <= 11; ++i) gs().m_itemLists.inventory.push_back(Item(i, 3));
    for (int32_t i = 1; i <= 10; ++i) EXPECT_TRUE(gs().AddExchangeItem(Item(i, 1))) << i;
    EXPECT_TRUE(gs().IsExchangeOfferFull());
    notices.clear();
    EXPECT_FALSE(gs().AddExchangeItem(Item(11, 1)));
    EXPECT_FALSE(gs().AddExchangeItem(Item(1, 1)));  // even a merge is refused
    EXPECT_EQ(gs().m_itemLists.inventory.back().count, 3);
    // One piece went with the first offer. A second one missing would mean that the refused merge
    // had still taken its amount.
    EXPECT_EQ(gs().m_itemLists.inventory.front().count, 2);
    EXPECT_THAT(notices, IsEmpty());
}

TEST_F(ItemStateTest, OfferingAnIndexTwiceMergesAndTakesBothAmounts) {
    gs().m_itemLists.inventory = {Item(7, 10), Item(8, 1)};
    EXPECT_TRUE(gs().AddExchangeItem(Item(7, 3)));
    EXPECT_TRUE(gs().AddExchangeItem(Item(8, 1)));
    EXPECT_TRUE(gs().AddExchangeItem(Item(7, 4)));
    const TenSlotSet& offer = gs().m_tenSlotSets.exchangeOffer;
    EXPECT_EQ(offer[0].index, 7);
    EXPECT_EQ(offer[0].count, 7);
    EXPECT_EQ(offer[1].index, 8);
    EXPECT_EQ(offer[2].count, 0);
    // Item 7 loses 3 and then 4 of its 10 pieces. Item 8 gave its last piece, so its entry is gone
    // instead of staying with a count of 0.
    EXPECT_EQ(Pairs(gs().m_itemLists.inventory), (Entries{{7, 3}}));
    EXPECT_TRUE(gs().IsIndexInExchangeOffer(8));
    EXPECT_FALSE(gs().IsIndexInExchangeOffer(9));
    EXPECT_THAT(notices, ElementsAre("items", "wnd 31 msg 23", "items", "wnd 31 msg 23", "items", "wnd 31 msg 23"));
}

TEST_F(ItemStateTest, ResetsFreeSlotsButKeepTheRecords) {
    struct Case {
        const char* name;
        std::function<void()> reset;
    };
    const Case cases[] = {
        {"clear", [] { gs().ClearExchangeOffer(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gs().m_tenSlotSets.exchangeOffer[0] = Item(7, 3);
        gs().m_tenSlotSets.partnerExchangeOffer[0] = Item(9, 3);
        gs().SetExchangeMoney(500);
        gs().SetPartnerExchangeMoney(600);
        c.reset();
        EXPECT_EQ(gs().m_exchangeMoney.own, 0);
        // The two sums are cleared separately: the partner's 600 stays until the partner's offer
        // is cleared below.
        EXPECT_EQ(gs().m_exchangeMoney.partner, 600);
        ItemInfo out;
        gs().GetExchangeItem(out, 0);
        // The old index is still readable after the clear, which is why the membership test that
        // follows must not match on the index alone.
        EXPECT_EQ(out.index, 7);
        EXPECT_EQ(out.count, 0);
        EXPECT_FALSE(gs().IsIndexInExchangeOffer(7));
    }
    gs().ClearPartnerExchangeOffer();
    EXPECT_EQ(gs().m_exchangeMoney.partner, 0);
    EXPECT_EQ(gs().m_tenSlotSets.partnerExchangeOffer[0].count, 0);
    EXPECT_EQ(gs().m_tenSlotSets.partnerExchangeOffer[0].index, 9);
}

TEST_F(ItemStateTest, ReturnedOffersGoBackToTheInventoryAndOnlyACancelReturnsTheMoney) {
    struct Case {
        const char* name;
        void (CGameState::*returnOffer)();
        int32_t money;
    };
    const Case cases[] = {
        {"settled by the server's money", &CGameState::ReturnPendingItems, 1000},
        {"cancelled trade", &CGameState::ReturnPendingItems2, 1250},
    };
    // Both calls bring back the same items: 3 pieces join the 2 left of item 7, and item 8 gets a
    // new entry. They differ in the money: the cancel adds the 250 offered to 1000, the other
    // drops it because the balance is already right.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gs().m_itemLists.inventory = {Item(7, 2)};
        gs().m_identity.money = 1000;
        gs().m_tenSlotSets.exchangeOffer[0] = Item(7, 3);
        gs().m_tenSlotSets.exchangeOffer[1] = Item(8, 1);
        gs().SetExchangeMoney(250);
        (gs().*c.returnOffer)();
        EXPECT_EQ(Pairs(gs().m_itemLists.inventory), (Entries{{7, 5}, {8, 1}}));
        EXPECT_EQ(gs().m_identity.money, c.money);
        EXPECT_EQ(gs().m_exchangeMoney.own, 0);
        EXPECT_FALSE(gs().IsIndexInExchangeOffer(7));
        EXPECT_FALSE(gs().IsIndexInExchangeOffer(8));
    }
}

TEST_F(ItemStateTest, PartnerOfferFillsFreeSlotsOnly) {
    for (int32_t i = 1; i <= 12; ++i) gs().AddPartnerExchangeItem(Item(i, 1));
    EXPECT_TRUE(gs().IsPartnerExchangeOfferFull());
    EXPECT_EQ(gs().m_tenSlotSets.partnerExchangeOffer[9].index, 10);
    // Items 11 and 12 find no slot and are dropped, yet each call still reports once, so the
    // number of notices says nothing about success.
    EXPECT_EQ(notices.size(), 12u);
    EXPECT_FALSE(gs().IsExchangeOfferFull());
}

TEST_F(ItemStateTest, SlotNumbersOutsideTheOffersReadEmpty) {
    gs().m_tenSlotSets.exchangeOffer.fill(Item(7, 1));
    gs().m_tenSlotSets.partnerExchangeOffer.fill(Item(8, 1));
    gs().m_mailAttachments.items.fill(Item(9, 1));
    for (int slot : {-1, 10, 5, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(slot);
        ItemInfo out = Item(1, 1);
        // Slot 5 is valid in the ten-slot offers but lies just past the five attachments, so it is
        // tried on the mail getter alone.
        if (slot != 5) {
            gs().GetExchangeItem(out, slot);
            EXPECT_EQ(out.index, 0);
            out = Item(1, 1);
            gs().GetPartnerExchangeItem(out, slot);
            EXPECT_EQ(out.index, 0);
        }
        out = Item(1, 1);
        gs().GetReservedItem(out, slot);
        EXPECT_EQ(out.index, 0);
    }
    ItemInfo out;
    gs().GetReservedItem(out, 4);
    EXPECT_EQ(out.index, 9);
    gs().GetPartnerExchangeItem(out, 9);
    EXPECT_EQ(out.index, 8);
}

TEST_F(ItemStateTest, MailAttachmentsMergeAndGoBack) {
    gs().AddReservedItem(Item(3, 2));
    gs().AddReservedItem(Item(4, 1));
    gs().AddReservedItem(Item(3, 5));
    gs().AddReservedItemNoMerge(Item(3, 1));
    EXPECT_EQ(gs().CountReservedItems(), 3);
    // The 2 and 5 pieces of item 3 share slot 0. The call without merging opens slot 2 for the
    // same index, so an index may occur twice.
    EXPECT_EQ(gs().m_mailAttachments.items[0].count, 7);
    EXPECT_EQ(gs().m_mailAttachments.items[2].index, 3);
    // Four calls gave three messages: the variant without merging does not tell the window.
    EXPECT_THAT(notices, ElementsAre("wnd 264 msg 23", "wnd 264 msg 23", "wnd 264 msg 23"));

    gs().AddReservedItemNoMerge(Item(5, 1));
    gs().AddReservedItemNoMerge(Item(6, 1));
    notices.clear();
    gs().AddReservedItem(Item(7, 1));  // full: refused, the window still told
    EXPECT_EQ(gs().CountReservedItems(), 5);
    EXPECT_THAT(notices, ElementsAre("wnd 264 msg 23"));

    notices.clear();
    gs().m_itemLists.inventory = {Item(3, 1)};
    gs().m_mailAttachments.items[4].count = 0;
    gs().ReturnReservedItems();
    // Item 3 collects 1 from the inventory, 7 from slot 0 and 1 from slot 2, which makes 9. Item 6
    // is skipped because its count was set to 0.
    EXPECT_EQ(Pairs(gs().m_itemLists.inventory), (Entries{{3, 9}, {4, 1}, {5, 1}}));
    // One notice covers the whole return, not one for each item.
    EXPECT_THAT(notices, ElementsAre("items"));
    EXPECT_EQ(gs().CountReservedItems(), 4);  // the slots are freed by the caller

    gs().m_mailAttachments.word = -3;
    gs().ClearReservedItemCounts();
    EXPECT_EQ(gs().CountReservedItems(), 0);
    EXPECT_EQ(gs().m_mailAttachments.word, 0);
    notices.clear();
    gs().ReturnReservedItems();
    // With no attachment left there is nothing to give back, so no refresh is sent either.
    EXPECT_THAT(notices, IsEmpty());
}

}  // namespace
