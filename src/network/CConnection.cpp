/*
 * Carries packets between the game and a non-blocking socket through byte queues. Send encodes the
 * packet id and puts the packet in the send queue, or in the held queue while holding is on; Flush
 * writes the send queue out. Poll and UpdateError run ReceivePump and then Flush, and ReceivePump
 * first settles a connect still in progress. Socket failures in these steps end in Disconnect,
 * which leaves the receive queue alone, so packets that arrived before the close can still be
 * taken.
 */
#include "network/CConnection.h"

#include "foundation/Log.h"
#include "foundation/UserNotice.h"
#include "network/CPacketIdSequence.h"
#include "network/CPacketLengthTable.h"
#include "platform/Clock.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

namespace {

using tal::platform::Readiness;
using tal::platform::SocketIo;
using tal::platform::SocketStatus;

// Would-block answers and failing readiness checks in a row before a flush or
// pump gives up until the next frame, so a broken socket cannot hang the frame.
constexpr int kMaxStalls = 16;

// Shared by every connection object, like the hook below.
uint32_t g_lastSendTime = 0;
void (*g_disconnectHook)() = nullptr;

// The port after the last colon of "host:port"; false when it is no port.
bool ParsePort(const std::string& text, uint16_t& port) {
    unsigned value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits: "80x" stops before the x and is refused, as are 0 and 65536.
    if (error != std::errc() || end != text.data() + text.size() || value == 0 || value > 0xFFFF) return false;
    port = static_cast<uint16_t>(value);
    return true;
}

}  // namespace

// The sockets object is kept by reference and must outlive the connection, whose destructor closes
// through it.
CConnection::CConnection(tal::platform::Sockets& sockets) : sockets_(sockets) {
    sendQueue_.Reset(kQueueCapacity);
    receiveQueue_.Reset(kQueueCapacity);
    heldSendQueue_.Reset(kQueueCapacity);
}

CConnection::~CConnection() {
    if (socket_ != tal::platform::kNoSocket) sockets_.Close(socket_);
}

bool CConnection::Connect(const tal::ServerAddress& address) {
    holdSend_ = false;
    // Held packets get a last try on the old socket; whatever Flush cannot write is dropped by the
    // resets below.
    while (heldSendQueue_.Size() > 0) {
        sendQueue_.Append(heldSendQueue_.Size(), heldSendQueue_.GetData());
        heldSendQueue_.Skip(heldSendQueue_.Size());
        Flush();
    }
    sendQueue_.Reset(kQueueCapacity);
    receiveQueue_.Reset(kQueueCapacity);
    heldSendQueue_.Reset(kQueueCapacity);

    // The modes disconnect first; a socket still open here would otherwise leak.
    if (socket_ != tal::platform::kNoSocket) sockets_.Close(socket_);
    connecting_ = false;

    socket_ = sockets_.OpenTcp();
    if (socket_ == tal::platform::kNoSocket) return false;
    if (!sockets_.SetNonBlocking(socket_)) {
        tal::ErrorMsg("Failed to setup select mode");
        sockets_.Close(socket_);
        socket_ = tal::platform::kNoSocket;
        return false;
    }

    std::string ip = address.ip;
    uint16_t port = static_cast<uint16_t>(address.port);
    // The range is checked on the full 32-bit value, because the cast above wraps: 65616 would
    // pass as port 80.
    bool portOk = address.port > 0 && address.port <= 0xFFFF;
    size_t colon = address.hostAndPort.rfind(':');
    if (!address.hostAndPort.empty() && colon != std::string::npos) {
        std::string resolved;
        // If the host does not resolve, the address from address.ip stays in use. The port still
        // comes from the text, and a bad one fails the connect even when address.port is valid.
        if (tal::platform::ResolveHostIPv4(address.hostAndPort.substr(0, colon), resolved)) ip = resolved;
        portOk = ParsePort(address.hostAndPort.substr(colon + 1), port);
    }
    if (!tal::platform::ParseIPv4(ip, serverAddress_) || !portOk) {
        tal::Logf("connection: no usable server address in \"%s\" / \"%s\"", ip.c_str(), address.hostAndPort.c_str());
        Disconnect();
        return false;
    }
    serverPort_ = port;

    SocketIo io = sockets_.Connect(socket_, serverAddress_, serverPort_);
    if (io.status != SocketStatus::Ok && io.status != SocketStatus::WouldBlock) {
        tal::Logf("connection: connecting to %s:%u failed: %s", ip.c_str(), serverPort_,
                  tal::platform::ErrorText(io.error).c_str());
        Disconnect();
        return false;
    }
    // While this is set, Flush and ReceivePump leave the socket's data alone; packets sent
    // meanwhile wait in the send queue until CheckConnected sees the connect finish.
    connecting_ = io.status == SocketStatus::WouldBlock;
    errorFlag_ = 0;
    return true;
}

