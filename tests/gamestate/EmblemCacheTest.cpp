/*
 * Saves guild emblems through the game state and checks what ends up in the _tmpEmblem folder,
 * where a file is named server_guild_version.ebm. SaveEmblemFile writes at once, while
 * QueueEmblemFile only holds the emblem until WriteQueuedEmblems is called. The queue has a limit
 * of its own, and the folder has limits on both files and bytes. The guild id in the shared roster
 * decides which save is also reported to the social host.
 */
#include "gamestate/CGameState.h"
#include "gamestate/EmblemCache.h"
#include "gamestate/EmblemFolder.h"
#include "gamestate/GameStateTestSupport.h"
#include "gamestate/GuildRoster.h"
#include "support/FakeSocialHost.h"

#include <gmock/gmock.h>

#include <optional>

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class EmblemCacheTest : public tal::test::GameStateObjectTest {
protected:
    // The game state goes first, then the shared roster is reset so that a guild id set by one
    // test does not reach the next.
    void TearDown() override {
        state.reset();
        GetGuildRoster().Reset();
        GameStateObjectTest::TearDown();
    }
    // Sorted, because the order of a directory listing is unspecified; a missing folder gives an
    // empty list.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        if (std::filesystem::is_directory("_tmpEmblem"))
            for (const auto& e : std::filesystem::directory_iterator("_tmpEmblem"))
                names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    tal::test::FakeSocialHost social{events};
    const uint8_t data[3] = {1, 2, 3};
};

TEST_F(EmblemCacheTest, OneVersionPerGuildIsKept) {
    state->m_serverName = "Srv";
    dir_.Write("_tmpEmblem/Srv_70_1.ebm", "other guild");
    dir_.Write("_tmpEmblem/Srv_7_x.ebm", "not a version");
    dir_.Write("_tmpEmblem/Srv_7_1_4.ebm", "server Srv_7, guild 1");
    state->SaveEmblemFile(data, 3, 7, 2);
    // Replaces Srv_7_2.ebm. Only a name made of this server, guild 7 and a numeric version counts
    // as an older version, so the three lookalikes written above stay.
    state->SaveEmblemFile(data, 2, 7, 3);
    EXPECT_THAT(Files(), ElementsAre("Srv_70_1.ebm", "Srv_7_1_4.ebm", "Srv_7_3.ebm", "Srv_7_x.ebm"));
    EXPECT_EQ(dir_.Read("_tmpEmblem/Srv_7_3.ebm"), std::string("\x01\x02", 2));

    // More than any emblem packet carries: refused, and the kept version stays.
    const std::vector<uint8_t> huge(0x10000, 7);
    // 0x10000 is one byte over the 0xFFFF that is still accepted further down.
    state->SaveEmblemFile(huge.data(), huge.size(), 7, 4);
    EXPECT_THAT(Files(), ElementsAre("Srv_70_1.ebm", "Srv_7_1_4.ebm", "Srv_7_3.ebm", "Srv_7_x.ebm"));
}

TEST_F(EmblemCacheTest, TheOwnGuildsVersionIsRecorded) {
    GetGuildRoster().guildId = 7;
    social.calls.clear();
    state->m_serverName = "Srv";
    // Guild 8 is saved but not reported, as the roster's own guild is 7.
    state->SaveEmblemFile(data, 3, 8, 1);
    state->SaveEmblemFile(data, 3, 7, 5);
    EXPECT_THAT(social.calls, ElementsAre("EmblemVersion 7=5"));
    EXPECT_THAT(Files(), ElementsAre("Srv_7_5.ebm", "Srv_8_1.ebm"));  // the folder was made
}

TEST_F(EmblemCacheTest, ServerNamesThatLeaveTheFolderOrWidenTheListingWriteNothing) {
    dir_.Write("_tmpEmblem/Srv_7_1.ebm", "kept");
    // Path separators, a drive colon, wildcards and a control character each make the save do
    // nothing, and that includes removing older versions.
    for (const char* name : {"..\\..\\x", "../x", "a/b", "*", "S?v", "c:x", "a\nb"}) {
        state->m_serverName = name;
        state->SaveEmblemFile(data, 3, 7, 2);
    }
    EXPECT_THAT(Files(), ElementsAre("Srv_7_1.ebm"));
    EXPECT_FALSE(std::filesystem::exists("x"));
}

TEST_F(EmblemCacheTest, AFolderThatCannotBeMadeIsSkipped) {
    dir_.Write("_tmpEmblem", "a file in the folder's place");
    state->m_serverName = "Srv";
    state->SaveEmblemFile(data, 3, 7, 2);
    state->SaveEmblemFile(nullptr, 5, 7, 2);
    EXPECT_EQ(dir_.Read("_tmpEmblem"), "a file in the folder's place");
}

