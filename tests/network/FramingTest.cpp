/*
 * Checks how a connection on fake sockets cuts a received byte stream back into packets. Small
 * builders make packets and slice streams into socket reads; the tests push those reads into the
 * fake socket, poll, take what is complete and compare. One test runs a table of exact streams
 * through both ways of taking packets, the other feeds pseudo-random bytes and checks each packet
 * against the length table. Each case or round gets its own connection, so no leftover bytes carry
 * over.
 */
#include "network/CConnection.h"
#include "network/CPacketLengthTable.h"
#include "network/ConnectionTestSupport.h"
#include "support/Joined.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tal::test::FakeConnected;
using tal::test::TakePackets;
using tal::test::TakePacketsInPlace;
using Bytes = std::vector<uint8_t>;
using tal::test::Joined;

// The id goes in low byte first, so 0x0087 with length 12 gives 87 00 and ten fill bytes. The
// length must be at least 2, because both id bytes are written unchecked.
Bytes Fixed(uint16_t id, int length, uint8_t fill) {
    Bytes packet(static_cast<size_t>(length), fill);
    packet[0] = static_cast<uint8_t>(id);
    packet[1] = static_cast<uint8_t>(id >> 8);
    return packet;
}

// A packet whose bytes 2-3 claim `claimed`, `actual` bytes long in all.
Bytes Variable(uint16_t id, int claimed, int actual, uint8_t fill) {
    Bytes packet = Fixed(id, actual, fill);
    // Below four bytes there is no room for the length field, so the claim is left out rather than
    // written past the end.
    if (actual >= 4) {
        packet[2] = static_cast<uint8_t>(claimed);
        packet[3] = static_cast<uint8_t>(claimed >> 8);
    }
    return packet;
}

// Cuts are offsets from the start of the stream, not piece sizes, and must ascend within it:
// cutting 12 bytes at 1 and 6 gives pieces of 1, 5 and 6.
std::vector<Bytes> Split(const Bytes& stream, std::initializer_list<size_t> cuts) {
    std::vector<Bytes> chunks;
    size_t from = 0;
    for (size_t cut : cuts) {
        chunks.emplace_back(stream.begin() + from, stream.begin() + cut);
        from = cut;
    }
    chunks.emplace_back(stream.begin() + from, stream.end());
    return chunks;
}

// The size must not be zero or the loop never advances. The last chunk takes the remainder: 4096
// bytes by 700 give five full chunks and one of 596.
std::vector<Bytes> Chunks(const Bytes& stream, size_t size) {
    std::vector<Bytes> chunks;
    for (size_t i = 0; i < stream.size(); i += size) {
        chunks.emplace_back(stream.begin() + i, stream.begin() + std::min(stream.size(), i + size));
    }
    return chunks;
}

const Bytes kMove = Fixed(0x0087, 12, 0xA1);         // fixed, 12
const Bytes kAlone = Fixed(0x006F, 2, 0);            // fixed, the id alone
const Bytes kAccount = Fixed(0x0064, 55, 0xB2);      // fixed, 55
const Bytes kChat = Variable(0x0075, 15, 15, 0xC3);  // variable, minimum 11
// 60000 is 0xEA60, stored as 60 EA; it fits the field only when read as unsigned.
const Bytes kEmblem = Variable(0x0B36, 60000, 60000, 0xD4);
const Bytes kUnknown = Variable(0x08AE, 6, 6, 0xE5);

struct FramingCase {
    std::string name;
    std::vector<Bytes> reads;            // what each socket read returns
    std::vector<Bytes> packets;          // what the frame loop takes
    // Tells waiting from dropping: a 55-byte packet short of one byte leaves 54, while an
    // unframeable length leaves 0.
    int32_t left;                        // bytes still waiting afterwards
};

