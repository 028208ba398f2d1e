// The party requests byte for byte, the checks before them, and the pace of
// emotion requests.
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/QueuedConnection.h"
#include "network/CPacketLengthTable.h"
#include "platform/Clock.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace party_requests_test {

using tal::test::QueuedConnection;

// Sends party and emotion messages to a game mode and compares the bytes queued on its connection,
// padding included. Time is this variable, read through FakeNow once SetUp has installed it, so a
// test lets time pass by adding to it. It is not set back between tests; each builds its own mode,
// so only the differences within a test count. The party itself lives in the shared game state,
// which Reset clears before and after each test.
uint32_t g_now = 100000;
uint32_t FakeNow() { return g_now; }

// Lays out `head`, then `text` filled up with zeros or cut to exactly `field` bytes, then `tail`.
// The text "ab" in a field of 4 becomes 61 62 00 00.
std::vector<uint8_t> Bytes(std::initializer_list<int> head, const std::string& text, size_t field,
                           std::initializer_list<int> tail) {
    std::vector<uint8_t> out(head.begin(), head.end());
    for (size_t i = 0; i < field; ++i) out.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

class CGameModePartyRequestsTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIWindowMgr::ResetInstance();
        tal::platform::SetClockSource(FakeNow);
        Reset();
    }
    void TearDown() override {
        Reset();
        // Takes FakeNow out again so that later suites do not run on a clock that stands still.
        tal::platform::SetClockSource(nullptr);
        UIWindowMgr::ResetInstance();
        GetModeMgr() = CModeMgr();
    }
    // The stored name, the members and the forbidden mark each change what a request does, so one
    // left over from another test would alter the result.
    static void Reset() {
        CGameState& state = GetGameState();
        state.ClearParty();
        state.m_effectWindowWords.partyWord = 0;
        state.m_effectWindowWords.partyName.clear();
        state.m_partyLists.partyForbidden = 0;
    }
    // Yields a bare address, so the string must live until the message has been handled. A
    // temporary made in the same call lasts just long enough.
    static int64_t Text(const std::string& s) { return reinterpret_cast<intptr_t>(s.c_str()); }
    // As the windows ask: through the current mode, whose arguments carry pointers.
    static void Send(CGameMode& mode, int msg, int64_t a, int64_t b = 0, int64_t c = 0) {
        static_cast<CMode&>(mode).SendMsg(msg, static_cast<intptr_t>(a), static_cast<intptr_t>(b),
                                          static_cast<intptr_t>(c), 0);
    }
};

