/*
 * Checks IPv4 parsing and host lookup, then runs real TCP connections over loopback. Those tests
 * connect without blocking and wait with PollSockets before the calls that depend on the other
 * end, so they need no sleeps and the long time-outs matter only on failure.
 */
#include "platform/Socket.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace tal::platform;

TEST(Socket, ParseIPv4TakesOnlyDottedQuads) {
    struct Case {
        std::string text;
        bool ok;
        uint32_t address;
    } cases[] = {
        {"127.0.0.1", true, 0x7F000001},  {"10.20.30.40", true, 0x0A141E28}, {"255.255.255.255", true, 0xFFFFFFFF},
        {"", false, 0},                   {"127.0.0", false, 0},             {"127.0.0.1.5", false, 0},
        {"256.0.0.1", false, 0},          {"1.2.3.4 ", false, 0},            {"localhost", false, 0},
        {std::string(4096, '1'), false, 0}, {std::string("1.2\0.3.4", 8), false, 0},
    };
    for (const Case& c : cases) {
        uint32_t address = 0;
        EXPECT_EQ(ParseIPv4(c.text, address), c.ok) << c.text.substr(0, 20);
        // On refusal only the result is checked, not what the address then holds.
        if (c.ok) {
            EXPECT_EQ(address, c.address) << c.text;
        }
    }
}

TEST(Socket, NumericHostsResolveToThemselves) {
    std::string dotted;
    ASSERT_TRUE(ResolveHostIPv4("127.0.0.1", dotted));
    EXPECT_EQ(dotted, "127.0.0.1");
    EXPECT_FALSE(ResolveHostIPv4("", dotted));
}

// Waits on the real socket, never longer than the time-out.
bool WaitReadable(SocketHandle socket, int timeoutMs = 20000) {
    PollItem item;
    item.socket = socket;
    return PollSockets(std::span(&item, 1), timeoutMs) == 1 && item.readable;
}

TEST(Socket, LoopbackRoundTripAndPeerClose) {
    Sockets& sockets = SystemSockets();
    uint16_t port = 0;
    SocketHandle listener = ListenLoopback(port);
    ASSERT_NE(listener, kNoSocket);
    ASSERT_NE(port, 0);

    SocketHandle client = sockets.OpenTcp();
    ASSERT_TRUE(sockets.SetNonBlocking(client));
    SocketIo started = sockets.Connect(client, 0x7F000001, port);
    // A loopback connection may finish at once or still be under way, and both are valid.
    ASSERT_TRUE(started.status == SocketStatus::Ok || started.status == SocketStatus::WouldBlock);
    // A waiting connection makes the listener readable. Accept does not wait, so calling it
    // earlier could return kNoSocket.
    ASSERT_TRUE(WaitReadable(listener));
    SocketHandle server = Accept(listener);
    ASSERT_NE(server, kNoSocket);
    EXPECT_EQ(Accept(listener), kNoSocket);  // nobody else waits

    PollItem writable;
    writable.socket = client;
    writable.wantWrite = true;
    ASSERT_EQ(PollSockets(std::span(&writable, 1), 20000), 1);
    // Writable only means that the attempt has ended; ConnectState tells whether it succeeded.
    EXPECT_EQ(sockets.ConnectState(client).status, SocketStatus::Ok);

    const uint8_t hello[] = {1, 2, 3, 4, 5};
    SocketIo sent = sockets.Send(client, hello, 5);
    ASSERT_EQ(sent.status, SocketStatus::Ok);
    ASSERT_EQ(sent.count, 5);
    ASSERT_TRUE(WaitReadable(server));
    EXPECT_EQ(sockets.Readable(server), Readiness::Ready);
    uint8_t got[16] = {};
    SocketIo read = sockets.Recv(server, got, 16);
    ASSERT_EQ(read.status, SocketStatus::Ok);
    EXPECT_EQ(std::vector<uint8_t>(got, got + read.count), std::vector<uint8_t>(hello, hello + 5));
    // An open connection with nothing left to read gives WouldBlock, unlike the Closed after the
    // peer's close below. The accepted socket does not block although the test never set that.
    EXPECT_EQ(sockets.Recv(server, got, 16).status, SocketStatus::WouldBlock);

    sockets.Close(client);
    ASSERT_TRUE(WaitReadable(server));
    EXPECT_EQ(sockets.Recv(server, got, 16).status, SocketStatus::Closed);
    sockets.Close(server);
    sockets.Close(listener);
}

TEST(Socket, ARefusedAttemptReportsFailure) {
    Sockets& sockets = SystemSockets();
    uint16_t port = 0;
    SocketHandle listener = ListenLoopback(port);
    ASSERT_NE(listener, kNoSocket);
    sockets.Close(listener);  // nothing listens on the port now

    SocketHandle client = sockets.OpenTcp();
    ASSERT_TRUE(sockets.SetNonBlocking(client));
    SocketIo started = sockets.Connect(client, 0x7F000001, port);
    // The refusal may come from Connect itself or only later. In the second case the poll waits
    // for the end of the attempt and ConnectState fetches the error.
    if (started.status == SocketStatus::WouldBlock) {
        PollItem item;
        item.socket = client;
        item.wantWrite = true;
        ASSERT_EQ(PollSockets(std::span(&item, 1), 20000), 1);
        started = sockets.ConnectState(client);
    }
    EXPECT_EQ(started.status, SocketStatus::Failed);
    EXPECT_FALSE(ErrorText(started.error).empty());
    sockets.Close(client);
}

}  // namespace
