// The packets that refresh the party windows, through the game mode's
// dispatch: a member's HP reaches the member's mini window, the new leader
// changes the roles, the friend packets keep the friend list; short and
// garbage forms are refused without harm.
#include "ShortPacketCheck.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/QueuedConnection.h"
#include "ui/framework/MiniPartySlotWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <vector>

namespace party_window_packets_test {

using Bytes = std::vector<uint8_t>;

// Sends hand-built packets for member HP, the party leader and the friend list through a plain
// game mode, then checks the global game state or a probe window placed in the window manager.
// Party members are put straight into the state, because the handlers look them up there. Since
// that state outlives a test, the fixture resets the party, the key values and the leader word
// both before and after, while the friend test clears its own list.
Bytes Hp(uint32_t aid, int32_t hp, int32_t maxHp) {
    tal::ByteWriter w;
    w.U16(0x080E);
    w.U32(aid);
    w.I32(hp);
    w.I32(maxHp);
    return w.Bytes();
}

// Stands in the manager as a real mini party window and still runs the base behaviour, but notes
// message 6 first.
class HpProbe : public tal::ui::MiniPartySlotWindow {
public:
    int SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        // Other messages are left out, so the size of the list counts HP updates and nothing else.
        if (msg == 6) seen.push_back({a, b, c, d});
        return MiniPartySlotWindow::SendMsg(sender, msg, a, b, c, d);
    }
    std::vector<std::vector<intptr_t>> seen;
};

class PartyWindowPacketsTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override {
        // The icon windows go first, while the manager holding them still exists; the manager
        // itself is reset last.
        UIWindowMgr::GetInstance().RemoveAllIconWindows();
        Reset();
        UIWindowMgr::ResetInstance();
    }
    static void Reset() {
        CGameState& state = GetGameState();
        state.m_partyLists.party.clear();
        state.ClearKeyValues();
        state.m_effectWindowWords.partyWord = 0;
    }
    static PartyMemberInfo Member(uint32_t aid, const char* name, int32_t role) {
        PartyMemberInfo m;
        m.valid = 1;
        m.accountId = aid;
        m.name = name;
        m.role = role;
        return m;
    }
    bool Dispatch(const Bytes& packet) { return mode.DispatchPacket(packet.data(), static_cast<int>(packet.size())); }

    // Declared before the mode, which takes this connection in its initializer.
    tal::test::QueuedConnection queued;
    CGameMode mode{queued.connection};
};

TEST_F(PartyWindowPacketsTest, HpReachesOnlyAPartyMembersWindowAndOnlyWhenItFits) {
    CGameState& state = GetGameState();
    state.m_partyLists.party.push_back(Member(3003, "Oruna", 1));
    // The test does not delete the probe: it is handed to the window manager, and TearDown has the
    // icon windows removed.
    auto* probe = new HpProbe;
    // The party list and the window hold separate copies of the member, and both need the account
    // id for an update to arrive.
    probe->member = Member(3003, "Oruna", 1);
    UIWindowMgr::GetInstance().AddIconWindow(probe);
    // The expected count is a running total, so a packet whose values are rejected repeats the
    // number before it. Such a packet still dispatches as true. Zero HP is a valid update. In the
    // 16-bit form the bytes BB 0B 00 00 are account 3003, 2C 01 is 300 and 84 03 is 900.
    const struct {
        const char* what;
        Bytes packet;
        size_t seen;
    } cases[] = {
        {"a member's HP", Hp(3003, 410, 900), 1},
        {"someone outside the party", Hp(4004, 410, 900), 1},
        {"more HP than the maximum", Hp(3003, 950, 900), 1},
        {"a negative maximum", Hp(3003, 0, -1), 1},
        {"the member dying", Hp(3003, 0, 900), 2},
        {"the 16-bit form", Bytes{0x06, 0x01, 0xBB, 0x0B, 0, 0, 0x2C, 0x01, 0x84, 0x03}, 3},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Dispatch(c.packet)) << c.what;
        EXPECT_EQ(probe->seen.size(), c.seen) << c.what;
    }
    EXPECT_EQ(probe->seen[0], (std::vector<intptr_t>{34, 3003, 410, 900}));
    EXPECT_EQ(probe->seen[2], (std::vector<intptr_t>{34, 3003, 300, 900}));
}

