// The account's and the character's stored settings end to end: the login
// mode resets and loads them, the leave path saves them to an in-process
// practice web service, and the next login brings them back.
#include "GameModeSessionFixture.h"
#include "PracticeWeb.h"
#include "app/ShellHost.h"
#include "contents/accountlinkeduserdata/CAccountLinkedUserDataMgr.h"
#include "contents/names/CWhisperBlockMgr.h"
#include "contents/asyncwork/ClientAsyncWorks.h"
#include "contents/characterlinkeduserdata/CCharacterLinkedUserDataMgr.h"
#include "contents/http/CCURLMgr.h"
#include "contents/http/PendingWebSaves.h"
#include "foundation/NMessageMgr.h"
#include "gamestate/CGameState.h"
#include "mode/game/ProgramManagers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace linked_settings_session_test {

using tal::test::GameModeSession;

// Checks that a blocked name and a skill level travel through a web service and come back at a new
// login. The fixture starts the service and points the account's and the character's data managers
// at it, with an identity made of the logged-in account's id and this token. Enter logs in, loads
// both documents and enters the map; Quit saves them and disconnects. The test goes through this
// twice and then reads the service's recorded requests. Loads and saves run as asynchronous work,
// so the waits on them must poll the work manager as well as run the mode.
const std::string kToken("\x5A\x01\x00\x7F\x80\xFE\x10\x20\x30\x40\x50\x60\x70\x00\x11\x22", 16);

class LinkedSettingsSession : public GameModeSession {
protected:
    void SetUp() override {
        GameModeSession::SetUp();
        GetGameState().InitSkillValueTables();
        tal::practiceweb::Options options;
        options.dataDir = dir.Path() + "/web";
        // Login writes the account's token into this directory, in a file named by the account id.
        options.tokenDir = dir.Path() + "/tokens";
        web_ = std::make_unique<tal::practiceweb::PracticeWeb>(options);
        tal::practiceweb::AddAccountRoutes(*web_);
        tal::practiceweb::AddCharacterRoutes(*web_);
        // The service is started before its base address is read for the overrides below.
        ASSERT_NE(web_->Start(), 0);
        CCURLMgr::CreateInstance();
        ASSERT_TRUE(NMessageMgr::CreateInstance());
        ASSERT_TRUE(tal::ClientAsyncWorkMgr::CreateInstance(2));
        ASSERT_TRUE(InstanceCAsyncWorkMgr()->Start());
        // A manager left by an earlier test would bring its blocked names along, so it is dropped
        // before a new one is made.
        CWhisperBlockMgr::DestroyInstance();
        ASSERT_TRUE(CWhisperBlockMgr::CreateInstance());
        ASSERT_TRUE(CAccountLinkedUserDataMgr::CreateInstance());
        ASSERT_TRUE(CCharacterLinkedUserDataMgr::CreateInstance());
        // Reads the account id at each call, not now: nobody has logged in yet while the fixture
        // is being set up.
        auto identity = [] {
            tal::web::WebIdentity id;
            id.accountId = tal::GetLoginSession().accountId;
            // The token holds zero bytes, which is why the string is built with its length of 16;
            // from the bare literal it would end at the first zero and the copy would be short.
            std::copy(kToken.begin(), kToken.end(), id.token.begin());
            return id;
        };
        CAccountLinkedUserDataMgr::SetIdentitySource(identity);
        CCharacterLinkedUserDataMgr::SetIdentitySource(identity);
        CAccountLinkedUserDataMgr::SetUrlOverride(web_->BaseUrl() + "/account/save",
                                                  web_->BaseUrl() + "/account/load");
        CCharacterLinkedUserDataMgr::SetUrlOverride(web_->BaseUrl() + "/charconfig/save",
                                                    web_->BaseUrl() + "/charconfig/load");
        // An empty loader keeps settings in the machine's registry from reaching the test.
        CCharacterLinkedUserDataMgr::SetRegistryLoader([] {});
        // Connects the leave path to the saving of both documents; without it the quit below would
        // have nothing to call.
        tal::SetLinkedDataSaver(tal::SaveLinkedSettings);
    }
    void TearDown() override {
        // The order matters: first no new save can begin, then the running work is ended, and only
        // after that do the managers and the service it uses go away.
        tal::SetLinkedDataSaver(nullptr);
        tal::ShutDownAsyncWork();
        CAccountLinkedUserDataMgr::SetIdentitySource(nullptr);
        CCharacterLinkedUserDataMgr::SetIdentitySource(nullptr);
        CCharacterLinkedUserDataMgr::SetRegistryLoader(nullptr);
        CAccountLinkedUserDataMgr::SetUrlOverride({}, {});
        CCharacterLinkedUserDataMgr::SetUrlOverride({}, {});
        CAccountLinkedUserDataMgr::DestroyInstance();
        CCharacterLinkedUserDataMgr::DestroyInstance();
        CWhisperBlockMgr::DestroyInstance();
        NMessageMgr::DestroyInstance();
        CCURLMgr::DestroyInstance();
        web_->Stop();
        // The game state outlives the fixture, so the changed mark and the skill values are put
        // back for the next test.
        GetGameState().SetKeyedOption(CCharacterLinkedUserDataMgr::kSkillLevelsChanged, 0, 0);
        GetGameState().InitSkillValueTables();
        GameModeSession::TearDown();
    }

    // Called inside the wait conditions, so finished web work is taken in between the steps of the
    // login or game mode.
    static void Poll() { InstanceCAsyncWorkMgr()->Poll(1000); }

