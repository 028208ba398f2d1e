#pragma once
// The one TCP connection to the game servers: byte queues in both directions,
// framing of the received stream by the packet length table, and the
// packet-id sequence on every sent packet. Main thread only; never blocks.
#include "network/CByteBuffer.h"
#include "network/CPacketLengthTable.h"
#include "platform/Socket.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace tal {

// Where to connect, as the login and game modes hand it over.
struct ServerAddress {
    std::string ip;           // dotted IPv4 text
    int32_t port = 0;         // used unless hostAndPort names one
    std::string hostAndPort;  // "host:port", may be empty
};

// A packet's IPv4 address (read as a little-endian word, first octet in the
// high byte) as dotted text.
std::string DottedIp(uint32_t ip);

}  // namespace tal

class CConnection {
public:
    static constexpr int32_t kQueueCapacity = 40960;
    static constexpr int32_t kReadChunk = 2048;
    // One Poll reads at most this much, so a server that sends faster than
    // the frames handle it cannot hold a frame; the modes take every whole
    // packet each frame, so more than kMaxReceiveQueue waiting means a mode
    // has stopped reading: the connection ends rather than grow.
    static constexpr int32_t kReceiveBudget = 128 * 1024;
    static constexpr int32_t kMaxReceiveQueue = 4 * 1024 * 1024;
    // Lengths are 16-bit, so a RecvPacket destination of this size always fits.
    static constexpr int32_t kMaxPacketLength = 0xFFFF;

    explicit CConnection(tal::platform::Sockets& sockets = tal::platform::SystemSockets());
    virtual ~CConnection();

    CConnection(const CConnection&) = delete;
    CConnection& operator=(const CConnection&) = delete;

    // True once the attempt is under way; it completes in the background and
    // a refusal or time-out shows up as a failed Poll.
    bool Connect(const tal::ServerAddress& address);
    void Disconnect();

    // Queues one whole packet (id first) with its id XORed with the next
    // sequence value. The caller's buffer is left as it was. Always true.
    bool Send(int length, const uint8_t* packet);

    static int GetPacketSize(int id);
    static bool IsFixedLength(int id);
    static uint16_t GetPacketType(const uint8_t* packet) { return static_cast<uint16_t>(packet[0] | (packet[1] << 8)); }

    // False once when the connection fails or the server closes it; true
    // while it is closed.
    bool Poll();
    void UpdateError();

    // Raw bytes from the front of the receive queue: with `exact`, `length`
    // bytes or none; otherwise as many as are stored, up to `length`.
    int Recv(uint8_t* destination, int length, bool exact);
    // Takes one whole packet into `destination` (kMaxPacketLength bytes);
    // false, taking nothing, until all of it has arrived.
    bool RecvPacket(uint8_t* destination, int32_t* length = nullptr) {
        int32_t packetLength = 0;
        const uint8_t* packet = TakePacket(packetLength);
        if (!packet) return false;
        std::memcpy(destination, packet, static_cast<size_t>(packetLength));
        if (length) *length = packetLength;
        return true;
    }
    // RecvPacket without the copy: the packet where it lies in the receive
    // queue, or null. Valid until the queue next changes (Poll, UpdateError,
    // the next take, ClearBuffers, Connect, InjectReceived). Inline, as
    // RecvPacket: the modes take every received packet through it.
    const uint8_t* TakePacket(int32_t& length) {
        const int32_t stored = receiveQueue_.Size();
        if (stored < 2) return nullptr;
        // Read in place.
        const uint8_t* head = receiveQueue_.GetData();
        const int id = GetPacketType(head);
        const auto [kind, size] = PacketLengthTable().Find(id);
        int32_t packetLength = size;  // a fixed id's length is its size (never below 2)
        if (kind != 1) {
            if (stored < kLengthFieldEnd) return nullptr;
            packetLength = head[2] | (head[3] << 8);
            // The length field frames the packet even below the id's
            // minimum; the handler's bounds-checked reader deals with a
            // short one. One that does not cover the id and the length
            // field itself cannot be framed (0 would never be taken at all).
            if (packetLength < kLengthFieldEnd) return DropUnframable(id, packetLength);
        }
        if (!receiveQueue_.Skip(packetLength)) return nullptr;
        length = packetLength;
        return head;
    }
    // Puts one whole packet in front of everything received, to be taken
    // first; false (nothing put) for bytes that do not frame as one packet
    // of a known id, or past the receive queue's bound.
    bool InjectReceived(int length, const uint8_t* data);

    // While set, sent packets wait in the held queue; clearing sends them.
    void SetHoldSend(bool on);
    void ClearHeldSend();
    void ClearBuffers();
    // The send queue is not written before the clock passes `time`.
    void SetSendNotBefore(uint32_t time) { sendNotBefore_ = time; }
    // Discards every later Send; there is no way back.
    void SuppressSend() { sendSuppressed_ = true; }

    int GetSocket() const { return socket_; }
    bool IsHoldSend() const { return holdSend_; }
    bool IsSendSuppressed() const { return sendSuppressed_; }
    // 1 after a failed UpdateError and after the framing dropped the stream
    // (a length that cannot frame a packet); Connect and Disconnect clear it.
    int32_t GetErrorFlag() const { return errorFlag_; }
    uint32_t GetSendNotBefore() const { return sendNotBefore_; }
    const CByteBuffer& GetReceiveQueue() const { return receiveQueue_; }
    const CByteBuffer& GetSendQueue() const { return sendQueue_; }
    const CByteBuffer& GetHeldSendQueue() const { return heldSendQueue_; }

    // Stamped by every Send that is not suppressed; the keep-alive reads it.
    static uint32_t GetLastSendTime();
    // The game state sits above this layer: it hooks in here to clear its
    // instant variable 5 whenever the socket closes.
    static void SetDisconnectHook(void (*hook)());

private:
    // The id and the 16-bit length field that follows it.
    static constexpr int32_t kLengthFieldEnd = 4;

    // A length that frames no packet: the stream is dropped, as the modes
    // drop it after an unknown id, and the error flag set. Null.
    const uint8_t* DropUnframable(int id, int32_t length);
    bool Flush();
    bool ReceivePump();
    bool CheckConnected();

    tal::platform::Sockets& sockets_;
    int socket_ = tal::platform::kNoSocket;
    uint32_t serverAddress_ = 0;
    uint16_t serverPort_ = 0;
    bool connecting_ = false;
    bool holdSend_ = false;
    uint32_t sendNotBefore_ = 0;
    int32_t errorFlag_ = 0;
    CByteBuffer sendQueue_;
    CByteBuffer receiveQueue_;
    CByteBuffer heldSendQueue_;
    bool sendSuppressed_ = false;
};

class CTalConnection : public CConnection {
public:
    using CConnection::CConnection;
    ~CTalConnection() override = default;

    // The program's connection, built on the first call.
    static CTalConnection& GetInstance();
};

// Builds the connection object; false would end start-up.
bool InitWinSock();
void ShutdownWinSock();
