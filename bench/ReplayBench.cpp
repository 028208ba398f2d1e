// Recording 100,000 packets into a replay file and playing them back, against
// writing and reading the same bytes as one plain file.
#include "BenchRatio.h"
#include "network/CReplayMgr.h"
#include "platform/Fs.h"
#include "support/ManualClock.h"
#include "support/TempDir.h"

#include <cstdio>
#include <vector>

namespace {

// The counts are fixed so that the file size and the recorded time are too: 100,000 packets at 20
// a frame make 5,000 frames, and at 16 ms each the clock moves 80 seconds.
constexpr int kPackets = 100000;
constexpr int kPacketsPerFrame = 20;
constexpr size_t kPacketSize = 60;

std::vector<uint8_t> SamplePacket(int i) {
    std::vector<uint8_t> p(kPacketSize, static_cast<uint8_t>(i));
    p[0] = 0x80;  // a recordable id
    p[1] = 0x00;
    return p;
}

// Each packet counts as its 60 bytes plus 10 of framing, so 100,000 of them make 7,000,000 bytes.
// The header and the 4,000-byte chunk that Record writes are left out. All four benchmarks report
// this figure, which keeps their byte rates comparable.
int64_t RecordedBytes() { return static_cast<int64_t>(kPackets) * static_cast<int64_t>(kPacketSize + 10); }

// Makes one complete recording; the play and plain-read benchmarks also use it, untimed, to
// prepare their input. The state chunk goes in and is flushed before BeginRecords, so it precedes
// the packets.
void Record(CReplayMgr& mgr, tal::test::ManualMillisecondClock& clock, const char* path) {
    mgr.ResetHeader();
    mgr.SetHeader(0x0C0C07EA, 0x2A0F1400, "Bench", "valdmoor.rsw", 0, 1, 100, 100, 0, 0, 0, 0);
    mgr.OpenFile(path, CReplayMgr::kModeWrite);
    mgr.SetState(CReplayMgr::kRecording);
    mgr.WriteChunk(3, std::vector<uint8_t>(4000, 1), CReplayMgr::kChunkAppend);
    mgr.Flush(CReplayMgr::kFlushStart);
    mgr.BeginRecords();
    mgr.StartClock();
    std::vector<uint8_t> packet = SamplePacket(0);
    for (int i = 0; i < kPackets; ++i) {
        // A frame starts at packets 0, 20, 40 and so on. The manager's clock is advanced before
        // the manual one moves, so the first frame still stands at the time StartClock saw.
        if (i % kPacketsPerFrame == 0) {
            mgr.Flush(CReplayMgr::kFlushPeriodic);
            mgr.AdvanceClock();
            clock.Advance(16);
        }
        // Only byte 5 varies, wrapping after 256 packets; the id in bytes 0 and 1 stays
        // recordable.
        packet[5] = static_cast<uint8_t>(i);
        mgr.RecordPacket(packet.size(), packet.data(), CReplayMgr::kRecordTimed);
    }
    mgr.SetState(CReplayMgr::kIdle);
    mgr.UpdateElapsed();
    mgr.CloseFile();
}

void BM_ReplayRecord(benchmark::State& state) {
    tal::test::TempDir dir(true);
    tal::test::ManualMillisecondClock clock(0);
    CReplayMgr mgr;
    for (auto _ : state) Record(mgr, clock, "bench.trf");
    state.SetBytesProcessed(state.iterations() * RecordedBytes());
}

void BM_PlainFileWrite(benchmark::State& state) {
    tal::test::TempDir dir(true);
    std::vector<uint8_t> packet = SamplePacket(0);
    for (auto _ : state) {
        FILE* f = std::fopen("plain.bin", "wb");
        uint8_t head[10] = {};
        // Two writes per packet, 10 bytes and then 60, give the plain file the same 70 bytes per
        // packet.
        for (int i = 0; i < kPackets; ++i) {
            std::fwrite(head, 1, sizeof head, f);
            std::fwrite(packet.data(), 1, packet.size(), f);
        }
        std::fclose(f);
    }
    state.SetBytesProcessed(state.iterations() * RecordedBytes());
}

void BM_ReplayPlay(benchmark::State& state) {
    tal::test::TempDir dir(true);
    tal::test::ManualMillisecondClock clock(0);
    CReplayMgr mgr;
    // Recorded once, ahead of the timed loop, so only opening and playing are measured.
    Record(mgr, clock, "bench.trf");
    std::vector<uint8_t> buffer;
    int64_t taken = 0;
    for (auto _ : state) {
        mgr.OpenFile("bench.trf", CReplayMgr::kModeRead);
        mgr.SetState(CReplayMgr::kPlaying);
        mgr.SetSpeed(16.0f);
        mgr.Rewind();
        mgr.ResetCounters();
        mgr.StartClock();
        int id = 0;
        // Nothing in this loop changes the state: it ends when the manager itself leaves kPlaying.
        while (mgr.GetState() == CReplayMgr::kPlaying) {
            while (mgr.NextPacket(buffer, id)) ++taken;
            // No real time passes on the manual clock, so without this step playback would stand
            // still once NextPacket has no more to give.
            clock.Advance(1000);
            mgr.AdvanceClock();
        }
    }
    mgr.SetState(CReplayMgr::kIdle);
    benchmark::DoNotOptimize(taken);
    state.SetBytesProcessed(state.iterations() * RecordedBytes());
}

void BM_PlainFileRead(benchmark::State& state) {
    tal::test::TempDir dir(true);
    tal::test::ManualMillisecondClock clock(0);
    CReplayMgr mgr;
    Record(mgr, clock, "bench.trf");
    std::vector<uint8_t> whole, buffer;
    for (auto _ : state) {
        tal::platform::ReadWholeFile("bench.trf", whole);
        size_t pos = 0;
        // Steps through the file in strides of 70 bytes from offset 0 without parsing it: pass 1
        // copies bytes 80 to 139. The size test stops the walk before a slice would run past the
        // end.
        for (int i = 0; i < kPackets && pos + 10 + kPacketSize <= whole.size(); ++i, pos += 10 + kPacketSize)
            buffer.assign(whole.begin() + static_cast<long>(pos + 10), whole.begin() + static_cast<long>(pos + 10 + kPacketSize));
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * RecordedBytes());
}

BENCHMARK(BM_ReplayRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFileWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayPlay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFileRead)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv,
                                     {{"BM_ReplayRecord", "BM_PlainFileWrite"}, {"BM_ReplayPlay", "BM_PlainFileRead"}});
}
