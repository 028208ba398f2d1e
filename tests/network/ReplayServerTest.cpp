/*
 * Records packets that a local test server sends over a connection, then plays the recording back
 * at two speeds and compares bytes and times. One lambda stands for a frame: it flushes, polls,
 * records and then moves the manual clock, so recorded times are whole numbers of frames. The
 * reassembly manager is created before the connection and destroyed once the server has stopped.
 * Playback reads the same file with the same clock.
 */
#include "foundation/ByteWriter.h"
#include "network/CConnection.h"
#include "network/CReassemblyPacketMgr.h"
#include "network/CReplayMgr.h"
#include "network/ConnectionTestSupport.h"
#include "support/ReplayRecording.h"
#include "support/TempDir.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace tal::test;

// The length counts the header too: an 11-byte packet is the two id bytes and nine fill bytes. A
// variable packet carries that total in bytes 2 and 3.
Bytes ServerPacket(uint16_t id, int length, uint8_t fill, bool variable = false) {
    tal::ByteWriter writer;
    writer.U16(id);
    if (variable) writer.U16(static_cast<uint16_t>(length));
    while (static_cast<int>(writer.Size()) < length) writer.U8(fill);
    return writer.Bytes();
}

TEST(ReplayFromServer, ReceivedPacketsPlayBackAsTheyWereReceived) {
    ASSERT_TRUE(CReassemblyPacketMgr::CreateInstance());
    TempDir dir(true);
    ManualMillisecondClock clock(100000);
    TestServer server;
    ASSERT_TRUE(server.Start());
    CTalConnection connection;
    ASSERT_TRUE(connection.Connect({"127.0.0.1", server.Port(), ""}));

    CReplayMgr recorder;
    const uint32_t start = clock.Now();
    ASSERT_TRUE(StartRecording(recorder, "server.trf", nullptr));
    std::vector<Bytes> received;
    std::vector<TimedPacket> recorded;
    // The game mode's receive step while it records.
    auto frame = [&] {
        recorder.Flush(CReplayMgr::kFlushPeriodic);
        connection.Poll();
        for (Bytes& p : TakePackets(connection)) {
            // The id is the packet's first two bytes, low byte first.
            recorder.CachePacket(p[0] | p[1] << 8, p.size(), p.data());
            // The copy for the expected playback is taken before the move below empties the
            // packet. Packets the recorder turns down are missing from this list but still count
            // as received.
            if (recorder.RecordBytes(p, CReplayMgr::kRecordTimed)) recorded.push_back({p, clock.Now() - start});
            received.push_back(std::move(p));
        }
        recorder.AdvanceClock();
        clock.Advance(kFrameMs);
    };
    // Frames run until the server has accepted the connection, since the sends below need a peer.
    ASSERT_TRUE(server.DriveUntil([&] { return server.Accepted() == 1; }, frame));

    std::vector<Bytes> sent;
    for (int round = 0; round < 12; ++round) {
        const auto r = static_cast<uint8_t>(round);
        for (const Bytes& p : {ServerPacket(0x0080, 7, r), ServerPacket(0x0064, 55, r), ServerPacket(0x008D, 8 + round, r, true),
                               ServerPacket(0x01D6, 4, r), ServerPacket(0x0073, 11, r), ServerPacket(0x099B, 8, r)}) {
            sent.push_back(p);
            server.Send(p);
        }
        ASSERT_TRUE(server.DriveUntil([&] { return received.size() == sent.size(); }, frame));
        frame();  // a frame without packets, so records spread over time
    }
    StopRecording(recorder);
    server.Stop();
    CReassemblyPacketMgr::DestroyInstance();

    ASSERT_EQ(received, sent);
    ASSERT_EQ(recorded.size(), 12u * 5u) << "everything but 0x0064";
    for (float speed : {1.0f, 4.0f}) {
        CReplayMgr player;
        std::vector<TimedPacket> played = PlayAll(player, clock, "server.trf", speed);
        ASSERT_EQ(played.size(), recorded.size()) << speed;
        const uint32_t step = static_cast<uint32_t>(kFrameMs * speed);
        for (size_t i = 0; i < played.size(); ++i) {
            EXPECT_EQ(played[i].packet, recorded[i].packet) << i << " at " << speed;
            const uint32_t t = recorded[i].time;
            // A record at time 0 is due at once. A later one is due after its time rounded up to
            // whole playback steps, plus one frame. At speed 4, a record five frames in rounds up
            // to 2 steps and appears at frame 3; at speed 1 it appears at frame 6.
            EXPECT_EQ(played[i].time, (t == 0 ? 0 : (t + step - 1) / step + 1) * kFrameMs) << i << " at " << speed;
        }
    }
    // This global outlives the players, so it is cleared for tests that run later in the same
    // process.
    g_replayPlaying = 0;
}

}  // namespace