    // The login window (which forgets the last account's settings), the
    // server choice (which loads them) and the character's hand-over.
    void Login(CLoginMode& login) {
        login.showWindows = false;
        login.Init("");
        login.ShowLoginWindow();
        std::string password = "lantern7";
        ASSERT_TRUE(login.RequestLogin("wayfarer", password));
        ASSERT_TRUE(f.RunUntil(login, [&] { return login.m_subState == CLoginMode::kServerList; }));
        // The token the practice server would give this account.
        dir.Write("tokens/" + std::to_string(tal::GetLoginSession().accountId), kToken);
        // In the second login this shows that the name blocked in the first is gone from memory,
        // so its return later can only come from the service.
        EXPECT_TRUE(CWhisperBlockMgr::Get().Names().empty()) << "a new login starts from nothing";
        ASSERT_TRUE(login.SelectServer(0));
        // The character list and the account's settings come by different ways and in no fixed
        // order, so both are waited for.
        ASSERT_TRUE(f.RunUntil(login, [&] {
            Poll();
            return login.m_subState == CLoginMode::kCharSelect && CAccountLinkedUserDataMgr::GetInstance()->IsLoaded();
        }));
        // The first login finds no character and makes one; a login that finds one goes on with
        // it, so its stored settings can be loaded again.
        if (login.characterRecords.empty()) {
            tal::net::CharMake make{"Ressa Vale", {5, 5, 5, 5, 5, 5}, 0, 2, 3};
            login.MakeCharacter(make);
            ASSERT_TRUE(f.RunUntil(login, [&] { return login.characterRecords.size() == 1; }));
        }
        ASSERT_TRUE(login.SelectCharacter(0));
        ASSERT_TRUE(f.RunUntil(login, [&] { return login.m_subState == CLoginMode::kHandOver; }));
    }

    std::unique_ptr<CGameMode> Enter() {
        {
            // The inner scope ends the login mode before a game mode is made on the same
            // connection.
            CLoginMode login(f.connection);
            Login(login);
        }
        auto game = std::make_unique<CGameMode>(f.connection);
        game->Init(tal::GetLoginSession().mapName.c_str());
        // EXPECT is used because ASSERT cannot stand in a function that returns a value; callers
        // check the returned game themselves.
        EXPECT_TRUE(RunUntil(*game, [&] {
            Poll();
            return game->IsMapEntered() && CCharacterLinkedUserDataMgr::GetInstance()->IsLoaded();
        }));
        return game;
    }

    // The quit message in the game mode: both documents saved, waited for.
    void Quit(CGameMode& game) {
        tal::GetShellHost().SaveLinkedDataOnQuit(true);
        // The connection is cut only once no save is pending, so the next login cannot load a
        // document that is still on its way.
        EXPECT_TRUE(RunUntil(game, [&] {
            Poll();
            return tal::web::PendingSaveCount() == 0;
        }));
        game.GetConnection().Disconnect();
    }

    std::unique_ptr<tal::practiceweb::PracticeWeb> web_;
};

TEST_F(LinkedSettingsSession, ABlockedNameAndASkillLevelSurviveANewLogin) {
    CGameState& state = GetGameState();
    {
        std::unique_ptr<CGameMode> game = Enter();
        ASSERT_TRUE(game && game->IsMapEntered());
        CWhisperBlockMgr::Get().Add("Tarnwick");
        CSkillInfo mend;
        mend.m_id = 28;
        state.m_skillLists.playerSkills.AddTreeSkill(0, mend);
        state.m_skillLists.playerSkills.SetSkillValue(28, 4);
        state.SetKeyedOption(CCharacterLinkedUserDataMgr::kSkillLevelsChanged, 1, 0);
        Quit(*game);
    }
    // Clears the level 4 set above, so finding 4 again after the second entry proves that it was
    // loaded.
    state.InitSkillValueTables();
    {
        std::unique_ptr<CGameMode> game = Enter();
        ASSERT_TRUE(game && game->IsMapEntered());
        EXPECT_TRUE(CWhisperBlockMgr::Get().IsBlocked("Tarnwick"));
        EXPECT_EQ(state.GetSkillValue(28), 4);

        // Back to character selection saves too, before the request leaves.
        state.m_skillLists.playerSkills.SetSkillValue(28, 5);
        game->SendMsg(25, 1, 0, 0, 0);
        EXPECT_TRUE(RunUntil(*game, [&] {
            Poll();
            return tal::web::PendingSaveCount() == 0;
        }));
    }
    // The requests are sorted by path, because the order between the account's and the character's
    // saves is not fixed.
    std::vector<std::string> accountSaves, characterSaves;
    for (const auto& r : web_->Requests()) {
        if (r.path == "/account/save") accountSaves.push_back(r.Find("data")->value);
        if (r.path == "/charconfig/save") characterSaves.push_back(r.Find("data")->value);
    }
    // The quit saved both (two works at once: either may arrive first); the
    // return to character selection only the character's, the account's
    // settings being as loaded.
    ASSERT_EQ(accountSaves.size(), 1u);
    // The quit waited for its saves before the second login began, so entry 0 is the quit's
    // document with level 4 and entry 1 the later one with level 5.
    ASSERT_EQ(characterSaves.size(), 2u);
    EXPECT_NE(accountSaves[0].find("Tarnwick"), std::string::npos) << accountSaves[0];
    // The match is on the raw text, including the blanks around the colon, so a change in how the
    // document is written out would fail here too.
    EXPECT_NE(characterSaves[1].find("\"SKLv\" : 5"), std::string::npos) << characterSaves[1];
}

}  // namespace linked_settings_session_test
