// The client end to end against the practice server, headless: login,
// character creation, entering the map, walking, monsters, chat with a
// second player, a map change and the way back to character selection; and
// a server that misbehaves.
#include "GameModeSessionFixture.h"
#include "actor/CPlayer.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/GameModeCrashFacts.h"
#include "mode/login/LoginTestSupport.h"
#include "mode/login/PracticeBot.h"
#include "network/CReplayMgr.h"
#include "resource/CResMgr.h"
#include "support/NoticeCapture.h"
#include "support/TempDir.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/controls/UIChatHisBox.h"
#include "ui/windows/chat/UINewChatWnd.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/navigation/NavigationWindows.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>

namespace {

using tal::test::PracticeFixture;
namespace pf = tal::platform;

using tal::test::GameModeSession;

TEST_F(GameModeSession, PlaysFromLoginToTheMapAndBackToCharacterSelection) {
    {
        CLoginMode login(f.connection);
        LoginAndChoose(login);
    }
    tal::LoginSession& session = tal::GetLoginSession();
    auto game = std::make_unique<CGameMode>(f.connection);
    const uint32_t chosenAt = pf::TimeGetTime();
    game->Init(session.mapName.c_str());
    ASSERT_TRUE(RunUntil(*game, [&] { return game->IsMapEntered(); }));
    // The map server hears the login one second after the connect, by design.
    const uint32_t toMap = pf::TimeGetTime() - chosenAt;
    RecordProperty("ms_character_chosen_to_map_entered", static_cast<int>(toMap));
    ASSERT_NE(game->world, nullptr);
    CPlayer* player = game->world->GetPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(game->GetMapName(), "sample.rsw");
    // A crash now would name the map and the cell it was entered at.
    const char* crashMap = nullptr;
    int32_t crashX = 0, crashY = 0;
    ASSERT_TRUE(tal::GetGameModeCrashFacts().CurrentMap(crashMap, crashX, crashY));
    EXPECT_STREQ(crashMap, "sample.rsw");
    EXPECT_EQ(crashX, player->cellX);
    EXPECT_EQ(crashY, player->cellY);

    // The NPC and the monsters appear once the map is loaded.
    ASSERT_TRUE(RunUntil(*game, [&] { return game->world->GetActorByAID(20001) && game->world->GetActorByAID(30001); }));
    CGameActor* monster = game->world->GetActorByAID(20001);
    const int monsterX = monster->cellX, monsterY = monster->cellY;
    EXPECT_EQ(game->GetActorName(30001), "Quillon the Keeper");

    // A click on a cell: the player asks, the server's reply moves it.
    float before[3] = {};
    player->GetWorldPosition(before);
    player->SendMsg(nullptr, 91, 45, 44);
    ASSERT_TRUE(RunUntil(*game, [&] { return player->cellX == 45 && player->cellY == 44; }));
    ASSERT_TRUE(RunUntil(*game, [&] {
        float now[3] = {};
        player->GetWorldPosition(now);
        return now[0] != before[0] || now[2] != before[2];
    }));

    // A monster wanders.
    ASSERT_TRUE(RunUntil(*game, [&] {
        CGameActor* m = game->world->GetActorByAID(20001);
        return m && (m->cellX != monsterX || m->cellY != monsterY);
    }));

    // A second player: each hears the other's chat line.
    tal::test::PracticeBot bot(f.server);
    ASSERT_TRUE(f.server.Store().AddAccount("brindle", "mossgate4", 0));
    ASSERT_TRUE(bot.EnterMap("brindle", "mossgate4", "Orrin Dusk"));
    ASSERT_TRUE(RunUntil(*game, [&] { return game->world->GetActorByAID(bot.accountId) != nullptr; }));
    std::array<std::string, 3> texts{"well met", "", ""};
    CMode& asMode = *game;  // as the windows reach it
    EXPECT_EQ(asMode.SendMsg(42, 0, reinterpret_cast<intptr_t>(&texts), 0, 0), 1);
    std::vector<uint8_t> heard;
    ASSERT_TRUE(bot.Take(heard, tal::net::kChatOther, [&] { Frame(*game); }));
    uint32_t speaker = 0;
    std::string line;
    ASSERT_TRUE(tal::net::ReadChatOther(heard.data(), int(heard.size()), speaker, line));
    EXPECT_EQ(line, "Ressa Vale : well met");
    bot.Send(tal::net::BuildChatRequest("Orrin Dusk : and you"));
    ASSERT_TRUE(RunUntil(*game, [&] {
        for (const auto& chat : UIWindowMgr::GetInstance().PendingChatLines())
            if (chat.text == "Orrin Dusk : and you") return true;
        return false;
    }));
    // Another player's forbidden word is masked before the line is shown.
    CMannerFilter::GetInstance().AddWord("grol");
    bot.Send(tal::net::BuildChatRequest("Orrin Dusk : GROL again"));
    const bool masked = RunUntil(*game, [&] {
        for (const auto& chat : UIWindowMgr::GetInstance().PendingChatLines())
            if (chat.text == "Orrin Dusk : **** again") return true;
        return false;
    });
    // So is the player's own line as the server echoes it; the server hears it as typed.
    texts[0] = "grol too";
    EXPECT_EQ(asMode.SendMsg(42, 0, reinterpret_cast<intptr_t>(&texts), 0, 0), 1);
    ASSERT_TRUE(bot.Take(heard, tal::net::kChatOther, [&] { Frame(*game); }));
    ASSERT_TRUE(tal::net::ReadChatOther(heard.data(), int(heard.size()), speaker, line));
    EXPECT_EQ(line, "Ressa Vale : grol too");
    const bool ownMasked = RunUntil(*game, [&] {
        for (const auto& chat : UIWindowMgr::GetInstance().PendingChatLines())
            if (chat.text == "Ressa Vale : **** too") return true;
        return false;
    });
    CMannerFilter::GetInstance().ClearWords();
    ASSERT_TRUE(masked);
    ASSERT_TRUE(ownMasked);

    // The portal cell: the mode ends for a map change and the next one keeps the connection.
    player->SendMsg(nullptr, 91, tal::practice::PracticeServer::kPortalX, tal::practice::PracticeServer::kPortalY);
    ASSERT_TRUE(RunUntil(*game, [&] { return game->m_isRunning == 0; }));
    EXPECT_TRUE(session.mapChange);
    game->Exit();
    game.reset();
    game = std::make_unique<CGameMode>(f.connection);
    // The gate leads to the second practice map.
    game->Init(tal::tools::kSampleSecondMap);
    ASSERT_TRUE(game->IsMapEntered());
    EXPECT_EQ(game->GetMapName(), "sample_vale.rsw");
    player = game->world->GetPlayer();
    EXPECT_EQ(player->cellX, tal::practice::PracticeServer::kArrivalX);
    ASSERT_TRUE(RunUntil(*game, [&] { return game->world->GetActorByAID(20001) != nullptr; }));

    // Back to character selection: the login mode takes the character server again.
    game->SendMsg(25, 1, 0, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return game->m_isRunning == 0; }));
    EXPECT_TRUE(session.returnToCharSelect);
    game->Exit();
    game.reset();
    CLoginMode again(f.connection);
    again.Init("");
    ASSERT_TRUE(f.RunUntil(again, [&] { return again.m_subState == CLoginMode::kCharSelect; })) << again.message;
    EXPECT_EQ(again.characterRecords.size(), 1u);
}

