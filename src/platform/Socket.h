#pragma once
// Non-blocking IPv4 TCP sockets: the calls the game connection makes, behind
// an interface so tests can put failing sockets in their place, plus the few
// calls a local server needs.
#include <cstdint>
#include <span>
#include <string>

namespace tal::platform {

using SocketHandle = int;
inline constexpr SocketHandle kNoSocket = -1;

enum class SocketStatus {
    Ok,
    WouldBlock,    // nothing can move now; try again later
    NotConnected,  // the connection attempt has not finished
    Closed,        // the peer closed the connection (a read of 0 bytes)
    Failed,
};

struct SocketIo {
    SocketStatus status = SocketStatus::Failed;
    int32_t count = 0;  // bytes moved when Ok
    int error = 0;      // the system's error number when Failed
};

enum class Readiness { Ready, NotReady, Error };

class Sockets {
public:
    virtual ~Sockets() = default;

    // A TCP stream socket; kNoSocket on failure.
    virtual SocketHandle OpenTcp() = 0;
    virtual bool SetNonBlocking(SocketHandle socket) = 0;
    // Starts connecting: Ok (connected at once), WouldBlock (under way) or Failed.
    virtual SocketIo Connect(SocketHandle socket, uint32_t address, uint16_t port) = 0;
    // Where an attempt under way stands: WouldBlock, Ok, or Failed (refused, timed out).
    virtual SocketIo ConnectState(SocketHandle socket) = 0;
    // Zero time-out checks; a socket in an error state counts as readable.
    virtual Readiness Readable(SocketHandle socket) = 0;
    virtual Readiness Writable(SocketHandle socket) = 0;
    virtual SocketIo Send(SocketHandle socket, const uint8_t* bytes, int32_t length) = 0;
    virtual SocketIo Recv(SocketHandle socket, uint8_t* bytes, int32_t length) = 0;
    virtual void Close(SocketHandle socket) = 0;
};

// The operating system's sockets.
Sockets& SystemSockets();

// The first IPv4 address of a host name as dotted text; false when the name
// does not resolve.
bool ResolveHostIPv4(const std::string& host, std::string& dotted);
// Dotted text to an address in host byte order; false for anything else.
bool ParseIPv4(const std::string& dotted, uint32_t& address);
std::string ErrorText(int error);

// A listening socket on 127.0.0.1 at a free port (written to `port`);
// kNoSocket on failure.
SocketHandle ListenLoopback(uint16_t& port);
// The next waiting connection, already non-blocking; kNoSocket when none
// waits or it cannot be taken (`error` then says why: EMFILE when this
// process has no descriptor left). `peer` gets its address in host order.
SocketHandle Accept(SocketHandle listener, uint32_t* peer = nullptr, int* error = nullptr);
// This process is out of descriptors (or the system is).
bool IsOutOfDescriptors(int error);

struct PollItem {
    SocketHandle socket = kNoSocket;
    bool wantWrite = false;
    bool readable = false;  // set by PollSockets, also on errors and hang-ups
    bool writable = false;
};
// Waits at most timeoutMs for any item to become ready; the count of ready
// items, 0 on time-out, -1 on failure.
int PollSockets(std::span<PollItem> items, int timeoutMs);

}  // namespace tal::platform
