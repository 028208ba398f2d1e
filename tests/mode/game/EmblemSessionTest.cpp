// Guild emblems end to end: the practice guild's master uploads an emblem
// through the practice web service (the upload button's practice stand-in),
// the game server tells the map its new version, and the emblem drawn for
// the guild is downloaded once, through 0x0B36 packets, into the cache.
#include "GameModeSessionFixture.h"
#include "PracticeWeb.h"
#include "contents/CGuildMgr.h"
#include "contents/ClientAsyncWorks.h"
#include "contents/emblem/CEmblemDataMgr.h"
#include "gamestate/CGameState.h"
#include "gamestate/GuildRoster.h"
#include "mode/game/CGameMode.h"
#include "resource/CEmblemRes.h"
#include "resource/CResMgr.h"
#include "support/ImageWriters.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace emblem_session_test {

using tal::test::GameModeSession;

constexpr int32_t kPracticeGuild = 7001;
constexpr uint32_t kWebAccount = 2000420;

class EmblemSession : public GameModeSession {
protected:
    void SetUp() override {
        GameModeSession::SetUp();
        RegisterResourceTypes(CResMgr::GetInstance());
        std::filesystem::create_directories(dir.Path() + "/web-tokens");
        std::ofstream(dir.Path() + "/web-tokens/" + std::to_string(kWebAccount), std::ios::binary) << token;
        web = std::make_unique<tal::practiceweb::PracticeWeb>(
            tal::practiceweb::Options{dir.Path() + "/web-data", dir.Path() + "/web-tokens", {}, 0});
        tal::practiceweb::AddEmblemRoutes(*web);
        ASSERT_NE(web->Start(), 0);
        ASSERT_TRUE(tal::ClientAsyncWorkMgr::CreateInstance(2));
        ASSERT_TRUE(InstanceCAsyncWorkMgr()->Start());
        CEmblemDataMgr& service = CEmblemDataMgr::GetInstance();
        service.SetUrls(web->BaseUrl() + "/emblem/upload", web->BaseUrl() + "/emblem/download");
        ::setenv("TAL_PRACTICE_EMBLEM", "crest.bmp", 1);
    }
    void TearDown() override {
        ::unsetenv("TAL_PRACTICE_EMBLEM");
        tal::ShutDownAsyncWork();
        web->Stop();
        CEmblemDataMgr::DestroyInstance();
        CGuildMgr::DestroyInstance();
        GameModeSession::TearDown();
    }
    // The rest of the game mode's frame, in its order: the emblem step and
    // queue, then the works' completions.
    void EmblemFrame(CGameMode& game) {
        game.StepPracticeEmblemUpload();
        CGuildMgr::GetInstance().ProcessEmblemRequests();
        InstanceCAsyncWorkMgr()->Poll(16);
    }

    std::string token = std::string("emblem-key-\0-16b", 16);
    std::unique_ptr<tal::practiceweb::PracticeWeb> web;
};

TEST_F(EmblemSession, AMastersUploadedEmblemIsDownloadedIntoTheCacheAndDecoded) {
    std::vector<uint32_t> pattern;
    for (uint32_t i = 0; i < 576; ++i) pattern.push_back(0xFF000000u | (i * 2246822519u >> 8));
    dir.Write("emblem/crest.bmp", tal::test::WriteBmp24(24, 24, pattern));

    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    CEmblemDataMgr::GetInstance().SetConnectionSource([&]() -> CConnection* { return &game->GetConnection(); });
    tal::web::WebIdentity identity;
    identity.accountId = kWebAccount;
    identity.worldName = GetGameState().m_serverName;
    std::copy(token.begin(), token.end(), identity.token.begin());
    CEmblemDataMgr::GetInstance().SetIdentityOverride(identity);

    ASSERT_TRUE(RunUntil(*game, [&] {
        EmblemFrame(*game);
        return CGuildMgr::GetInstance().GetEmblemVersion(kPracticeGuild) > 0;
    })) << "the upload, 0x0B46 and the server's 0x0B47: master " << GetGuildRoster().isMaster << " guild "
        << GetGuildRoster().guildId << " asked " << game->practiceEmblemAsked_ << " requests " << web->Requests().size()
        << " pending " << CEmblemDataMgr::GetInstance().IsUploadPending();
    EXPECT_EQ(GetGuildRoster().guildId, kPracticeGuild);
    EXPECT_EQ(CGuildMgr::GetInstance().GetEmblemVersion(kPracticeGuild), 1);

    const CEmblemRes* emblem = nullptr;
    ASSERT_TRUE(RunUntil(*game, [&] {
        EmblemFrame(*game);
        const std::string& name = CGuildMgr::GetInstance().GetEmblemFileName(kPracticeGuild);
        emblem = dynamic_cast<const CEmblemRes*>(CResMgr::GetInstance().GetByName(name));
        return emblem != nullptr;
    })) << "the download, its 0x0B36 packets and the cache file";
    EXPECT_EQ(emblem->image.pixels, pattern);
    int downloads = 0;
    for (const auto& request : web->Requests()) downloads += request.path == "/emblem/download";
    EXPECT_EQ(downloads, 1);
}

}  // namespace emblem_session_test
