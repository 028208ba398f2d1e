/*
 * Has nettool write its seed files into a temporary folder, then opens the replays with the real
 * replay manager and reads the framing streams as plain bytes.
 */
#include "network/CReplayMgr.h"
#include "RunTool.h"
#include "platform/Fs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using tal::test::RunTool;

// The seed corpus is what the fuzz targets expect: replays the player opens
// (one never closed), streams with their control word in front.
TEST(NetTool, MakeCorpusWritesReadableSeeds) {
    tal::test::TempDir dir(true);
    const tal::test::ToolResult r = RunTool("nettool make-corpus seeds");
    ASSERT_EQ(r.status, 0) << r.out;

    struct Replay {
        const char* name;
        uint32_t records;
        uint32_t infoSignature;
    };
    // The interrupted recording still carries the progress signature, yet must open and count its
    // three records. A closed file with no records must open as well.
    const Replay replays[] = {
        {"seeds/fuzz_replay/closed.trf", 5, tal::replay::kFinalSignature},
        {"seeds/fuzz_replay/no_records.trf", 0, tal::replay::kFinalSignature},
        {"seeds/fuzz_replay/interrupted.trf", 3, tal::replay::kProgressSignature},
    };
    for (const Replay& replay : replays) {
        // A new player for each file, so no header or open file carries over from the one before.
        CReplayMgr player;
        ASSERT_TRUE(player.OpenFile(replay.name, CReplayMgr::kModeRead)) << replay.name;
        EXPECT_EQ(player.GetHeader().recordCount, replay.records) << replay.name;
        EXPECT_EQ(player.GetHeader().signatureCopy, replay.infoSignature) << replay.name;
        EXPECT_EQ(player.GetHeader().CharNameText(), "Mirelda");
        player.CloseFile();
    }

    for (const char* stream : {"mixed.bin", "one_byte_reads.bin", "whole_reads.bin", "below_minimum.bin",
                               "zero_length.bin", "closed_mid_packet.bin"}) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(tal::platform::ReadWholeFile(std::string("seeds/fuzz_framing/") + stream, bytes)) << stream;
        // A stream of just four bytes would fail.
        EXPECT_GT(bytes.size(), 4u) << stream;
    }
    // Without a command the tool must report failure.
    EXPECT_NE(RunTool("nettool").status, 0);
}

}  // namespace
