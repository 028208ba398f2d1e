// Feeds each input to the replay player as a replay file: the header and
// directory are read, every chunk is read, and the records are played at
// four times speed on a clock that leaps, until the replay ends.
#include "FuzzQuiet.h"
#include "network/CReplayMgr.h"
#include "platform/Clock.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kMaxFrames = 400;
uint32_t g_now = 0;
// About 70 minutes per reading: a replay of any length ends within the frames.
uint32_t LeapingClock() { return g_now += 1u << 22; }
std::string g_path;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tal::fuzz::Quiet();
    tal::platform::SetClockSource(LeapingClock);
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    g_path = (base / ("tal_fuzz_replay_" + std::to_string(std::random_device{}()) + ".trf")).string();
    std::atexit([] {
        std::error_code ec;
        fs::remove(g_path, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(g_path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    CReplayMgr mgr;
    if (mgr.OpenFile(g_path, CReplayMgr::kModeRead)) {
        for (int id = 0; id <= 25; ++id) mgr.ReadChunk(id);
        mgr.MatchesServerType(2);
        mgr.GetPlayTimeHMS();
        const uint32_t records = mgr.GetHeader().recordCount;
        mgr.SetState(CReplayMgr::kLoaded);
        mgr.Rewind();
        mgr.SetState(CReplayMgr::kPlaying);
        mgr.ResetCounters();
        mgr.StartClock();
        mgr.SetSpeed(4.0f);
        std::vector<uint8_t> packet;
        for (int frame = 0; frame < kMaxFrames && mgr.GetState() == CReplayMgr::kPlaying; ++frame) {
            int id = -1;
            while (mgr.NextPacket(packet, id)) {
                if (packet.size() < 2 || id != (packet[0] | packet[1] << 8)) __builtin_trap();
                if (static_cast<uint32_t>(mgr.GetRecordsHandled()) > records) __builtin_trap();
            }
            mgr.AdvanceClock();
        }
        if (mgr.GetState() == CReplayMgr::kPlaying) __builtin_trap();  // the end was never reached
    }
    mgr.CloseFile();
    mgr.SetState(CReplayMgr::kIdle);
    return 0;
}
