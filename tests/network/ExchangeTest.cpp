#include "foundation/ByteWriter.h"
#include "network/CConnection.h"
#include "network/CPacketIdSequence.h"
#include "network/CReassemblyPacketMgr.h"
#include "network/ConnectionTestSupport.h"
#include "support/Joined.h"
#include "support/ManualClock.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using tal::test::TakePackets;
using tal::test::TestServer;
using Bytes = std::vector<uint8_t>;
using tal::test::Joined;

Bytes Packet(uint16_t id, int length, uint8_t fill) {
    tal::ByteWriter writer;
    writer.U16(id);
    for (int i = 2; i < length; ++i) writer.U8(fill);
    return writer.Bytes();
}

Bytes VariablePacket(uint16_t id, int length, uint8_t fill) {
    tal::ByteWriter writer;
    writer.U16(id);
    writer.U16(static_cast<uint16_t>(length));
    for (int i = 4; i < length; ++i) writer.U8(fill);
    return writer.Bytes();
}

// The start-up singletons, a clock driven by hand and a server; each test
// connects its own client the way the modes do.
class Exchange : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CReassemblyPacketMgr::CreateInstance());
        ASSERT_TRUE(server.Start());
    }
    void TearDown() override {
        server.Stop();
        CReassemblyPacketMgr::DestroyInstance();
    }

    // Polls and takes packets like a frame; false once the connection failed.
    void Frame() {
        if (!connection.Poll()) ++failedPolls;
        for (Bytes& packet : TakePackets(connection)) taken.push_back(std::move(packet));
    }
    bool DriveUntil(const std::function<bool()>& done) {
        return server.DriveUntil(done, [this] { Frame(); });
    }

    tal::test::ManualMillisecondClock clock{100000};
    TestServer server;
    CTalConnection connection;
    std::vector<Bytes> taken;
    int failedPolls = 0;
};

TEST_F(Exchange, MapServerLoginHoldReleaseFramingAndClose) {
    const Bytes login = Packet(0x0436, 19, 0x11);
    const Bytes accept = Packet(0x0073, 11, 0x22);
    const Bytes move = Packet(0x035F, 5, 0x33);
    const Bytes raise = Packet(0x00BB, 5, 0x44);
    const Bytes later = Packet(0x0B1C, 2, 0);
    const Bytes chat = VariablePacket(0x008E, 40, 0x55);
    const Bytes ownMove = Packet(0x0087, 12, 0x66);
    server.SetSequenceRestart(1);
    // The map server accepts the login in two pieces and says more in the same write.
    server.OnPacket(0x0436, [accept, chat, ownMove](TestServer& s, const Bytes&) {
        s.Send(Bytes(accept.begin(), accept.begin() + 5));
        s.Send(Joined({Bytes(accept.begin() + 5, accept.end()), chat, ownMove}));
    });

    // The game mode's order after connecting to a map server.
    ASSERT_TRUE(connection.Connect({"127.0.0.1", server.Port(), ""}));
    CPacketIdSequence::GetInstance()->Next(1);
    connection.SetSendNotBefore(clock.Now() + 1000);
    connection.Send(static_cast<int>(login.size()), login.data());
    connection.SetHoldSend(true);
    connection.Send(static_cast<int>(move.size()), move.data());
    connection.Send(static_cast<int>(raise.size()), raise.data());

    ASSERT_TRUE(DriveUntil([&] { return server.Accepted() == 1; }));
    Frame();
    EXPECT_EQ(connection.GetSendQueue().Size(), 19);  // the login waits for its second
    EXPECT_EQ(connection.GetHeldSendQueue().Size(), 10);
    EXPECT_EQ(server.ReceivedCount(), 0u);

    clock.Advance(1001);
    ASSERT_TRUE(DriveUntil([&] { return taken.size() == 3; }));
    EXPECT_EQ(taken, (std::vector<Bytes>{accept, chat, ownMove}));
    EXPECT_EQ(server.ReceivedCount(), 1u);  // the held packets stay until accepted

    connection.SetHoldSend(false);
    connection.Send(static_cast<int>(later.size()), later.data());
    ASSERT_TRUE(DriveUntil([&] { return server.ReceivedCount() == 4; }));
    EXPECT_EQ(server.Received(), (std::vector<Bytes>{login, move, raise, later}));
    EXPECT_EQ(server.IdErrors(), 0);

    server.CloseClient();
    ASSERT_TRUE(DriveUntil([&] { return connection.GetSocket() == -1; }));
    EXPECT_EQ(failedPolls, 1);
    EXPECT_TRUE(connection.Poll());
    EXPECT_TRUE(connection.Poll());
}

