// The packets that bring character names and name cards, through the game
// mode's dispatch, and their short and garbage forms.
#include "ShortPacketCheck.h"
#include "contents/names/CPlayerNameDictionary.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "mode/game/CGameMode.h"
#include "mode/game/QueuedConnection.h"
#include "mode/login/LoginSession.h"
#include "script/MsgStr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Sends name and name card packets through the game mode's dispatch and checks the two stores they
// fill: the global name dictionary, keyed by character id, and the mode's card holder, keyed by
// actor id. Looking up an unknown entry queues a request, and StepNameRequests sends the queued
// ones through the recorded connection. The dictionary is shared by the whole process, so the
// fixture clears it around a test. Tests that touch the game state host or the login session put
// those back themselves.
Bytes NamePacket(uint16_t id, uint32_t who, const std::string& name) {
    tal::ByteWriter w;
    w.U16(id);
    w.U32(who);
    w.FixedString(name, 24);
    return w.Bytes();
}

// The result decides what is kept: 3 stores the name, 4 stores message 581 in its place, and 1
// stores nothing. The size is 2 + 2 + 4 + 24 = 32 bytes.
Bytes NameLookup(uint16_t result, uint32_t characterId, const std::string& name) {
    tal::ByteWriter w;
    w.U16(0x0AF7);
    w.U16(result);
    w.U32(characterId);
    w.FixedString(name, 24);
    return w.Bytes();
}

// The texts go out in the order name, suffix, second line and its tag. A whole packet needs four
// of them, 2 + 4 + 4 * 24 = 102 bytes; the function itself does not check the count.
Bytes FullCard(uint32_t actorId, const std::vector<std::string>& texts) {
    tal::ByteWriter w;
    w.U16(0x0195);
    w.U32(actorId);
    for (const std::string& text : texts) w.FixedString(text, 24);
    return w.Bytes();
}

Bytes GroupCard(uint32_t actorId, int32_t icon, const std::string& name, const std::string& topLine) {
    tal::ByteWriter w;
    w.U16(0x0ADF);
    w.U32(actorId);
    w.I32(icon);
    w.FixedString(name, 24);
    w.FixedString(topLine, 24);
    return w.Bytes();
}

class NameCardPacketsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected placeholder is read with MsgStr, so the message table is loaded before a
        // test runs.
        LoadMsgStringTable(0);
        CPlayerNameDictionary::GetInstance().ClearAll();
    }
    void TearDown() override { CPlayerNameDictionary::GetInstance().ClearAll(); }
    bool Dispatch(const Bytes& packet) { return mode.DispatchPacket(packet.data(), static_cast<int>(packet.size())); }

    // Declared before the mode, whose constructor takes its connection: members are built in this
    // order and destroyed in reverse.
    tal::test::QueuedConnection queued;
    CGameMode mode{queued.connection};
};

TEST_F(NameCardPacketsTest, NamesByCharacterIdReachTheDictionary) {
    CPlayerNameDictionary& names = CPlayerNameDictionary::GetInstance();
    // Fills the name field to its last byte. In 0x0194 the packet ends there too, so the reader
    // must stop at the field's width and not look for a zero.
    const std::string full24(24, 'w');
    struct Case {
        const char* what;
        Bytes packet;
        uint32_t id;
        bool stored;
        std::string name;
    };
    // The ids differ from row to row, so no row can pass on a name an earlier one stored.
    const Case cases[] = {
        {"0x0194", NamePacket(0x0194, 150101, "Corvath"), 150101, true, "Corvath"},
        {"0x0194 of 24 bytes without a terminator", NamePacket(0x0194, 150102, full24), 150102, true, full24},
        {"0x0AF7 found", NameLookup(3, 150103, "Brindle"), 150103, true, "Brindle"},
        {"0x0AF7 unknown keeps the placeholder", NameLookup(4, 150104, "ignored"), 150104, true, MsgStr(581)},
        {"0x0AF7 another result", NameLookup(1, 150105, "Orrin"), 150105, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Dispatch(c.packet));
        EXPECT_EQ(names.HasName(c.id), c.stored);
        if (c.stored) {
            EXPECT_EQ(names.GetName(c.id), c.name);
        }
    }
    EXPECT_EQ(names.PendingCount(), 0u) << "a stored placeholder is not asked for again";
}

