// Guild emblems end to end: the practice guild's master uploads an emblem
// through the practice web service (the guild information tab's choice),
// the game server tells the map its new version, and the emblem drawn for
// the guild is downloaded once, through 0x0B36 packets, into the cache:
// by the master itself, and by another player who logs in after it.
#include "support/SentIdRows.h"
#include "GameModeSessionFixture.h"
#include "PracticeEmblems.h"
#include "PracticeShortcuts.h"
#include "PracticeWeb.h"
#include "SampleWebServiceAssets.h"
#include "app/CommandLine.h"
#include "app/ShellHosts.h"
#include "actor/CGameActor.h"
#include "contents/emblem/CGuildMgr.h"
#include "contents/asyncwork/ClientAsyncWorks.h"
#include "contents/emblem/CEmblemDataMgr.h"
#include "gamestate/CGameState.h"
#include "gamestate/GuildRoster.h"
#include "mode/game/CGameMode.h"
#include "mode/game/GameModeServices.h"
#include "mode/game/WebServiceStartup.h"
#include "mode/login/PracticeBot.h"
#include "resource/CEmblemRes.h"
#include "resource/CResMgr.h"
#include "script/CLuaMgr.h"
#include "support/ImageWriters.h"
#include "ui/windows/guild_party_mail/guild/GuildEmblemChoice.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace emblem_session_test {

using tal::test::GameModeSession;

constexpr int32_t kPracticeGuild = 7001;
constexpr uint32_t kWebAccount = 2000420;
constexpr uint32_t kSecondWebAccount = 2000421;

class EmblemSession : public GameModeSession {
protected:
    void SetUp() override {
        GameModeSession::SetUp();
        RegisterResourceTypes(CResMgr::GetInstance());
        std::filesystem::create_directories(dir.Path() + "/web-tokens");
        std::ofstream(dir.Path() + "/web-tokens/" + std::to_string(kWebAccount), std::ios::binary) << token;
        std::ofstream(dir.Path() + "/web-tokens/" + std::to_string(kSecondWebAccount), std::ios::binary) << secondToken;
        // The practice server's word that the first account's character masters the guild.
        std::ofstream(dir.Path() + "/web-tokens/" + std::to_string(kWebAccount) + ".facts")
            << "name Mirelda\nguild " << kPracticeGuild << " 1\nparty 0\n";
        web = std::make_unique<tal::practiceweb::PracticeWeb>(
            tal::practiceweb::Options{dir.Path() + "/web-data", dir.Path() + "/web-tokens", {}, 0});
        tal::practiceweb::AddEmblemRoutes(*web);
        ASSERT_NE(web->Start(), 0);
        ASSERT_TRUE(tal::ClientAsyncWorkMgr::CreateInstance(2));
        ASSERT_TRUE(InstanceCAsyncWorkMgr()->Start());
        CEmblemDataMgr& service = CEmblemDataMgr::GetInstance();
        service.SetUrls(web->BaseUrl() + "/emblem/upload", web->BaseUrl() + "/emblem/download");
    }
    void TearDown() override {
        tal::ShutDownAsyncWork();
        web->Stop();
        CEmblemDataMgr::DestroyInstance();
        CGuildMgr::DestroyInstance();
        GameModeSession::TearDown();
    }
    // The master's choice in the guild information tab, once the guild says
    // the player is its master; then the rest of the game mode's frame, in
    // its order: the emblem queue, then the works' completions.
    void EmblemFrame(CGameMode&) {
        const GuildRoster& roster = GetGuildRoster();
        if (chooseEmblem && !emblemChosen && roster.guildId != 0 && roster.isMaster == 1) {
            const tal::guildinfo::EmblemCheck check =
                tal::guildinfo::CheckEmblemCandidate("crest.bmp", CGuildMgr::GetInstance().GetMaxEmblemSize());
            emblemChosen = check.result == tal::guildinfo::EmblemCheck::kOk &&
                           tal::guildinfo::GuildEmblemUploader()(roster.guildId, check.path);
        }
        CGuildMgr::GetInstance().ProcessEmblemRequests();
        InstanceCAsyncWorkMgr()->Poll(16);
    }

