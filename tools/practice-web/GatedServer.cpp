/*
 * Serves one request per accepted socket and keeps slow connections from holding the worker
 * threads. process_and_close_socket reads through a DeadlineStream and lists its connection with
 * Admit before the request and removes it with Leave after. MarkRead finds that entry through the
 * thread-local pointers and marks it as read; Admit and EndReading cut off only entries still
 * being read. The mutex guards the source lists and the reading flags. Other threads only shut a
 * socket down; its own worker closes it.
 */
#include "GatedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tal::practiceweb {

namespace {

using Clock = std::chrono::steady_clock;

// An address of another family gives an empty text and port 0.
std::string AddressOf(const sockaddr_storage& address, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    port = 0;
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    return text;
}

// A connection's socket, each read bounded by the time left to the phase it
// is in: the head until the headers are read, then the whole request.
class DeadlineStream final : public httplib::Stream {
public:
    // Both deadlines start here, so time spent on the head also counts against the whole. The
    // limits are held by reference and must outlive the stream.
    DeadlineStream(socket_t socket, const ReadLimits& limits)
        : socket_(socket), limits_(limits), headEnd_(Clock::now() + limits.head),
          wholeEnd_(Clock::now() + limits.whole) {}
    void HeadRead() { headRead_ = true; }

    bool is_readable() const override {
        // Buffered bytes have left the socket, so poll would not report them.
        if (bufferAt_ < bufferEnd_) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            (headRead_ ? wholeEnd_ : headEnd_) - Clock::now());
        if (left.count() <= 0) return false;
        return Wait(POLLIN, std::min(left, limits_.perRead));
    }
    bool is_writable() const override { return Wait(POLLOUT, limits_.perWrite); }

    ssize_t read(char* ptr, size_t size) override {
        if (bufferAt_ < bufferEnd_) {
            const size_t n = std::min(size, bufferEnd_ - bufferAt_);
            std::memcpy(ptr, buffer_ + bufferAt_, n);
            bufferAt_ += n;
            return static_cast<ssize_t>(n);
        }
        // Past the deadline this fails even if the peer keeps sending, so a slow trickle of bytes
        // cannot stretch the request.
        if (!is_readable()) return -1;
        // The head is read a byte at a time: through the buffer, one call a packet.
        if (size >= sizeof buffer_) return Receive(ptr, size);
        const ssize_t got = Receive(buffer_, sizeof buffer_);
        if (got <= 0) return got;
        // Asked for 1 byte with 200 received, this hands out 1 and keeps 199 for the next calls.
        bufferAt_ = std::min(size, static_cast<size_t>(got));
        bufferEnd_ = static_cast<size_t>(got);
        std::memcpy(ptr, buffer_, bufferAt_);
        return static_cast<ssize_t>(bufferAt_);
    }
    ssize_t write(const char* ptr, size_t size) override {
        if (!is_writable()) return -1;
        ssize_t sent;
        // With MSG_NOSIGNAL a peer that has gone gives an error here instead of a SIGPIPE that
        // could end the process.
        do sent = ::send(socket_, ptr, size, MSG_NOSIGNAL);
        while (sent < 0 && errno == EINTR);
        return sent;
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getpeername(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) ip = AddressOf(address, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) ip = AddressOf(address, port);
    }
    socket_t socket() const override { return socket_; }

private:
    bool Wait(short events, std::chrono::milliseconds ms) const {
        pollfd p{socket_, events, 0};
        int ready;
        do ready = ::poll(&p, 1, static_cast<int>(ms.count()));
        while (ready < 0 && errno == EINTR);
        // An error or hangup also counts as ready; the recv or send that follows then reports it.
        return ready > 0;
    }
    ssize_t Receive(char* into, size_t size) {
        ssize_t got;
        do got = ::recv(socket_, into, size, 0);
        while (got < 0 && errno == EINTR);
        return got;
    }

    socket_t socket_;
    const ReadLimits& limits_;
    Clock::time_point headEnd_, wholeEnd_;
    bool headRead_ = false;
    char buffer_[4096];
    size_t bufferAt_ = 0, bufferEnd_ = 0;
};

}  // namespace

thread_local GatedServer* GatedServer::serving_ = nullptr;
thread_local GatedServer::Reading* GatedServer::entry_ = nullptr;

void GatedServer::MarkRead() {
    if (!serving_) return;
    std::lock_guard<std::mutex> lock(serving_->mutex_);
    entry_->reading = false;
}

// The shutdown wakes workers waiting on these sockets. The entries stay listed until each worker
// calls Leave.
void GatedServer::EndReading() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [source, entries] : sources_)
        for (Reading* entry : entries)
            if (entry->reading) ::shutdown(entry->socket, SHUT_RDWR);
}

void GatedServer::WidenBacklog() {
    // Listening again changes only the queue's length.
    if (svr_sock_ != INVALID_SOCKET) ::listen(svr_sock_, SOMAXCONN);
}

bool GatedServer::Admit(const std::string& source, Reading& entry) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::list<Reading*>& entries = sources_[source];
    if (entries.size() >= limits_.perSource) {
        // Entries are added at the back, so the first one still reading is the oldest. With a
        // limit of 2 and the older request already read, the second is ended.
        const auto oldest = std::find_if(entries.begin(), entries.end(), [](const Reading* e) { return e->reading; });
        if (oldest == entries.end()) {
            // Only a limit of 0 gets here with an empty list, the one the lookup above has just
            // made.
            if (entries.empty()) sources_.erase(source);
            return false;
        }
        // Its worker still holds the socket open: it closes it once the read fails.
        ::shutdown((*oldest)->socket, SHUT_RDWR);
        // Dropped at once to free the place; the worker's later Leave then finds nothing to
        // remove.
        entries.erase(oldest);
    }
    entries.push_back(&entry);
    return true;
}

void GatedServer::Leave(const std::string& source, Reading& entry) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = sources_.find(source);
    // With a limit of 1, an ended connection may leave after its successor has already removed the
    // source.
    if (it == sources_.end()) return;
    it->second.remove(&entry);
    if (it->second.empty()) sources_.erase(it);
}

bool GatedServer::process_and_close_socket(socket_t sock) {
    DeadlineStream stream(sock, limits_);
    std::string source;
    int port = 0;
    // If the peer's address cannot be had, source stays empty, and such connections share one
    // list.
    stream.get_remote_ip_and_port(source, port);
    // It lives on this stack while other threads reach it through sources_, so Leave must run
    // before this method returns.
    Reading entry{sock};
    bool served = false;
    // Once the service stops, connections still waiting for a worker are only closed.
    if (svr_sock_ != INVALID_SOCKET && Admit(source, entry)) {
        serving_ = this;
        entry_ = &entry;
        bool closed = false;
        // The true makes the library close after this request; the callback moves the stream from
        // the head's deadline to the whole request's.
        served = process_request(stream, true, closed, [&stream](httplib::Request&) { stream.HeadRead(); });
        serving_ = nullptr;
        entry_ = nullptr;
        Leave(source, entry);
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return served;
}

}  // namespace tal::practiceweb