// What a player sees of the windows over a warp and a return to character
// selection: the chat window keeps its lines and whisper names, the NPC
// dialog, the mini map and the escape menu close at the gate, and none of the
// game's windows is listed (drawn or clickable) over the character list.
TEST_F(GameModeSession, TheChatOutlivesAWarpAndNoGameWindowOutlivesTheGame) {
    UIWindowMgr::ResetInstance();
    RegisterChatWindows();
    RegisterCommonWindows();
    RegisterNavigationWindows();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    tal::LoginSession& session = tal::GetLoginSession();
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    auto* chat = dynamic_cast<UINewChatWnd*>(windows.GetWindow(UINewChatWnd::kWindowId));
    ASSERT_NE(chat, nullptr);
    ASSERT_NE(chat->history, nullptr);
    windows.SendMsg(1, "Orrin Dusk : see you past the gate", 0xFFFFFF, 0, 0);
    chat->AddWhisperName("Orrin Dusk");
    auto heard = [&](UINewChatWnd* window) {
        const auto& rows = window->history->rows;
        return std::find(rows.begin(), rows.end(), "Orrin Dusk : see you past the gate") != rows.end();
    };
    ASSERT_TRUE(heard(chat));

    ASSERT_TRUE(RunUntil(*game, [&] { return game->IsNpcInWorld(30001); }));
    game->TalkToNpc(30001);
    ASSERT_TRUE(RunUntil(*game, [&] { return windows.GetWindow(16) != nullptr; }));
    ASSERT_NE(windows.MakeWindow(273), nullptr);
    ASSERT_NE(windows.MakeWindow(155), nullptr);

    CPlayer* player = game->world->GetPlayer();
    player->SendMsg(nullptr, 91, tal::practice::PracticeServer::kPortalX, tal::practice::PracticeServer::kPortalY);
    ASSERT_TRUE(RunUntil(*game, [&] { return game->m_isRunning == 0; }));
    game->Exit();
    game.reset();
    game = std::make_unique<CGameMode>(f.connection);
    game->Init(tal::tools::kSampleSecondMap);
    ASSERT_TRUE(game->IsMapEntered());

    auto* kept = dynamic_cast<UINewChatWnd*>(windows.GetWindow(UINewChatWnd::kWindowId));
    ASSERT_EQ(kept, chat) << "the chat window lives through the warp";
    EXPECT_TRUE(heard(kept));
    const std::vector<std::string>& names = kept->whisperNames;
    EXPECT_NE(std::find(names.begin(), names.end(), "Orrin Dusk"), names.end());
    windows.DeleteRemovedWindows();
    for (int closed : {16, 273, 155}) EXPECT_EQ(windows.GetWindow(closed), nullptr) << "window " << closed;

    std::set<int> gameIds;
    for (const UIWindow* window : windows.Windows()) gameIds.insert(window->windowId);
    ASSERT_TRUE(gameIds.count(UINewChatWnd::kWindowId));
    game->SendMsg(25, 1, 0, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return game->m_isRunning == 0; }));
    game->Exit();
    game.reset();
    EXPECT_EQ(windows.WindowCount(), 0u) << "the game's windows go with the game";
    CLoginMode again(f.connection);
    again.Init("");
    ASSERT_TRUE(f.RunUntil(again, [&] { return again.m_subState == CLoginMode::kCharSelect; })) << again.message;
    for (const UIWindow* window : windows.Windows())
        EXPECT_FALSE(gameIds.count(window->windowId)) << "window " << window->windowId << " over the character list";
    EXPECT_TRUE(session.charId != 0);
    UIWindowMgr::ResetInstance();
}

