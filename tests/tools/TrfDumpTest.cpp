/*
 * Makes a short recording with the client's own recorder, runs the trfdump tool on it and checks
 * the exit status and printed text. The fixture records a new good.trf before each test and keeps
 * its bytes, from which the damage test makes cut or altered copies.
 */
#include "network/CReplayMgr.h"
#include "support/ReplayRecording.h"
#include "RunTool.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace tal::test;

using Result = tal::test::ToolResult;

// The id goes in low byte first, so 0x0080 starts the packet as 80 00. The length must be at least
// 2.
Bytes Packet(uint16_t id, size_t length, uint8_t fill) {
    Bytes p(length, fill);
    p[0] = static_cast<uint8_t>(id);
    p[1] = static_cast<uint8_t>(id >> 8);
    return p;
}

class TrfDump : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartRecording(recorder, "good.trf", nullptr));
        for (int i = 0; i < 3; ++i) RecordFrame(recorder, clock, {Packet(0x0080, 7, static_cast<uint8_t>(i))}, nullptr, 0);
        // The three frames take 16 ms each, 48 in all, so the header shows 3725048 ms, which is
        // 1:02:05.
        clock.Advance(3725000);
        StopRecording(recorder);
        good = dir.Read("good.trf");
    }

    TempDir dir{true};
    ManualMillisecondClock clock{1000};
    CReplayMgr recorder;
    std::string good;
};

TEST_F(TrfDump, PrintsHeaderChunksAndRecords) {
    Result r = RunTool("trfdump good.trf");
    ASSERT_EQ(r.status, 0) << r.out;
    for (const char* line : {"signature     final", "recorded      2026-12-12 20:15:42", "server type   0 (Primary)",
                             "character     Hero", "map           frost.rsw (value 7, id 12)",
                             "play time     3725048 ms (1:02:05)", "records       3, ending at",
                             "info signature final", " 2 information  size      254 at", " 1 records      size        0 at",
                             "23 navigation", "     2 frame       2 time        32 len     7 id 0x0080  80 00 02 02 02 02 02"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;

    r = RunTool("trfdump --records 1 good.trf");
    EXPECT_EQ(r.status, 0);
    // Records count from 0, so a limit of 1 prints record 0 and leaves out record 1.
    EXPECT_EQ(r.out.find("     1 frame"), std::string::npos) << r.out;
}

TEST_F(TrfDump, DamagedFilesGiveAClearMessageAndFail) {
    // Three bytes less leave the last 7-byte packet incomplete, while records 0 and 1 stay whole.
    std::string cutRecord = good.substr(0, good.size() - 3);
    std::string badSignature = good;
    badSignature[101] = 'Z';
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"empty", "", "file too short"},
        {"cut in the directory", good.substr(0, 200), "directory cut short"},
        {"bad signature", badSignature, "not a replay file"},
        {"last record cut", cutRecord, "record 2 at offset"},
    };
    for (const Case& c : cases) {
        dir.Write("bad.trf", c.bytes);
        Result r = RunTool("trfdump bad.trf");
        EXPECT_EQ(r.status, 1) << c.name << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.name << "\n" << r.out;
    }
    // A file that cannot be read gives status 1, a call without a file name gives 2.
    EXPECT_EQ(RunTool("trfdump missing.trf").status, 1);
    EXPECT_EQ(RunTool("trfdump").status, 2);
}

}  // namespace