TEST_F(Exchange, SplitMergedUnknownAndOversizedFromTheServer) {
    const Bytes ownMove = Packet(0x0087, 12, 0x01);
    const Bytes unknown = VariablePacket(0x08AE, 9, 0x02);
    const Bytes emblem = VariablePacket(0x0B36, 50000, 0x03);
    server.SetSequenceRestart(1);
    ASSERT_TRUE(connection.Connect({"127.0.0.1", server.Port(), ""}));
    CPacketIdSequence::GetInstance()->Next(1);
    ASSERT_TRUE(DriveUntil([&] { return server.Accepted() == 1; }));

    // Split: the rest goes only once the first piece sits in the client's queue.
    server.Send(Bytes(ownMove.begin(), ownMove.begin() + 7));
    ASSERT_TRUE(DriveUntil([&] { return connection.GetReceiveQueue().Size() == 7; }));
    EXPECT_TRUE(taken.empty());
    server.Send(Bytes(ownMove.begin() + 7, ownMove.end()));
    server.Send(Joined({unknown, emblem, ownMove}));
    ASSERT_TRUE(DriveUntil([&] { return taken.size() == 4; }));
    EXPECT_EQ(taken, (std::vector<Bytes>{ownMove, unknown, emblem, ownMove}));

    // A zero length cannot be framed: the client drops the stream and stays usable.
    taken.clear();
    server.Send(Joined({Packet(0x006F, 2, 0), VariablePacket(0x0075, 0, 0), ownMove}));
    ASSERT_TRUE(DriveUntil([&] { return !taken.empty() && connection.GetReceiveQueue().Size() == 0; }));
    EXPECT_EQ(taken, (std::vector<Bytes>{Packet(0x006F, 2, 0)}));
    server.Send(ownMove);
    ASSERT_TRUE(DriveUntil([&] { return taken.size() == 2; }));
    EXPECT_EQ(failedPolls, 0);
}