// A stretch of play recorded as a replay plays back through the game mode:
// the same actors appear and walk, the same chat line shows.
TEST_F(GameModeSession, ARecordedSessionPlaysBackThroughTheGameMode) {
    auto game = EnterMap();
    ASSERT_TRUE(game->IsMapEntered());

    CReplayMgr& replay = CReplayMgr::GetInstance();
    replay.ResetHeader();
    replay.SetHeader(0, 0, "Ressa Vale", "sample.rsw", 0, 0, 40, 44, 4, 0, 0, 1);
    ASSERT_TRUE(replay.OpenFile("session.trf", CReplayMgr::kModeWrite));
    replay.SetState(CReplayMgr::kRecording);
    replay.Flush(CReplayMgr::kFlushStart);
    replay.BeginRecords();
    replay.RecordStartState(nullptr);
    replay.StartClock();

    ASSERT_TRUE(RunUntil(*game, [&] { return game->world->GetActorByAID(20002) != nullptr; }));
    CGameActor* monster = game->world->GetActorByAID(20002);
    const int fromX = monster->cellX, fromY = monster->cellY;
    ASSERT_TRUE(RunUntil(*game, [&] {
        CGameActor* m = game->world->GetActorByAID(20002);
        return m && (m->cellX != fromX || m->cellY != fromY);
    }));
    const int wanderedX = game->world->GetActorByAID(20002)->cellX, wanderedY = game->world->GetActorByAID(20002)->cellY;
    std::array<std::string, 3> texts{"for the record", "", ""};
    static_cast<CMode&>(*game).SendMsg(42, 0, reinterpret_cast<intptr_t>(&texts), 0, 0);
    auto heard = [] {
        for (const auto& chat : UIWindowMgr::GetInstance().PendingChatLines())
            if (chat.text == "Ressa Vale : for the record") return true;
        return false;
    };
    ASSERT_TRUE(RunUntil(*game, heard));
    replay.SetState(CReplayMgr::kIdle);
    replay.UpdateElapsed();
    replay.CloseFile();
    game->Exit();
    game.reset();
    f.connection.Disconnect();
    UIWindowMgr::GetInstance().TakePendingChatLines();

    // Playback: no server at all.
    ASSERT_TRUE(replay.OpenFile("session.trf", CReplayMgr::kModeRead));
    replay.SetState(CReplayMgr::kLoaded);
    replay.Rewind();
    replay.SetState(CReplayMgr::kPlaying);
    replay.ResetCounters();
    replay.StartClock();
    tal::GetLoginSession() = {};
    CGameMode player(f.connection);
    player.Init("sample");
    ASSERT_TRUE(player.IsMapEntered());
    EXPECT_EQ(player.GetMapName(), "sample.rsw");
    const uint32_t until = pf::TimeGetTime() + 15000;
    bool sawWander = false;
    while (pf::TimeGetTime() < until && !(sawWander && heard())) {
        player.ProcessReceivedPackets();
        player.RunLogicTicks(pf::TimeGetTime());
        CGameActor* m = player.world->GetActorByAID(20002);
        sawWander = sawWander || (m && m->cellX == wanderedX && m->cellY == wanderedY);
    }
    EXPECT_TRUE(sawWander) << "the recorded walk of the monster";
    EXPECT_TRUE(heard()) << "the recorded chat line";
    EXPECT_EQ(f.connection.GetSendQueue().Size(), 0) << "nothing is sent while a replay plays";
    player.Exit();
    replay.SetState(CReplayMgr::kIdle);
    replay.CloseFile();
}