// May be called with no socket open, and the hook runs then too. The hold setting, the
// send-not-before time and the receive queue are kept.
void CConnection::Disconnect() {
    if (socket_ != tal::platform::kNoSocket) {
        sockets_.Close(socket_);
        socket_ = tal::platform::kNoSocket;
    }
    connecting_ = false;
    sendQueue_.Reset(kQueueCapacity);
    heldSendQueue_.Reset(kQueueCapacity);
    errorFlag_ = 0;
    if (g_disconnectHook) g_disconnectHook();
}

bool CConnection::Send(int length, const uint8_t* packet) {
    if (sendSuppressed_) return true;
    if (!packet || length < 2) return true;  // not a packet: no id to carry
    g_lastSendTime = tal::platform::TimeGetTime();
    CPacketIdSequence* sequence = CPacketIdSequence::GetInstance();
    // The sequence value is taken before the socket is checked, so a Send on a closed connection
    // uses one up as well. For example, id 0x0100 with value 0x0023 goes out as 0x0123, bytes 23
    // 01.
    uint16_t id = static_cast<uint16_t>(GetPacketType(packet) ^ (sequence ? sequence->Next(0) : 0));
    if (socket_ == tal::platform::kNoSocket) return true;

    // The id is changed in the queued copy only, so a caller that sends the
    // same buffer again does not send a twice-changed id.
    const uint8_t idBytes[2] = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
    // A held packet already has its encoded id, so held packets must later go out in the order
    // they were sent.
    CByteBuffer& queue = holdSend_ ? heldSendQueue_ : sendQueue_;
    // For a packet of just an id the second Append gets length 0, stores nothing and succeeds.
    if (!queue.Append(2, idBytes) || !queue.Append(length - 2, packet + 2)) {
        tal::LogLine("connection: send queue full, closing");
        Disconnect();
        return true;
    }
    if (!holdSend_) Flush();
    return true;
}

int CConnection::GetPacketSize(int id) {
    if (id == 0x02BF) return 12;
    if (id == 0x02C0) return 4;
    int size = PacketLengthTable().Find(id).second;
    // Table sizes below 3 are reported as 2, the bytes of the id itself.
    return size < 3 ? 2 : size;
}

bool CConnection::IsFixedLength(int id) { return PacketLengthTable().Find(id).first == 1; }

// True also means "still trying", so ReceivePump looks at connecting_ again after the call.
bool CConnection::CheckConnected() {
    if (!connecting_) return true;
    SocketIo io = sockets_.ConnectState(socket_);
    if (io.status == SocketStatus::WouldBlock) return true;
    if (io.status != SocketStatus::Ok) {
        tal::Logf("connection: could not connect: %s", tal::platform::ErrorText(io.error).c_str());
        Disconnect();
        return false;
    }
    connecting_ = false;
    return true;
}

bool CConnection::Flush() {
    if (socket_ == tal::platform::kNoSocket || connecting_) return true;
    int stalls = 0;
    // The clock must be strictly past sendNotBefore_. Returning true with bytes still queued is no
    // failure: a later Flush goes on from there.
    while (tal::platform::TimeGetTime() > sendNotBefore_ && sendQueue_.Size() > 0) {
        Readiness ready = sockets_.Writable(socket_);
        if (ready == Readiness::NotReady) return true;
        if (ready == Readiness::Error) {
            if (++stalls >= kMaxStalls) return true;
            continue;
        }
        SocketIo io = sockets_.Send(socket_, sendQueue_.GetData(), sendQueue_.Size());
        if (io.status == SocketStatus::Ok) {
            // The socket may accept only part of the queue; just that part is removed and the loop
            // offers the rest.
            sendQueue_.Skip(io.count);
            stalls = 0;
        } else if (io.status == SocketStatus::WouldBlock || io.status == SocketStatus::NotConnected) {
            if (++stalls >= kMaxStalls) return true;
        } else {
            tal::Logf("connection: send failed: %s", tal::platform::ErrorText(io.error).c_str());
            Disconnect();
            return false;
        }
    }
    return true;
}

bool CConnection::ReceivePump() {
    if (!CheckConnected()) return false;
    if (connecting_) return true;
    int stalls = 0;
    int32_t budget = kReceiveBudget;
    // The budget allows 64 full reads of 2048 bytes per call; what is left waits in the socket for
    // the next one.
    while (budget > 0 && sockets_.Readable(socket_) == Readiness::Ready) {
        // Read straight into the queue: one copy fewer per received byte.
        uint8_t* room = receiveQueue_.Size() + kReadChunk > kMaxReceiveQueue ? nullptr : receiveQueue_.Reserve(kReadChunk);
        if (!room) {
            tal::LogLine("connection: receive queue full, closing");
            Disconnect();
            return false;
        }
        SocketIo io = sockets_.Recv(socket_, room, kReadChunk);
        switch (io.status) {
            case SocketStatus::Ok:
                receiveQueue_.Commit(io.count);
                // Counts at least 1, so that reads of zero bytes still use up the budget and the
                // loop ends.
                budget -= std::max(io.count, 1);
                stalls = 0;
                break;
            case SocketStatus::WouldBlock:
            case SocketStatus::NotConnected:
                if (++stalls >= kMaxStalls) return true;
                break;
            case SocketStatus::Closed:
                Disconnect();
                return false;
            case SocketStatus::Failed:
                tal::Logf("connection: receive failed: %s", tal::platform::ErrorText(io.error).c_str());
                Disconnect();
                return false;
        }
    }
    return true;
}

