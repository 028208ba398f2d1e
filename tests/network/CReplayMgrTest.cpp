/*
 * Exercises the replay manager from both ends: packets go through RecordPacket or RecordBytes into
 * a file, and NextPacket gives them back once the playback clock has reached their time. Time
 * comes from a hand-driven clock, so the tests can state the millisecond at which a packet must
 * appear. Playback runs in a fixed order: open, Rewind, kPlaying, StartClock, then AdvanceClock
 * and NextPacket in turn. Several tests cut or damage a finished file and check how much can still
 * be read. SetState also drives the global g_replayPlaying.
 */
#include "network/CReplayMgr.h"

#include "support/ReplayRecording.h"
#include "network/ReplayScramble.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

using namespace tal::test;
using tal::ReplayImage;

// Gives each test its own directory and clock and puts the global playing flag back to 0 before
// and after, since tests change it through SetState and a leftover 1 would reach the next one.
class ReplayMgrTest : public ::testing::Test {
protected:
    void SetUp() override { g_replayPlaying = 0; }
    void TearDown() override { g_replayPlaying = 0; }

    // A loaded replay with a play time, ready for the clock tests.
    void Load(CReplayMgr& mgr, uint32_t playTime) {
        ASSERT_TRUE(StartRecording(mgr, "clock.trf", nullptr));
        // The time between start and stop becomes the play time, which sets the end of the
        // playback clock.
        clock.Advance(playTime);
        StopRecording(mgr);
        ASSERT_TRUE(mgr.OpenFile("clock.trf", CReplayMgr::kModeRead));
        mgr.SetState(CReplayMgr::kLoaded);
    }

    TempDir dir{true};
    ManualMillisecondClock clock{5000};
};

// Builds a packet with the id in the first two bytes, low byte first, and from 4 bytes up its
// length in the next two. SizedPacket(0x0080, 7, 1) gives 80 00 07 00 01 01 01. The length must be
// at least 2, or the id would be written past the end. In a 4-byte packet nothing of the fill is
// left.
Bytes SizedPacket(uint16_t id, size_t length, uint8_t fill) {
    Bytes p(length, fill);
    p[0] = static_cast<uint8_t>(id);
    p[1] = static_cast<uint8_t>(id >> 8);
    if (length >= 4) {
        p[2] = static_cast<uint8_t>(length);
        p[3] = static_cast<uint8_t>(length >> 8);
    }
    return p;
}

TEST_F(ReplayMgrTest, SetStateMovesThePlayingFlagOnlyForKnownStates) {
    struct Case {
        int32_t arg, state, flag;
    };
    // A flag of -1 means that g_replayPlaying must stay as it was, which is why both starting
    // values are tried. 5 ends in state 6 yet does not touch the flag, while 4, 0 and 99 end in
    // state 1.
    const Case cases[] = {{1, 1, 0}, {2, 2, 0}, {3, 3, 0}, {6, 6, 1}, {7, 7, 1}, {8, 8, 1}, {5, 6, -1}, {4, 1, -1}, {0, 1, -1}, {99, 1, -1}};
    for (int32_t before : {0, 1}) {
        for (const Case& c : cases) {
            CReplayMgr mgr;
            g_replayPlaying = before;
            mgr.SetState(c.arg);
            EXPECT_EQ(mgr.GetState(), c.state) << c.arg;
            EXPECT_EQ(g_replayPlaying, c.flag < 0 ? before : c.flag) << c.arg << " from flag " << before;
        }
    }
}

TEST_F(ReplayMgrTest, SpeedsStepWithinAQuarterToFourTimes) {
    CReplayMgr mgr;
    EXPECT_EQ(mgr.GetSpeed(), 1.0f);
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
        mgr.SpeedUp();
        seen.push_back(mgr.GetSpeed());
    }
    EXPECT_EQ(seen, (std::vector<float>{2, 4, 4, 4}));
    seen.clear();
    for (int i = 0; i < 6; ++i) {
        mgr.SlowDown();
        seen.push_back(mgr.GetSpeed());
    }
    EXPECT_EQ(seen, (std::vector<float>{2, 1, 0.5f, 0.25f, 0.25f, 0.25f}));
    mgr.SetSpeed(3.0f);
    mgr.SpeedUp();
    mgr.SlowDown();
    EXPECT_EQ(mgr.GetSpeed(), 3.0f) << "other speeds stay";

    struct Case {
        float speed;
        int index;
        float inverse, factor;
    };
    // Each doubling of the speed raises the index by one, halves the inverse and lowers the factor
    // by 0.2. SetSpeed also takes 8 and 16, which SpeedUp does not reach. A speed outside the
    // table, such as 3, has index 0 and answers 1 for both other values.
    const Case cases[] = {{0.25f, 1, 4, 1.4f}, {0.5f, 2, 2, 1.2f}, {1, 3, 1, 1.0f}, {2, 4, 0.5f, 0.8f},
                          {4, 5, 0.25f, 0.6f}, {8, 6, 0.125f, 0.4f}, {16, 7, 0.0625f, 0.2f}, {3, 0, 1, 1.0f}};
    for (const Case& c : cases) {
        mgr.SetSpeed(c.speed);
        EXPECT_EQ(mgr.GetSpeedIndex(), c.index) << c.speed;
        EXPECT_EQ(mgr.GetSpeedInverse(), c.inverse) << c.speed;
        EXPECT_EQ(mgr.GetSpeedFactor(), c.factor) << c.speed;
    }
}

