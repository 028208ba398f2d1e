#pragma once
// Recording and playing through CReplayMgr in the game mode's call order,
// on the hand-driven millisecond clock. Frames are 16 ms apart.
#include "network/CReplayMgr.h"
#include "support/ManualClock.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tal::test {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kFrameMs = 16;

struct TimedPacket {
    Bytes packet;
    uint32_t time;  // ms from the start of the recording or playback
};

// The game state's side of the start of a recording.
class FakeStartState : public CReplayMgr::StartStateSource {
public:
    std::vector<uint8_t> GetSkillListPacket(int id) const override {
        if (id != 0x010F) return {};
        return {0x0F, 0x01, 0x06, 0x00, 0xAB, 0xCD};
    }
    int32_t GetNotifiedValue() const override { return notified; }
    std::vector<uint8_t> MakeReplayStatusPacket() const override {
        Bytes p(29, 0);
        p[0] = 0x83;
        p[1] = 0x09;
        p[17] = static_cast<uint8_t>(notified);
        return p;
    }
    int32_t notified = 5;
};

inline const std::vector<int>& SnapshotChunkOrder() {
    static const std::vector<int> order = {23, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 21, 17, 14, 15, 16, 22, 19, 18, 20};
    return order;
}

inline Bytes SnapshotChunk(int id) {
    Bytes b(static_cast<size_t>(5 + id * 3));
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(id * 31 + static_cast<int>(i));
    return b;
}

// Opens a recording and writes its snapshot and start records.
inline bool StartRecording(CReplayMgr& mgr, const std::string& path, const CReplayMgr::StartStateSource* gameState) {
    mgr.ResetHeader();
    mgr.SetHeader(0x0C0C07EA, 0x2A0F1400, "Hero", "frost.rsw", 7, 12, 150, 99, 3, 1, 0, 1);
    if (!mgr.OpenFile(path, CReplayMgr::kModeWrite)) {
        mgr.SetState(CReplayMgr::kIdle);
        return false;
    }
    mgr.SetState(CReplayMgr::kRecording);
    for (int id : SnapshotChunkOrder()) mgr.WriteChunk(id, SnapshotChunk(id), CReplayMgr::kChunkAppend);
    mgr.Flush(CReplayMgr::kFlushStart);
    mgr.BeginRecords();
    mgr.RecordStartState(gameState);
    mgr.StartClock();
    return true;
}

// One recording frame: the periodic save, the packets, the clock.
inline void RecordFrame(CReplayMgr& mgr, ManualMillisecondClock& clock, const std::vector<Bytes>& received,
                        std::vector<TimedPacket>* recorded, uint32_t startMs) {
    mgr.Flush(CReplayMgr::kFlushPeriodic);
    for (const Bytes& p : received) {
        mgr.CachePacket(p[0] | p[1] << 8, p.size(), p.data());
        if (mgr.RecordPacket(p.size(), p.data(), CReplayMgr::kRecordTimed) && recorded)
            recorded->push_back({p, clock.Now() - startMs});
    }
    mgr.AdvanceClock();
    clock.Advance(kFrameMs);
}

inline void StopRecording(CReplayMgr& mgr) {
    mgr.SetState(CReplayMgr::kIdle);
    mgr.UpdateElapsed();
    mgr.CloseFile();
}

// Opens a file and starts playing it from its first record.
inline bool StartPlaying(CReplayMgr& mgr, const std::string& path, float speed = 1.0f) {
    if (!mgr.OpenFile(path, CReplayMgr::kModeRead)) return false;
    mgr.SetState(CReplayMgr::kLoaded);
    mgr.SetSpeed(speed);
    mgr.Rewind();
    mgr.SetState(CReplayMgr::kPlaying);
    mgr.ResetCounters();
    mgr.StartClock();
    return true;
}

// Plays a whole file at a speed; every packet with the real time (ms since
// play was pressed) of the frame that took it.
inline std::vector<TimedPacket> PlayAll(CReplayMgr& mgr, ManualMillisecondClock& clock, const std::string& path,
                                       float speed, int maxFrames = 100000) {
    std::vector<TimedPacket> out;
    if (!StartPlaying(mgr, path, speed)) return out;
    const uint32_t start = clock.Now();
    Bytes buffer;
    for (int frame = 0; frame < maxFrames && mgr.GetState() == CReplayMgr::kPlaying; ++frame) {
        int id = -1;
        while (mgr.NextPacket(buffer, id)) out.push_back({buffer, clock.Now() - start});
        mgr.AdvanceClock();
        clock.Advance(kFrameMs);
    }
    return out;
}

}  // namespace tal::test