bool CConnection::Poll() {
    // A closed connection reports true, which is why a failure shows up in one Poll only.
    if (socket_ == tal::platform::kNoSocket) return true;
    return ReceivePump() && Flush();
}

void CConnection::UpdateError() {
    if (socket_ == tal::platform::kNoSocket) return;
    // Disconnect clears the flag during a failing pump, so the result has to be stored after the
    // calls return.
    errorFlag_ = (ReceivePump() && Flush()) ? 0 : 1;
}

int CConnection::Recv(uint8_t* destination, int length, bool exact) {
    if (length <= 0) return 0;
    // With exact the full length is asked for, and Read refuses it when fewer bytes are stored,
    // which gives 0.
    int count = exact ? length : std::min(length, static_cast<int>(receiveQueue_.Size()));
    return receiveQueue_.Read(count, destination) ? count : 0;
}

const uint8_t* CConnection::DropUnframable(int id, int32_t length) {
    tal::Logf("connection: packet 0x%04X claims %d bytes; dropping the stream", id, length);
    // Without a usable length the start of the next packet is unknown, so nothing behind it can be
    // framed. This empties the send queues too, but the socket stays open.
    ClearBuffers();
    errorFlag_ = 1;
    return nullptr;
}

bool CConnection::InjectReceived(int length, const uint8_t* data) {
    // Only one whole packet that frames as the table says: the unread bytes
    // always start at a packet boundary (a half-received packet among them
    // stays whole behind it), and a bad frame here would shift every packet
    // after it.
    if (length < 2 || !data || length > kMaxPacketLength) return false;
    if (receiveQueue_.Size() + length > kMaxReceiveQueue) return false;
    const auto [kind, size] = PacketLengthTable().Find(GetPacketType(data));
    // Kind -1 is an id the table does not know, 1 a fixed length. Other kinds carry their length
    // in bytes 2 and 3, low byte first, and it must equal the length given.
    if (kind == -1) return false;
    if (kind == 1 && length != size) return false;
    if (kind != 1 && (length < kLengthFieldEnd || (data[2] | (data[3] << 8)) != length)) return false;
    // The queue can only grow at the back, so a new one is built with the packet first and the
    // unread bytes after it.
    CByteBuffer joined(std::max(kQueueCapacity, receiveQueue_.GetCapacity()));
    joined.Append(length, data);
    joined.Append(receiveQueue_.Size(), receiveQueue_.GetData());
    receiveQueue_ = std::move(joined);
    return true;
}

void CConnection::SetHoldSend(bool on) {
    holdSend_ = on;
    if (on) return;
    // One pass moves the whole held queue behind what is already waiting to be sent, which keeps
    // the sending order. holdSend_ is already off, so later packets queue up after these.
    while (heldSendQueue_.Size() > 0) {
        sendQueue_.Append(heldSendQueue_.Size(), heldSendQueue_.GetData());
        heldSendQueue_.Skip(heldSendQueue_.Size());
        Flush();
    }
}

void CConnection::ClearHeldSend() { heldSendQueue_.Reset(kQueueCapacity); }

void CConnection::ClearBuffers() {
    sendQueue_.Reset(kQueueCapacity);
    receiveQueue_.Reset(kQueueCapacity);
    heldSendQueue_.Reset(kQueueCapacity);
}

uint32_t CConnection::GetLastSendTime() { return g_lastSendTime; }

// There is one hook: a new one replaces the last, and null turns it off.
void CConnection::SetDisconnectHook(void (*hook)()) { g_disconnectHook = hook; }

CTalConnection& CTalConnection::GetInstance() {
    static CTalConnection connection;
    return connection;
}

bool InitWinSock() {
    // Called for its side effect: the connection and its queues are built at start-up instead of
    // at first use.
    CTalConnection::GetInstance();
    return true;
}

// The system's sockets need no library start-up or release.
void ShutdownWinSock() {}

std::string tal::DottedIp(uint32_t ip) {
    // Takes the octets from the high byte down: 0x01020304 gives 1, 2, 3 and 4 in that order.
    return std::to_string(ip >> 24) + "." + std::to_string((ip >> 16) & 255) + "." + std::to_string((ip >> 8) & 255) +
           "." + std::to_string(ip & 255);
}
