// The login mode against servers that misbehave, each a raw socket on
// 127.0.0.1 driven from the test's own thread.
#include "LoginTestSupport.h"

#include "app/ClientInfo.h"
#include "network/GamePackets.h"
#include "platform/Socket.h"
#include "support/ManualClock.h"

#include <chrono>

namespace pf = tal::platform;

namespace {

constexpr uint32_t kLoopback = 0x7F000001;

struct HostilePeer {
    uint16_t port = 0;
    pf::SocketHandle listener = pf::ListenLoopback(port);
    pf::SocketHandle peer = pf::kNoSocket;
    ~HostilePeer() {
        pf::SystemSockets().Close(peer);
        pf::SystemSockets().Close(listener);
    }
    // Polls the mode until its connection is taken here; false after 5 s.
    bool AcceptFrom(CLoginMode& mode) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (peer == pf::kNoSocket && std::chrono::steady_clock::now() < until) {
            mode.PollNetwork();
            peer = pf::Accept(listener);
        }
        return peer != pf::kNoSocket;
    }
    void Send(const std::vector<uint8_t>& bytes) {
        pf::SystemSockets().Send(peer, bytes.data(), static_cast<int32_t>(bytes.size()));
    }
    // What the client sent, once at least one byte has come; empty after 5 s.
    std::vector<uint8_t> Heard() {
        std::vector<uint8_t> heard;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (heard.empty() && std::chrono::steady_clock::now() < until) {
            pf::PollItem item;
            item.socket = peer;
            pf::PollSockets({&item, 1}, 100);
            uint8_t buffer[256];
            const pf::SocketIo io = pf::SystemSockets().Recv(peer, buffer, sizeof buffer);
            if (io.status == pf::SocketStatus::Ok) heard.assign(buffer, buffer + io.count);
        }
        return heard;
    }
};

struct SequenceScope {
    SequenceScope() {
        CPacketIdSequence::DestroyInstance();
        CPacketIdSequence::CreateInstance();
        tal::GetLoginSession() = {};
    }
    ~SequenceScope() { CPacketIdSequence::DestroyInstance(); }
};

}  // namespace

// A character server that takes the login but never sends the 4-byte account
// id (or only half of it): the client keeps the connection alive and gives up
// with the answer time-out, as in every other stage.
TEST(LoginHostileServer, ACharacterServerWithoutTheAccountIdIsNotWaitedForForever) {
    for (const size_t idBytes : {size_t{0}, size_t{2}}) {
        SCOPED_TRACE(idBytes);
        SequenceScope sequence;
        tal::test::ManualMillisecondClock clock(1000000);
        HostilePeer server;
        CTalConnection connection;
        CLoginMode mode(connection);
        mode.showWindows = false;
        mode.servers.push_back({kLoopback, server.port, "Practice Meadow", 0, 0, 0});
        mode.OnChangeState(CLoginMode::kServerList);
        ASSERT_TRUE(mode.SelectServer(0));
        ASSERT_TRUE(server.AcceptFrom(mode));
        ASSERT_FALSE(server.Heard().empty()) << "the character login";
        server.Send(std::vector<uint8_t>(idBytes, 0x11));
        for (int i = 0; i < 20; ++i) mode.PollNetwork();

        clock.Advance(CLoginMode::kKeepAliveMs + 1);
        mode.PollNetwork();
        EXPECT_FALSE(server.Heard().empty()) << "a keep-alive while waiting";
        EXPECT_EQ(mode.m_subState, CLoginMode::kAwaitCharList);

        clock.Advance(CLoginMode::kAnswerTimeoutMs);
        mode.PollNetwork();
        EXPECT_EQ(mode.m_subState, CLoginMode::kAccountLogin);
        EXPECT_EQ(mode.message, "The server does not answer.");
    }
}

// A length field that cannot frame a packet drops the stream: what follows
// it, however well formed, is not taken as the server's answer.
TEST(LoginHostileServer, AStreamThatCannotBeFramedEndsTheLogin) {
    SequenceScope sequence;
    HostilePeer server;
    GetClientInfo().address = "127.0.0.1";
    GetClientInfo().port = std::to_string(server.port);
    CTalConnection connection;
    CLoginMode mode(connection);
    mode.showWindows = false;
    std::string password = "lantern7";
    ASSERT_TRUE(mode.RequestLogin("wayfarer", password));
    ASSERT_TRUE(server.AcceptFrom(mode));
    ASSERT_FALSE(server.Heard().empty()) << "the account login";
    server.Send({0x69, 0x00, 0x02, 0x00});
    tal::net::AccountAccept accept;
    accept.accountId = 2000001;
    accept.loginId1 = accept.loginId2 = 5;
    accept.servers.push_back({kLoopback, server.port, "Practice Meadow", 0, 0, 0});
    server.Send(tal::net::BuildAccountAccept(accept));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (mode.m_subState == CLoginMode::kAwaitAccount && std::chrono::steady_clock::now() < until) mode.PollNetwork();
    EXPECT_EQ(mode.m_subState, CLoginMode::kAccountLogin);
    EXPECT_EQ(mode.message, "The server sent something this client does not understand.");
    EXPECT_TRUE(mode.servers.empty());
}
