// Party booking end to end against the practice server: the player
// advertises through the registration window, a second player finds the
// advertisement and advertises too, the list shows both, and the player's
// withdrawal closes the recruiting window and reaches the other.
#include "GameModeSessionFixture.h"
#include "PracticeShortcuts.h"
#include "SampleBookingScripts.h"
#include "3dlib/C3dModelRes.h"
#include "SampleMap.h"
#include "contents/partybooking/CPartyBookingList.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "mode/game/CGameMode.h"
#include "mode/game/GameModeHosts.h"
#include "mode/login/PracticeBot.h"
#include "network/CConnection.h"
#include "resource/CResMgr.h"
#include "script/CLuaMgr.h"
#include "support/TempDir.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/booking/BookingWindows.h"
#include "ui/windows/booking/PartyBookingInfo.h"
#include "ui/windows/booking/UISeekPartyListWnd.h"
#include "ui/windows/booking/UISeekPartyMBWnd.h"
#include "ui/windows/booking/UISeekPartyWnd.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

namespace booking_session_test {

using tal::test::GameModeSession;

uint16_t BookingIdOf(const std::vector<uint8_t>& packet) { return static_cast<uint16_t>(packet[0] | packet[1] << 8); }

// An empty board whose regions and maps come from the sample booking
// scripts, for a player of level 99.
void PrepareSampleBoard() {
    RegisterBookingWindows();
    CPartyBookingList& board = CPartyBookingList::GetInstance();
    board = CPartyBookingList();
    CGameState& state = GetGameState();
    state.m_clientTables.external.baseLevel = 99;
    state.m_luaMgr = std::make_unique<CLuaMgr>();
    state.m_luaMgr->Init();
    for (const char* script : {tal::tools::kSampleBookingConfig, tal::tools::kSampleBookingFunctions})
        ASSERT_EQ(luaL_dostring(state.m_luaMgr->GetState(), script), 0);
    board.LoadMapList(*state.m_luaMgr);
}

TEST_F(GameModeSession, AdvertiseFindAnotherAndWithdraw) {
    ASSERT_NO_FATAL_FAILURE(PrepareSampleBoard());
    CPartyBookingList& board = CPartyBookingList::GetInstance();
    CGameState& state = GetGameState();
    ASSERT_TRUE(f.server.Store().AddAccount("reedpipe", "marsh4reeds", 1));

    // The windows send on the program's connection: the game mode uses it too.
    {
        CLoginMode login(f.connection);
        LoginAndChoose(login);
    }
    CTalConnection& connection = CTalConnection::GetInstance();
    auto game = std::make_unique<CGameMode>(connection);
    game->Init(tal::GetLoginSession().mapName.c_str());
    ASSERT_TRUE(RunUntil(*game, [&] { return game->IsMapEntered(); }));
    tal::test::PracticeBot bot(f.server);
    ASSERT_TRUE(bot.EnterMap("reedpipe", "marsh4reeds", "Tovan"));
    auto step = [&] { Frame(*game); };
    std::vector<uint8_t> packet;
    // The other player sees the map (and so hears of advertisements) once its map is loaded.
    ASSERT_TRUE(bot.Take(packet, tal::practice::kSlotsReady, step));
    UIWindowMgr& windows = UIWindowMgr::GetInstance();

    auto* form = dynamic_cast<UISeekPartyMBWnd*>(windows.MakeWindow(UISeekPartyMBWnd::kWindowId));
    ASSERT_NE(form, nullptr);
    form->levelEdit->SetText("20");
    form->CheckOf(11)->state = 1;
    form->SendMsg(nullptr, 6, UISeekPartyMBWnd::kOkId);
    ASSERT_TRUE(RunUntil(*game, [&] { return windows.GetWindow(UISeekPartyWnd::kWindowId) != nullptr; }));
    EXPECT_EQ(windows.GetWindow(UISeekPartyMBWnd::kWindowId), nullptr);
    EXPECT_EQ(RecruitingJobSet::GetInstance().jobs, (std::map<int16_t, uint8_t>{{11, 1}}));

    // The other player hears of it, and finds it.
    ASSERT_TRUE(bot.Take(packet, tal::booking::kAdvertAdded, step));
    bot.Send(tal::booking::BuildSearchRequest(0, 0, 11, 0));
    ASSERT_TRUE(bot.Take(packet, tal::booking::kSearchAnswer, step));
    ASSERT_EQ(packet.size(), 5u + PartyBookingEntry::kBytes);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&packet[9])), state.GetCharName());

    // The player's list finds its own, then hears of the other's.
    auto* list = dynamic_cast<UISeekPartyListWnd*>(windows.MakeWindow(UISeekPartyListWnd::kWindowId));
    ASSERT_NE(list, nullptr);
    list->SendMsg(nullptr, 6, UISeekPartyListWnd::kFindId);
    ASSERT_TRUE(RunUntil(*game, [&] { return board.shownRows.size() == 1; }));
    PartyBookingInfo wanted;
    wanted.minLevel = 40;
    wanted.mapCode = 0x0201;
    wanted.jobs = {2, 24, -1, -1, -1, -1};
    bot.Send(tal::booking::BuildRegisterRequest(wanted));
    ASSERT_TRUE(bot.Take(packet, tal::booking::kRegisterAnswer, step));
    ASSERT_TRUE(RunUntil(*game, [&] { return board.shownRows.size() == 2; }));
    EXPECT_EQ(board.shownRows.rbegin()->second.leaderName, "Tovan");
    EXPECT_EQ(board.shownRows.rbegin()->second.placeText, "Southern Wilds sample_vale");

    // The withdrawal: the recruiting window waits for the answer, and the
    // other player's list loses the row.
    windows.GetWindow(UISeekPartyWnd::kWindowId)->SendMsg(nullptr, 6, UIFrameWnd::kCloseId);
    ASSERT_TRUE(RunUntil(*game, [&] { return windows.GetWindow(UISeekPartyWnd::kWindowId) == nullptr; }));
    EXPECT_EQ(board.seekWindowOpen, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return board.shownRows.size() == 1; }));
    ASSERT_TRUE(bot.Take(packet, tal::booking::kAdvertRemoved, step));
    EXPECT_EQ(BookingIdOf(packet), tal::booking::kAdvertRemoved);

    game->Exit();
    connection.Disconnect();
    UIWindowMgr::ResetInstance();
    state.CloseLuaMgr();
    board = CPartyBookingList();
}