// The server goes away with half a packet sent: the whole packets before it
// are still taken, the half is never handed out as a packet, the failure
// shows once, and the next connection starts from a clean stream.
TEST_F(Exchange, ServerClosesInTheMiddleOfAPacket) {
    const Bytes ownMove = Packet(0x0087, 12, 0x01);
    const Bytes chat = VariablePacket(0x008E, 40, 0x02);
    const Bytes account = Packet(0x0064, 55, 0x03);
    struct Case {
        const char* what;
        Bytes tail;  // sent after a whole packet, then the server closes
    };
    const Case cases[] = {
        {"inside a fixed packet", Bytes(account.begin(), account.begin() + 30)},
        {"inside a length field", Bytes(chat.begin(), chat.begin() + 3)},
        {"inside a variable body", Bytes(chat.begin(), chat.begin() + 20)},
        {"after one id byte", Bytes(ownMove.begin(), ownMove.begin() + 1)},
    };
    server.SetSequenceRestart(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        taken.clear();
        failedPolls = 0;
        const int accepted = server.Accepted();
        ASSERT_TRUE(connection.Connect({"127.0.0.1", server.Port(), ""}));
        CPacketIdSequence::GetInstance()->Next(1);
        ASSERT_TRUE(DriveUntil([&] { return server.Accepted() == accepted + 1; }));

        server.Send(Joined({ownMove, c.tail}));
        server.CloseClient();
        ASSERT_TRUE(DriveUntil([&] { return connection.GetSocket() == -1; }));
        EXPECT_EQ(failedPolls, 1);
        EXPECT_EQ(taken, std::vector<Bytes>{ownMove});
        EXPECT_EQ(connection.GetReceiveQueue().Size(), static_cast<int32_t>(c.tail.size()));
        // Nothing more comes, and the half packet is never taken.
        Frame();
        Frame();
        EXPECT_EQ(failedPolls, 1);
        EXPECT_EQ(taken.size(), 1u);
        uint8_t raw[8] = {};
        EXPECT_EQ(connection.Recv(raw, 8, false), std::min<int>(8, static_cast<int>(c.tail.size())))
            << "the raw bytes stay readable";
    }

    // A new connection does not prepend what the old one left.
    taken.clear();
    const int accepted = server.Accepted();
    ASSERT_TRUE(connection.Connect({"127.0.0.1", server.Port(), ""}));
    CPacketIdSequence::GetInstance()->Next(1);
    ASSERT_TRUE(DriveUntil([&] { return server.Accepted() == accepted + 1; }));
    server.Send(Joined({chat, ownMove}));
    ASSERT_TRUE(DriveUntil([&] { return taken.size() == 2; }));
    EXPECT_EQ(taken, (std::vector<Bytes>{chat, ownMove}));
}

TEST_F(Exchange, CharacterServerGreetingAndRestart) {
    const Bytes greeting = {0x01, 0x02, 0x03, 0x04};
    const Bytes login = Packet(0x0065, 17, 0x07);
    const Bytes keepAlive = Packet(0x0187, 6, 0x08);
    server.SetSequenceRestart(2);
    server.SetGreeting(greeting);

    // Sends on the account server moved the sequence; the restart makes both ends agree again.
    CPacketIdSequence::GetInstance()->Next(0);
    CPacketIdSequence::GetInstance()->Next(0);
    ASSERT_TRUE(connection.Connect({"0.0.0.0", 1, "127.0.0.1:" + std::to_string(server.Port())}));
    CPacketIdSequence::GetInstance()->Next(2);
    connection.Send(static_cast<int>(login.size()), login.data());
    connection.Send(static_cast<int>(keepAlive.size()), keepAlive.data());

    uint8_t raw[4] = {};
    int got = 0;
    ASSERT_TRUE(server.DriveUntil([&] { return got == 4; },
                                  [&] {
                                      connection.Poll();
                                      if (!got) got = connection.Recv(raw, 4, true);
                                  }));
    EXPECT_EQ(Bytes(raw, raw + 4), greeting);
    ASSERT_TRUE(DriveUntil([&] { return server.ReceivedCount() == 2; }));
    EXPECT_EQ(server.Received(), (std::vector<Bytes>{login, keepAlive}));
    EXPECT_EQ(server.IdErrors(), 0);

    connection.Disconnect();
    ASSERT_TRUE(DriveUntil([&] { return server.ClientCloses() == 1; }));
}

TEST(ExchangeConnect, ARefusedConnectionFailsThePoll) {
    uint16_t port = 0;
    {
        TestServer closed;
        ASSERT_TRUE(closed.Start());
        port = closed.Port();
    }  // nothing listens there any more
    CTalConnection connection;
    if (!connection.Connect({"127.0.0.1", port, ""})) {
        SUCCEED() << "refused at once";
        return;
    }
    TestServer clock;  // only its DriveUntil is used
    bool failed = false;
    ASSERT_TRUE(clock.DriveUntil([&] { return failed; }, [&] { failed = !connection.Poll(); }));
    EXPECT_EQ(connection.GetSocket(), -1);
}

}  // namespace
