/*
 * Exercises the party list, friend list and guild name lookups of the game state, with a fake
 * social host that records the calls made to the client. Tests add records, then read them back
 * through the getters and compare the recorded calls in order. Several effects depend on the
 * host's gameMode flag, which is off unless a test turns it on. The chat line handler and the
 * guild roster live outside the state object, so the fixture clears them after each test.
 */
#include "foundation/UserNotice.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateTestSupport.h"
#include "gamestate/GuildRoster.h"
#include "script/MsgStr.h"
#include "support/FakeSocialHost.h"

#include <gmock/gmock.h>

#include <optional>

#include <cstdio>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds a valid record with just the keys filled in. Fields a test cares about are set on the
// result; a character id of 0 will do for party tests, which look members up by account id, name
// or position.
PartyMemberInfo Member(uint32_t accountId, const std::string& name, uint32_t characterId = 0) {
    PartyMemberInfo m;
    m.valid = 1;
    m.accountId = accountId;
    m.characterId = characterId;
    m.name = name;
    return m;
}

class PartyListTest : public tal::test::GameStateObjectTest {
protected:
    // The state object goes first, while the fake host it may call still exists. The handler has
    // to be cleared because a test installs one that refers to its own local variables, which are
    // gone by now.
    void TearDown() override {
        state.reset();
        tal::SetChatLineHandler(nullptr);
        GetGuildRoster().Reset();
        GameStateObjectTest::TearDown();
    }

    tal::test::FakeSocialHost social{events};
};

// Positions 16 and -1 get the same colour, 0xFF323232, so a position outside the list is answered
// with a fallback, not an invalid read.
TEST_F(PartyListTest, ColoursFollowTheListPosition) {
    const std::pair<int, uint32_t> cases[] = {{0, 0xFF0A3278}, {2, 0xFF000000}, {3, 0xFF780000}, {14, 0xFF320032},
                                              {15, 0xFF780000}, {16, 0xFF323232}, {-1, 0xFF323232}};
    for (const auto& [position, colour] : cases) EXPECT_EQ(CGameState::GetPartyColor(position), colour) << position;
}

// The name is the key here, not the account id: "p3" returns with id 99 instead of 13 and
// overwrites the record at position 3. The colour belongs to the position, so it does not change
// either.
TEST_F(PartyListTest, AMemberListedAgainKeepsItsPlaceAndColour) {
    for (int i = 0; i < 5; ++i) state->AddPartyMember(Member(10 + i, "p" + std::to_string(i)));
    PartyMemberInfo again = Member(99, "p3");
    again.role = 1;
    state->AddPartyMember(again);
    EXPECT_EQ(state->GetPartyMemberCount(), 5);
    const PartyMemberInfo m = state->GetPartyMemberAt(3);
    EXPECT_EQ(m.accountId, 99u);
    EXPECT_EQ(m.role, 1);
    EXPECT_EQ(m.colour, 0xFF780000u);
    EXPECT_EQ(state->GetPartyMemberAt(4).colour, 0xFF007800u);
}

// The ending ".gat" is exchanged for ".rsw" when the member is stored, while "abcd" and the empty
// name stay as sent. Each member needs its own name, or it would replace the one before.
TEST_F(PartyListTest, MapNamesNameTheWorldFile) {
    const std::pair<const char*, const char*> cases[] = {
        {"vdm_fild.gat", "vdm_fild.rsw"}, {"abc.gat", "abc.rsw"}, {"a.gat", "a.rsw"}, {"abcd", "abcd"}, {"", ""}};
    uint32_t id = 1;
    for (const auto& [sent, kept] : cases) {
        PartyMemberInfo m = Member(id, "n" + std::to_string(id));
        m.mapName = sent;
        state->AddPartyMember(m);
        EXPECT_EQ(state->GetPartyMemberByAID(id).mapName, kept) << sent;
        ++id;
    }
}