    // The web service's identity of the player now on line.
    void UseWebIdentity(CGameMode& game, uint32_t account, const std::string& key) {
        CEmblemDataMgr::GetInstance().SetConnectionSource([&game]() -> CConnection* { return &game.GetConnection(); });
        tal::web::WebIdentity identity;
        identity.accountId = account;
        identity.worldName = GetGameState().m_serverName;
        std::copy(key.begin(), key.end(), identity.token.begin());
        CEmblemDataMgr::GetInstance().SetIdentityOverride(identity);
    }
    static int CountRequests(const tal::practiceweb::PracticeWeb& service, const std::string& path) {
        int count = 0;
        for (const auto& request : service.Requests()) count += request.path == path;
        return count;
    }
    static std::vector<uint32_t> CrestPattern() {
        std::vector<uint32_t> pattern;
        for (uint32_t i = 0; i < 576; ++i) pattern.push_back(0xFF000000u | (i * 2246822519u >> 8));
        return pattern;
    }

    std::string token = std::string("emblem-key-\0-16b", 16);
    std::string secondToken = std::string("second-key\0\x7f-16b", 16);
    std::unique_ptr<tal::practiceweb::PracticeWeb> web;
    bool chooseEmblem = true;
    bool emblemChosen = false;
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
        << GetGuildRoster().guildId << " chosen " << emblemChosen << " requests " << web->Requests().size()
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

// Two players in turn on one server and one web service: the master uploads
// and leaves; another account, with an empty cache of its own, meets the
// master back on the map, learns the guild's version at entry and downloads
// the image for the master's actor.
TEST_F(EmblemSession, AnotherPlayerDownloadsTheEmblemTheMasterUploaded) {
    const std::vector<uint32_t> pattern = CrestPattern();
    dir.Write("emblem/crest.bmp", tal::test::WriteBmp24(24, 24, pattern));
    ASSERT_TRUE(f.server.Store().AddAccount("quillmoor", "frost9pine", 0));

    {
        std::unique_ptr<CGameMode> master = EnterMap();
        ASSERT_TRUE(master && master->IsMapEntered());
        UseWebIdentity(*master, kWebAccount, token);
        ASSERT_TRUE(RunUntil(*master, [&] {
            EmblemFrame(*master);
            return CountRequests(*web, "/emblem/upload") == 1 && !CEmblemDataMgr::GetInstance().IsUploadPending() &&
                   tal::practice::PracticeEmblemVersion() > 0;
        })) << "the master's upload and its 0x0B46";
        master->Exit();
        f.connection.Disconnect();
    }
    EXPECT_EQ(CountRequests(*web, "/emblem/download"), 0) << "the master drew nothing";

    // The second client's own state: no guild table, no cache files, no
    // emblem resources, and no upload of its own.
    chooseEmblem = false;
    CGuildMgr::DestroyInstance();
    std::filesystem::remove_all(dir.Path() + "/_tmpEmblem");
    CResMgr::GetInstance().PurgeExt("ebm");

    // The master comes back through a peer of its own and stays on the map.
    tal::test::PracticeBot masterPeer(f.server);
    ASSERT_TRUE(masterPeer.EnterMap("wayfarer", "lantern7", "Ressa Vale"));
    std::vector<uint8_t> packet;
    ASSERT_TRUE(masterPeer.Take(packet, tal::practice::kSlotsReady, [&] { f.server.Step(1); }));

    std::unique_ptr<CGameMode> game = EnterMap("quillmoor", "frost9pine", "Idrel Vossan");
    ASSERT_TRUE(game && game->IsMapEntered());
    EXPECT_STREQ(GetGameState().GetCharName(), "Idrel Vossan");
    UseWebIdentity(*game, kSecondWebAccount, secondToken);
    CGameActor* masterActor = nullptr;
    ASSERT_TRUE(RunUntil(*game, [&] {
        EmblemFrame(*game);
        masterActor = game->world ? game->world->GetGameActorByAID(masterPeer.accountId) : nullptr;
        return masterActor && masterActor->GetEmblemId() == kPracticeGuild &&
               CGuildMgr::GetInstance().GetEmblemVersion(kPracticeGuild) > 0;
    })) << "the master's actor and the guild's 0x0B47 at entry";
    EXPECT_EQ(CGuildMgr::GetInstance().GetEmblemVersion(kPracticeGuild),
              static_cast<int32_t>(tal::practice::PracticeEmblemVersion()));

    const CEmblemRes* emblem = nullptr;
    ASSERT_TRUE(RunUntil(*game, [&] {
        EmblemFrame(*game);
        const std::string name = game->GetEmblemFileName(masterActor->GetEmblemId());
        emblem = dynamic_cast<const CEmblemRes*>(CResMgr::GetInstance().GetByName(name));
        return emblem != nullptr;
    })) << "the download, its 0x0B36 packets and the second client's cache file";
    EXPECT_EQ(emblem->image.pixels, pattern);
    EXPECT_EQ(CountRequests(*web, "/emblem/download"), 1);
    EXPECT_EQ(CountRequests(*web, "/emblem/upload"), 1) << "the second player uploads nothing";
    tal::test::ExpectTableRowsSent(f.server, "the guild emblem: a member uploads one");
    game->Exit();
}

// As the program runs: the emblem service's addresses come from the data
// scripts under the base the deployment writes on disk, read when the login
// begins, and the identity is the one the practice server's login gave. A
// login through the launcher's token, which passes the login screen by,
// uploads as one typed on the screen does.
TEST_F(EmblemSession, AnUploadReachesTheWebServiceAfterALoginOfEitherKind) {
    dir.Write("emblem/crest.bmp", tal::test::WriteBmp24(24, 24, CrestPattern()));
    dir.Write("data/LuaFiles514/Lua Files/WebService/WebServiceBase.lua",
              "WebServiceBase = \"" + web->BaseUrl() + "\"\n");
    dir.Write("data/LuaFiles514/Lua Files/WebService/WebServiceUrl.lua", tal::tools::kSampleWebServiceUrls);
    f.server.SetWebTokenDir(dir.Path() + "/web-tokens");
    CGameState& state = GetGameState();
    std::unique_ptr<CLuaMgr> savedLua = std::move(state.m_luaMgr);
    state.m_luaMgr = std::make_unique<CLuaMgr>();
    state.m_luaMgr->Init();
    ASSERT_TRUE(tal::CreateWebServices());
    tal::InstallGameModeServices();
    tal::InstallShellHosts();
    const LaunchArguments savedArgs = GetLaunchArguments();

    for (const bool byToken : {true, false}) {
        SCOPED_TRACE(byToken ? "the launcher's token" : "the login screen");
        CEmblemDataMgr::DestroyInstance();
        ASSERT_TRUE(CEmblemDataMgr::CreateInstance());
        ASSERT_EQ(CEmblemDataMgr::GetInstance().GetUploadUrl(), "") << "none before a login";
        const int uploadsBefore = CountRequests(*web, "/emblem/upload");
        {
            CLoginMode login(f.connection);
            LaunchArguments& args = GetLaunchArguments();
            if (byToken) {
                args.launcherTokenPresent = true;
                args.launcherToken = f.server.IssueLaunchToken("wayfarer");
                args.launcherAccount = "wayfarer";
                ASSERT_FALSE(args.launcherToken.empty());
            }
            login.Init("");
            args = savedArgs;
            if (!byToken) {
                login.LeaveStartScreen();
                ASSERT_EQ(login.m_subState, CLoginMode::kAccountLogin);
                std::string password = "lantern7";
                ASSERT_TRUE(login.RequestLogin("wayfarer", password));
            }
            ASSERT_EQ(login.m_subState, CLoginMode::kAwaitAccount);
            ASSERT_NO_FATAL_FAILURE(ChooseAfterLogin(login));
        }
        EXPECT_EQ(CEmblemDataMgr::GetInstance().GetUploadUrl(), web->BaseUrl() + "/emblem/upload");
        auto game = std::make_unique<CGameMode>(f.connection);
        game->Init(tal::GetLoginSession().mapName.c_str());
        ASSERT_TRUE(RunUntil(*game, [&] { return game->IsMapEntered(); }));
        CEmblemDataMgr::GetInstance().SetConnectionSource([&]() -> CConnection* { return &game->GetConnection(); });
        std::string refusal;
        CEmblemDataMgr::GetInstance().SetRefusalBox([&](const std::string& text) { refusal = text; });
        emblemChosen = false;
        EXPECT_TRUE(RunUntil(*game, [&] {
            EmblemFrame(*game);
            return emblemChosen && !CEmblemDataMgr::GetInstance().IsUploadPending();
        })) << "chosen " << emblemChosen;
        ASSERT_EQ(CountRequests(*web, "/emblem/upload"), uploadsBefore + 1);
        const tal::practiceweb::RecordedRequest upload = web->Requests().back();
        ASSERT_EQ(upload.path, "/emblem/upload");
        const tal::practiceweb::FormPart* account = upload.Find("AID");
        ASSERT_NE(account, nullptr);
        EXPECT_EQ(account->value, std::to_string(tal::GetLoginSession().accountId)) << "the login's own identity";
        const tal::practiceweb::FormPart* key = upload.Find("AuthToken");
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->value, dir.Read("web-tokens/" + account->value));
        EXPECT_EQ(refusal, "");
        game->Exit();
        game.reset();
        f.connection.Disconnect();
    }

    GetLaunchArguments() = savedArgs;
    tal::UninstallShellHosts();
    tal::UninstallGameModeServices();
    tal::DestroyWebServices();
    state.m_luaMgr = std::move(savedLua);
}

}  // namespace emblem_session_test