// A map server that misbehaves in each way leaves the game mode on its way
// to the login screen with a message, never stuck or crashed.
TEST_F(GameModeSession, AHostileMapServerSendsThePlayerBackToLogin) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool close;
        const char* notice;
    };
    std::vector<uint8_t> cut = tal::net::BuildMapAccept({1, 40, 44, 0});
    cut.resize(5);
    const std::vector<Case> cases = {
        {"garbage", std::vector<uint8_t>(64, 0xFF), false, "The server sent something this client does not understand."},
        {"length field below 4", {0x8D, 0x00, 0x02, 0x00, 0x00, 0x00}, false,
         "The server sent something this client does not understand."},
        {"cut, then closed", cut, true, "The server closed the connection."},
        {"closed at once", {}, true, "The server closed the connection."},
        // Granted, then closed in the same breath: the game ends as asked and
        // no loss is told.
        {"quit granted, then closed", {0x8B, 0x01, 0x00, 0x00}, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint16_t port = 0;
        pf::SocketHandle listener = pf::ListenLoopback(port);
        tal::LoginSession& session = tal::GetLoginSession();
        session = {};
        session.mapServer = {"127.0.0.1", port, ""};
        CGameMode game(f.connection);
        game.Init("sample");
        pf::SocketHandle peer = pf::kNoSocket;
        const uint32_t until = pf::TimeGetTime() + 5000;
        while (peer == pf::kNoSocket && pf::TimeGetTime() < until) {
            game.ProcessReceivedPackets();
            peer = pf::Accept(listener);
        }
        ASSERT_NE(peer, pf::kNoSocket);
        if (!c.bytes.empty()) pf::SystemSockets().Send(peer, c.bytes.data(), static_cast<int32_t>(c.bytes.size()));
        if (c.close) pf::SystemSockets().Close(peer);
        EXPECT_TRUE(RunUntil(game, [&] { return game.m_isRunning == 0; }));
        EXPECT_EQ(session.notice, c.notice);
        EXPECT_FALSE(game.IsMapEntered());
        game.Exit();
        if (!c.close) pf::SystemSockets().Close(peer);
        pf::SystemSockets().Close(listener);
    }
}