TEST_F(PartyListTest, MarksAndRemovalsNeedARunningGameMode) {
    state->AddPartyMember(Member(1, "one"));
    // With the game mode off, this neither removes the member nor calls the host.
    state->RemovePartyMember("one");
    EXPECT_EQ(state->GetPartyMemberCount(), 1);
    EXPECT_THAT(social.calls, IsEmpty());

    social.gameMode = true;
    state->AddPartyMember(Member(2, "two"));
    state->AddPartyMember(Member(3, "two"));  // an update marks nobody
    state->RemovePartyMember("one");
    EXPECT_THAT(social.calls, ElementsAre("PartyMark 2", "DropMark 1"));
    EXPECT_EQ(state->GetPartyMemberCount(), 1);

    state->m_effectWindowWords.partyWord = 1;
    state->m_effectWindowWords.partyName = "crew";
    // The remaining mark is dropped under id 3, because the update replaced the account id stored
    // for "two". Clearing the party also resets the party word and name in the effect window.
    state->ClearParty();
    EXPECT_THAT(social.calls, ElementsAre("PartyMark 2", "DropMark 1", "DropMark 3"));
    EXPECT_EQ(state->GetPartyMemberCount(), 0);
    EXPECT_EQ(state->m_effectWindowWords.partyWord, 0);
    EXPECT_EQ(state->m_effectWindowWords.partyName, "");
}

// Unknown keys give a record with valid 0 and an empty name, so callers can read the result
// without a null check. Names are compared with case, which is why "On" does not find "on". State
// 1 means offline: only one of the two members counts as online, and the second argument of
// IsPartyMember restricts the answer to those.
TEST_F(PartyListTest, GettersAnswerTheBlankRecordForUnknownKeys) {
    PartyMemberInfo off = Member(2, "off");
    off.state = 1;
    state->AddPartyMember(Member(1, "on"));
    state->AddPartyMember(off);
    for (const PartyMemberInfo& blank : {state->GetPartyMemberByAID(9), state->GetPartyMemberByName("On"),
                                         state->GetPartyMemberAt(2), state->GetPartyMemberAt(-1)}) {
        EXPECT_EQ(blank.valid, 0);
        EXPECT_EQ(blank.name, "");
    }
    EXPECT_EQ(state->GetPartyMemberAIDByName("off"), 2u);
    EXPECT_EQ(state->GetPartyMemberAIDByName("none"), 0u);
    EXPECT_EQ(state->GetOnlinePartyMemberCount(), 1);
    EXPECT_TRUE(state->IsPartyMember(2, false));
    EXPECT_FALSE(state->IsPartyMember(2, true));
    EXPECT_TRUE(state->IsPartyMember(1, true));

    state->SetPartyMemberRole(2, 0);
    state->SetPartyMemberJobLevel(2, 4008, 99);
    state->SetPartyMemberDead(2, 1);
    // No member has id 7, so this must be ignored without disturbing the others.
    state->SetPartyMemberDead(7, 1);
    const PartyMemberInfo m = state->GetPartyMemberByName("off");
    EXPECT_EQ(m.role, 0);
    EXPECT_EQ(m.job, 4008);
    EXPECT_EQ(m.baseLevel, 99);
    EXPECT_EQ(m.dead, 1);
}

// The character id decides identity: "bobby" arrives with id 200 and takes over the place of
// "bob", whose name is then unknown. IsFriendNameCI is looser than its plain counterpart and
// accepts "anl" for "ann", so its answer does not mean that the names are equal.
TEST_F(PartyListTest, FriendsAreKeyedByCharacterId) {
    state->AddFriend(Member(1, "ann", 100));
    state->AddFriend(Member(2, "bob", 200));
    state->AddFriend(Member(3, "bobby", 200));
    EXPECT_EQ(state->GetFriendCount(), 2);
    EXPECT_EQ(state->GetFriendAt(1).name, "bobby");
    EXPECT_EQ(state->GetFriendAt(1).colour, 0xFF007878u);
    EXPECT_EQ(state->GetFriendAt(2).valid, 0);
    EXPECT_TRUE(state->IsFriendName("bobby"));
    EXPECT_FALSE(state->IsFriendName("bob"));
    EXPECT_TRUE(state->IsFriendNameCI("anl"));
    EXPECT_FALSE(state->RemoveFriend(300));
    EXPECT_TRUE(state->RemoveFriend(100));
    EXPECT_EQ(state->GetFriendCount(), 1);
}

