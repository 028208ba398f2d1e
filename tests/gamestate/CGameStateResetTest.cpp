/*
 * Checks that the partial resets of CGameState clear their own fields and leave the neighbouring
 * ones alone. Each case builds a new state, fills it through Dirty, runs one reset and then looks
 * at both cleared and kept values. A field can only show a missed or excessive reset if Dirty
 * gives it a value unlike its reset value. The last test covers the host calls that
 * ClearSessionLists makes for party members.
 */
#include "gamestate/CGameState.h"
#include "gamestate/GameStateTestSupport.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>

namespace {

using tal::test::GameStateTest;
using ::testing::ElementsAre;

PartyMemberInfo PartyMember(uint32_t accountId) {
    PartyMemberInfo m;
    m.valid = 1;
    m.accountId = accountId;
    return m;
}

// Fills the state with values that every reset either clears or must keep.
void Dirty(CGameState& s) {
    // Bonus and base get different numbers, so a reset that touches the wrong array is noticed.
    s.m_identity.statusBonus.fill(7);
    s.m_identity.statusBase.fill(8);
    s.m_identity.money = 5000;
    s.m_charName[0] = 'A';
    // Zero is the dirty value here, because ResetCharacterValues sets this field to 1.
    s.m_identity.shiftState = 0;
    s.m_storeSearch.word = 9;
    s.m_storeSearch.results.resize(3);
    s.m_storeSearch.counter1 = 4;
    s.m_storeSearch.ids = {1, 2, 3};
    // All names are filled, so the check can see exactly where the reset stops.
    for (std::string& name : s.m_shortcutNames) name = "potion";
    s.m_itemLists.inventory.resize(2);
    s.m_itemLists.purchase.resize(2);
    s.m_itemLists.storage.resize(2);
    s.m_exchangeMoney = {10, 20};
    // The first slot of one offer and the last slot of the other are used, so a loop that misses
    // either end is caught. The index 42 shows whether the record outlives its count.
    s.m_tenSlotSets.exchangeOffer[0].count = 3;
    s.m_tenSlotSets.exchangeOffer[0].index = 42;
    s.m_tenSlotSets.partnerExchangeOffer[9].count = 4;
    s.m_mailAttachments.items[4].count = 5;
    s.m_mailAttachments.word = 6;
    // Relies on the resize above; front() on an empty list would be undefined.
    s.m_itemLists.inventory.front().count = 7;
    s.m_skillLists.playerSkills.m_skills.resize(2);
    s.m_skillLists.guildSkills.resize(2);
    s.m_partyLists.party = {PartyMember(11), PartyMember(12)};
    s.m_partyLists.friends = {PartyMember(13)};
    s.m_effectWindowWords.partyWord = 1;
    s.m_effectWindowWords.partyName = "crew";
}

TEST_F(GameStateTest, ResetsClearWhatTheyOwnAndKeepTheRest) {
    // One reset with its own check; the name only labels a failure in the trace.
    struct Case {
        const char* name;
        std::function<void(CGameState&)> reset;
        std::function<void(const CGameState&)> check;
    };
    const Case cases[] = {
        {"ClearStatusBonuses", [](CGameState& s) { s.ClearStatusBonuses(); },
         [](const CGameState& s) {
             EXPECT_THAT(s.m_identity.statusBonus, ElementsAre(0, 0, 0, 0, 0, 0));
             EXPECT_EQ(s.m_identity.statusBase[5], 8);
             EXPECT_EQ(s.m_identity.money, 5000);
         }},
        {"ResetStoreSearch", [](CGameState& s) { s.ResetStoreSearch(); },
         [](const CGameState& s) {
             EXPECT_TRUE(s.m_storeSearch.results.empty());
             EXPECT_EQ(s.m_storeSearch.counter1, 0);
             EXPECT_THAT(s.m_storeSearch.ids, ElementsAre(-1, -1, -1));
             // The word is not part of this reset and keeps the 9 from Dirty.
             EXPECT_EQ(s.m_storeSearch.word, 9);
         }},
        {"ResetFirstShortcutNames", [](CGameState& s) { s.ResetFirstShortcutNames(); },
         [](const CGameState& s) {
             EXPECT_EQ(s.m_shortcutNames[0], "nothing");
             // Index 8 is the last name replaced and index 9 the first one kept, so nine names are
             // reset. They get the text "nothing" and do not become empty.
             EXPECT_EQ(s.m_shortcutNames[8], "nothing");
             EXPECT_EQ(s.m_shortcutNames[9], "potion");
         }},
        {"ClearSessionLists", [](CGameState& s) { s.ClearSessionLists(); },
         [](const CGameState& s) {
             EXPECT_TRUE(s.m_itemLists.purchase.empty());
             EXPECT_TRUE(s.m_itemLists.storage.empty());
             EXPECT_TRUE(s.m_skillLists.playerSkills.m_skills.empty());
             EXPECT_TRUE(s.m_partyLists.party.empty());
             EXPECT_TRUE(s.m_partyLists.friends.empty());
             EXPECT_EQ(s.m_effectWindowWords.partyWord, 0);
             EXPECT_EQ(s.m_effectWindowWords.partyName, "");
             EXPECT_EQ(s.m_exchangeMoney.own, 0);
             EXPECT_EQ(s.m_exchangeMoney.partner, 0);
             // Offers and attachments are freed by their counts; the records stay.
             EXPECT_EQ(s.m_tenSlotSets.exchangeOffer[0].count, 0);
             // Only the count goes to 0; the slot keeps its index of 42, so a slot must be judged
             // free by its count.
             EXPECT_EQ(s.m_tenSlotSets.exchangeOffer[0].index, 42);
             EXPECT_EQ(s.m_tenSlotSets.partnerExchangeOffer[9].count, 0);
             EXPECT_EQ(s.m_mailAttachments.items[4].count, 0);
             EXPECT_EQ(s.m_mailAttachments.word, 0);
             // Not a session list: the inventory and the guild skills stay.
             EXPECT_EQ(s.m_itemLists.inventory.size(), 2u);
             EXPECT_EQ(s.m_itemLists.inventory.front().count, 7);
             EXPECT_EQ(s.m_skillLists.guildSkills.size(), 2u);
             EXPECT_EQ(s.m_identity.money, 5000);
         }},
        {"ResetCharacterValues", [](CGameState& s) { s.ResetCharacterValues(); },
         [](const CGameState& s) {
             // Money gets no single fixed value, so a range is accepted. The 5000 from Dirty lies
             // outside it, so money left untouched would fail.
             EXPECT_GE(s.m_identity.money, 1);
             EXPECT_LE(s.m_identity.money, 1024);
             // Both copies must carry the same number as the money itself, whichever value in the
             // range was given.
             EXPECT_EQ(s.m_identity.statusPair[0], s.m_identity.money);
             EXPECT_EQ(s.m_identity.notifiedPair[1], s.m_identity.money);
             EXPECT_EQ(s.m_charName[0], '\0');
             EXPECT_THAT(s.m_identity.statusSent, ElementsAre(2, 2, 2, 2, 2, 2));
             EXPECT_THAT(s.m_identity.statusBonus, ElementsAre(0, 0, 0, 0, 0, 0));
             EXPECT_THAT(s.m_identity.limitWords, ElementsAre(999999, 999999));
             EXPECT_THAT(s.m_worldBlock.words, ElementsAre(13, 5, 20, -1, -1));
             EXPECT_EQ(s.m_identity.shiftState, 1);
             EXPECT_EQ(s.m_gameModeWords.shiftSource1, 1);
             EXPECT_EQ(s.m_gameModeWords.shiftSource2, 0);
             EXPECT_EQ(s.m_options.characterWord, 1);
             // The lists are the other reset's.
             EXPECT_EQ(s.m_partyLists.party.size(), 2u);
             EXPECT_EQ(s.m_itemLists.storage.size(), 2u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new state for each case keeps the effects of one reset out of the next check.
        CGameState state;
        Dirty(state);
        c.reset(state);
        c.check(state);
    }
    // Covers all the cases together: neither building the states nor resetting them may show a
    // box.
    EXPECT_TRUE(Boxes().empty());
}

// The host is asked once whether a game mode runs. If so, each party member's mark is dropped by
// account id in list order, which has to happen while the list still holds the ids.
TEST_F(GameStateTest, PartyMarksAreDroppedOnlyWhileAGameModeRuns) {
    for (bool running : {false, true}) {
        CGameState state;
        state.m_partyLists.party = {PartyMember(11), PartyMember(12)};
        host.gameMode = running;
        // Removes what construction recorded, so the exact lists below hold only the calls of
        // ClearSessionLists.
        events.clear();
        state.ClearSessionLists();
        if (running)
            EXPECT_THAT(events, ElementsAre("IsGameModeRunning", "DropPartyMark 11", "DropPartyMark 12"));
        else
            EXPECT_THAT(events, ElementsAre("IsGameModeRunning"));
    }
}

}  // namespace
