// The guild table, the cache names, the download queue and the cache writer.
#include "contents/emblem/CGuildMgr.h"

#include "network/CReplayMgr.h"
#include "platform/Fs.h"
#include "resource/CEmblemRes.h"
#include "resource/CResMgr.h"
#include "resource/EmblemRecords.h"
#include "support/ImageWriters.h"
#include "support/ManualClock.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using Posted = std::vector<std::pair<int32_t, int32_t>>;

class GuildCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        CGuildMgr::DestroyInstance();
        ASSERT_TRUE(CGuildMgr::CreateInstance());
        guilds = CGuildMgr::GetInstancePtr();
        guilds->GetReqBundle().SetPoster([this](int32_t g, int32_t v) { posted.emplace_back(g, v); });
        CGuildMgr::SetWorldNameOverride(&world);
        RegisterResourceTypes(CResMgr::GetInstance());
        dir.Write("data/.keep", "");  // the ".ebm" slot reads "data\..\_tmpEmblem"
    }
    void TearDown() override {
        CGuildMgr::SetWorldNameOverride(nullptr);
        CResMgr::GetInstance().UnloadAll();
        CGuildMgr::DestroyInstance();
        g_replayPlaying = 0;
    }
    std::vector<std::string> CacheFiles() const {
        std::vector<std::string> files = tal::platform::ListFolder("_tmpEmblem", "*.*");
        std::sort(files.begin(), files.end());
        return files;
    }
    static std::string Unpacked(const std::string& packed) {
        std::string plain(CGuildMgr::kEmblemBufferBytes, '\0');
        uLongf length = plain.size();
        if (uncompress(reinterpret_cast<Bytef*>(plain.data()), &length, reinterpret_cast<const Bytef*>(packed.data()),
                       packed.size()) != Z_OK)
            return "<not packed>";
        plain.resize(length);
        return plain;
    }

    tal::test::TempDir dir{true};
    tal::test::ManualMillisecondClock clock{100000};
    std::string world = "Kestrel";
    CGuildMgr* guilds = nullptr;
    Posted posted;
};

TEST_F(GuildCacheTest, CacheNamesCarryTheVersionAboveTwoToTheThirtyFirst) {
    struct Case {
        int32_t guild, version;
        const char* name;
    } cases[] = {
        {1234, 3, "kestrel_1234_2147483650.ebm"},
        {7, 1, "kestrel_7_2147483648.ebm"},
        {7, 2147483647, "kestrel_7_4294967294.ebm"},
        {7, 0, "kestrel_7_2147483647.ebm"},
        {-1, -1, "kestrel_4294967295_2147483646.ebm"},
    };
    for (const Case& c : cases) EXPECT_EQ(CGuildMgr::MakeEmblemFileName(c.guild, c.version), c.name) << c.version;
}

// A world name is the server list's text: it never leaves the cache folder,
// never widens the listing pattern and stays one name part.
TEST_F(GuildCacheTest, HostileWorldNamesStayOneSafeNamePart) {
    struct Case {
        std::string world;
        std::string name;
    } cases[] = {
        {"..\\..\\etc", ".._.._etc_5_2147483648.ebm"},
        {"a/b:c", "a_b_c_5_2147483648.ebm"},
        {"*?\"<>|", "_______5_2147483648.ebm"},
        {std::string("nul\0x", 5), "nul_x_5_2147483648.ebm"},
        {"\n\t", "___5_2147483648.ebm"},
        {"", "_5_2147483648.ebm"},
        {std::string(300, 'W'), std::string(64, 'w') + "_5_2147483648.ebm"},
    };
    const std::vector<uint8_t> image = tal::test::WriteBmp24(24, 24, std::vector<uint32_t>(576, 0xFF123456u));
    for (const Case& c : cases) {
        world = c.world;
        EXPECT_EQ(CGuildMgr::MakeEmblemFileName(5, 1), c.name) << c.world;
        EXPECT_TRUE(tal::platform::StaysInsideFolder(c.name)) << c.world;
        guilds->WriteEmblemFile(image.data(), image.size(), 5, 1);
        EXPECT_TRUE(tal::platform::PathExists("_tmpEmblem\\" + c.name)) << c.world;
    }
    EXPECT_EQ(CacheFiles().size(), std::size(cases));
}