// A chat line that shows a made item waits for its maker's name: the name
// answers hand it on to the chat windows, once.
TEST_F(NameCardPacketsTest, AnAwaitedMakersNameReachesTheChatWindows) {
    // Reports window 1 alone as open and writes down what it is sent as "window message text", or
    // "all message text" for the manager, so that order and repeats show in one list.
    struct ChatHost : tal::GameStateHost {
        bool IsWindowOpen(int windowId) override { return windowId == 1; }
        void SendWindowText(int windowId, int message, const std::string& text) override {
            seen.push_back(std::to_string(windowId) + " " + std::to_string(message) + " " + text);
        }
        void SendManagerText(int message, const std::string& text) override {
            seen.push_back("all " + std::to_string(message) + " " + text);
        }
        std::vector<std::string> seen;
    } host;
    tal::SetGameStateHost(&host);
    CGameState& state = GetGameState();
    state.AddPendingNameId(150201);
    state.AddPendingNameId(150202);
    ASSERT_TRUE(Dispatch(NamePacket(0x0194, 150203, "Quillon")));
    EXPECT_TRUE(host.seen.empty()) << "nobody waits for that one";
    ASSERT_TRUE(Dispatch(NamePacket(0x0194, 150201, "Marrowby")));
    // The first answer took 150201 off the waiting list, so this repeat adds no lines: two awaited
    // names give four lines, one to the open chat window and one to the manager for each.
    ASSERT_TRUE(Dispatch(NamePacket(0x0194, 150201, "Marrowby")));
    ASSERT_TRUE(Dispatch(NameLookup(3, 150202, "Ysolde")));
    tal::SetGameStateHost(nullptr);
    EXPECT_EQ(host.seen, (std::vector<std::string>{"1 154 Marrowby", "all 154 Marrowby", "1 154 Ysolde",
                                                   "all 154 Ysolde"}));
    EXPECT_TRUE(state.m_noticeState.pendingNameIds.empty());
}

TEST_F(NameCardPacketsTest, CardPacketsFillTheHolder) {
    ASSERT_TRUE(Dispatch(FullCard(2100001, {"Orla", "Lantern", "Ford", "Elder"})));
    ASSERT_TRUE(Dispatch(GroupCard(2100002, 12, "Tamsin", "Hall of reeds")));
    ASSERT_TRUE(Dispatch(NamePacket(0x0095, 2100003, "Fen keeper")));

    const CActorNameCard& full = mode.actorNameCards.GetCard(2100001);
    EXPECT_EQ(full.isComplete, 1);
    EXPECT_EQ(full.name, "Orla");
    EXPECT_EQ(full.nameSuffix, "Lantern");
    EXPECT_EQ(full.secondLine, "Ford");
    EXPECT_EQ(full.secondLineTag, "Elder");
    // The full card packet carries no title, top line or icon, so these stay empty or zero.
    EXPECT_EQ(full.title, "");
    EXPECT_EQ(full.topLine, "");
    EXPECT_EQ(full.groupIconId, 0);

    const CActorNameCard& group = mode.actorNameCards.GetCard(2100002);
    EXPECT_EQ(group.isComplete, 1);
    EXPECT_EQ(group.name, "Tamsin");
    EXPECT_EQ(group.topLine, "Hall of reeds");
    EXPECT_EQ(group.nameSuffix, "");
    EXPECT_EQ(group.groupIconId, 12);

    EXPECT_EQ(mode.actorNameCards.GetName(2100003), "Fen keeper");
    EXPECT_EQ(mode.actorNameCards.GetCard(2100003).isComplete, 0) << "a name alone is no whole card";
    // Looking up the incomplete card queued a request for it; the two complete cards queued none.
    EXPECT_EQ(mode.actorNameCards.PendingCount(), 1u);
}

TEST_F(NameCardPacketsTest, ShortAndGarbagePacketsAreDropped) {
    struct Case {
        uint16_t id;
        int minimum;
    };
    for (const Case c : {Case{0x0194, 30}, Case{0x0AF7, 32}, Case{0x0195, 102}, Case{0x0ADF, 58}, Case{0x0095, 30},
                         Case{0x0AC7, 156}})
        tal::test::ExpectShortPacketsDropped(mode, c.id, c.minimum, 23);
    // Arbitrary bytes can still form a valid card under some id. Three of the ids above write
    // cards, 0x0195, 0x0ADF and 0x0095, hence the bound of 3.
    EXPECT_LE(mode.actorNameCards.Size(), 3u);
}

