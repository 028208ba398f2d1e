/*
 * Wraps IPv4 TCP calls so that callers get a status and an error number instead of reading errno.
 * PosixSockets serves single sockets; the free functions open a loopback listener, accept from it,
 * resolve names and poll many sockets at once. A non-blocking client calls OpenTcp, SetNonBlocking
 * and Connect, then asks ConnectState until it stops answering WouldBlock. Addresses and ports are
 * numbers in host byte order outside and are converted here.
 */
#include "platform/Socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace tal::platform {
namespace {

SocketIo Done(int32_t count) { return {SocketStatus::Ok, count, 0}; }

SocketIo FromErrno() {
    int error = errno;
    // EINPROGRESS and EALREADY come from a connect still under way on a non-blocking socket, so
    // Connect reports them as WouldBlock rather than as a failure.
    if (error == EAGAIN || error == EWOULDBLOCK || error == EINPROGRESS || error == EALREADY) {
        return {SocketStatus::WouldBlock, 0, error};
    }
    if (error == ENOTCONN) return {SocketStatus::NotConnected, 0, error};
    return {SocketStatus::Failed, 0, error};
}

// The address is in host order: 0x7F000001 stands for 127.0.0.1.
sockaddr_in MakeAddress(uint32_t address, uint16_t port) {
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    sa.sin_addr.s_addr = htonl(address);
    return sa;
}

Readiness PollOne(SocketHandle socket, short events) {
    pollfd fd{socket, events, 0};
    int n;
    do {
        // The zero timeout makes this a look, not a wait.
        n = ::poll(&fd, 1, 0);
    } while (n < 0 && errno == EINTR);
    if (n < 0 || (fd.revents & POLLNVAL)) return Readiness::Error;
    if (n == 0) return Readiness::NotReady;
    // An error or hang-up is reported as ready so the next call surfaces it.
    return (fd.revents & (events | POLLERR | POLLHUP)) ? Readiness::Ready : Readiness::NotReady;
}

class PosixSockets final : public Sockets {
public:
    SocketHandle OpenTcp() override {
        SocketHandle s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
        if (s < 0) return kNoSocket;
        int one = 1;
        // Packets are small and the frame loop flushes at once; batching only adds delay.
        ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        return s;
    }

    bool SetNonBlocking(SocketHandle socket) override {
        // The present flags are read first, since F_SETFL replaces them all.
        int flags = ::fcntl(socket, F_GETFL, 0);
        return flags >= 0 && ::fcntl(socket, F_SETFL, flags | O_NONBLOCK) == 0;
    }

    SocketIo Connect(SocketHandle socket, uint32_t address, uint16_t port) override {
        sockaddr_in sa = MakeAddress(address, port);
        if (::connect(socket, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) == 0) return Done(0);
        return FromErrno();
    }

    SocketIo ConnectState(SocketHandle socket) override {
        Readiness ready = PollOne(socket, POLLOUT);
        if (ready == Readiness::NotReady) return {SocketStatus::WouldBlock, 0, 0};
        // Writable means that the connect has ended, not that it worked; SO_ERROR tells which,
        // with 0 for success. Reading it also clears it, so the caller must keep a failure it is
        // told of.
        int error = 0;
        socklen_t size = sizeof error;
        if (ready == Readiness::Error || ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0) {
            return {SocketStatus::Failed, 0, error ? error : errno};
        }
        return error ? SocketIo{SocketStatus::Failed, 0, error} : Done(0);
    }

    Readiness Readable(SocketHandle socket) override { return PollOne(socket, POLLIN); }
    Readiness Writable(SocketHandle socket) override { return PollOne(socket, POLLOUT); }

    SocketIo Send(SocketHandle socket, const uint8_t* bytes, int32_t length) override {
        ssize_t n;
        do {
            // Without MSG_NOSIGNAL, sending to a connection the peer has closed would raise
            // SIGPIPE, which by default ends the process. Fewer bytes than length may be taken;
            // the count tells how many.
            n = ::send(socket, bytes, static_cast<size_t>(length), MSG_NOSIGNAL);
        } while (n < 0 && errno == EINTR);
        return n < 0 ? FromErrno() : Done(static_cast<int32_t>(n));
    }