TEST_F(ReplayMgrTest, ClockRunsAtTheSpeedAndStopsAtThePlayTime) {
    CReplayMgr mgr;
    Load(mgr, 1000);
    mgr.SetState(CReplayMgr::kPlaying);
    mgr.StartClock();
    struct Step {
        float speed;
        uint32_t ms;
        int32_t clockAfter;
    };
    // The clock grows by speed times elapsed milliseconds: 2 times 16 gives 32, a quarter of 16
    // adds 4 to make 36, then 17 makes 53 and 4 times 1 makes 57.
    const Step steps[] = {{2, 16, 32}, {0.25f, 16, 36}, {1, 17, 53}, {4, 1, 57}};
    for (const Step& s : steps) {
        mgr.SetSpeed(s.speed);
        clock.Advance(s.ms);
        EXPECT_EQ(mgr.AdvanceClock(), 1);
        EXPECT_EQ(mgr.GetPlaybackClock(), s.clockAfter) << s.speed;
    }
    // The clock stands still while loaded and resumes without a jump.
    mgr.SetState(CReplayMgr::kLoaded);
    clock.Advance(500);
    // The call takes note of the 500 ms without adding them, which is why the next 10 ms give 67
    // and not 567.
    EXPECT_EQ(mgr.AdvanceClock(), 1);
    EXPECT_EQ(mgr.GetPlaybackClock(), 57);
    mgr.SetState(CReplayMgr::kPlayingPaused);
    mgr.SetSpeed(1);
    clock.Advance(10);
    mgr.AdvanceClock();
    EXPECT_EQ(mgr.GetPlaybackClock(), 67) << "the clock also runs while paused for a map change";
    mgr.SetState(CReplayMgr::kPlaying);
    clock.Advance(5000);
    // 5000 ms would carry the clock from 67 to 5067. It is held at the play time of 1000, and the
    // answer 0 reports the end while the state falls back to kLoaded. The call after it answers 1
    // again.
    EXPECT_EQ(mgr.AdvanceClock(), 0);
    EXPECT_EQ(mgr.GetState(), CReplayMgr::kLoaded);
    EXPECT_EQ(mgr.GetPlaybackClock(), 1000);
    clock.Advance(5000);
    EXPECT_EQ(mgr.AdvanceClock(), 1);
    EXPECT_EQ(mgr.GetPlaybackClock(), 1000);
}

TEST_F(ReplayMgrTest, HugeGapsAndSpeedsDoNotOverflowTheClock) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        uint32_t playTime;
        float speed;
        uint32_t gap;
        int advanced;  // AdvanceClock's answer
        int32_t clockAfter;
        int32_t stateAfter;
    };
    // The largest signed clock is 0x7FFFFFFF. In the second case 0x20000000 ms at speed 4 make
    // 0x80000000, one more than that, so the sum has to be held before it becomes a signed number.
    // In the last case the exact quarter would be 0x3FFFFFFC, but the rounded gap gives
    // 0x40000000.
    const Case cases[] = {
        // The play time does not fit the clock: the end is the largest clock.
        {0xFFFFFFF0u, 16, 0xFFFFFFF0u, 0, kMax, CReplayMgr::kLoaded},
        {0x7FFFFFFFu, 4, 0x20000000u, 0, kMax, CReplayMgr::kLoaded},
        {0x80000000u, 2, 0x7FFFFFFFu, 0, kMax, CReplayMgr::kLoaded},
        // A long replay a normal step into it.
        {0xFFFFFFF0u, 2, 1000, 1, 2000, CReplayMgr::kPlaying},
        // Single precision: the gap rounds to 2^32 before the quarter is taken.
        {0x7FFFFFFFu, 0.25f, 0xFFFFFFF0u, 1, 0x40000000, CReplayMgr::kPlaying},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.playTime << " at " << c.speed << " after " << c.gap);
        CReplayMgr mgr;
        Load(mgr, c.playTime);
        mgr.SetState(CReplayMgr::kPlaying);
        mgr.StartClock();
        mgr.SetSpeed(c.speed);
        clock.Advance(c.gap);
        EXPECT_EQ(mgr.AdvanceClock(), c.advanced);
        EXPECT_EQ(mgr.GetPlaybackClock(), c.clockAfter);
        EXPECT_EQ(mgr.GetState(), c.stateAfter);
        mgr.CloseFile();
    }
}

TEST_F(ReplayMgrTest, WithoutAReplayTheClockOnlyCountsFrames) {
    CReplayMgr mgr;
    mgr.SetState(CReplayMgr::kRecording);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(mgr.AdvanceClock(), 1);
    EXPECT_EQ(mgr.GetFrameCount(), 3);
    EXPECT_EQ(mgr.GetPlaybackClock(), 0);
}

