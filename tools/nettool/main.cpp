// nettool: writes fixtures of the network layer.
//   nettool make-corpus OUTDIR   seed inputs of the fuzz targets in
//                                OUTDIR/fuzz_framing (received streams) and
//                                OUTDIR/fuzz_replay (replay files recorded
//                                through the recorder)
#include "foundation/ByteWriter.h"
#include "network/CReplayMgr.h"
#include "platform/Clock.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

uint32_t g_now = 100000;
uint32_t ToolClock() { return g_now; }

bool WriteFile(const fs::path& path, const Bytes& bytes) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

Bytes Fixed(uint16_t id, int length, uint8_t fill) {
    tal::ByteWriter w;
    w.U16(id);
    for (int i = 2; i < length; ++i) w.U8(static_cast<uint8_t>(fill + i));
    return w.Bytes();
}

// A packet whose length field says `claimed`, `actual` bytes long in all.
Bytes Variable(uint16_t id, int claimed, int actual, uint8_t fill) {
    tal::ByteWriter w;
    w.U16(id);
    w.U16(static_cast<uint16_t>(claimed));
    for (int i = 4; i < actual; ++i) w.U8(static_cast<uint8_t>(fill + i));
    return w.Bytes();
}

// The framing target's input: read size and close flag, then the stream.
Bytes Stream(int readSize, bool closes, std::initializer_list<Bytes> packets) {
    tal::ByteWriter w;
    w.U16(static_cast<uint16_t>((readSize - 1) | (closes ? 0x8000 : 0)));
    for (const Bytes& p : packets) w.Raw(p.data(), p.size());
    return w.Bytes();
}

bool MakeFramingCorpus(const fs::path& dir) {
    const Bytes move = Fixed(0x0087, 12, 0x10);
    const Bytes alone = Fixed(0x006F, 2, 0);
    const Bytes chat = Variable(0x008E, 40, 40, 0x20);
    const Bytes unknown = Variable(0x08AE, 9, 9, 0x30);
    const Bytes emblem = Variable(0x0B36, 300, 300, 0x40);
    const Bytes account = Fixed(0x0064, 55, 0x50);
    const std::pair<const char*, Bytes> streams[] = {
        {"mixed.bin", Stream(7, false, {move, alone, chat, unknown, emblem, account})},
        {"one_byte_reads.bin", Stream(1, false, {chat, move, alone})},
        {"whole_reads.bin", Stream(2048, false, {emblem, emblem, move})},
        {"below_minimum.bin", Stream(16, false, {Variable(0x0069, 10, 10, 0x60), move, Variable(0x0075, 4, 4, 0)})},
        {"zero_length.bin", Stream(16, false, {alone, Variable(0x0075, 0, 8, 0x70), move})},
        {"closed_mid_packet.bin", Stream(5, true, {move, Bytes(account.begin(), account.begin() + 30)})},
    };
    bool ok = true;
    for (const auto& [name, bytes] : streams) ok = WriteFile(dir / name, bytes) && ok;
    return ok;
}

// Records `frames` frames (16 ms apart) with a received packet on the frames
// listed; copies the file as it stands after frame `copyAt` when asked.
bool Record(const std::string& name, int frames, const std::vector<int>& packetFrames, int copyAt = -1,
            const std::string& copyName = "") {
    CReplayMgr mgr;
    mgr.ResetHeader();
    mgr.SetHeader(tal::MakeReplayDateWord(2024, 3, 9), tal::MakeReplayTimeWord(21, 5, 40), "Mirelda", "frost_fild01.rsw",
                  7, 12, 150, 99, 3, 1, 2, 1);
    if (!mgr.OpenFile(name, CReplayMgr::kModeWrite)) return false;
    mgr.SetState(CReplayMgr::kRecording);
    for (int id : {23, 3, 17}) mgr.WriteChunk(id, Fixed(static_cast<uint16_t>(id * 100), 8 + id, 0x11), CReplayMgr::kChunkAppend);
    mgr.Flush(CReplayMgr::kFlushStart);
    mgr.BeginRecords();
    mgr.RecordStartState(nullptr);
    mgr.StartClock();
    size_t next = 0;
    for (int frame = 0; frame < frames; ++frame) {
        mgr.Flush(CReplayMgr::kFlushPeriodic);
        if (next < packetFrames.size() && packetFrames[next] == frame) {
            const Bytes packet = ++next % 2 ? Fixed(0x0087, 12, static_cast<uint8_t>(frame))
                                            : Variable(0x0B36, 24, 24, static_cast<uint8_t>(frame));
            mgr.RecordPacket(packet.size(), packet.data(), CReplayMgr::kRecordTimed);
        }
        mgr.AdvanceClock();
        g_now += 16;
        if (frame == copyAt) {
            std::error_code ec;
            fs::copy_file(name, copyName, fs::copy_options::overwrite_existing, ec);
            if (ec) return false;
        }
    }
    mgr.SetState(CReplayMgr::kIdle);
    mgr.UpdateElapsed();
    mgr.CloseFile();
    return true;
}

bool MakeReplayCorpus(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    const fs::path back = fs::current_path(ec);
    fs::current_path(dir, ec);
    if (ec) return false;
    tal::platform::SetClockSource(ToolClock);
    // A closed recording, one without records, and one whose copy was taken
    // at frame 1,202, after its periodic save of 15 s (frame 939) had saved
    // three records (never closed: in-progress signature in its information chunk).
    bool ok = Record("closed.trf", 40, {0, 3, 4, 20, 39});
    ok = Record("no_records.trf", 5, {}) && ok;
    ok = Record("whole.trf", 1210, {0, 600, 900, 1205}, 1202, "interrupted.trf") && ok;
    ok = fs::remove("whole.trf", ec) && ok;
    tal::platform::SetClockSource(nullptr);
    fs::current_path(back, ec);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && !std::strcmp(argv[1], "make-corpus")) {
        const fs::path dir = fs::absolute(argv[2]);
        const bool ok = MakeFramingCorpus(dir / "fuzz_framing") && MakeReplayCorpus(dir / "fuzz_replay");
        return ok ? 0 : 1;
    }
    std::fprintf(stderr, "usage: nettool make-corpus OUTDIR\n");
    return 2;
}
