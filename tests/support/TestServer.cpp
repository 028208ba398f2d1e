/*
 * Runs a one-client loopback server on its own thread, which polls the listener and the client
 * socket in turn. Received bytes gather in inbound_, are cut into packets and go to the handlers;
 * replies wait in writes_ and leave through pendingWrite_. The sockets and both byte buffers
 * belong to the server thread while it runs. The queue, the settings for new clients, the received
 * packets and the counters are shared with the test's thread under mutex_.
 */
#include "support/TestServer.h"

#include "network/CPacketIdSequence.h"
#include "network/CPacketLengthTable.h"
#include "platform/Socket.h"

#include <array>

namespace tal::test {
namespace {

// Queuing a write or setting stop_ does not wake the poll, so this bounds how long either goes
// unnoticed.
constexpr int kPollMs = 5;

// Low byte first: B2 01 gives 0x01B2. Needs at least two bytes.
int Id(const std::vector<uint8_t>& bytes) { return bytes[0] | (bytes[1] << 8); }

}  // namespace

// Defined here because the header only declares CPacketIdSequence, and the unique_ptr needs the
// full type.
TestServer::TestServer() : sequence_(std::make_unique<CPacketIdSequence>()) {}

TestServer::~TestServer() { Stop(); }

bool TestServer::Start() {
    listener_ = platform::ListenLoopback(port_);
    if (listener_ == platform::kNoSocket) return false;
    thread_ = std::thread([this] { Run(); });
    return true;
}

void TestServer::Stop() {
    stop_ = true;
    // Joined first, so that the sockets are closed with no server thread still using them.
    if (thread_.joinable()) thread_.join();
    DropClient();
    if (listener_ != platform::kNoSocket) platform::SystemSockets().Close(listener_);
    listener_ = platform::kNoSocket;
}

// Read at each accept, so a change takes effect with the next connection.
void TestServer::SetSequenceRestart(int restart) {
    std::lock_guard lock(mutex_);
    restart_ = restart;
}

void TestServer::SetGreeting(Bytes greeting) {
    std::lock_guard lock(mutex_);
    greeting_ = std::move(greeting);
}

void TestServer::OnPacket(uint16_t id, Handler handler) { handlers_[id] = std::move(handler); }

// Only queues, so a handler may call it too; writes queued while no client is connected wait for
// one.
void TestServer::Send(Bytes bytes) {
    std::lock_guard lock(mutex_);
    writes_.push_back({std::move(bytes), false});
}

void TestServer::CloseClient() {
    std::lock_guard lock(mutex_);
    writes_.push_back({{}, true});
}

std::vector<TestServer::Bytes> TestServer::Received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

size_t TestServer::ReceivedCount() const {
    std::lock_guard lock(mutex_);
    return received_.size();
}

int TestServer::IdErrors() const {
    std::lock_guard lock(mutex_);
    return idErrors_;
}

int TestServer::Accepted() const {
    std::lock_guard lock(mutex_);
    return accepted_;
}

int TestServer::ClientCloses() const {
    std::lock_guard lock(mutex_);
    return clientCloses_;
}

// Steps at least once, and tests done before the deadline, so a last step that succeeds still
// counts. The mutex is not held during either call, so done may use the locking getters.
bool TestServer::DriveUntil(const std::function<bool()>& done, const std::function<void()>& step,
                            std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        step();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::unique_lock lock(mutex_);
        const uint64_t seen = events_;
        // An event that came before seen was read does not end the wait; the 2 ms limit covers
        // that case.
        activity_.wait_for(lock, std::chrono::milliseconds(2), [&] { return events_ != seen; });
    }
}

// Callers must have released mutex_, which is not recursive.
void TestServer::Notify() {
    std::lock_guard lock(mutex_);
    ++events_;
    activity_.notify_all();
}

void TestServer::Run() {
    while (!stop_) {
        std::array<platform::PollItem, 2> items;
        size_t count = 0;
        items[count++].socket = listener_;
        const int client = client_;
        if (client != platform::kNoSocket) {
            items[count].socket = client;
            // Asks for writability only when an earlier send left bytes over.
            items[count++].wantWrite = !pendingWrite_.empty();
        }
        if (platform::PollSockets(std::span(items.data(), count), kPollMs) < 0) continue;
        if (items[0].readable) AcceptClient();
        // AcceptClient may have just replaced the client; the readable flag then belongs to the
        // old socket.
        if (count == 2 && client_ == client && items[1].readable) ReadClient();
        if (client_ != platform::kNoSocket) WriteClient();
    }
}