    SocketIo Recv(SocketHandle socket, uint8_t* bytes, int32_t length) override {
        ssize_t n;
        do {
            n = ::recv(socket, bytes, static_cast<size_t>(length), 0);
        } while (n < 0 && errno == EINTR);
        // Zero bytes mean that the peer has ended its side, unless zero were asked for.
        if (n == 0 && length > 0) return {SocketStatus::Closed, 0, 0};
        return n < 0 ? FromErrno() : Done(static_cast<int32_t>(n));
    }

    void Close(SocketHandle socket) override {
        if (socket != kNoSocket) ::close(socket);
    }
};

}  // namespace

Sockets& SystemSockets() {
    static PosixSockets sockets;
    return sockets;
}

bool ResolveHostIPv4(const std::string& host, std::string& dotted) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // The hints admit IPv4 alone, which is what makes the cast to sockaddr_in below valid. The
    // first result is used. The call can block while a name server answers.
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
    char text[INET_ADDRSTRLEN] = {};
    const auto* sa = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    bool ok = ::inet_ntop(AF_INET, &sa->sin_addr, text, sizeof text) != nullptr;
    ::freeaddrinfo(found);
    if (ok) dotted = text;
    return ok;
}

bool ParseIPv4(const std::string& dotted, uint32_t& address) {
    in_addr a{};
    // Takes dotted numbers only; a host name is refused here and needs ResolveHostIPv4 first.
    if (::inet_pton(AF_INET, dotted.c_str(), &a) != 1) return false;
    address = ntohl(a.s_addr);
    return true;
}

std::string ErrorText(int error) {
    char buffer[256] = {};
    // The GNU form returns the text, which may or may not be the buffer.
    return ::strerror_r(error, buffer, sizeof buffer);
}

SocketHandle ListenLoopback(uint16_t& port) {
    SocketHandle s = SystemSockets().OpenTcp();
    if (s == kNoSocket) return kNoSocket;
    // Port 0 lets the system pick a free port; getsockname then writes the chosen one into sa,
    // from where it goes to the caller.
    sockaddr_in sa = MakeAddress(INADDR_LOOPBACK, 0);
    socklen_t size = sizeof sa;
    if (::bind(s, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0 || ::listen(s, 16) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&sa), &size) != 0 || !SystemSockets().SetNonBlocking(s)) {
        ::close(s);
        return kNoSocket;
    }
    port = ntohs(sa.sin_port);
    return s;
}

SocketHandle Accept(SocketHandle listener, uint32_t* peer, int* error) {
    SocketHandle s;
    sockaddr_in from{};
    socklen_t size = sizeof from;
    do {
        // accept4 overwrites size, so each try needs it set again.
        size = sizeof from;
        s = ::accept4(listener, reinterpret_cast<sockaddr*>(&from), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
    } while (s < 0 && errno == EINTR);
    // Saved at once, before a later call can change errno.
    if (error) *error = s < 0 ? errno : 0;
    if (s < 0) return kNoSocket;
    if (peer) *peer = from.sin_family == AF_INET ? ntohl(from.sin_addr.s_addr) : 0;
    int one = 1;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return s;
}

// These report exhausted limits or memory, not a fault of one connection. After EMFILE the pending
// connection stays queued and the listener stays readable, so retrying at once would spin.
bool IsOutOfDescriptors(int error) { return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM; }

int PollSockets(std::span<PollItem> items, int timeoutMs) {
    std::vector<pollfd> fds(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        fds[i] = {items[i].socket, static_cast<short>(POLLIN | (items[i].wantWrite ? POLLOUT : 0)), 0};
    }
    int n = ::poll(fds.data(), fds.size(), timeoutMs);
    // An interrupting signal counts as nothing ready; on this path the items keep the flags they
    // came in with.
    if (n < 0) return errno == EINTR ? 0 : -1;
    for (size_t i = 0; i < items.size(); ++i) {
        // Errors and hang-ups count as readable, so that the next read on the socket reports them.
        items[i].readable = (fds[i].revents & (POLLIN | POLLERR | POLLHUP | POLLNVAL)) != 0;
        items[i].writable = (fds[i].revents & POLLOUT) != 0;
    }
    return n;
}

}  // namespace tal::platform
