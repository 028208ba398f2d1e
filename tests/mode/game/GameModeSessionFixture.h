#pragma once
// The client against the practice server, headless: the sample map in a
// working folder of its own, a login up to the chosen character, and the
// frames of a game mode.
#include "PracticeServer.h"
#include "SampleMap.h"
#include "actor/CPlayer.h"
#include "world/CWorld.h"
#include "3dlib/C3dModelRes.h"
#include "app/CModeMgr.h"
#include "mode/game/CGameMode.h"
#include "mode/login/LoginTestSupport.h"
#include "mode/login/LoginSession.h"
#include "network/CConnection.h"
#include "resource/CResMgr.h"
#include "3dlib/CTexMgr.h"
#include "support/TempDir.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace tal::test {

namespace pf = tal::platform;

// While it lives, the game mode is the program's current one, as the windows
// that answer through the current mode need.
class AsCurrentMode {
public:
    explicit AsCurrentMode(CGameMode* game) {
        GetModeMgr().SetCurMode(game, 1);
        SetGameMode(game);
    }
    ~AsCurrentMode() {
        SetGameMode(nullptr);
        GetModeMgr().SetCurMode(nullptr, 0);
    }
    AsCurrentMode(const AsCurrentMode&) = delete;
    AsCurrentMode& operator=(const AsCurrentMode&) = delete;
};

class GameModeSession : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& [name, bytes] : tal::tools::BuildSampleMap()) dir.Write("data/" + name, bytes);
        tal::Register3dResourceTypes();
    }
    void TearDown() override {
        CResMgr::GetInstance().UnloadAll();
        CTexMgr::GetInstance().UnloadAll();
    }

    // Logs in, makes a character when there is none and chooses it.
    void LoginAndChoose(CLoginMode& login, const std::string& account = "wayfarer", std::string password = "lantern7",
                        const std::string& character = "Ressa Vale") {
        login.Init("");
        ASSERT_TRUE(login.RequestLogin(account, password));
        ChooseAfterLogin(login, character);
    }
    // The rest of LoginAndChoose, once the login is on its way.
    void ChooseAfterLogin(CLoginMode& login, const std::string& character = "Ressa Vale") {
        ASSERT_TRUE(f.RunUntil(login, [&] { return login.m_subState == CLoginMode::kServerList; }));
        login.SelectServer(0);
        ASSERT_TRUE(f.RunUntil(login, [&] { return login.m_subState == CLoginMode::kCharSelect; }));
        if (login.characterRecords.empty()) {
            tal::net::CharMake make{character, {5, 5, 5, 5, 5, 5}, 0, 2, 3};
            login.MakeCharacter(make);
            ASSERT_TRUE(f.RunUntil(login, [&] { return login.characterRecords.size() == 1; }));
        }
        ASSERT_TRUE(login.SelectCharacter(0));
        ASSERT_TRUE(f.RunUntil(login, [&] { return login.m_subState == CLoginMode::kHandOver; })) << login.message;
    }

    // Logs in, chooses the character and runs a game mode until it is on the map.
    std::unique_ptr<CGameMode> EnterMap(const std::string& account = "wayfarer", const std::string& password = "lantern7",
                                        const std::string& character = "Ressa Vale") {
        {
            CLoginMode login(f.connection);
            LoginAndChoose(login, account, password, character);
        }
        auto game = std::make_unique<CGameMode>(f.connection);
        game->Init(tal::GetLoginSession().mapName.c_str());
        EXPECT_TRUE(RunUntil(*game, [&] { return game->IsMapEntered(); }));
        return game;
    }

    // As EnterMap, on the program's own connection and as the program's
    // current mode: the windows send their requests there, as in the running
    // client. LeaveProgramConnection undoes it.
    std::unique_ptr<CGameMode> EnterMapOnProgramConnection() {
        CTalConnection& connection = CTalConnection::GetInstance();
        {
            CLoginMode login(connection);
            LoginAndChoose(login);
        }
        auto game = std::make_unique<CGameMode>(connection);
        game->Init(tal::GetLoginSession().mapName.c_str());
        EXPECT_TRUE(RunUntil(*game, [&] { return game->IsMapEntered(); }));
        GetModeMgr().SetCurMode(game.get(), 1);
        SetGameMode(game.get());
        return game;
    }
    void LeaveProgramConnection() {
        SetGameMode(nullptr);
        GetModeMgr().SetCurMode(nullptr, 0);
        UIWindowMgr::ResetInstance();
        CTalConnection::GetInstance().Disconnect();
        CTalConnection::GetInstance().ClearBuffers();
    }

    // Walks onto the gate and enters the second map, which speaks the older
    // forms; null when the way failed.
    std::unique_ptr<CGameMode> ThroughTheGate(std::unique_ptr<CGameMode> game) {
        using Server = tal::practice::PracticeServer;
        game->world->GetPlayer()->SendMsg(nullptr, 91, Server::kPortalX, Server::kPortalY);
        const bool left = RunUntil(*game, [&] { return game->m_isRunning == 0; });
        game->Exit();
        game.reset();
        if (!left) return nullptr;
        game = std::make_unique<CGameMode>(f.connection);
        game->Init(tal::tools::kSampleSecondMap);
        if (!game->IsMapEntered()) return nullptr;
        return game;
    }

    // One headless frame of the game mode.
    void Frame(CGameMode& game) {
        f.server.Step(1);
        game.ProcessReceivedPackets();
        const uint32_t now = pf::TimeGetTime();
        game.RunScheduledJobs(now);
        game.RunLogicTicks(now);
    }

    // The limit only guards against a hang: frames are slow under the
    // sanitizers on a busy machine, and a passing wait never reaches it.
    bool RunUntil(CGameMode& game, const std::function<bool()>& done, uint32_t ms = 60000) {
        const uint32_t until = pf::TimeGetTime() + ms;
        while (!done()) {
            if (pf::TimeGetTime() > until) return false;
            Frame(game);
        }
        return true;
    }

    tal::test::TempDir dir{true};
    PracticeFixture f;
};

}  // namespace tal::test
