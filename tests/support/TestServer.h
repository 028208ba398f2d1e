#pragma once
// A game server on 127.0.0.1 for tests: one client at a time, the protocol's
// framing and packet-id sequence on what it receives, handlers per packet id
// and scripted writes back. It runs its own thread; tests drive the client's
// frame loop on theirs with DriveUntil.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CPacketIdSequence;

namespace tal::test {

class TestServer {
public:
    using Bytes = std::vector<uint8_t>;
    // Runs on the server thread with the packet as the client meant it (id restored).
    using Handler = std::function<void(TestServer& server, const Bytes& packet)>;

    TestServer();
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // Listens on a free port and starts the thread; false when it cannot listen.
    bool Start();
    // Closes everything and joins the thread.
    void Stop();
    uint16_t Port() const { return port_; }

    // How the id sequence stands when a client connects: 0 goes on from where
    // it is (the account server), 1 and 2 restart it as the client does for a
    // map server and a character server.
    void SetSequenceRestart(int restart);
    // Written first to every new client (a character server's 4 raw bytes).
    void SetGreeting(Bytes greeting);
    // Set before Start.
    void OnPacket(uint16_t id, Handler handler);

    // Each call is one write to the client, in order.
    void Send(Bytes bytes);
    // Closes the client's connection once what was queued before has gone.
    void CloseClient();

    std::vector<Bytes> Received() const;
    size_t ReceivedCount() const;
    // Packets whose restored id the length table does not know, and streams
    // that could not be framed: both mean the sequences are out of step.
    int IdErrors() const;
    int Accepted() const;
    // Client connections that ended from the client's side.
    int ClientCloses() const;

    // Calls `step` (the client's frame) until `done` holds or the time-out
    // passes, waiting briefly for server activity in between.
    bool DriveUntil(const std::function<bool()>& done, const std::function<void()>& step,
                    std::chrono::milliseconds timeout = std::chrono::seconds(20));

private:
    struct Write {
        Bytes bytes;
        bool close = false;
    };

    void Run();
    void AcceptClient();
    void ReadClient();
    void WriteClient();
    void DropClient();
    void Frame();
    void Notify();

    std::atomic<bool> stop_{false};
    std::thread thread_;
    int listener_ = -1;
    int client_ = -1;
    uint16_t port_ = 0;

    std::map<uint16_t, Handler> handlers_;
    std::unique_ptr<CPacketIdSequence> sequence_;
    Bytes inbound_;
    bool headRestored_ = false;
    Bytes pendingWrite_;

    mutable std::mutex mutex_;
    std::condition_variable activity_;
    uint64_t events_ = 0;
    int restart_ = 0;
    Bytes greeting_;
    std::deque<Write> writes_;
    std::vector<Bytes> received_;
    int idErrors_ = 0;
    int accepted_ = 0;
    int clientCloses_ = 0;
};

}  // namespace tal::test