TEST_F(GuildCacheTest, OnlyKnownPositiveVersionsNameAFile) {
    EXPECT_EQ(guilds->GetEmblemFileName(9), "");
    guilds->SetEmblemVersion(9, 0);
    EXPECT_EQ(guilds->GetEmblemFileName(9), "");
    guilds->SetEmblemVersion(9, -4);
    EXPECT_EQ(guilds->GetEmblemFileName(9), "");
    EXPECT_EQ(guilds->GetReqBundle().PendingCount(), 0u);
    EXPECT_EQ(guilds->GetEmblemVersion(10), 0);

    guilds->SetEmblemVersion(9, 2);
    EXPECT_EQ(guilds->GetEmblemFileName(9), "kestrel_9_2147483649.ebm");
    guilds->ClearGuilds();
    EXPECT_EQ(guilds->GetEmblemVersion(9), 0);
    EXPECT_EQ(guilds->GetEmblemFileName(9), "");
}

// Many draws of a missing emblem in one frame queue it once; while its
// download is out it is dropped; a minute later it is posted again.
TEST_F(GuildCacheTest, MissingEmblemsArePostedOncePerFrameAndOncePerMinute) {
    guilds->SetEmblemVersion(11, 1);
    guilds->SetEmblemVersion(12, 1);
    for (int i = 0; i < 50; ++i) guilds->GetEmblemFileName(11);
    guilds->GetEmblemFileName(12);
    EXPECT_EQ(guilds->GetReqBundle().PendingCount(), 2u);

    guilds->ProcessEmblemRequests();
    EXPECT_EQ(posted, (Posted{{11, 1}}));
    guilds->ProcessEmblemRequests();
    EXPECT_EQ(posted, (Posted{{11, 1}, {12, 1}}));

    struct Step {
        uint32_t advance;
        bool posted;
    } steps[] = {{1000, false}, {58999, false}, {1, true}, {1000, false}};
    for (const Step& s : steps) {
        clock.Advance(s.advance);
        posted.clear();
        guilds->GetEmblemFileName(11);
        guilds->ProcessEmblemRequests();
        EXPECT_EQ(posted.size(), s.posted ? 1u : 0u) << clock.Now();
    }

    // A pair no longer drawn when its minute is up is not posted again.
    clock.Advance(60000);
    posted.clear();
    guilds->ProcessEmblemRequests();
    EXPECT_TRUE(posted.empty());
    guilds->GetEmblemFileName(11);
    guilds->ProcessEmblemRequests();
    EXPECT_EQ(posted, (Posted{{11, 1}})) << "until it is drawn again";

    // Two versions of one guild are two pairs; guild 0 is never posted.
    posted.clear();
    guilds->GetReqBundle().Push(0, 1);
    guilds->SetEmblemVersion(11, 2);
    guilds->GetEmblemFileName(11);
    guilds->ProcessEmblemRequests();
    EXPECT_TRUE(posted.empty()) << "the guild-0 pair is dropped and ends the frame";
    guilds->ProcessEmblemRequests();
    EXPECT_EQ(posted, (Posted{{11, 2}}));

    // A replay being played back asks for nothing.
    g_replayPlaying = 1;
    guilds->SetEmblemVersion(13, 1);
    guilds->GetEmblemFileName(13);
    EXPECT_EQ(guilds->GetReqBundle().PendingCount(), 0u);
}

TEST_F(GuildCacheTest, TheQueueIsBounded) {
    for (int32_t g = 1; g <= 3000; ++g) guilds->GetReqBundle().Push(g, 1);
    EXPECT_EQ(guilds->GetReqBundle().PendingCount(), CGuildEmblemReqBundle::kMaxPending);
}

