// The party windows' requests as the server reads them: leaving hands the
// leadership to a member on the same map first, refuses while the online
// members are all elsewhere, and asks first when nobody else is on line;
// expelling is the leader's; the new leader and a friend's removal carry
// their ids.
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/QueuedConnection.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <vector>

namespace party_window_requests_test {

// Answers every modal box with the answer it holds.
class AnsweringMode : public CMode {
public:
    // The answer is set again at each update, so a box that keeps the current mode running while
    // it waits closes without a user.
    void OnUpdate() override { UIWindowMgr::GetInstance().SetModalResult(answer); }
    // In the cases below 172 is the yes that leaves and 173 the no that stays.
    int answer = 173;
};

using Bytes = std::vector<uint8_t>;

// The character id is the account id plus 1000, so 3003 goes with 4003 and a packet carrying the
// wrong one of the two would show. A `state` of 0 is on line, and a `role` of 0 is the leader.
PartyMemberInfo Member(uint32_t aid, const char* name, const char* map, int32_t state, int32_t role) {
    PartyMemberInfo m;
    m.valid = 1;
    m.accountId = aid;
    m.characterId = aid + 1000;
    m.name = name;
    m.mapName = map;
    m.state = state;
    m.role = role;
    return m;
}

class CGameModePartyWindowRequestsTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override {
        Reset();
        UIWindowMgr::ResetInstance();
    }
    static void Reset() {
        CGameState& state = GetGameState();
        state.m_partyLists.party.clear();
        state.m_effectWindowWords.partyWord = 0;
        state.m_identity.accountId = 0;
    }
    // The queue keeps growing over a test, so only the bytes added by this message are returned;
    // an empty result means it sent nothing.
    Bytes Send(int message, intptr_t a = 0, intptr_t b = 0) {
        const size_t before = queued.Sent().size();
        asMode.SendMsg(message, a, b, 0, 0);
        const Bytes all = queued.Sent();
        return Bytes(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    }
    // Adds the player as account 2001 on mossgate.gat, then the others in their given order. The
    // lead is recorded both in the role and in the party word, and the two must agree. It appends,
    // so call Reset before building another party.
    void Party(bool lead, std::vector<PartyMemberInfo> others) {
        CGameState& state = GetGameState();
        state.m_identity.accountId = 2001;
        state.m_partyLists.party.push_back(Member(2001, "Mirelda", "mossgate.gat", 0, lead ? 0 : 1));
        for (PartyMemberInfo& m : others) state.m_partyLists.party.push_back(std::move(m));
        state.m_effectWindowWords.partyWord = lead ? 1 : 0;
    }

    tal::test::QueuedConnection queued;
    CGameMode mode{queued.connection};
    CMode& asMode = mode;
};

TEST_F(CGameModePartyWindowRequestsTest, LeavingHandsOverOnlyToAMemberOnTheSameMap) {
    // The mode's map name ends in .rsw and the members' in .gat, so the same map has to be
    // recognised across different endings.
    mode.mapName = "mossgate.rsw";
    struct Case {
        const char* what;
        bool lead;
        std::vector<PartyMemberInfo> others;
        Bytes sent;
        int answer = 173;
    };
    // In the first row Corvath is on the map but not on line, and Tessaly is on line but
    // elsewhere, so the lead goes to Oruna. Her id 3003 is 0x0BBB, sent as BB 0B 00 00 behind DA
    // 07, and the leave request 00 01 must come after it.
    const std::vector<Case> cases = {
        {"the first online member on the map leads, then the leader leaves", true,
         {Member(3001, "Corvath", "mossgate.gat", 1, 1), Member(3002, "Tessaly", "fernwick.gat", 0, 1),
          Member(3003, "Oruna", "mossgate.gat", 0, 1)},
         {0xDA, 0x07, 0xBB, 0x0B, 0, 0, 0x00, 0x01}},
        {"online members all elsewhere: nothing goes", true, {Member(3002, "Tessaly", "fernwick.gat", 0, 1)}, {}},
        {"a member leaves at once", false, {Member(3003, "Oruna", "mossgate.gat", 0, 0)}, {0x00, 0x01}},
        {"nobody else on line: asked, and yes leaves", true, {Member(3001, "Corvath", "mossgate.gat", 1, 1)},
         {0x00, 0x01}, 172},
        {"nobody else on line: asked, and no stays", true, {Member(3001, "Corvath", "mossgate.gat", 1, 1)}, {}, 173},
    };
    AnsweringMode answering;
    // The boxes take their answer from the current mode, so this one has to be in place before the
    // first request.
    GetModeMgr().SetCurMode(&answering, 1);
    for (const Case& c : cases) {
        Reset();
        Party(c.lead, c.others);
        answering.answer = c.answer;
        EXPECT_EQ(Send(61), c.sent) << c.what;
    }
    // `answering` is a local, so the manager must let go of it before the test returns.
    GetModeMgr().SetCurMode(nullptr, 0);
}

TEST_F(CGameModePartyWindowRequestsTest, ExpelIsTheLeadersAndIdsGoOutWhole) {
    Party(false, {Member(3003, "Oruna", "mossgate.gat", 0, 0)});
    char name[] = "Oruna";  // on the stack: an address above 4 GB must arrive whole
    EXPECT_EQ(Send(62, reinterpret_cast<intptr_t>(name)), Bytes{}) << "only the leader expels";
    Reset();
    Party(true, {Member(3003, "Oruna", "mossgate.gat", 0, 1)});
    // Two bytes of id, account 3003 in four, and the name filled with zeros to 24 make the 30
    // bytes.
    Bytes expel = {0x03, 0x01, 0xBB, 0x0B, 0, 0, 'O', 'r', 'u', 'n', 'a'};
    expel.resize(30, 0);
    EXPECT_EQ(Send(62, reinterpret_cast<intptr_t>(name)), expel);
    // The top bit of this id is set, so it shows that all four bytes survive as they are.
    EXPECT_EQ(Send(260, 0x80000005), (Bytes{0xDA, 0x07, 0x05, 0, 0, 0x80}));
    EXPECT_EQ(Send(176, 0x01020304, 0x0A0B0C0D), (Bytes{0x03, 0x02, 4, 3, 2, 1, 0x0D, 0x0C, 0x0B, 0x0A}));
}

}  // namespace party_window_requests_test
