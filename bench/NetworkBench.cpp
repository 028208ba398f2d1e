// Framing a received stream of mixed fixed and variable packets through the
// connection (socket reads, receive queue, RecvPacket), against memcpy of the
// same bytes: once in the socket's 2,048-byte reads, and once packet by
// packet with the boundaries known beforehand (the copy RecvPacket must make).
#include "BenchRatio.h"
#include "StreamSockets.h"
#include "network/CConnection.h"
#include "platform/Socket.h"

#include <cstring>
#include <random>
#include <vector>

namespace {


// About 1 MiB of what a busy map sends: mostly small fixed notices, chat
// lines, and now and then a large variable packet.
std::vector<uint8_t> MakeStream(std::vector<size_t>* packetLengths = nullptr) {
    struct Kind {
        uint16_t id;
        int minLength, maxLength;  // equal for fixed ids
        // The weights add up to 97, so the first kind makes up about 20 in 97 packets and the
        // largest one about 1 in 97.
        int weight;
    } kinds[] = {
        {0x0087, 12, 12, 20}, {0x0080, 7, 7, 10},     {0x0086, 16, 16, 15}, {0x0078, 55, 55, 8},
        {0x009C, 9, 9, 10},   {0x00B0, 8, 8, 8},      {0x01D8, 58, 58, 5},  {0x0B1C, 2, 2, 2},
        {0x008E, 8, 120, 12}, {0x00B4, 20, 300, 6},   {0x0B36, 400, 2000, 1},
    };
    std::vector<int> weights;
    for (const Kind& k : kinds) weights.push_back(k.weight);
    // The fixed seed makes every call build the same bytes. BM_MemcpyPackets relies on this when
    // it builds its own stream to get the lengths.
    std::mt19937 rng(11);
    std::discrete_distribution<int> pick(weights.begin(), weights.end());
    std::vector<uint8_t> stream;
    // Only whole packets are added, so the stream ends on a packet boundary and may pass 1 MiB by
    // up to 1,999 bytes.
    while (stream.size() < (1u << 20)) {
        const Kind& k = kinds[pick(rng)];
        int length = std::uniform_int_distribution<int>(k.minLength, k.maxLength)(rng);
        size_t at = stream.size();
        // The new bytes all get one random value, and the header is then written over the first of
        // them. Even the shortest packet, 2 bytes, has room for the id.
        stream.resize(at + static_cast<size_t>(length), static_cast<uint8_t>(rng()));
        // The id is stored low byte first: 0x0B36 becomes 36 0B.
        stream[at] = static_cast<uint8_t>(k.id);
        stream[at + 1] = static_cast<uint8_t>(k.id >> 8);
        if (packetLengths) packetLengths->push_back(static_cast<size_t>(length));
        // Only variable kinds carry a length word, also low byte first, and it counts the whole
        // packet with its header: 300 is stored as 2C 01. Their shortest length, 8, leaves room
        // for these four bytes.
        if (k.minLength != k.maxLength) {
            stream[at + 2] = static_cast<uint8_t>(length);
            stream[at + 3] = static_cast<uint8_t>(length >> 8);
        }
    }
    return stream;
}

const std::vector<uint8_t>& Stream() {
    static const std::vector<uint8_t> stream = MakeStream();
    return stream;
}

// Bytes that arrive between two frames.
constexpr size_t kFrameBytes = 16 * 1024;

void BM_FrameReceivedStream(benchmark::State& state) {
    const std::vector<uint8_t>& stream = Stream();
    tal::bench::StreamSockets sockets(Stream());
    CTalConnection connection(sockets);
    connection.Connect({"127.0.0.1", 6900, ""});
    // RecvPacket is not told the buffer's size, so it has to hold the longest packet.
    std::vector<uint8_t> packet(CConnection::kMaxPacketLength);
    int64_t packets = 0;
    for (auto _ : state) {
        sockets.PlayFrames(kFrameBytes, [&] {
            connection.Poll();
            int32_t length = 0;
            // Drains every complete packet before the next bytes arrive. A frame's 16,384 bytes
            // can end inside a packet, whose remainder comes with a later frame.
            while (connection.RecvPacket(packet.data(), &length)) {
                benchmark::DoNotOptimize(packet.data());
                ++packets;
            }
        });
    }
    // As the stream ends on a packet boundary, bytes left in the queue mean that the framing went
    // wrong.
    if (connection.GetReceiveQueue().Size() != 0) state.SkipWithError("stream not framed whole");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
    state.counters["packets"] = benchmark::Counter(static_cast<double>(packets), benchmark::Counter::kIsRate);
}

void BM_MemcpyStream(benchmark::State& state) {
    const std::vector<uint8_t>& stream = Stream();
    std::vector<uint8_t> out(stream.size());
    for (auto _ : state) {
        for (size_t at = 0; at < stream.size(); at += CConnection::kReadChunk) {
            // The last read is cut to what remains, since the stream's size need not be a multiple
            // of the chunk.
            size_t n = std::min<size_t>(CConnection::kReadChunk, stream.size() - at);
            std::memcpy(out.data() + at, stream.data() + at, n);
        }
        // These two calls keep the compiler from dropping copies whose result is never read.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}

void BM_MemcpyPackets(benchmark::State& state) {
    std::vector<size_t> lengths;
    const std::vector<uint8_t> stream = MakeStream(&lengths);
    std::vector<uint8_t> packet(CConnection::kMaxPacketLength);
    for (auto _ : state) {
        const uint8_t* from = stream.data();
        for (size_t length : lengths) {
            // Each packet goes to the start of the same buffer, as in the framed benchmark. The
            // lengths sum to the stream's size, so the source pointer ends exactly at its end.
            std::memcpy(packet.data(), from, length);
            benchmark::DoNotOptimize(packet.data());
            from += length;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}

BENCHMARK(BM_FrameReceivedStream);
BENCHMARK(BM_MemcpyStream);
BENCHMARK(BM_MemcpyPackets);

}  // namespace

int main(int argc, char** argv) {
    // The framed stream is measured against both baselines.
    return tal::bench::RunWithRatios(argc, argv, {{"BM_FrameReceivedStream", "BM_MemcpyStream"}, {"BM_FrameReceivedStream", "BM_MemcpyPackets"}});
}