// Writing version 5 of guild 7 removes exactly that world's files of that
// guild, whatever their version part, and nothing that only looks alike.
TEST_F(GuildCacheTest, WritingRemovesOnlyThisWorldsFilesOfTheGuild) {
    const std::vector<std::string> before = {
        "kestrel_7_2147483651.ebm", "Kestrel_7_4.ebm",          "kestrel_7_-3.ebm",
        "kestrel_70_2147483651.ebm", "kestrel_7_12x.ebm",       "kestrel2_7_2147483651.ebm",
        "kestrel_x_7_2147483651.ebm", "other_7_2147483651.ebm", "kestrel_7_2147483651.ebm.bak",
    };
    for (const std::string& name : before) dir.Write("_tmpEmblem/" + name, "old");
    const std::vector<uint8_t> image = tal::test::WriteBmp24(24, 24, std::vector<uint32_t>(576, 0xFF00FF00u));
    guilds->WriteEmblemFile(image.data(), image.size(), 7, 5);
    EXPECT_EQ(CacheFiles(), (std::vector<std::string>{
                                "kestrel2_7_2147483651.ebm", "kestrel_70_2147483651.ebm", "kestrel_7_12x.ebm",
                                "kestrel_7_2147483651.ebm.bak", "kestrel_7_2147483652.ebm",
                                "kestrel_x_7_2147483651.ebm", "other_7_2147483651.ebm"}));
    EXPECT_EQ(Unpacked(dir.Read("_tmpEmblem/kestrel_7_2147483652.ebm")), std::string(image.begin(), image.end()));
}

// The file written is the one the resource manager finds and decodes, and
// the guild's name stops asking for a download once it is there.
TEST_F(GuildCacheTest, AWrittenEmblemIsDecodedAndNoLongerRequested) {
    std::vector<uint32_t> pattern;
    for (uint32_t i = 0; i < 576; ++i) pattern.push_back(0xFF000000u | (i * 40503u));
    const std::vector<uint8_t> image = tal::test::WriteBmp24(24, 24, pattern);
    guilds->SetEmblemVersion(21, 4);
    const std::string name = guilds->GetEmblemFileName(21);
    EXPECT_EQ(guilds->GetReqBundle().PendingCount(), 1u);
    guilds->ProcessEmblemRequests();

    guilds->WriteEmblemFile(image.data(), image.size(), 21, 4);
    EXPECT_EQ(guilds->GetEmblemFileName(21), name);
    const auto* emblem = dynamic_cast<const CEmblemRes*>(CResMgr::GetInstance().GetByName(name));
    ASSERT_NE(emblem, nullptr);
    EXPECT_EQ(emblem->image.pixels, pattern);
    EXPECT_EQ(guilds->GetReqBundle().PendingCount(), 0u);
}

// Data that cannot pack into the emblem buffer leaves the cache as it was
// and marks the name broken (a blank emblem, never asked again).
TEST_F(GuildCacheTest, DataTooLargeToPackMarksTheNameBroken) {
    dir.Write("_tmpEmblem/kestrel_8_2147483648.ebm", "old");
    std::string noise(200000, '\0');
    uint32_t x = 12345;
    for (char& c : noise) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
    guilds->WriteEmblemFile(reinterpret_cast<const uint8_t*>(noise.data()), noise.size(), 8, 2);
    EXPECT_EQ(CacheFiles(), (std::vector<std::string>{"kestrel_8_2147483648.ebm"}));
    EXPECT_TRUE(guilds->IsBrokenEmblem("..\\_tmpEmblem\\kestrel_8_2147483649.ebm"));
}

// A transfer is one start, data of the same emblem, one end.
TEST_F(GuildCacheTest, TransferPiecesOfAnotherEmblemChangeNothing) {
    int refreshed = 0;
    guilds->SetEmblemViewRefresher([&](int32_t guild) { refreshed += guild; });
    const uint8_t ab[] = {'A', 'B'};
    guilds->OnEmblemTransfer(0, 30, 2, nullptr, 0);
    guilds->OnEmblemTransfer(1, 30, 2, ab, 2);
    guilds->OnEmblemTransfer(1, 31, 2, ab, 2);
    guilds->OnEmblemTransfer(1, 30, 3, ab, 2);
    guilds->OnEmblemTransfer(2, 30, 3, nullptr, 0);
    guilds->OnEmblemTransfer(9, 30, 2, ab, 2);
    EXPECT_EQ(guilds->GetTransferData().size(), 2u);
    EXPECT_TRUE(CacheFiles().empty());
    EXPECT_EQ(refreshed, 0);
    guilds->OnEmblemTransfer(2, 30, 2, nullptr, 0);
    EXPECT_EQ(Unpacked(dir.Read("_tmpEmblem/kestrel_30_2147483649.ebm")), "AB");
    EXPECT_EQ(refreshed, 30);
}

}  // namespace