void TestServer::AcceptClient() {
    platform::SocketHandle socket = platform::Accept(listener_);
    if (socket == platform::kNoSocket) return;
    DropClient();
    client_ = socket;
    {
        std::lock_guard lock(mutex_);
        if (restart_) sequence_->Next(restart_);
        // Put ahead of writes queued before the client came: with A waiting, the order is
        // greeting, A.
        if (!greeting_.empty()) writes_.push_front({greeting_, false});
        ++accepted_;
    }
    Notify();
}

void TestServer::ReadClient() {
    std::array<uint8_t, 4096> chunk;
    for (;;) {
        platform::SocketIo io = platform::SystemSockets().Recv(client_, chunk.data(), static_cast<int32_t>(chunk.size()));
        if (io.status == platform::SocketStatus::Ok) {
            inbound_.insert(inbound_.end(), chunk.begin(), chunk.begin() + io.count);
            Frame();
            continue;
        }
        if (io.status == platform::SocketStatus::WouldBlock) return;
        // Any status other than Ok and WouldBlock counts as the client's close.
        DropClient();
        {
            std::lock_guard lock(mutex_);
            ++clientCloses_;
        }
        Notify();
        return;
    }
}

// Takes as many whole packets as inbound_ holds; a partial one stays there for the next read.
void TestServer::Frame() {
    for (;;) {
        if (inbound_.size() < 2) return;
        // The flag outlasts this call, so a packet arriving in several reads does not have its id
        // changed again.
        if (!headRestored_) {
            // Undo the client's change of the id exactly once per packet.
            int id = Id(inbound_) ^ sequence_->Next(0);
            inbound_[0] = static_cast<uint8_t>(id);
            inbound_[1] = static_cast<uint8_t>(id >> 8);
            headRestored_ = true;
        }
        const int id = Id(inbound_);
        const auto [kind, size] = PacketLengthTable().Find(id);
        size_t length = static_cast<size_t>(size);
        // Kind 1 takes its length from the table. Others carry it in bytes 2 and 3, low byte first
        // and header included: 5D 00 means 93 bytes in all.
        if (kind != 1) {
            if (inbound_.size() < 4) return;
            length = inbound_[2] | (inbound_[3] << 8);
        }
        if (kind == -1 || length < static_cast<size_t>(size)) {
            {
                std::lock_guard lock(mutex_);
                ++idErrors_;
            }
            // Without a valid length the next packet's start is unknown, so everything buffered
            // goes.
            inbound_.clear();
            headRestored_ = false;
            Notify();
            return;
        }
        if (inbound_.size() < length) return;
        Bytes packet(inbound_.begin(), inbound_.begin() + static_cast<std::ptrdiff_t>(length));
        inbound_.erase(inbound_.begin(), inbound_.begin() + static_cast<std::ptrdiff_t>(length));
        headRestored_ = false;
        {
            std::lock_guard lock(mutex_);
            received_.push_back(packet);
        }
        auto handler = handlers_.find(static_cast<uint16_t>(id));
        // Called with mutex_ released, because a handler that calls Send locks it.
        if (handler != handlers_.end()) handler->second(*this, packet);
        Notify();
    }
}

void TestServer::WriteClient() {
    for (;;) {
        if (pendingWrite_.empty()) {
            Write next;
            {
                std::lock_guard lock(mutex_);
                if (writes_.empty()) return;
                next = std::move(writes_.front());
                writes_.pop_front();
            }
            if (next.close) {
                DropClient();
                Notify();
                return;
            }
            pendingWrite_ = std::move(next.bytes);
            // An empty write is skipped and the next entry taken.
            if (pendingWrite_.empty()) continue;
        }
        platform::SocketIo io = platform::SystemSockets().Send(client_, pendingWrite_.data(),
                                                               static_cast<int32_t>(pendingWrite_.size()));
        if (io.status == platform::SocketStatus::Ok) {
            // A send may take only part: of 10 bytes with 4 taken, 6 stay and are tried again.
            pendingWrite_.erase(pendingWrite_.begin(), pendingWrite_.begin() + io.count);
            if (pendingWrite_.empty()) Notify();
            // One write per call: the client sees scripted pieces as separate sends.
            if (pendingWrite_.empty()) return;
            continue;
        }
        // The rest stays in pendingWrite_ and goes out before anything newly queued.
        if (io.status == platform::SocketStatus::WouldBlock) return;
        DropClient();
        return;
    }
}

// Also clears what belongs to the connection, so the next client starts with a clean frame.
// Entries in writes_ stay and go to that client.
void TestServer::DropClient() {
    if (client_ != platform::kNoSocket) platform::SystemSockets().Close(client_);
    client_ = platform::kNoSocket;
    inbound_.clear();
    pendingWrite_.clear();
    headRestored_ = false;
}

}  // namespace tal::test
