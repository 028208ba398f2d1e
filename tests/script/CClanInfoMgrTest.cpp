/*
 * Tests the record of the player's clan, both as a shared instance and as a plain object. The
 * first test walks through create, repeated create, destroy and repeated destroy. The second fills
 * a record twice and then clears it, to show that nothing from an earlier clan survives.
 */
#include "script/CClanInfoMgr.h"

#include <gtest/gtest.h>

namespace {

TEST(ClanInfoMgr, MadeOnceEmptyAndValid) {
    EXPECT_FALSE(CClanInfoMgr::Get().m_inClan);  // no instance: an empty record
    ASSERT_TRUE(CClanInfoMgr::CreateInstance());
    CClanInfoMgr* clan = CClanInfoMgr::GetInstance();
    ASSERT_NE(clan, nullptr);
    // Creating again is refused and keeps the existing object, so pointers already handed out stay
    // valid.
    EXPECT_FALSE(CClanInfoMgr::CreateInstance());
    EXPECT_EQ(CClanInfoMgr::GetInstance(), clan);
    EXPECT_TRUE(clan->m_valid);
    EXPECT_FALSE(clan->m_inClan);
    EXPECT_EQ(clan->m_clanId, 0);
    EXPECT_TRUE(clan->m_relations.empty());
    CClanInfoMgr::DestroyInstance();
    EXPECT_EQ(CClanInfoMgr::GetInstance(), nullptr);
    CClanInfoMgr::DestroyInstance();
}

TEST(ClanInfoMgr, InformationReplacesEverythingAndClearEndsTheClan) {
    CClanInfoMgr clan;
    clan.m_memberCount = 12;
    clan.m_secondCount = 3;
    clan.SetClanInfo(4, "Sword", "Master", "valdmoor.gat", {"AllyA"}, {"FoeB"});
    clan.m_level = 1;
    // The new lists replace the old ones, so AllyA and FoeB are gone and two antagonists remain.
    // Relation names are cut to 23 characters, here from 30.
    clan.SetClanInfo(5, "Shield", "Keeper", "hollin.gat", {}, {"Foe1", "123456789012345678901234567890"});

    EXPECT_TRUE(clan.m_inClan);
    EXPECT_EQ(clan.m_clanId, 5);
    EXPECT_EQ(clan.m_clanName, "Shield");
    EXPECT_EQ(clan.m_masterName, "Keeper");
    EXPECT_EQ(clan.m_territory, "hollin.gat");
    EXPECT_EQ(clan.m_level, 0);
    EXPECT_EQ(clan.m_memberCount, 0);  // counts that came first are cleared too
    EXPECT_EQ(clan.m_secondCount, 0);
    ASSERT_EQ(clan.m_relations.size(), 2u);
    EXPECT_EQ(clan.m_relations[0].relation, CClanInfoMgr::kAntagonist);
    EXPECT_EQ(clan.m_relations[1].relation, CClanInfoMgr::kAntagonist);
    EXPECT_EQ(clan.m_relations[1].name, "12345678901234567890123");

    clan.Clear();
    EXPECT_FALSE(clan.m_inClan);
    EXPECT_EQ(clan.m_clanId, 0);
    EXPECT_TRUE(clan.m_clanName.empty());
    EXPECT_TRUE(clan.m_territory.empty());
    EXPECT_TRUE(clan.m_relations.empty());
    // Clearing ends the membership but leaves m_valid set.
    EXPECT_TRUE(clan.m_valid);
}

}  // namespace