TEST_F(ReplayMgrTest, PlayTimeInHoursMinutesSeconds) {
    CReplayMgr mgr;
    Load(mgr, 3725000);
    // 3725000 ms are 3725 s, or 1 h 2 min 5 s. The hours sit in the low 16 bits, the minutes in
    // bits 16 to 23 and the seconds in the top byte.
    uint32_t hms = mgr.GetPlayTimeHMS();
    EXPECT_EQ(hms & 0xFFFF, 1u);
    EXPECT_EQ(hms >> 16 & 0xFF, 2u);
    EXPECT_EQ(hms >> 24, 5u);
}

TEST_F(ReplayMgrTest, WindowsAreBlockedOnlyWhileAReplayPlays) {
    CReplayMgr mgr;
    for (int id : {0, 177, 180, 186, 500}) EXPECT_FALSE(mgr.IsWindowBlocked(id)) << id;
    mgr.SetState(CReplayMgr::kLoaded);
    for (int id : {186, 256, 271, 495}) EXPECT_FALSE(mgr.IsWindowBlocked(id)) << id;
    for (int id : {0, 8, 178, 182, 183, 185, 500}) EXPECT_TRUE(mgr.IsWindowBlocked(id)) << id;
    // Pairs a window id with the option byte that rules it: a byte of 1 lets the window open and 0
    // blocks it. The options are set to 1 anew for each pair, so one zero is tested at a time.
    const std::pair<int, size_t> byOption[] = {{180, 1}, {179, 2}, {181, 3}, {184, 5}, {177, 8}};
    for (auto [window, option] : byOption) {
        uint8_t options[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        mgr.SetExtraData(options, sizeof options);
        EXPECT_FALSE(mgr.IsWindowBlocked(window)) << window;
        options[option] = 0;
        mgr.SetExtraData(options, sizeof options);
        EXPECT_TRUE(mgr.IsWindowBlocked(window)) << window;
    }
    uint8_t tooMany[64];
    std::fill(std::begin(tooMany), std::end(tooMany), 0);
    mgr.SetExtraData(tooMany, sizeof tooMany);  // only the 30 option bytes are taken
    EXPECT_EQ(mgr.GetHeader().options[29], 0);
}

TEST_F(ReplayMgrTest, WhichPacketsAreRecordable) {
    CReplayMgr mgr;
    struct Case {
        int id;
        bool chatOn, chatOff;
    };
    // 0x08AE is absent from the length table, so the manager has to let it through on its own. The
    // ids that differ between the two columns are treated as chat, recorded while option byte 6 is
    // set.
    const Case cases[] = {
        {0x08AE, true, true},   // the client's own event records
        {0x0064, false, false}, // not recordable
        {0x0080, true, true},   {0x01D6, true, true}, {0x008D, true, false}, {0x008E, true, false},
        {0x0097, true, false},  {0x0109, true, false}, {0x017F, true, false}, {0x02DC, true, false},
        {0x7FFF, false, false}, // unknown id
    };
    for (bool chat : {true, false}) {
        uint8_t options[10] = {1, 1, 1, 1, 1, 1, static_cast<uint8_t>(chat), 1, 1, 1};
        mgr.SetExtraData(options, sizeof options);
        for (const Case& c : cases) EXPECT_EQ(mgr.IsRecordablePacket(c.id), chat ? c.chatOn : c.chatOff) << std::hex << c.id;
    }
}

TEST_F(ReplayMgrTest, RecordPacketRefusesWhatItCannotStore) {
    CReplayMgr mgr;
    Bytes good = SizedPacket(0x0080, 7, 1);
    EXPECT_FALSE(mgr.RecordBytes(good, CReplayMgr::kRecordTimed)) << "no file open";
    ASSERT_TRUE(StartRecording(mgr, "refuse.trf", nullptr));
    struct Case {
        const char* name;
        size_t length;
        const uint8_t* bytes;
    };
    Bytes notRecordable = SizedPacket(0x0064, 55, 2);
    // The id is recordable, so the length is the one reason to refuse: a record's size field has
    // 16 bits and ends at 65535. The packet's own length field holds just the low 16 bits of
    // 70000, which is 4464, so RecordPacket must judge by its length argument.
    Bytes huge = SizedPacket(0x08AE, 70000, 3);
    const Case cases[] = {
        {"no packet", 7, nullptr},
        {"length 0", 0, good.data()},
        {"length 1", 1, good.data()},
        {"not recordable", notRecordable.size(), notRecordable.data()},
        {"longer than a record holds", huge.size(), huge.data()},
    };
    for (const Case& c : cases) EXPECT_FALSE(mgr.RecordPacket(c.length, c.bytes, CReplayMgr::kRecordTimed)) << c.name;
    EXPECT_EQ(mgr.GetRecordsHandled(), 0);
    EXPECT_TRUE(mgr.RecordBytes(good, CReplayMgr::kRecordTimed));
    EXPECT_EQ(mgr.GetRecordsHandled(), 1);
}

TEST_F(ReplayMgrTest, WriteChunkChecksItsArgumentsAndLeavesTheCallersBytes) {
    CReplayMgr mgr;
    ASSERT_TRUE(mgr.OpenFile("chunks.trf", CReplayMgr::kModeWrite));
    Bytes bytes = {9, 8, 7, 6, 5};
    for (int id : {0, 25, -1}) EXPECT_FALSE(mgr.WriteChunk(id, bytes, CReplayMgr::kChunkAppend)) << id;
    EXPECT_FALSE(mgr.WriteChunk(3, {}, CReplayMgr::kChunkAppend));
    // Without kChunkAppend the call rewrites a chunk in place, so the chunk has to be there
    // already and keep its size; a longer one would run over whatever follows it in the file.
    EXPECT_FALSE(mgr.WriteChunk(3, bytes, 0)) << "no chunk 3 to rewrite yet";
    EXPECT_TRUE(mgr.WriteChunk(3, bytes, CReplayMgr::kChunkAppend));
    EXPECT_EQ(bytes, (Bytes{9, 8, 7, 6, 5}));
    // The directory begins at 112 and holds 25 entries of 10 bytes, so the first chunk lies at 112
    // + 250 = 362, and its five bytes bring the file offset to 367.
    EXPECT_EQ(mgr.GetDirectory()[3].offset, 362u);
    EXPECT_EQ(mgr.GetDirectory()[3].size, 5u);
    EXPECT_EQ(mgr.GetFileOffset(), 367u);
    EXPECT_FALSE(mgr.WriteChunk(3, Bytes(6, 1), 0)) << "a rewrite must keep the size";
    EXPECT_TRUE(mgr.WriteChunk(3, Bytes(5, 1), 0));
    EXPECT_EQ(mgr.FindChunk(3), 3);
    EXPECT_EQ(mgr.FindChunk(4), -1);
}

TEST_F(ReplayMgrTest, ClosedRecordingHasItsLayoutAndSnapshot) {
    CReplayMgr mgr;
    FakeStartState gameState;
    ASSERT_TRUE(StartRecording(mgr, "layout.trf", &gameState));
    for (int i = 0; i < 3; ++i) RecordFrame(mgr, clock, {SizedPacket(0x0080, 7, static_cast<uint8_t>(i))}, nullptr, 0);
    StopRecording(mgr);

    ReplayImage image;
    ASSERT_TRUE(tal::platform::ReadWholeFile("layout.trf", image.bytes));
    std::string error;
    ASSERT_TRUE(image.ReadHeader(error)) << error;
    EXPECT_EQ(Bytes(image.bytes.begin(), image.bytes.begin() + 100), tal::BuildReplayTextHeader());
    EXPECT_EQ(image.header.signature, tal::replay::kFinalSignature);
    EXPECT_EQ(image.header.signatureCopy, tal::replay::kFinalSignature);
    EXPECT_EQ(image.header.CharNameText(), "Hero");
    EXPECT_EQ(image.header.playTime, 3 * kFrameMs);
    EXPECT_EQ(image.header.recordCount, 3u + 2u) << "two start records from the game state";
    EXPECT_EQ(image.header.endOffset, image.bytes.size());
    EXPECT_EQ(image.bytes[112 + 240], 111) << "entry 24 ends the stored directory";
    // Chunks must follow each other without a gap from 362 on. After the snapshot comes chunk 2
    // with 254 bytes, then chunk 1, where the records begin. Its directory entry keeps size 0
    // although records follow, so the end of the data is told by endOffset.
    uint32_t offset = 362;
    for (int id : SnapshotChunkOrder()) {
        EXPECT_EQ(image.directory[static_cast<size_t>(id)].offset, offset) << id;
        EXPECT_EQ(image.ReadChunk(id), SnapshotChunk(id)) << id;
        offset += static_cast<uint32_t>(SnapshotChunk(id).size());
    }
    EXPECT_EQ(image.directory[2].offset, offset);
    EXPECT_EQ(image.directory[2].size, 254u);
    EXPECT_EQ(image.directory[1].offset, offset + 254);
    EXPECT_EQ(image.directory[1].size, 0u);
}

TEST_F(ReplayMgrTest, StartRecordsComeFromTheCacheAndTheGameState) {
    CReplayMgr mgr;
    Bytes look = SizedPacket(0x01D6, 4, 0x11), status = SizedPacket(0x099B, 8, 0x22), other = SizedPacket(0x0080, 7, 0x33);
    // The cache is filled in the order look, status, other. Playback below expects the status
    // packet first and the look after it, and 0x0080, though cached, is not among the start
    // records.
    for (const Bytes* p : {&look, &status, &other}) mgr.CachePacket((*p)[0] | (*p)[1] << 8, p->size(), p->data());
    mgr.CachePacket(0x01D6, 0, look.data());  // a zero length keeps the old copy
    mgr.CachePacket(5000, 4, look.data());
    FakeStartState gameState;
    ASSERT_TRUE(StartRecording(mgr, "start.trf", &gameState));
    StopRecording(mgr);
    CReplayMgr player;
    std::vector<TimedPacket> played = PlayAll(player, clock, "start.trf", 1.0f);
    std::vector<Bytes> packets;
    for (const TimedPacket& p : played) packets.push_back(p.packet);
    EXPECT_EQ(packets, (std::vector<Bytes>{status, look, gameState.GetSkillListPacket(0x010F), gameState.MakeReplayStatusPacket()}));

    gameState.notified = 0;
    // A new manager starts with an empty cache, and notified at 0 leaves out the status packet, so
    // just the skill list remains.
    CReplayMgr quiet;
    ASSERT_TRUE(StartRecording(quiet, "quiet.trf", &gameState));
    StopRecording(quiet);
    EXPECT_EQ(PlayAll(player, clock, "quiet.trf", 1.0f).size(), 1u) << "no cache, no status packet";
}

TEST_F(ReplayMgrTest, NextPacketWaitsForItsStateAndItsTime) {
    CReplayMgr mgr;
    ASSERT_TRUE(StartRecording(mgr, "wait.trf", nullptr));
    clock.Advance(100);
    mgr.RecordBytes(SizedPacket(0x0080, 7, 1), CReplayMgr::kRecordTimed);
    clock.Advance(100);
    StopRecording(mgr);
    ASSERT_TRUE(mgr.OpenFile("wait.trf", CReplayMgr::kModeRead));
    mgr.Rewind();
    Bytes buffer;
    int id = -1;
    // The record is in reach after Rewind, but in these states NextPacket must neither deliver nor
    // consume it. kPlaying is tested next.
    for (int32_t state : {1, 2, 3, 6, 8}) {
        mgr.SetState(state);
        EXPECT_FALSE(mgr.NextPacket(buffer, id)) << state;
    }
    mgr.SetState(CReplayMgr::kPlaying);
    mgr.StartClock();
    // The record was made at 100 ms. At 99 it is not yet due and the count of handled records
    // stays 0; at exactly 100 it comes out.
    clock.Advance(99);
    mgr.AdvanceClock();
    EXPECT_FALSE(mgr.NextPacket(buffer, id));
    EXPECT_EQ(mgr.GetRecordsHandled(), 0);
    clock.Advance(1);
    mgr.AdvanceClock();
    ASSERT_TRUE(mgr.NextPacket(buffer, id));
    EXPECT_EQ(id, 0x0080);
    EXPECT_EQ(buffer, SizedPacket(0x0080, 7, 1));
    EXPECT_FALSE(mgr.NextPacket(buffer, id)) << "no record after the last";
}

TEST_F(ReplayMgrTest, RoundTripAtEverySpeedGivesTheSamePacketsAtScaledTimes) {
    CReplayMgr recorder;
    FakeStartState gameState;
    gameState.notified = 0;
    const uint32_t startMs = clock.Now();
    ASSERT_TRUE(StartRecording(recorder, "trip.trf", &gameState));
    std::vector<TimedPacket> recorded = {{gameState.GetSkillListPacket(0x010F), 0}};
    uint8_t chatOn[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    uint8_t chatOff[10] = {1, 1, 1, 1, 1, 1, 0, 1, 1, 1};
    for (int frame = 0; frame < 200; ++frame) {
        recorder.SetExtraData(frame < 100 ? chatOn : chatOff, 10);
        std::vector<Bytes> received;
        // The different intervals make frames with no packet, with one and with several, and the
        // order within a frame must survive. Frame 0 receives all six kinds, of which 0x0064 must
        // be dropped.
        if (frame % 3 == 0) received.push_back(SizedPacket(0x0080, 7, static_cast<uint8_t>(frame)));
        if (frame % 5 == 0) received.push_back(SizedPacket(0x0064, 55, 0));         // not recordable
        if (frame % 7 == 0) received.push_back(SizedPacket(0x008D, 12, static_cast<uint8_t>(frame)));  // chat
        if (frame % 11 == 0) received.push_back(SizedPacket(0x01D6, 4, static_cast<uint8_t>(frame)));
        if (frame % 13 == 0) received.push_back(SizedPacket(0x099B, 8, static_cast<uint8_t>(frame)));
        if (frame % 17 == 0) received.push_back(SizedPacket(0x08AE, 9, static_cast<uint8_t>(frame)));
        if (frame % 4 == 1) clock.Advance(3);  // uneven frame times
        RecordFrame(recorder, clock, received, &recorded, startMs);
    }
    StopRecording(recorder);
    size_t chat = 0;
    // The low id byte is enough here, as no other packet of this test begins with 0x8D. The
    // multiples of 7 below 100 run from 0 to 98, which makes 15.
    for (const TimedPacket& p : recorded) chat += p.packet[0] == 0x8D;
    EXPECT_EQ(chat, 15u) << "chat recorded only while option byte 6 is set";

    for (float speed : {1.0f, 4.0f, 0.25f}) {
        CReplayMgr player;
        std::vector<TimedPacket> played = PlayAll(player, clock, "trip.trf", speed);
        ASSERT_EQ(played.size(), recorded.size()) << speed;
        for (size_t i = 0; i < played.size(); ++i) {
            ASSERT_EQ(played[i].packet, recorded[i].packet) << "packet " << i << " at speed " << speed;
            // Taken in the first frame whose playback clock has reached it; the
            // clock first moves at the end of the second frame (play is pressed
            // in the first).
            const uint32_t step = static_cast<uint32_t>(kFrameMs * speed);
            const uint32_t t = recorded[i].time;
            // A division rounded up, plus the first frame. With a step of 64 and a packet at 100
            // ms, (100 + 63) / 64 = 2, so it comes out after 3 frames. A packet at 0 needs no
            // movement of the clock. The cast of the step drops fractions, so the frame length
            // must give whole milliseconds at speed 0.25.
            const uint32_t frames = t == 0 ? 0 : (t + step - 1) / step + 1;
            EXPECT_EQ(played[i].time, frames * kFrameMs) << "packet " << i << " at speed " << speed;
        }
        EXPECT_EQ(player.GetState(), CReplayMgr::kLoaded) << "stops at the end";
        EXPECT_EQ(player.GetPlaybackClock(), static_cast<int32_t>(recorder.GetHeader().playTime));
    }
}

TEST_F(ReplayMgrTest, RecordsOfTheLastFrameAreStillPlayed) {
    CReplayMgr recorder;
    ASSERT_TRUE(StartRecording(recorder, "last.trf", nullptr));
    // The packet and the play time both lie at 40 ms, so the packet falls due at the very moment
    // the clock stops.
    clock.Advance(40);
    recorder.RecordBytes(SizedPacket(0x0080, 7, 1), CReplayMgr::kRecordTimed);
    StopRecording(recorder);  // stopped in the same millisecond
    CReplayMgr player;
    EXPECT_EQ(PlayAll(player, clock, "last.trf", 1.0f).size(), 1u);
}

// A recording cut short (the program killed) is read up to its last save:
// the first comes right after its start, then one every few seconds, each
// with the play time so far. A file is copied as it lies on disk at these
// frames, from before the first packet to the last frame.
TEST_F(ReplayMgrTest, ARecordingCutAtAnyMomentPlaysUpToItsLastSave) {
    CReplayMgr recorder;
    ASSERT_TRUE(StartRecording(recorder, "live.trf", nullptr));
    const uint32_t startMs = clock.Now();
    const int cuts[] = {0, 1, 60, 200, 313, 314, 700, 1299};
    struct Cut {
        std::string file;
        size_t recordedBefore;
        uint32_t at;
    };
    std::vector<Cut> taken;
    std::vector<TimedPacket> recorded;
    namespace fs = std::filesystem;
    for (int frame = 0; frame < 1300; ++frame) {
        if (std::find(std::begin(cuts), std::end(cuts), frame) != std::end(cuts)) {
            const std::string file = "cut" + std::to_string(frame) + ".trf";
            // Copied while the recorder still has the file open, so the copy holds what has
            // reached the file and not what is still waiting in memory.
            fs::copy_file("live.trf", file);
            taken.push_back({file, recorded.size(), clock.Now() - startMs});
        }
        RecordFrame(recorder, clock, {SizedPacket(0x0080, 7, static_cast<uint8_t>(frame))}, &recorded, startMs);
    }
    StopRecording(recorder);

    for (const Cut& cut : taken) {
        SCOPED_TRACE(cut.file);
        CReplayMgr player;
        ASSERT_TRUE(player.OpenFile(cut.file, CReplayMgr::kModeRead));
        EXPECT_EQ(player.GetHeader().signature, tal::replay::kFinalSignature);
        EXPECT_EQ(player.GetHeader().signatureCopy, tal::replay::kProgressSignature);
        const size_t saved = player.GetHeader().recordCount;
        EXPECT_LE(saved, cut.recordedBefore);
        // What came more than a save's interval (and a frame) before the cut was saved.
        size_t due = 0;
        // Counts the packets that must have been saved by the time of the cut: one is due when its
        // time plus the save interval and two frames is not later than the cut. A save may have
        // come sooner, so due is the lower bound and recordedBefore the upper one.
        for (size_t i = 0; i < cut.recordedBefore; ++i)
            due += recorded[i].time + CReplayMgr::kPeriodicSaveMs + 2 * kFrameMs <= cut.at;
        EXPECT_GE(saved, due);
        // The clock stops at the play time, so it has to reach the last saved record for that one
        // to be played.
        EXPECT_EQ(player.GetHeader().playTime, saved ? recorded[saved - 1].time : 0u) << "the last saved record's";
        std::vector<TimedPacket> played = PlayAll(player, clock, cut.file, 16.0f);
        ASSERT_EQ(played.size(), saved);
        for (size_t i = 0; i < saved; ++i) ASSERT_EQ(played[i].packet, recorded[i].packet) << i;
    }
    CReplayMgr player;
    ASSERT_TRUE(player.OpenFile("live.trf", CReplayMgr::kModeRead));
    EXPECT_EQ(player.GetHeader().recordCount, 1300u);
    EXPECT_EQ(player.GetHeader().signatureCopy, tal::replay::kFinalSignature);
}

// A closed recording cut at a byte offset: up to the end of its information
// chunk nothing can be read; past it the records that are whole still play.
TEST_F(ReplayMgrTest, AClosedRecordingCutAtAnyByteReadsWhatIsWhole) {
    CReplayMgr recorder;
    ASSERT_TRUE(StartRecording(recorder, "whole.trf", nullptr));
    const uint32_t startMs = clock.Now();
    std::vector<TimedPacket> recorded;
    for (int frame = 0; frame < 40; ++frame)
        RecordFrame(recorder, clock, {SizedPacket(0x0080, 7, static_cast<uint8_t>(frame))}, &recorded, startMs);
    StopRecording(recorder);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(tal::platform::ReadWholeFile("whole.trf", bytes));
    const size_t infoEnd = recorder.GetDirectory()[2].offset + recorder.GetDirectory()[2].size;
    const size_t records = recorder.GetDirectory()[1].offset;
    const size_t record = 10 + 7;
    // The first four cuts fall inside the 362 bytes of header and directory. A record is a 10-byte
    // head and 7 bytes of packet, so the cut 3 * 17 + 9 = 60 bytes into the records leaves 60 / 17
    // = 3 whole ones, and the full file less one byte leaves 39 of 40.
    for (const size_t cut : {size_t{0}, size_t{99}, size_t{111}, size_t{361}, infoEnd - 1, infoEnd, records + 5,
                             records + 3 * record, records + 3 * record + 9, bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        dir.Write("short.trf", std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
        CReplayMgr player;
        const bool opened = player.OpenFile("short.trf", CReplayMgr::kModeRead);
        EXPECT_EQ(opened, cut >= infoEnd);
        if (!opened) continue;
        std::vector<TimedPacket> played = PlayAll(player, clock, "short.trf", 16.0f);
        // The guard matters because the sizes are unsigned: with a cut below records the
        // difference would wrap to a huge number.
        const size_t whole = cut < records ? 0 : (cut - records) / record;
        ASSERT_EQ(played.size(), std::min(whole, recorded.size()));
        for (size_t i = 0; i < played.size(); ++i) EXPECT_EQ(played[i].packet, recorded[i].packet) << i;
    }
}

// A recording closed by leaving the game rather than the stop button keeps
// its length.
TEST_F(ReplayMgrTest, ARecordingClosedWithoutTheStopButtonKeepsItsPlayTime) {
    {
        CReplayMgr recorder;
        ASSERT_TRUE(StartRecording(recorder, "quit.trf", nullptr));
        for (int frame = 0; frame < 100; ++frame)
            RecordFrame(recorder, clock, {SizedPacket(0x0080, 7, static_cast<uint8_t>(frame))}, nullptr, 0);
        // No packet falls into these 2000 ms, so the play time has to come from the moment of
        // closing and not from the last record.
        clock.Advance(2000);
    }  // the program's end closes the file
    CReplayMgr player;
    ASSERT_TRUE(player.OpenFile("quit.trf", CReplayMgr::kModeRead));
    EXPECT_EQ(player.GetHeader().signatureCopy, tal::replay::kFinalSignature);
    EXPECT_EQ(player.GetHeader().playTime, 100 * kFrameMs + 2000);
    EXPECT_EQ(player.GetHeader().recordCount, 100u);
}

TEST_F(ReplayMgrTest, DamagedRecordsStopPlaybackWithoutReadingPastTheFile) {
    CReplayMgr recorder;
    ASSERT_TRUE(StartRecording(recorder, "dmg.trf", nullptr));
    for (int i = 0; i < 4; ++i) RecordFrame(recorder, clock, {SizedPacket(0x0080, 7, 1)}, nullptr, 0);
    StopRecording(recorder);
    std::vector<uint8_t> good;
    ASSERT_TRUE(tal::platform::ReadWholeFile("dmg.trf", good));
    const size_t first = recorder.GetDirectory()[1].offset;
    struct Case {
        const char* name;
        size_t at;
        std::vector<uint8_t> bytes;
        size_t played;
    };
    // A record takes 17 bytes here, with its size at byte 8 of the head. In the second record 0xFF
    // 0xFF claims 65535 bytes, so just the first plays; a size of 1 cannot hold a 2-byte id, so
    // nothing does. An empty byte list picks the rewrite of the info chunk below.
    const Case cases[] = {
        {"second record runs past the end", first + 17 + 8, {0xFF, 0xFF}, 1},
        {"first record shorter than an id", first + 8, {1, 0}, 0},
        {"record count far past the records", 0, {}, 4},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + static_cast<long>(c.at));
        if (c.bytes.empty()) {
            // Rewrite tag 971 in the (scrambled) info chunk.
            CReplayMgr reader;
            ASSERT_TRUE(reader.OpenFile("dmg.trf", CReplayMgr::kModeRead));
            std::vector<uint8_t> info = reader.ReadChunk(2);
            // The sum is 188, the lowest byte of the count, and 191 is its highest, so 4 becomes
            // 0x7F0000FF.
            info[6 + 10 * 3 + 70 + 26 + 10 * 5 + 6] = 0xFF;
            info[6 + 10 * 3 + 70 + 26 + 10 * 5 + 9] = 0x7F;
            // ReadChunk gave plain bytes, so they are scrambled again before they go back to the
            // same place; otherwise the reader would not get the changed count.
            reader.Scramble(info.size(), info.data());
            std::copy(info.begin(), info.end(), bytes.begin() + reader.GetDirectory()[2].offset);
        }
        dir.Write("case.trf", bytes);
        CReplayMgr player;
        EXPECT_EQ(PlayAll(player, clock, "case.trf", 4.0f, 1000).size(), c.played) << c.name;
        EXPECT_EQ(player.GetState(), CReplayMgr::kLoaded) << c.name << ": the clock still ends the replay";
    }
}

TEST_F(ReplayMgrTest, MatchesServerType) {
    struct Case {
        int32_t recorded, current;
        bool match;
    };
    // Equal types match. A current type of 2 also accepts recordings of 0 and 1, but not of 3, and
    // the reverse does not hold: a recording of 2 is refused on 0.
    const Case cases[] = {{0, 0, true}, {1, 0, false}, {0, 2, true}, {1, 2, true}, {2, 2, true},
                          {3, 2, false}, {5, 5, true}, {4, 5, false}, {2, 0, false}};
    for (const Case& c : cases) {
        CReplayMgr mgr;
        mgr.SetHeader(0, 0, "a", "b", 0, 0, 0, 0, 0, 0, c.recorded, 0);
        EXPECT_EQ(mgr.MatchesServerType(c.current), c.match) << c.recorded << " on " << c.current;
    }
    CReplayMgr mgr;
    EXPECT_FALSE(mgr.SetHeader(0, 0, nullptr, "b", 0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_FALSE(mgr.SetHeader(0, 0, "a", nullptr, 0, 0, 0, 0, 0, 0, 0, 0));
}

TEST_F(ReplayMgrTest, ANewRecordingDoesNotInheritTheLastDirectory) {
    CReplayMgr mgr;
    ASSERT_TRUE(StartRecording(mgr, "one.trf", nullptr));
    StopRecording(mgr);
    mgr.ResetHeader();
    ASSERT_TRUE(mgr.OpenFile("two.trf", CReplayMgr::kModeWrite));
    // Chunk 3 is the one chunk written by hand here. An entry kept from one.trf, such as 23, would
    // point to data that two.trf does not have.
    mgr.WriteChunk(3, {1, 2, 3}, CReplayMgr::kChunkAppend);
    mgr.Flush(CReplayMgr::kFlushStart);
    mgr.BeginRecords();
    mgr.CloseFile();
    CReplayMgr reader;
    ASSERT_TRUE(reader.OpenFile("two.trf", CReplayMgr::kModeRead));
    EXPECT_EQ(reader.FindChunk(23), -1);
    EXPECT_EQ(reader.ReadChunk(3), (Bytes{1, 2, 3}));
}

TEST_F(ReplayMgrTest, WindowEventsNeedRecordingAndAllThreeSwitches) {
    CReplayMgr mgr;
    EXPECT_FALSE(mgr.RecordsUiEvents());
    mgr.SetState(CReplayMgr::kRecording);
    EXPECT_TRUE(mgr.RecordsUiEvents());
    for (size_t off = 0; off < 3; ++off) {
        mgr.uiEventSwitches = {1, 1, 1};
        mgr.uiEventSwitches[off] = 0;
        EXPECT_FALSE(mgr.RecordsUiEvents()) << off;
    }
    mgr.uiEventSwitches = {1, 1, 1};
    mgr.SetState(CReplayMgr::kRecordingPaused);
    EXPECT_FALSE(mgr.RecordsUiEvents());
}

// Window records go to the interface that registered for them, else nowhere.
TEST_F(ReplayMgrTest, WindowRecordsReachTheRegisteredPlayer) {
    struct Player : CReplayMgr::WindowRecordPlayer {
        bool PlayWindowRecord(std::span<const uint8_t> record) override {
            played.emplace_back(record.begin(), record.end());
            return true;
        }
        std::vector<Bytes> played;
    } player;
    // Made after player, so it is destroyed first and cannot be left with a pointer to a dead
    // player.
    CReplayMgr mgr;
    const Bytes record = {0xAE, 0x08, 0x8D, 0x03, 10, 0, 8, 0, 0, 0};
    EXPECT_FALSE(mgr.PlayWindowRecord(record));
    mgr.SetWindowRecordPlayer(&player);
    EXPECT_TRUE(mgr.PlayWindowRecord(record));
    EXPECT_EQ(player.played, std::vector<Bytes>{record});
    mgr.SetWindowRecordPlayer(nullptr);
    EXPECT_FALSE(mgr.PlayWindowRecord(record));
}

}  // namespace