TEST_F(CGameModePartyRequestsTest, TheRequestsAreSentByteForByte) {
    const std::string name = "Mirelda";
    const std::string party = "Lantern Band";
    // For 259 the first argument goes out as four bytes and the other two as one byte each: 2, 1,
    // 1 becomes 02 00 00 00 01 01. For 168 the last two arguments follow the name as 1, 0.
    const struct {
        int msg;
        int64_t a, b, c;
        std::vector<uint8_t> packet;
    } cases[] = {
        {59, Text(name), 0, 0, Bytes({0xC4, 0x02}, name, 24, {})},
        {168, 0, 1, 0, Bytes({0xE8, 0x01}, party, 24, {1, 0})},
        {259, 1, 0, 1, {0xD7, 0x07, 1, 0, 0, 0, 0, 1}},
        {259, 2, 1, 1, {0xD7, 0x07, 2, 0, 0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.msg);
        // Message 168 has no name among its arguments; the one in its packet is this stored name.
        GetGameState().m_effectWindowWords.partyName = party;
        // A new queue for each row, so Sent() holds that row's packet alone.
        QueuedConnection queued;
        CGameMode mode(queued.connection);
        Send(mode, c.msg, c.a, c.b, c.c);
        EXPECT_EQ(queued.Sent(), c.packet);
        // The id is read back low byte first, so D7 07 looks up 0x07D7, whose length in the table
        // must be the 8 bytes sent.
        const auto [kind, size] = PacketLengthTable().Find(c.packet[0] | (c.packet[1] << 8));
        EXPECT_EQ(size, static_cast<int>(c.packet.size()));
        (void)kind;
    }
}

TEST_F(CGameModePartyRequestsTest, AnInvitedNameMustFitItsField) {
    // The field has 24 bytes and needs one for the closing zero. So 23 letters are the most that
    // go out, and 24 are refused, not cut.
    const std::string fits(23, 'a'), tooLong(24, 'b');
    QueuedConnection queued;
    CGameMode mode(queued.connection);
    Send(mode, 59, Text(tooLong));
    EXPECT_TRUE(queued.Sent().empty());
    Send(mode, 59, Text(fits));
    EXPECT_EQ(queued.Sent(), Bytes({0xC4, 0x02}, fits, 24, {}));
}

TEST_F(CGameModePartyRequestsTest, AFullServerPartyNameKeepsItsTerminator) {
    // Unlike an invited name, a stored party name of 24 letters is not refused: it loses its last
    // letter and the field ends in a zero.
    GetGameState().m_effectWindowWords.partyName = std::string(24, 'p');
    QueuedConnection queued;
    CGameMode mode(queued.connection);
    Send(mode, 168, 0, 0, 0);
    EXPECT_EQ(queued.Sent(), Bytes({0xE8, 0x01}, std::string(23, 'p'), 24, {0, 0}));
}

TEST_F(CGameModePartyRequestsTest, AFormingNameIsStoredOnlyWhereAPartyMayBeFormed) {
    CGameState& state = GetGameState();
    QueuedConnection queued;
    CGameMode mode(queued.connection);
    const std::string name = "Lantern Band";

    state.m_partyLists.partyForbidden = 1;
    Send(mode, 285, Text(name));
    EXPECT_EQ(state.m_effectWindowWords.partyName, "");
    // Each obstacle is lifted before the next is set up, so that each refusal has a single cause.
    state.m_partyLists.partyForbidden = 0;

    PartyMemberInfo member;
    member.valid = 1;
    member.name = "Mirelda";
    state.AddPartyMember(member);
    Send(mode, 285, Text(name));
    EXPECT_EQ(state.m_effectWindowWords.partyName, "") << "already in a party";
    state.ClearParty();

    Send(mode, 285, Text(name));
    EXPECT_EQ(state.m_effectWindowWords.partyName, name);
    // A refused name leaves the stored one as it was and does not empty it.
    Send(mode, 58, Text("Other#Band"));
    EXPECT_EQ(state.m_effectWindowWords.partyName, name) << "refused";
    EXPECT_TRUE(queued.Sent().empty()) << "storing a name sends nothing";
}

TEST_F(CGameModePartyRequestsTest, EmotionsGoOneAtATimeAndNotTooOften) {
    QueuedConnection queued;
    CGameMode mode(queued.connection);
    // An emotion request is three bytes long, so the size divided by three counts them.
    auto sentCount = [&] { return queued.Sent().size() / 3; };
    Send(mode, 31, 93);
    EXPECT_EQ(sentCount(), 0u) << "no emotion 93";
    Send(mode, 31, 92);
    ASSERT_EQ(sentCount(), 1u);
    EXPECT_EQ(queued.Sent(), (std::vector<uint8_t>{0xBF, 0x00, 92}));
    // 5,000 ms is well past the pause between emotions, so only the pending one can hold this
    // request back.
    g_now += 5000;
    Send(mode, 31, 1);
    EXPECT_EQ(sentCount(), 1u) << "the first is still pending";
    // Message 33 ends the pending emotion, which leaves the pause as the only limit.
    Send(mode, 33, 0);
    g_now += 5000;
    Send(mode, 31, 1);
    EXPECT_EQ(sentCount(), 2u);
    Send(mode, 33, 0);
    g_now += 2500;
    Send(mode, 31, 2);
    EXPECT_EQ(sentCount(), 2u) << "2,500 ms is not more than 2,500 ms";
    // Now 2,501 ms have passed since the last emotion sent. The attempt refused a millisecond ago
    // must not have restarted the pause, or this one would fail too.
    g_now += 1;
    Send(mode, 31, 2);
    EXPECT_EQ(sentCount(), 3u);
}

// An emotion the server never showed (refused, or lost with the old map)
// blocks the next only until the next map is entered.
TEST_F(CGameModePartyRequestsTest, AMapEntryEndsAPendingEmotion) {
    QueuedConnection queued;
    CGameMode mode(queued.connection);
    Send(mode, 31, 5);
    ASSERT_EQ(mode.emotionPending, 1);
    // Long past the pause, so the refusal that follows comes from the pending mark alone.
    g_now += 10000;
    Send(mode, 31, 6);
    EXPECT_EQ(queued.Sent().size(), 3u);
    // The map entry has to clear the mark by itself, as no message 33 is sent here.
    mode.EnterWorldPanels();
    Send(mode, 31, 6);
    EXPECT_EQ(queued.Sent(), (std::vector<uint8_t>{0xBF, 0x00, 5, 0xBF, 0x00, 6}));
}

}  // namespace party_requests_test
