/*
 * Runs a connection over scripted sockets and checks the path of its bytes in both directions.
 * Outgoing packets get their id changed by the packet id sequence, wait in the held or the send
 * queue, and leave when the socket is writable and the time allows. Incoming bytes gather in the
 * receive queue, from which whole packets are taken. Poll drives both directions and answers false
 * once when the connection is lost. The sequence and the disconnect hook are shared by the whole
 * process, so the tests that set them remove them again.
 */
#include "network/CConnection.h"
#include "network/CPacketIdSequence.h"
#include "network/ConnectionTestSupport.h"
#include "support/ManualClock.h"
#include "support/NoticeCapture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

namespace {

using tal::platform::Readiness;
using tal::platform::SocketStatus;
using tal::test::FakeConnected;
using tal::test::TakePackets;
using Bytes = std::vector<uint8_t>;

// Gives the test its own global sequence and removes it afterwards.
class SequenceScope {
public:
    SequenceScope() { EXPECT_TRUE(CPacketIdSequence::CreateInstance()); }
    ~SequenceScope() { CPacketIdSequence::DestroyInstance(); }
};

TEST(CConnection, ConstructionFacts) {
    CTalConnection connection;
    EXPECT_EQ(connection.GetSocket(), -1);
    EXPECT_FALSE(connection.IsHoldSend());
    EXPECT_FALSE(connection.IsSendSuppressed());
    EXPECT_EQ(connection.GetErrorFlag(), 0);
    EXPECT_EQ(connection.GetSendNotBefore(), 0u);
    for (const CByteBuffer* queue :
         {&connection.GetReceiveQueue(), &connection.GetSendQueue(), &connection.GetHeldSendQueue()}) {
        EXPECT_EQ(queue->GetCapacity(), 40960);
        EXPECT_EQ(queue->Size(), 0);
    }
    EXPECT_TRUE(connection.Poll());  // nothing to fail while closed
    EXPECT_EQ(&CTalConnection::GetInstance(), &CTalConnection::GetInstance());
}

TEST(CConnection, SendChangesTheQueuedIdOnlyAndOncePerSend) {
    SequenceScope scope;
    FakeConnected fake;
    // Both sequences take the same first step, so the local one foretells the keys that the two
    // sends will draw.
    CPacketIdSequence::GetInstance()->Next(1);
    CPacketIdSequence expected;
    expected.Next(1);

    Bytes packet = {0x5F, 0x83, 0x01, 0x02, 0x03};  // id 0x835F: its top bit must survive
    const Bytes original = packet;
    ASSERT_TRUE(fake.connection.Send(5, packet.data()));
    // Draws the next key. Had Send changed the caller's bytes, this packet would be changed twice
    // over.
    ASSERT_TRUE(fake.connection.Send(5, packet.data()));  // the same buffer again
    EXPECT_EQ(packet, original);

    ASSERT_EQ(fake.sockets.written.size(), 10u);
    for (int i = 0; i < 2; ++i) {
        const uint8_t* sent = fake.sockets.written.data() + 5 * i;
        // The id goes out XORed with its key. The key has to stay within 15 bits, as the next
        // check demands, and the bytes after the id are left alone.
        EXPECT_EQ(CConnection::GetPacketType(sent), 0x835F ^ expected.Next(0)) << i;
        EXPECT_EQ(sent[1] & 0x80, 0x80);
        EXPECT_EQ(Bytes(sent + 2, sent + 5), Bytes(original.begin() + 2, original.end()));
    }
}

TEST(CConnection, ClosedSocketDropsButSuppressionSkipsTheStep) {
    SequenceScope scope;
    tal::test::ManualMillisecondClock clock(5000);
    CTalConnection connection;
    CPacketIdSequence reference;
    const Bytes packet = {0x1C, 0x0B};

    connection.Send(2, packet.data());  // dropped, but the sequence moves on
    EXPECT_EQ(connection.GetSendQueue().Size(), 0);
    EXPECT_EQ(CConnection::GetLastSendTime(), 5000u);
    reference.Next(0);

    clock.Set(6000);
    connection.SuppressSend();
    connection.Send(2, packet.data());
    EXPECT_EQ(CConnection::GetLastSendTime(), 5000u);
    // The reference has taken one step, for the dropped send, so the next keys agree only if the
    // suppressed send took none.
    EXPECT_EQ(CPacketIdSequence::GetInstance()->Next(0), reference.Next(0));
}

TEST(CConnection, HeldPacketsLeaveInOrderAheadOfLaterOnes) {
    // No sequence exists in this test, so ids go out unchanged and the written bytes can be
    // compared with the originals.
    FakeConnected fake;
    const Bytes a = {0x1C, 0x0B}, b = {0xBB, 0x00, 0x0D, 0x01, 0x00}, c = {0x6F, 0x00};
    fake.connection.SetHoldSend(true);
    fake.connection.Send(2, a.data());
    fake.connection.Send(5, b.data());
    EXPECT_TRUE(fake.sockets.written.empty());
    EXPECT_EQ(fake.connection.GetHeldSendQueue().Size(), 7);

    fake.sockets.writable = Readiness::NotReady;  // released bytes must still go first
    fake.connection.SetHoldSend(false);
    // The release has moved the seven held bytes on to the send queue, and this packet lines up
    // behind them.
    fake.connection.Send(2, c.data());
    fake.sockets.writable = Readiness::Ready;
    ASSERT_TRUE(fake.connection.Poll());
    EXPECT_EQ(fake.sockets.written, (Bytes{0x1C, 0x0B, 0xBB, 0x00, 0x0D, 0x01, 0x00, 0x6F, 0x00}));

    fake.connection.SetHoldSend(true);
    fake.connection.Send(2, a.data());
    // Drops what is held, so the release after it sends nothing and the total stays at 2 + 5 + 2 =
    // 9 bytes.
    fake.connection.ClearHeldSend();
    fake.connection.SetHoldSend(false);
    EXPECT_EQ(fake.sockets.written.size(), 9u);
}

TEST(CConnection, SendNotBeforeHoldsTheQueueUntilThatTime) {
    tal::test::ManualMillisecondClock clock(20000);
    FakeConnected fake;
    // The limit is 21000, and the clock has to pass it: at 21000 the packet stays queued, at 21001
    // it leaves.
    fake.connection.SetSendNotBefore(clock.Now() + 1000);
    const Bytes login(19, 0);
    fake.connection.Send(19, login.data());
    clock.Advance(1000);  // not yet later than the limit
    ASSERT_TRUE(fake.connection.Poll());
    EXPECT_TRUE(fake.sockets.written.empty());
    EXPECT_EQ(fake.connection.GetSendQueue().Size(), 19);
    clock.Advance(1);
    ASSERT_TRUE(fake.connection.Poll());
    EXPECT_EQ(fake.sockets.written.size(), 19u);
}

TEST(CConnection, FlushGivesUpOnAStuckSocketInsteadOfSpinning) {
    // In none of these cases does the socket take a byte, yet none counts as a lost connection:
    // the packet stays queued for a later Poll and the socket stays open. The call count limits
    // how long a flush may keep trying.
    struct Case {
        const char* name;
        Readiness writable;
        SocketStatus sendStatus;
    } cases[] = {
        {"select fails", Readiness::Error, SocketStatus::Ok},
        {"send would block", Readiness::Ready, SocketStatus::WouldBlock},
        {"send not connected", Readiness::Ready, SocketStatus::NotConnected},
    };
    for (const Case& c : cases) {
        FakeConnected fake;
        fake.sockets.writable = c.writable;
        fake.sockets.sendAnswer = {c.sendStatus, 0, 0};
        const Bytes packet = {0x6F, 0x00};
        fake.connection.Send(2, packet.data());
        EXPECT_TRUE(fake.connection.Poll()) << c.name;
        EXPECT_LE(fake.sockets.writableCalls, 40) << c.name;
        EXPECT_EQ(fake.connection.GetSendQueue().Size(), 2) << c.name;
        EXPECT_NE(fake.connection.GetSocket(), -1) << c.name;
    }
}

TEST(CConnection, PartialWritesKeepTheRestQueued) {
    FakeConnected fake;
    // Seven bytes leave as 3, 3 and 1 within the one Send; no Poll is needed to finish.
    fake.sockets.sendLimit = 3;
    const Bytes packet = {0x64, 0x00, 1, 2, 3, 4, 5};
    fake.connection.Send(7, packet.data());
    EXPECT_EQ(fake.sockets.written, packet);
    EXPECT_EQ(fake.connection.GetSendQueue().Size(), 0);
}

TEST(CConnection, ConnectFailuresReturnFalseAndLeaveNoSocket) {
    // The box column is the text of the expected notice, null when there must be none. Ports over
    // 65535 and address parts over 255 are refused, and a colon text with a bad port fails rather
    // than falling back to 6900.
    struct Case {
        const char* name;
        tal::ServerAddress address;
        bool failOpen, failNonBlocking;
        SocketStatus connectStatus;
        const char* box;
    } cases[] = {
        {"no socket", {"127.0.0.1", 6900, ""}, true, false, SocketStatus::Ok, nullptr},
        {"blocking only", {"127.0.0.1", 6900, ""}, false, true, SocketStatus::Ok, "Failed to setup select mode"},
        {"refused at once", {"127.0.0.1", 6900, ""}, false, false, SocketStatus::Failed, nullptr},
        {"bad address text", {"300.1.2.3", 6900, ""}, false, false, SocketStatus::Ok, nullptr},
        {"empty address text", {"", 6900, ""}, false, false, SocketStatus::Ok, nullptr},
        {"bad port", {"127.0.0.1", 70000, ""}, false, false, SocketStatus::Ok, nullptr},
        {"bad port after colon", {"127.0.0.1", 6900, "127.0.0.1:x1"}, false, false, SocketStatus::Ok, nullptr},
    };
    for (const Case& c : cases) {
        tal::test::NoticeCapture notices;
        FakeConnected fake(false);
        fake.sockets.failOpen = c.failOpen;
        fake.sockets.failNonBlocking = c.failNonBlocking;
        fake.sockets.connectAnswer = {c.connectStatus, 0, ECONNREFUSED};
        EXPECT_FALSE(fake.connection.Connect(c.address)) << c.name;
        EXPECT_EQ(fake.connection.GetSocket(), -1) << c.name;
        // Comparing the counts catches a socket that was opened and then left behind when a later
        // step failed.
        EXPECT_EQ(fake.sockets.closeCount, fake.sockets.openCount) << c.name;
        if (c.box) {
            EXPECT_EQ(notices.boxes, std::vector<std::string>{c.box}) << c.name;
        } else {
            EXPECT_TRUE(notices.boxes.empty()) << c.name;
        }
    }
}

TEST(CConnection, ConnectTakesTheHostAndPortTextFirst) {
    // The text counts only if it has a colon. Its port then replaces the 6900, and its host
    // replaces the address unless it is empty. 0x0A000005 is 10.0.0.5.
    struct Case {
        tal::ServerAddress address;
        uint32_t ip;
        uint16_t port;
    } cases[] = {
        {{"10.0.0.5", 6900, ""}, 0x0A000005, 6900},
        {{"10.0.0.5", 6900, "127.0.0.1:5121"}, 0x7F000001, 5121},
        {{"10.0.0.5", 6900, "no colon here"}, 0x0A000005, 6900},
        {{"10.0.0.5", 6900, ":7000"}, 0x0A000005, 7000},  // no host to resolve: keep the text
    };
    for (const Case& c : cases) {
        FakeConnected fake(false);
        ASSERT_TRUE(fake.connection.Connect(c.address)) << c.address.hostAndPort;
        EXPECT_EQ(fake.sockets.connectedAddress, c.ip) << c.address.hostAndPort;
        EXPECT_EQ(fake.sockets.connectedPort, c.port) << c.address.hostAndPort;
    }
}

// The hook's lambda captures nothing, so its calls are counted here.
int g_hookCalls = 0;

TEST(CConnection, AFailedConnectAttemptShowsOnceInPoll) {
    for (int error : {ECONNREFUSED, ETIMEDOUT}) {
        g_hookCalls = 0;
        CConnection::SetDisconnectHook([] { ++g_hookCalls; });
        FakeConnected fake(false);
        // WouldBlock from connect means the attempt is under way, so Connect succeeds and the
        // outcome is left to Poll.
        fake.sockets.connectAnswer = {SocketStatus::WouldBlock, 0, EINPROGRESS};
        ASSERT_TRUE(fake.connection.Connect({"127.0.0.1", 6900, ""}));
        fake.sockets.connectState = {SocketStatus::WouldBlock, 0, 0};
        EXPECT_TRUE(fake.connection.Poll());  // still under way
        fake.sockets.connectState = {SocketStatus::Failed, 0, error};
        EXPECT_FALSE(fake.connection.Poll()) << error;
        // The failure was told once and the socket closed, so this Poll has nothing left to fail.
        EXPECT_TRUE(fake.connection.Poll()) << error;
        EXPECT_EQ(fake.connection.GetSocket(), -1);
        EXPECT_EQ(g_hookCalls, 1);
        // The hook belongs to the class, not to one connection, so left in place it would also run
        // in later tests.
        CConnection::SetDisconnectHook(nullptr);
    }
}

TEST(CConnection, ServerCloseFailsOnePollAndKeepsWhatArrived) {
    FakeConnected fake;
    // One packet of 2 bytes and one of 12. The close ends the socket but not the receive queue, so
    // both can still be taken afterwards.
    fake.sockets.incoming.push_back({0x6F, 0x00, 0x87, 0x00, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    fake.sockets.peerClosed = true;
    EXPECT_FALSE(fake.connection.Poll());
    EXPECT_TRUE(fake.connection.Poll());
    EXPECT_EQ(fake.connection.GetSocket(), -1);
    auto packets = TakePackets(fake.connection);
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[1].size(), 12u);
    const Bytes late = {0x6F, 0x00};
    fake.connection.Send(2, late.data());  // dropped silently
    EXPECT_EQ(fake.connection.GetSendQueue().Size(), 0);
}

// A server sending faster than the frames read: each Poll takes a bounded
// share, so a frame that handles what came still runs; a queue nobody empties
// ends the connection instead of growing without bound.
TEST(CConnection, AFloodIsReadInBoundedSharesAndEndsWhenNobodyReads) {
    FakeConnected fake;
    Bytes chunk;
    for (int i = 0; i < 341; ++i) chunk.insert(chunk.end(), {0x7F, 0x00, 1, 2, 3, 4});  // whole 6-byte ticks
    // A chunk is 341 * 6 = 2046 bytes, and the chunks together come to about twice the queue's
    // limit. That leaves some over after the eight frames.
    const size_t chunks = 2 * CConnection::kMaxReceiveQueue / chunk.size();
    for (size_t i = 0; i < chunks; ++i) fake.sockets.incoming.push_back(chunk);
    for (int frame = 0; frame < 8; ++frame) {
        ASSERT_TRUE(fake.connection.Poll());
        // The last read of a share may start just under the budget, so the queue can pass it by up
        // to one read chunk.
        EXPECT_LE(fake.connection.GetReceiveQueue().Size(), CConnection::kReceiveBudget + CConnection::kReadChunk);
        EXPECT_FALSE(tal::test::TakePacketsInPlace(fake.connection).empty());
    }
    EXPECT_FALSE(fake.sockets.incoming.empty());
    // From here nobody takes packets, so each full share adds to the queue until its limit ends
    // the connection. The 1000 keeps the loop finite should that not happen.
    int polls = 0;
    while (fake.connection.Poll() && polls < 1000) ++polls;
    EXPECT_LE(polls, CConnection::kMaxReceiveQueue / CConnection::kReceiveBudget + 1);
    EXPECT_EQ(fake.connection.GetSocket(), -1);
    // Storage grows by doubling, so its capacity may pass the limit, but by no more than a factor
    // of two.
    EXPECT_LE(fake.connection.GetReceiveQueue().GetCapacity(), 2 * CConnection::kMaxReceiveQueue);
}

TEST(CConnection, SocketErrorsCloseTheConnection) {
    struct Case {
        const char* name;
        bool recvFails;
        bool sendFails;
    } cases[] = {{"recv", true, false}, {"send", false, true}};
    for (const Case& c : cases) {
        FakeConnected fake;
        if (c.recvFails) fake.sockets.recvAnswer = {SocketStatus::Failed, 0, ECONNRESET};
        if (c.sendFails) fake.sockets.sendAnswer = {SocketStatus::Failed, 0, EPIPE};
        // The packet has to stay queued at first, so that the send error comes up in UpdateError
        // and not already in Send.
        fake.sockets.writable = Readiness::NotReady;
        const Bytes packet = {0x6F, 0x00};
        fake.connection.Send(2, packet.data());
        fake.sockets.writable = Readiness::Ready;
        fake.connection.UpdateError();
        EXPECT_EQ(fake.connection.GetErrorFlag(), 1) << c.name;
        EXPECT_EQ(fake.connection.GetSocket(), -1) << c.name;
        EXPECT_EQ(fake.connection.GetSendQueue().Size(), 0) << c.name;
    }
}

TEST(CConnection, ReadinessErrorsAndWouldBlockEndThePumpQuietly) {
    FakeConnected fake;
    // Neither a failed readiness check nor a socket with nothing to read counts as a loss: Poll
    // stays true, and the call count shows that it does not go on reading.
    fake.sockets.readableError = true;
    EXPECT_TRUE(fake.connection.Poll());
    fake.sockets.readableError = false;
    fake.sockets.recvAnswer = {SocketStatus::WouldBlock, 0, EAGAIN};
    EXPECT_TRUE(fake.connection.Poll());
    EXPECT_LE(fake.sockets.recvCalls, 40);
    EXPECT_NE(fake.connection.GetSocket(), -1);
}

TEST(CConnection, RecvTakesExactlyOrAsManyAsStored) {
    FakeConnected fake;
    fake.sockets.incoming.push_back({1, 2, 3});
    ASSERT_TRUE(fake.connection.Poll());
    uint8_t out[4] = {};
    // With true the read is all or nothing, so asking four of three bytes takes none; with false
    // it gives what is there.
    EXPECT_EQ(fake.connection.Recv(out, 4, true), 0);
    EXPECT_EQ(fake.connection.GetReceiveQueue().Size(), 3);
    EXPECT_EQ(fake.connection.Recv(out, 4, false), 3);
    EXPECT_EQ(Bytes(out, out + 3), (Bytes{1, 2, 3}));
    EXPECT_EQ(fake.connection.Recv(out, 0, false), 0);
    EXPECT_EQ(fake.connection.Recv(out, -4, true), 0);
}

TEST(CConnection, InjectedBytesComeOutFirst) {
    FakeConnected fake;
    fake.sockets.incoming.push_back({0x6F, 0x00, 0x1C});  // a whole packet and a part
    ASSERT_TRUE(fake.connection.Poll());
    const Bytes chunk = {0x36, 0x0B, 14, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Goes in front of the three unread bytes. The queue then holds the 14 injected bytes, 6F 00,
    // and the lone 1C, which the next byte completes.
    fake.connection.InjectReceived(static_cast<int>(chunk.size()), chunk.data());
    fake.sockets.incoming.push_back({0x0B});
    ASSERT_TRUE(fake.connection.Poll());
    auto packets = TakePackets(fake.connection);
    ASSERT_EQ(packets.size(), 3u);
    EXPECT_EQ(packets[0], chunk);
    EXPECT_EQ(packets[1], (Bytes{0x6F, 0x00}));
    EXPECT_EQ(packets[2], (Bytes{0x1C, 0x0B}));
}

// The unread bytes always start at a packet boundary: an injection lands in
// front of a variable-length packet of which only its head has arrived, and
// that packet is taken whole once its rest comes.
TEST(CConnection, InjectionGoesBeforeAHalfReceivedPacket) {
    FakeConnected fake;
    fake.sockets.incoming.push_back({0x36, 0x0B, 17, 0, 1, 0});  // 6 of a 17-byte packet
    ASSERT_TRUE(fake.connection.Poll());
    const Bytes start = {0x36, 0x0B, 14, 0, 0, 0, 7, 0, 0, 0, 1, 0, 0, 0};
    ASSERT_TRUE(fake.connection.InjectReceived(static_cast<int>(start.size()), start.data()));
    // Taking stops at the six bytes left, because their length field asks for 17. The 11 that come
    // next complete them.
    auto early = TakePackets(fake.connection);
    ASSERT_EQ(early.size(), 1u);
    EXPECT_EQ(early[0], start);
    fake.sockets.incoming.push_back({7, 0, 0, 0, 1, 0, 0, 0, 'a', 'b', 'c'});
    ASSERT_TRUE(fake.connection.Poll());
    auto rest = TakePackets(fake.connection);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0], (Bytes{0x36, 0x0B, 17, 0, 1, 0, 7, 0, 0, 0, 1, 0, 0, 0, 'a', 'b', 'c'}));
}

// Bytes that do not frame as one packet would shift every packet after them.
TEST(CConnection, InjectionTakesOnlyOneWholePacket) {
    // The two length rows hold 15 bytes for a stated 14 and 14 bytes for a stated 20. The unknown
    // id comes with a length that would fit, so the id alone is the reason there.
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"one byte", {0x36}},
        {"unknown id", {0xFF, 0xFF, 4, 0}},
        {"length field short of the bytes", {0x36, 0x0B, 14, 0, 0, 0, 7, 0, 0, 0, 1, 0, 0, 0, 9}},
        {"length field past the bytes", {0x36, 0x0B, 20, 0, 0, 0, 7, 0, 0, 0, 1, 0, 0, 0}},
        {"cut inside the length field", {0x36, 0x0B, 14}},
        {"fixed id of the wrong size", {0x46, 0x0B, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        FakeConnected fake;
        // A packet already waiting shows that a refused injection leaves the queue as it was.
        fake.sockets.incoming.push_back({0x6F, 0x00});
        ASSERT_TRUE(fake.connection.Poll());
        EXPECT_FALSE(fake.connection.InjectReceived(static_cast<int>(c.bytes.size()), c.bytes.data())) << c.what;
        auto packets = TakePackets(fake.connection);
        ASSERT_EQ(packets.size(), 1u) << c.what;
        EXPECT_EQ(packets[0], (Bytes{0x6F, 0x00})) << c.what;
    }
}

TEST(CConnection, PacketSizes) {
    // For an id that is not fixed, the size is the least a packet must have, and its real length
    // stands in bytes 2 and 3. An unknown id such as 0xFFFF gets 4, just the id and the length
    // field.
    struct Case {
        int id, size;
        bool fixed;
    } cases[] = {
        {0x0064, 55, true}, {0x0069, 63, false}, {0x0063, 4, false}, {0x02BF, 12, false},
        {0x02C0, 4, false}, {0x0B1C, 2, true},   {0x0436, 19, true}, {0xFFFF, 4, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CConnection::GetPacketSize(c.id), c.size) << std::hex << c.id;
        EXPECT_EQ(CConnection::IsFixedLength(c.id), c.fixed) << std::hex << c.id;
    }
    const uint8_t id[2] = {0x36, 0x0B};
    EXPECT_EQ(CConnection::GetPacketType(id), 0x0B36);
}

TEST(CConnection, ReconnectSendsHeldPacketsOnTheOldSocketThenStartsClean) {
    FakeConnected fake;
    fake.connection.SetHoldSend(true);
    const Bytes packet = {0x6F, 0x00};
    fake.connection.Send(2, packet.data());
    // Half a packet from the old server. Kept over the reconnect, it would stand before the new
    // server's first bytes and shift their framing.
    fake.sockets.incoming.push_back({0x6F});
    ASSERT_TRUE(fake.connection.Poll());
    ASSERT_TRUE(fake.connection.Connect({"127.0.0.1", 6901, ""}));
    EXPECT_EQ(fake.sockets.written, packet);
    EXPECT_FALSE(fake.connection.IsHoldSend());
    EXPECT_EQ(fake.connection.GetReceiveQueue().Size(), 0);
    EXPECT_EQ(fake.sockets.closeCount, 1);  // the old socket is not leaked
}

TEST(CConnection, ClearBuffersDropsBothDirections) {
    FakeConnected fake;
    // Keeps the packet in the queue; sent at once, it would leave nothing to clear.
    fake.sockets.writable = Readiness::NotReady;
    const Bytes packet = {0x6F, 0x00};
    fake.connection.Send(2, packet.data());
    fake.sockets.incoming.push_back({0x6F});
    ASSERT_TRUE(fake.connection.Poll());
    fake.connection.ClearBuffers();
    EXPECT_EQ(fake.connection.GetSendQueue().Size(), 0);
    EXPECT_EQ(fake.connection.GetReceiveQueue().Size(), 0);
}

}  // namespace