class RecordedWaves : public tal::GameStateHost {
public:
    void PlayWave(const std::string& name) override { waves.push_back(name); }
    std::vector<std::string> waves;
};

// One player alone on the practice map: the neighbours' advertisements fill
// a first page and a more row, the neighbour who advertises meanwhile waits
// (and rings the ticked alarm), and the click on the more row brings the
// last page with the waiting row.
TEST_F(GameModeSession, ALonePlayerPagesThroughTheNeighboursAdvertisements) {
    ASSERT_NO_FATAL_FAILURE(PrepareSampleBoard());
    CPartyBookingList& board = CPartyBookingList::GetInstance();
    CGameState& state = GetGameState();
    f.server.SetBookingNeighbours(true);
    RecordedWaves host;
    tal::SetGameStateHost(&host);
    {
        CLoginMode login(f.connection);
        LoginAndChoose(login);
    }
    CTalConnection& connection = CTalConnection::GetInstance();
    auto game = std::make_unique<CGameMode>(connection);
    game->Init(tal::GetLoginSession().mapName.c_str());
    ASSERT_TRUE(RunUntil(*game, [&] { return game->IsMapEntered(); }));
    UIWindowMgr& windows = UIWindowMgr::GetInstance();

    auto* list = dynamic_cast<UISeekPartyListWnd*>(windows.MakeWindow(UISeekPartyListWnd::kWindowId));
    ASSERT_NE(list, nullptr);
    list->alarmBox->state = 1;
    list->SendMsg(nullptr, 6, UISeekPartyListWnd::kFindId);
    ASSERT_TRUE(RunUntil(*game, [&] { return board.pendingRows.size() == 1; }));
    ASSERT_EQ(board.shownRows.size(), 6u);
    EXPECT_EQ(board.shownRows.begin()->second.leaderName, "Halvard Quen");
    EXPECT_EQ(board.shownRows.begin()->second.placeText, "Valdris Reach valdris");
    EXPECT_EQ(board.shownRows.rbegin()->first, 6);
    EXPECT_EQ(board.shownRows.rbegin()->second.isMoreRow, 1);
    EXPECT_EQ(board.pendingRows.begin()->second.leaderName, "Maelis Fenn");
    EXPECT_EQ(host.waves, std::vector<std::string>{"party_alarm.wav"});

    list->selected = 5;
    list->Whisper();
    ASSERT_TRUE(RunUntil(*game, [&] { return board.pendingRows.empty(); }));
    ASSERT_TRUE(RunUntil(*game, [&] { return board.shownRows.size() == 8; }));
    for (int32_t id = 1; id <= 8; ++id) {
        ASSERT_EQ(board.shownRows.count(id), 1u) << id;
        EXPECT_EQ(board.shownRows[id].isMoreRow, 0) << id;
    }
    EXPECT_EQ(board.shownRows[8].leaderName, "Maelis Fenn");
    EXPECT_EQ(board.morePending, 0);
    EXPECT_EQ(host.waves.size(), 1u) << "the late neighbour rings once";

    game->Exit();
    connection.Disconnect();
    tal::SetGameStateHost(nullptr);
    UIWindowMgr::ResetInstance();
    state.CloseLuaMgr();
    board = CPartyBookingList();
}