TEST(Framing, ReceivedStreams) {
    const FramingCase cases[] = {
        {"fixed packet split three ways", Split(kMove, {1, 6}), {kMove}, 0},
        {"merged packets", {Joined({kAlone, kChat, kAccount, kMove})}, {kAlone, kChat, kAccount, kMove}, 0},
        {"split inside the length field", Split(Joined({kChat, kAlone}), {3}), {kChat, kAlone}, 0},
        {"unknown id framed by its length", {Joined({kUnknown, kAlone})}, {kUnknown, kAlone}, 0},
        {"packet larger than the queue", Chunks(Joined({kEmblem, kMove}), 2048), {kEmblem, kMove}, 0},
        {"one byte of an id", {{0x87}}, {}, 1},
        {"fixed packet not complete", {Bytes(kAccount.begin(), kAccount.end() - 1)}, {}, 54},
        {"variable header not complete", {Joined({kAlone, Bytes(kChat.begin(), kChat.begin() + 3)})}, {kAlone}, 3},
        {"variable body not complete", {Bytes(kChat.begin(), kChat.end() - 1)}, {}, 14},
        // The length field frames a packet shorter than its id's minimum.
        {"variable below its minimum", {Joined({Variable(0x0069, 10, 10, 2), kMove})},
         {Variable(0x0069, 10, 10, 2), kMove}, 0},
        {"variable of the length field alone", {Joined({Variable(0x0075, 4, 4, 6), kAlone})},
         {Variable(0x0075, 4, 4, 6), kAlone}, 0},
        {"unknown id of the length field alone", {Joined({Variable(0x08AE, 4, 4, 7), kMove})},
         {Variable(0x08AE, 4, 4, 7), kMove}, 0},
        {"short variable split in its body", Split(Joined({Variable(0x0069, 9, 9, 8), kAlone}), {6}),
         {Variable(0x0069, 9, 9, 8), kAlone}, 0},
        {"variable at its minimum", {Variable(0x0075, 11, 11, 5)}, {Variable(0x0075, 11, 11, 5)}, 0},
        // Lengths that do not cover the id and the length field cannot be
        // framed: the rest of the stream is dropped.
        {"zero-length variable", {Joined({kAlone, Variable(0x0075, 0, 8, 1), kMove})}, {kAlone}, 0},
        {"variable length 2", {Joined({Variable(0x0075, 2, 4, 3), kMove})}, {}, 0},
        {"unknown id length 3", {Joined({Variable(0x08AE, 3, 4, 4), kMove})}, {}, 0},
    };
    // Copied out by RecvPacket, and taken in place.
    for (auto take : {&TakePackets, &TakePacketsInPlace}) {
        for (const FramingCase& c : cases) {
            FakeConnected fake;
            std::vector<Bytes> taken;
            for (const Bytes& read : c.reads) {
                fake.sockets.incoming.push_back(read);
                ASSERT_TRUE(fake.connection.Poll()) << c.name;
                // Draining after every read makes a partial packet survive between polls. The cap
                // is spelled out because default arguments do not apply through a function
                // pointer.
                for (Bytes& packet : take(fake.connection, 100000)) taken.push_back(std::move(packet));
            }
            EXPECT_EQ(taken, c.packets) << c.name;
            EXPECT_EQ(fake.connection.GetReceiveQueue().Size(), c.left) << c.name;
        }
    }
}

TEST(Framing, GarbageEndsWithoutLoopingOrMisframedPackets) {
    // A fixed seed, carried on from round to round, gives different garbage each round but the
    // same on every run.
    uint32_t seed = 12345;
    for (int round = 0; round < 50; ++round) {
        Bytes garbage(4096);
        for (uint8_t& b : garbage) {
            seed = seed * 1103515245u + 12345u;
            // The low bits of such a generator repeat quickly, so a higher byte is used.
            b = static_cast<uint8_t>(seed >> 16);
        }
        FakeConnected fake;
        for (const Bytes& chunk : Chunks(garbage, 700)) fake.sockets.incoming.push_back(chunk);
        ASSERT_TRUE(fake.connection.Poll());
        auto packets = TakePackets(fake.connection, 5000);
        // An id alone takes 2 bytes, so 4096 bytes hold at most 2048 packets; reaching 5000 means
        // packets come out without consuming input.
        ASSERT_LT(packets.size(), 5000u) << round;
        for (const Bytes& packet : packets) {
            int id = CConnection::GetPacketType(packet.data());
            auto [kind, size] = PacketLengthTable().Find(id);
            if (kind == 1) {
                ASSERT_EQ(static_cast<int>(packet.size()), size) << round;
            } else {
                // Must come before the next check, which reads bytes 2 and 3; a failed assert
                // leaves the test.
                ASSERT_GE(packet.size(), 4u) << round;
                ASSERT_EQ(static_cast<int>(packet.size()), packet[2] | (packet[3] << 8)) << round;
            }
        }
    }
}

}  // namespace