// A new name just redraws window 34. An empty one removes the friend, reporting account and
// character id before the redraw, and an unknown id does neither.
TEST_F(PartyListTest, AnEmptyFriendNameDeletesTheFriend) {
    state->AddFriend(Member(1, "ann", 100));
    state->AddFriend(Member(2, "bob", 200));
    state->UpdateFriendState(100, "anna");
    state->UpdateFriendState(200, "");
    state->UpdateFriendState(999, "");
    EXPECT_EQ(state->GetFriendCount(), 1);
    EXPECT_EQ(state->GetFriendAt(0).name, "anna");
    EXPECT_THAT(social.calls, ElementsAre("Invalidate 34", "DeleteFriend 2/200", "Invalidate 34"));
}

TEST_F(PartyListTest, FriendNoticesFollowTheLoginSwitch) {
    // The loop counts from 0, so the two notice texts land at indexes 1041 and 1042, and the
    // filler lines only keep the numbering right. Each entry ends with "#".
    dir_.Write("data/msgStringTable.txt", [] {
        std::string file;
        for (int n = 0; n < 1043; ++n)
            file += n == 1041 ? "%s is here#\n" : n == 1042 ? "%s left#\n" : "x#\n";
        return file;
    }());
    LoadMsgStringTable(1);
    std::vector<std::pair<std::string, uint32_t>> lines;
    tal::SetChatLineHandler([&](const std::string& text, uint32_t colour) { lines.emplace_back(text, colour); });
    state->AddFriend(Member(1, "ann", 100));
    state->AddFriend(Member(2, "", 200));
    social.playerNames[200] = "bob";

    // Account and character id must both match, so account 1 with character 200 is refused. The
    // next call stores 0x101 as state 1 but prints nothing, as loginNotice is not yet set.
    EXPECT_FALSE(state->SetFriendOnline(1, 200, 0));
    EXPECT_TRUE(state->SetFriendOnline(1, 100, 0x101));
    EXPECT_EQ(state->GetFriendAt(0).state, 1);
    EXPECT_THAT(lines, IsEmpty());

    state->m_partyLists.loginNotice = 1;
    EXPECT_TRUE(state->SetFriendOnline(2, 200, 0));
    EXPECT_EQ(state->GetFriendAt(1).name, "");  // no game mode: the dictionary is not asked
    social.gameMode = true;
    EXPECT_TRUE(state->SetFriendOnline(2, 200, 0));
    EXPECT_TRUE(state->SetFriendOnline(1, 100, 1));
    EXPECT_EQ(state->GetFriendAt(1).name, "bob");
    // Three changes were made with the switch on, so three lines came out. The first belongs to
    // the friend whose name was still empty; state 0 prints the arrival text and state 1 the
    // departure text.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], std::make_pair(std::string("bob is here"), 0xFFFF00u));
    EXPECT_EQ(lines[2].first, "ann left");

    std::remove("data/msgStringTable.txt");
    LoadMsgStringTable(0);
}

// Despite their names, both calls send message 23 to window 34. Only RefreshCartWindow also
// rebuilds the small party windows, and it does so after the message.
TEST_F(PartyListTest, MessengerRefreshRebuildsTheSmallPartyWindowsToo) {
    state->RefreshCartWindow2();
    state->RefreshCartWindow();
    EXPECT_THAT(social.calls, ElementsAre("WindowMsg 34:23", "WindowMsg 34:23", "RebuildMiniParty"));
}

// Account and character ids have separate lookups, so 500 is unknown to the first.
// IsGuildMemberName accepts "lIse" for "Ilse", but the variant that includes the master compares
// exactly. "Boss" is found through masterName alone, without being in the member list.
TEST_F(PartyListTest, GuildNamesComeFromTheRoster) {
    GuildRoster& roster = GetGuildRoster();
    GuildMemberInfo m;
    m.accountId = 5;
    m.characterId = 500;
    m.name = "Ilse";
    roster.AddMember(m);
    roster.masterName = "Boss";
    EXPECT_TRUE(state->IsInGuildMemberList(5));
    EXPECT_FALSE(state->IsInGuildMemberList(500));
    EXPECT_TRUE(state->IsInGuildMemberListByChar(500));
    EXPECT_TRUE(state->IsGuildMemberName("lIse"));
    EXPECT_FALSE(state->IsGuildMemberOrMasterName("lIse"));
    EXPECT_TRUE(state->IsGuildMemberOrMasterName("Ilse"));
    EXPECT_TRUE(state->IsGuildMemberOrMasterName("Boss"));
}

}  // namespace