// Start-up's data loading hands the booking scripts to the board.
TEST(BookingMapList, TheGameModesHostFillsTheBoardFromTheScripts) {
    CLuaMgr lua;
    lua.Init();
    for (const char* script : {tal::tools::kSampleBookingConfig, tal::tools::kSampleBookingFunctions})
        ASSERT_EQ(luaL_dostring(lua.GetState(), script), 0);
    CPartyBookingList& board = CPartyBookingList::GetInstance();
    board = CPartyBookingList();
    tal::GameModeStateHost host;
    host.LoadPartyBookingMapList(lua);
    EXPECT_EQ(board.regionNames, (std::vector<std::string>{"Valdris Reach", "Southern Wilds"}));
    EXPECT_EQ(board.mapLists.size(), 2u);
    board = CPartyBookingList();
}

// The recruiting window comes back on every map while the advertisement
// stands, and not after it was closed.
TEST(BookingMapEntry, AStandingAdvertisementReopensTheRecruitingWindow) {
    tal::test::TempDir dir(true);
    for (const auto& [name, bytes] : tal::tools::BuildSampleMap()) dir.Write("data/" + name, bytes);
    tal::Register3dResourceTypes();
    RegisterBookingWindows();
    CPartyBookingList& board = CPartyBookingList::GetInstance();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    {
        CTalConnection connection;
        CGameMode mode{connection};
        GetGameState().SetStartPos(tal::tools::kSampleGroundCells, tal::tools::kSampleGroundCells, 0);
        mode.mapName = "sample.rsw";
        board.seekWindowOpen = 1;
        mode.EnterWorld();
        EXPECT_NE(windows.GetWindow(UISeekPartyWnd::kWindowId), nullptr);
        EXPECT_TRUE(windows.DeleteWindow(UISeekPartyWnd::kWindowId));
        windows.DeleteRemovedWindows();
        EXPECT_EQ(board.seekWindowOpen, 0);
        mode.EnterWorld();
        EXPECT_EQ(windows.GetWindow(UISeekPartyWnd::kWindowId), nullptr);
        mode.LeaveWorld();
    }
    UIWindowMgr::ResetInstance();
    board = CPartyBookingList();
    CResMgr::GetInstance().UnloadAll();
}

// Asking the character server (after the server choice, and on each return
// to the character list) empties the rows and the paging; the alarm, the
// last criteria and the place names stay for the whole run.
TEST(BookingLogin, AskingTheCharacterServerEmptiesTheRows) {
    CPartyBookingList& board = CPartyBookingList::GetInstance();
    board = CPartyBookingList();
    board.regionNames = {"Valdris Reach"};
    board.shownRows[3] = PartyBookingRow{};
    board.pendingRows[8] = PartyBookingRow{};
    board.morePending = 0;
    board.lastEntryId = 3;
    board.seekWindowOpen = 1;
    board.alarmOn = 1;
    board.listReceived = 1;
    board.SetSearch(30, 0x0101, 11);
    tal::GameModeStateHost host;
    tal::SetGameStateHost(&host);
    {
        CTalConnection connection;
        CLoginMode login(connection);
        login.OnChangeState(CLoginMode::kCharSelect);
        EXPECT_EQ(board.shownRows.size(), 1u) << "only the character server's request empties them";
        login.OnChangeState(CLoginMode::kAwaitCharList);
    }
    tal::SetGameStateHost(nullptr);
    EXPECT_TRUE(board.shownRows.empty());
    EXPECT_TRUE(board.pendingRows.empty());
    EXPECT_EQ(board.morePending, 1);
    EXPECT_EQ(board.lastEntryId, -1);
    EXPECT_EQ(board.seekWindowOpen, 0);
    EXPECT_EQ(board.alarmOn, 1);
    EXPECT_EQ(board.listReceived, 1);
    EXPECT_EQ(board.searchLevel, 30);
    EXPECT_EQ(board.searchMap, 0x0101);
    EXPECT_EQ(board.searchJob, 11);
    EXPECT_EQ(board.regionNames.size(), 1u);
    UIWindowMgr::ResetInstance();
    board = CPartyBookingList();
}

}  // namespace booking_session_test