// A server naming guild after guild fills no disk: the folder keeps a
// budget of files and bytes, and the files written longest ago go first.
TEST_F(EmblemCacheTest, TheFolderKeepsItsBudgetOldestOut) {
    namespace fs = std::filesystem;
    state->m_serverName = "Srv";
    // Sets the times by hand, since files written in one quick loop could share a timestamp and
    // leave the oldest undecided.
    const auto age = [](const std::string& name, int minutesAgo) {
        fs::last_write_time("_tmpEmblem/" + name, fs::file_time_type::clock::now() - std::chrono::minutes(minutesAgo));
    };
    // A full folder, the oldest file first.
    for (size_t i = 0; i < tal::emblem::kMaxFiles; ++i) {
        const std::string name = "Srv_" + std::to_string(1000 + i) + "_1.ebm";
        dir_.Write("_tmpEmblem/" + name, "e");
        age(name, static_cast<int>(10000 - i));
    }
    // The folder is full, so this one save must push out exactly one file, guild 1000 with the
    // earliest time.
    state->SaveEmblemFile(data, 3, 7, 2);
    std::vector<std::string> files = Files();
    EXPECT_EQ(files.size(), tal::emblem::kMaxFiles);
    EXPECT_FALSE(fs::exists("_tmpEmblem/Srv_1000_1.ebm")) << "the oldest went";
    EXPECT_TRUE(fs::exists("_tmpEmblem/Srv_1001_1.ebm"));
    EXPECT_TRUE(fs::exists("_tmpEmblem/Srv_7_2.ebm")) << "the new one stays";

    // The byte budget: large files go, oldest first, until the folder fits.
    fs::remove_all("_tmpEmblem");
    const std::string big(1 << 20, 'b');
    // Nine files of 1 MiB, plus the 3-byte emblem saved below. Removing guild 2000 leaves 8 MiB
    // and 3 bytes, which is still too much; removing 2001 leaves 7 MiB and 3 bytes, which fits, so
    // 2002 stays.
    for (int i = 0; i < 9; ++i) {
        const std::string name = "Srv_" + std::to_string(2000 + i) + "_1.ebm";
        dir_.Write("_tmpEmblem/" + name, big);
        age(name, 100 - i);
    }
    state->SaveEmblemFile(data, 3, 8, 1);
    files = Files();
    EXPECT_FALSE(fs::exists("_tmpEmblem/Srv_2000_1.ebm"));
    EXPECT_FALSE(fs::exists("_tmpEmblem/Srv_2001_1.ebm"));
    EXPECT_TRUE(fs::exists("_tmpEmblem/Srv_2002_1.ebm"));
    EXPECT_TRUE(fs::exists("_tmpEmblem/Srv_8_1.ebm"));
    uint64_t total = 0;
    for (const std::string& f : files) total += fs::file_size("_tmpEmblem/" + f);
    EXPECT_LE(total, tal::emblem::kMaxFolderBytes);

    // A stream of new guilds with the largest emblems stays within both.
    const std::vector<uint8_t> image(0xFFFF, 3);
    // 600 emblems of 65535 bytes come to 39321000 bytes, far above the byte limit, so older ones
    // are removed along the way while the latest stays.
    for (int32_t guild = 1; guild <= 600; ++guild) state->SaveEmblemFile(image.data(), image.size(), guild, 1);
    files = Files();
    total = 0;
    for (const std::string& f : files) total += fs::file_size("_tmpEmblem/" + f);
    EXPECT_LE(files.size(), tal::emblem::kMaxFiles);
    EXPECT_LE(total, tal::emblem::kMaxFolderBytes);
    EXPECT_TRUE(fs::exists("_tmpEmblem/Srv_600_1.ebm"));
}

// Emblems that packets bring are written a few a frame. A burst keeps only
// the latest few waiting, one per guild, written in the order they came, and
// the folder's listing in memory stays what the disk holds.
TEST_F(EmblemCacheTest, PacketEmblemsAreWrittenAFewAFrameInTheOrderTheyCame) {
    namespace fs = std::filesystem;
    using tal::emblem::kMaxQueued;
    using tal::emblem::kWritesPerFrame;
    tal::emblem::Folder& folder = tal::emblem::GetFolder();
    state->m_serverName = "Srv";
    const int32_t last = 10000;
    for (int32_t guild = 1; guild <= last; ++guild) state->QueueEmblemFile(data, 3, guild, 1);
    // Takes the place of version 1 for guild 9999, so the count stays at the limit.
    state->QueueEmblemFile(data, 2, last - 1, 2);  // a newer version of one waiting
    EXPECT_EQ(folder.QueuedCount(), kMaxQueued);
    EXPECT_THAT(Files(), IsEmpty()) << "nothing is written by the packets themselves";

    state->WriteQueuedEmblems();
    // The lowest guild still waiting: with a limit of 100, say, it would be 10000 - 100 + 1 =
    // 9901.
    const int32_t first = last - static_cast<int32_t>(kMaxQueued) + 1;
    std::vector<std::string> expected;
    for (size_t i = 0; i < kWritesPerFrame; ++i) expected.push_back("Srv_" + std::to_string(first + static_cast<int32_t>(i)) + "_1.ebm");
    // Files() sorts as text, where Srv_10000 comes before Srv_9999, so the expected names need the
    // same order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Files(), expected);

    while (folder.QueuedCount() > 0) state->WriteQueuedEmblems();
    const std::vector<std::string> files = Files();
    EXPECT_EQ(files.size(), kMaxQueued);
    EXPECT_TRUE(fs::exists("_tmpEmblem/Srv_" + std::to_string(last - 1) + "_2.ebm"));
    EXPECT_FALSE(fs::exists("_tmpEmblem/Srv_" + std::to_string(last - 1) + "_1.ebm"));
    EXPECT_EQ(dir_.Read("_tmpEmblem/Srv_" + std::to_string(last - 1) + "_2.ebm"), std::string("\x01\x02", 2));
    // Measured on disk, to hold the folder's own running figures against it.
    uint64_t total = 0;
    for (const std::string& f : files) total += fs::file_size("_tmpEmblem/" + f);
    EXPECT_EQ(folder.FileCount(), files.size());
    EXPECT_EQ(folder.TotalBytes(), total);
}

}  // namespace