// The requests a click on the field can bring (attack, pick up, turn, skill,
// stop attacking) end no session: the player walks on afterwards.
TEST_F(GameModeSession, TheOrdersOfAClickKeepTheSession) {
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    ASSERT_TRUE(RunUntil(*game, [&] { return game->world->GetActorByAID(20001) != nullptr; }));
    game->SendMsg(137, 0, 20001, 0, 0);
    game->SendMsg(137, 7, 20001, 0, 0);
    game->SendMsg(136, 7001, 0, 0, 0);
    game->SendMsg(139, 3, 1, 0, 0);
    game->SendMsg(69, 5, 20001, 1, 0);
    game->SendMsg(73, 0, 0, 0, 0);
    CPlayer* player = game->world->GetPlayer();
    player->SendMsg(nullptr, 91, 45, 44);
    ASSERT_TRUE(RunUntil(*game, [&] { return player->cellX == 45 && player->cellY == 44; }));
    EXPECT_EQ(game->m_isRunning, 1);
    game->Exit();
}

// A map name from the server that would leave the data folder fails as an
// unknown map does, even with a readable map there.
TEST_F(GameModeSession, AMapNameOutsideTheDataFolderIsNoMap) {
    for (const auto& [name, bytes] : tal::tools::BuildSampleMap())
        if (name.ends_with(".rsw")) dir.Write("probe.rsw", bytes);
    const struct {
        const char* name;
        bool loads;
    } cases[] = {{"sample", true}, {"../probe", false}, {"..\\probe", false}, {"/probe", false}, {"c:probe", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tal::test::NoticeCapture notices;
        tal::GetLoginSession() = {};
        tal::GetLoginSession().mapChange = true;  // as a map change (0x0091) names it
        CGameMode game(f.connection);
        game.Init(c.name);
        ASSERT_NE(game.world, nullptr);
        EXPECT_EQ(game.world->IsLoaded(), c.loads);
        EXPECT_EQ(game.GetMapName().find(".."), std::string::npos);
        game.Exit();
    }
}

// The keep-alive notices a server that accepted the client and then fell silent.
TEST_F(GameModeSession, ASilentServerIsNoticed) {
    tal::LoginSession& session = tal::GetLoginSession();
    session = {};
    uint16_t port = 0;
    pf::SocketHandle listener = pf::ListenLoopback(port);
    session.mapServer = {"127.0.0.1", port, ""};
    CGameMode game(f.connection);
    game.Init("sample");
    game.RunScheduledJobs(pf::TimeGetTime() + CGameMode::kSilenceMs + 1);
    EXPECT_EQ(game.m_isRunning, 0);
    EXPECT_EQ(session.notice, "The server does not answer.");
    game.Exit();
    pf::SystemSockets().Close(listener);
}

// The practice server puts the player in a party of one, which the player leads.
TEST_F(GameModeSession, ThePlayerEntersAsTheLeaderOfAPartyOfOne) {
    CGameState& state = GetGameState();
    state.ClearParty();
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(RunUntil(*game, [&] { return state.GetPartyMemberCount() == 1; }));
    const PartyMemberInfo self = state.GetPartyMemberAt(0);
    EXPECT_EQ(self.accountId, state.m_identity.accountId);
    EXPECT_EQ(self.name, state.GetCharName());
    EXPECT_EQ(state.m_effectWindowWords.partyName, "Lantern Band");
    EXPECT_EQ(state.m_effectWindowWords.partyWord, 1);
    game->Exit();
    state.ClearParty();
}

}  // namespace