// A move to another map server empties the cards; with a map it hands the
// new server's address to the login hand-over.
TEST_F(NameCardPacketsTest, AMoveToAnotherMapServerEmptiesTheCards) {
    struct Case {
        std::string map;
        bool moves;
    };
    tal::LoginSession& session = tal::GetLoginSession();
    // A copy, not a reference: the move writes into the shared session, so both rows start from
    // this copy and the end of the test puts it back.
    const tal::LoginSession kept = session;
    for (const Case& c : {Case{"", false}, Case{"reedmoor_02.gat", true}}) {
        session = kept;
        mode.actorNameCards.SetCard(2100001, "Orla", "", "", "", "", "", 0);
        // Set again for each row, because a move with a map sets it to 0.
        mode.m_isRunning = 1;
        tal::ByteWriter w;
        w.U16(0x0AC7);
        w.FixedString(c.map, 16);
        w.U16(71);
        w.U16(18);
        w.U32(0x7F000001);
        w.U16(5133);
        // The fields so far take 2 + 16 + 2 + 2 + 4 + 2 = 28 bytes, and the 128 filler bytes bring
        // the packet to its 156.
        w.Raw(std::string(128, 'z'));
        ASSERT_EQ(w.Bytes().size(), 156u);
        ASSERT_TRUE(Dispatch(w.Bytes()));
        EXPECT_EQ(mode.actorNameCards.Size(), 0u) << c.map;
        EXPECT_EQ(mode.m_isRunning, c.moves ? 0 : 1) << c.map;
        if (!c.moves) continue;
        EXPECT_EQ(session.mapServer.ip, "127.0.0.1");
        EXPECT_EQ(session.mapServer.port, 5133);
        // The name is kept without its ".gat" ending.
        EXPECT_EQ(session.mapName, "reedmoor_02");
        EXPECT_EQ(session.startX, 71);
        EXPECT_EQ(session.startY, 18);
    }
    session = kept;
}

// The frame sends the dictionary's request before the holder's, one of each.
TEST_F(NameCardPacketsTest, OneNameAndOneCardRequestPerFrameInThatOrder) {
    // A new instance keeps requests left by earlier tests of the process out of the bytes counted
    // below.
    CPlayerNameDictionary::DestroyInstance();
    ASSERT_TRUE(CPlayerNameDictionary::CreateInstance());
    CPlayerNameDictionary::GetInstance().ClearAll();
    // The lookups are made for their side effect of queuing requests. Two of each kind are needed
    // to show that one frame sends one of each and leaves the rest.
    for (uint32_t id : {150201u, 150202u}) GetPlayerName(id);
    for (uint32_t id : {2100101u, 2100102u}) mode.actorNameCards.GetCard(id);
    mode.StepNameRequests();
    const Bytes sent = queued.Sent();
    // Two requests of 2 + 4 bytes each.
    ASSERT_EQ(sent.size(), 12u);
    tal::ByteWriter expected;
    expected.U16(0x0369);
    expected.U32(150201);
    expected.U16(0x0368);
    expected.U32(2100101);
    // The ids go out changed by the connection's sequence; the bodies as built.
    EXPECT_EQ(Bytes(sent.begin() + 2, sent.begin() + 6), Bytes(expected.Bytes().begin() + 2, expected.Bytes().begin() + 6));
    // Bytes 6 and 7 are the second request's id, so its body is bytes 8 to 11.
    EXPECT_EQ(Bytes(sent.begin() + 8, sent.end()), Bytes(expected.Bytes().begin() + 8, expected.Bytes().end()));
    mode.StepNameRequests();
    // Sent() returns what has gone out since the start, so the second frame brings 12 to 24 and
    // the idle third one leaves it there.
    EXPECT_EQ(queued.Sent().size(), 24u);
    mode.StepNameRequests();
    EXPECT_EQ(queued.Sent().size(), 24u) << "both queues are empty";
}

}  // namespace