TEST_F(PartyWindowPacketsTest, TheNewLeaderChangesTheRoles) {
    CGameState& state = GetGameState();
    state.m_identity.accountId = 2001;
    state.m_partyLists.party.push_back(Member(2001, "Mirelda", 1));
    state.m_partyLists.party.push_back(Member(3003, "Oruna", 0));
    tal::ByteWriter leader;
    leader.U16(0x07FC);
    // The old leader's id comes first and the new leader's second. Member 3003 goes from role 0 to
    // 1 and 2001 from 1 to 0; as 2001 is the player, the leader word becomes 1.
    leader.U32(3003);
    leader.U32(2001);
    ASSERT_TRUE(Dispatch(leader.Bytes()));
    EXPECT_EQ(state.GetPartyMemberByAID(2001).role, 0);
    EXPECT_EQ(state.GetPartyMemberByAID(3003).role, 1);
    EXPECT_EQ(state.m_effectWindowWords.partyWord, 1);
}

TEST_F(PartyWindowPacketsTest, TheFriendPacketsKeepTheFriendList) {
    CGameState& state = GetGameState();
    // Reset does not touch the friend list, so it is emptied here and again at the end.
    state.ClearFriends();
    auto record = [](tal::ByteWriter& w, uint32_t aid, const char* name) {
        w.U32(aid);
        // The second id is the account id plus 1000, which is why the later packets for 4005 and
        // 4004 carry 5005 and 5004. A record is 4+4+24 = 32 bytes.
        w.U32(aid + 1000);
        w.FixedString(name, 24);
    };
    tal::ByteWriter list;
    list.U16(0x0201);
    // The length is 4+64+5 = 73, and the five odd bytes are the U32 and U8 written after the two
    // full records.
    list.U16(4 + 32 * 2 + 5);  // a cut third record is left out
    record(list, 4004, "Halvard");
    record(list, 4005, "Brisa");
    list.U32(4006);
    list.U8(0);
    ASSERT_TRUE(Dispatch(list.Bytes()));
    ASSERT_EQ(state.GetFriendCount(), 2);
    EXPECT_EQ(state.GetFriendAt(1).name, "Brisa");
    EXPECT_EQ(state.GetFriendAt(1).state, 1) << "listed friends start away";

    tal::ByteWriter online;
    online.U16(0x0206);
    online.U32(4005);
    online.U32(5005);
    // The value 0 here turns the friend's state from 1 to 0.
    online.U8(0);
    online.FixedString("Brisa", 24);
    ASSERT_TRUE(Dispatch(online.Bytes()));
    EXPECT_EQ(state.GetFriendAt(1).state, 0);

    tal::ByteWriter added;
    added.U16(0x0209);
    // Result 0 adds the friend, who starts with state 0, unlike friends from the list. Any record
    // follows the result in both outcomes, so the refusal below is a full packet too.
    added.U16(0);
    record(added, 4007, "Quillan");
    ASSERT_TRUE(Dispatch(added.Bytes()));
    ASSERT_EQ(state.GetFriendCount(), 3);
    EXPECT_EQ(state.GetFriendAt(2).state, 0);
    tal::ByteWriter refused;
    refused.U16(0x0209);
    refused.U16(1);
    record(refused, 4008, "Morrow");
    ASSERT_TRUE(Dispatch(refused.Bytes()));
    EXPECT_EQ(state.GetFriendCount(), 3) << "a refusal adds nobody";

    tal::ByteWriter removed;
    removed.U16(0x020A);
    removed.U32(4004);
    removed.U32(5004);
    ASSERT_TRUE(Dispatch(removed.Bytes()));
    ASSERT_EQ(state.GetFriendCount(), 2);
    // Removing 4004 moves the remaining friends up, so Brisa is now at index 0.
    EXPECT_EQ(state.GetFriendAt(0).name, "Brisa");
    state.ClearFriends();
}

TEST_F(PartyWindowPacketsTest, ShortAndGarbagePacketsAreRefused) {
    // The minimum for 0x0201 is its header alone, because a list may hold no records; 0x0209 needs
    // 4 bytes plus one 32-byte record.
    const struct {
        uint16_t id;
        int minimum;
    } cases[] = {{0x080E, 14}, {0x0106, 10}, {0x0105, 31}, {0x07FC, 10}, {0x0201, 4}, {0x0206, 35}, {0x0209, 36}, {0x020A, 10}};
    for (const auto& c : cases) tal::test::ExpectShortPacketsDropped(mode, c.id, c.minimum, 41);
}

}  // namespace party_window_packets_test
