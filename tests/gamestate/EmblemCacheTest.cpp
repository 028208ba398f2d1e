#include "gamestate/CGameState.h"
#include "gamestate/GameStateTestSupport.h"
#include "gamestate/GuildRoster.h"
#include "support/FakeSocialHost.h"

#include <gmock/gmock.h>

#include <optional>

#include <algorithm>
#include <filesystem>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class EmblemCacheTest : public tal::test::GameStateObjectTest {
protected:
    void TearDown() override {
        state.reset();
        GetGuildRoster().Reset();
        GameStateObjectTest::TearDown();
    }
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
    state->SaveEmblemFile(data, 2, 7, 3);
    EXPECT_THAT(Files(), ElementsAre("Srv_70_1.ebm", "Srv_7_1_4.ebm", "Srv_7_3.ebm", "Srv_7_x.ebm"));
    EXPECT_EQ(dir_.Read("_tmpEmblem/Srv_7_3.ebm"), std::string("\x01\x02", 2));

    // More than any emblem packet carries: refused, and the kept version stays.
    const std::vector<uint8_t> huge(0x10000, 7);
    state->SaveEmblemFile(huge.data(), huge.size(), 7, 4);
    EXPECT_THAT(Files(), ElementsAre("Srv_70_1.ebm", "Srv_7_1_4.ebm", "Srv_7_3.ebm", "Srv_7_x.ebm"));
}

TEST_F(EmblemCacheTest, TheOwnGuildsVersionIsRecorded) {
    GetGuildRoster().guildId = 7;
    social.calls.clear();
    state->m_serverName = "Srv";
    state->SaveEmblemFile(data, 3, 8, 1);
    state->SaveEmblemFile(data, 3, 7, 5);
    EXPECT_THAT(social.calls, ElementsAre("EmblemVersion 7=5"));
    EXPECT_THAT(Files(), ElementsAre("Srv_7_5.ebm", "Srv_8_1.ebm"));  // the folder was made
}

TEST_F(EmblemCacheTest, ServerNamesThatLeaveTheFolderOrWidenTheListingWriteNothing) {
    dir_.Write("_tmpEmblem/Srv_7_1.ebm", "kept");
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

}  // namespace
