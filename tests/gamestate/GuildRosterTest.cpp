/*
 * Drives a GuildRoster directly and checks both its own lists and the calls it makes to the host.
 * The roster holds members, banished characters, positions, castles and relations; changes to them
 * are told to a recording host, whose call list the tests clear after the set-up so that only the
 * tested step is compared. Most tests need no game state, but the one about the master id uses the
 * global one.
 */
#include "gamestate/CGameState.h"
#include "gamestate/GuildRoster.h"
#include "script/MsgStr.h"
#include "support/FakeSocialHost.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class GuildRosterTest : public ::testing::Test {
protected:
    GuildMemberInfo Member(int32_t accountId, int32_t characterId, const std::string& name, int32_t tribute = 0,
                           int32_t positionId = 0) {
        GuildMemberInfo m;
        m.accountId = accountId;
        m.characterId = characterId;
        m.name = name;
        m.tributeExp = tribute;
        m.positionId = positionId;
        return m;
    }

    // The order of these fields matters: the host is built on the event list, so the list has to
    // be constructed first.
    std::vector<std::string> events;
    tal::test::FakeSocialHost host{events};
    GuildRoster roster;
};

TEST_F(GuildRosterTest, SharesAreSinglePrecisionPercentOfTheSum) {
    struct Case {
        std::vector<int32_t> tributes;
        std::vector<float> shares;
    };
    // A share is the member's tribute times 100 over the sum: 1 of 1 + 3 gives 25. A sum of zero
    // must give 0 for everyone and not a division by zero. The values are compared exactly, so the
    // thirds hold only in single precision.
    const Case cases[] = {
        {{10, 30, 60}, {10.0f, 30.0f, 60.0f}},
        {{0, 0, 0}, {0.0f, 0.0f, 0.0f}},
        {{1, 1, 1}, {33.333332f, 33.333332f, 33.333332f}},
        {{1, 3}, {25.0f, 75.0f}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        // One roster serves all cases; members left from the case before would enter the sum.
        roster.ClearMembers();
        for (size_t i = 0; i < c.tributes.size(); ++i)
            roster.AddMember(Member(int32_t(i + 1), int32_t(i + 100), "m", c.tributes[i]));
        roster.ComputeShares();
        ASSERT_EQ(roster.members.size(), c.shares.size());
        for (size_t i = 0; i < c.shares.size(); ++i) EXPECT_EQ(roster.members[i].share, c.shares[i]) << i;
    }
}

TEST_F(GuildRosterTest, SharesCopyPositionNamesAndAddEmptyOnesForUnknownIds) {
    roster.positionNames[1] = "Captain";
    roster.AddMember(Member(1, 100, "a", 5, 1));
    roster.AddMember(Member(2, 200, "b", 5, 7));
    roster.ComputeShares();
    EXPECT_EQ(roster.members[0].positionName, "Captain");
    EXPECT_EQ(roster.members[1].positionName, "");
    // Counted before the lookup below, because operator[] on the map would itself add the missing
    // id and hide a failure.
    ASSERT_EQ(roster.positionNames.count(7), 1u);
    EXPECT_EQ(roster.positionNames[7], "");
}

TEST_F(GuildRosterTest, NameAnswersFillOnlyMissingOrNamelessNames) {
    roster.masterId = 300;
    roster.AddMember(Member(1, 100, "Kept"));
    // MsgStr(581) is the text that marks a member as nameless, so a name that arrives later may
    // replace it just as it replaces an empty one.
    roster.AddMember(Member(2, 200, MsgStr(581)));
    roster.AddMember(Member(3, 300, ""));
    GuildBanishedInfo gone;
    gone.characterId = 200;
    roster.AddBanished(gone);
    host.calls.clear();

    // A real name is kept, yet the tab is still invalidated, which is why three answers give three
    // calls.
    roster.SetMemberName(100, "Other");
    roster.SetMemberName(200, "Named");
    // Character 300 is also the master id, so this answer fills the master name along with the
    // member's.
    roster.SetMemberName(300, "Boss");
    EXPECT_EQ(roster.members[0].name, "Kept");
    EXPECT_EQ(roster.members[1].name, "Named");
    EXPECT_EQ(roster.banished[0].name, "Named");
    EXPECT_EQ(roster.members[2].name, "Boss");
    EXPECT_EQ(roster.masterName, "Boss");
    EXPECT_THAT(host.calls, ElementsAre("InvalidateGuildTab", "InvalidateGuildTab", "InvalidateGuildTab"));
}

TEST_F(GuildRosterTest, MembersTellTheirActorsTheGuildId) {
    roster.guildId = 77;
    host.calls.clear();
    roster.AddMember(Member(1, 100, "a"));
    // An unknown character id gives false and reaches the host with nothing, neither an actor call
    // nor a refresh.
    EXPECT_FALSE(roster.RemoveMember(999));
    EXPECT_THAT(host.calls, ElementsAre("ActorGuild 100=77"));
    // The actor is told guild 0 first and the windows are refreshed after it.
    EXPECT_TRUE(roster.RemoveMember(100));
    EXPECT_THAT(host.calls, ElementsAre("ActorGuild 100=77", "ActorGuild 100=0", "RefreshGuildWindows"));
    EXPECT_THAT(roster.members, IsEmpty());
}

TEST_F(GuildRosterTest, RemovingByNameTellsNoActor) {
    roster.AddMember(Member(1, 100, "a"));
    roster.AddMember(Member(2, 200, "a"));
    host.calls.clear();
    // Names are compared with case, and of two members with the same name only the first goes:
    // character 200 stays.
    EXPECT_FALSE(roster.RemoveMemberByName("A"));
    EXPECT_TRUE(roster.RemoveMemberByName("a"));
    EXPECT_THAT(host.calls, ElementsAre("RefreshGuildWindows"));
    ASSERT_EQ(roster.members.size(), 1u);
    EXPECT_EQ(roster.members[0].characterId, 200);
}

TEST_F(GuildRosterTest, LookupsAnswerBlankForUnknownMembers) {
    roster.AddMember(Member(5, 500, "five", 9));
    EXPECT_EQ(roster.FindMember(5).tributeExp, 9);
    EXPECT_EQ(roster.FindMember(6).accountId, 0);
    EXPECT_EQ(roster.FindMember(6).name, "");
    // The answer is the account id 5, not the character id 500 and not a position in the list; -1
    // means that no member has the name.
    EXPECT_EQ(roster.FindMemberByName("five"), 5);
    EXPECT_EQ(roster.FindMemberByName("six"), -1);
}

TEST_F(GuildRosterTest, OnlineStateAndLooksRecountAndRefreshEvenWithoutAMatch) {
    // A wrong count on purpose: the result of 1 below shows that the members are counted anew and
    // that the old number is not adjusted.
    roster.onlineCount = 9;
    roster.AddMember(Member(1, 100, "a"));
    roster.AddMember(Member(2, 200, "b"));
    host.calls.clear();
    // Only the low 16 bits of the head style are kept, so 0x12345 is stored as 0x2345, while the
    // colour keeps its sign.
    roster.SetMemberLooks(0, 1, 200, 1, 0x12345, -2);
    EXPECT_EQ(roster.onlineCount, 1);
    EXPECT_EQ(roster.members[1].headStyle, 0x2345);
    EXPECT_EQ(roster.members[1].headColour, -2);
    roster.SetMemberOnline(1, 1);
    EXPECT_EQ(roster.onlineCount, 2);
    // Account 42 is unknown, so the count stays at 2, but the windows are refreshed all the same.
    roster.SetMemberOnline(42, 0);
    EXPECT_EQ(roster.onlineCount, 2);
    EXPECT_THAT(host.calls, ElementsAre("RefreshGuildWindows", "RefreshGuildWindows", "RefreshGuildWindows"));
}

TEST_F(GuildRosterTest, MemberPositionNeedsBothIds) {
    roster.positionNames[3] = "Scout";
    roster.AddMember(Member(1, 100, "a"));
    // Account 1 matches but character 999 does not, so the member keeps position 0.
    roster.SetMemberPosition(1, 999, 3);
    EXPECT_EQ(roster.members[0].positionId, 0);
    roster.SetMemberPosition(1, 100, 3);
    EXPECT_EQ(roster.members[0].positionId, 3);
    EXPECT_EQ(roster.members[0].positionName, "Scout");
}

TEST_F(GuildRosterTest, TheMasterIdTellsWhetherThePlayerIsMaster) {
    CGameState& game = GetGameState();
    // The global game state outlives this test, so the player's own id is saved here and put back
    // at the end.
    const uint32_t own = game.m_identity.characterId;
    game.m_identity.characterId = 300;
    roster.SetMasterId(300);
    EXPECT_EQ(roster.isMaster, 1);
    roster.SetMasterId(301);
    EXPECT_EQ(roster.masterId, 301);
    EXPECT_EQ(roster.isMaster, 0);
    game.m_identity.characterId = own;
}

TEST_F(GuildRosterTest, CastlesAreHeldOnceInOrder) {
    roster.AddAgit(4);
    roster.AddAgit(5);
    // Castle 4 is already held: the second call neither adds it again nor moves it.
    roster.AddAgit(4);
    roster.AddAgit(6);
    EXPECT_THAT(roster.castles, ElementsAre(4, 5, 6));
    roster.RemoveAgit(5);
    EXPECT_THAT(roster.castles, ElementsAre(4, 6));
    EXPECT_EQ(roster.GetAgitCount(), 2);
    // The argument is a place in the list, not a castle number; a place before or behind the list
    // answers 0.
    EXPECT_EQ(roster.GetAgit(1), 6);
    EXPECT_EQ(roster.GetAgit(2), 0);
    EXPECT_EQ(roster.GetAgit(-1), 0);
}

TEST_F(GuildRosterTest, RelationsTellAlliesFromAntagonists) {
    // The second field is the kind of relation: 0 for an ally, 1 for an antagonist.
    roster.relations = {{10, 0, "friends"}, {20, 1, "foes"}, {30, 1, "more foes"}};
    EXPECT_TRUE(roster.IsAllyGuild(10));
    EXPECT_FALSE(roster.IsAllyGuild(20));
    EXPECT_FALSE(roster.IsAllyGuild(0));
    EXPECT_EQ(roster.CountRelations(1), 2);
    host.calls.clear();
    // Guild id and kind must both match; a miss leaves the list alone and sends no refresh, unlike
    // the member updates.
    roster.RemoveRelation(20, 0);
    EXPECT_THAT(host.calls, IsEmpty());
    roster.RemoveRelation(20, 1);
    EXPECT_THAT(host.calls, ElementsAre("RefreshGuildWindows"));
    EXPECT_EQ(roster.CountRelations(1), 1);
}

TEST_F(GuildRosterTest, PositionUpdateOverwritesOnlyAKnownId) {
    roster.positions = {{0, 2, "old", 0, 0, 5, 0}};
    // The second field is the position id. Id 9 is not in the list, and an update does not add it.
    roster.UpdatePosition({1, 9, "none", 1, 1, 1, 1});
    EXPECT_EQ(roster.positions.size(), 1u);
    roster.UpdatePosition({1, 2, "new", 1, 0, 10, 1});
    EXPECT_EQ(roster.positions[0].name, "new");
    EXPECT_EQ(roster.positions[0].tributePercent, 10);
}

TEST_F(GuildRosterTest, ResetKeepsOnlineCountAndMasterId) {
    roster.guildId = 5;
    roster.mayInvite = roster.mayBanish = roster.isMaster = 1;
    roster.memberCount = 3;
    roster.onlineCount = 2;
    roster.masterId = 44;
    roster.windowTabs = 7;
    roster.requested = {1, 1, 1, 1, 1, 1};
    roster.guildName = "g";
    roster.AddMember(Member(1, 100, "a"));
    roster.AddAgit(3);
    roster.positionNames[1] = "x";

    // Drops the member count but keeps the guild id and the master flag, which the full reset
    // further down clears too.
    roster.ResetKeepIdentity();
    EXPECT_EQ(roster.guildId, 5);
    EXPECT_EQ(roster.isMaster, 1);
    EXPECT_EQ(roster.memberCount, 0);

    host.calls.clear();
    // Tells the player's guild as 0 and empties names and lists. The online count and the master
    // id survive, so code that runs after a reset can't take them as cleared; the window tabs go
    // to -1, not 0.
    roster.Reset();
    EXPECT_THAT(host.calls, ElementsAre("PlayerGuild 0"));
    EXPECT_EQ(roster.guildId, 0);
    EXPECT_EQ(roster.mayInvite + roster.mayBanish + roster.isMaster, 0);
    EXPECT_EQ(roster.onlineCount, 2);
    EXPECT_EQ(roster.masterId, 44);
    EXPECT_EQ(roster.windowTabs, -1);
    EXPECT_THAT(roster.requested, ElementsAre(0, 0, 0, 0, 0, 0));
    EXPECT_EQ(roster.guildName, "");
    EXPECT_THAT(roster.members, IsEmpty());
    EXPECT_THAT(roster.castles, IsEmpty());
    EXPECT_THAT(roster.positionNames, IsEmpty());
}

}  // namespace
