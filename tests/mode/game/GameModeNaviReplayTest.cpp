// The navigation in a replay: a recording started from the game mode carries
// the navigation snapshot and the waypoint entries a file load recorded;
// playing it back restores the one at set-up and loads the other again.
#include "GameModeSessionFixture.h"
#include "network/CReplayFileList.h"
#include "network/CReplayMgr.h"
#include "platform/Fs.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/navigation/CNaviMgr.h"
#include "ui/windows/navigation/NaviDataFiles.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

namespace navi_replay_test {

using tal::test::GameModeSession;

// The fixture and its test work on process-wide singletons: the replay manager, the replay file
// list and the navigation manager. One game mode records, the navigation state is emptied, and a
// second game mode, built by the fixture, plays the file back. Whatever navigation state then
// appears must have come from the recording.
class GameModeNaviReplay : public GameModeSession {
protected:
    // Results and route point at map and link objects, so they are emptied before the tables
    // holding those objects. The base fixture's own teardown comes last.
    void TearDown() override {
        CReplayMgr& replay = CReplayMgr::GetInstance();
        replay.SetState(CReplayMgr::kIdle);
        replay.CloseFile();
        navi().ClearResults();
        navi().ClearRows();
        navi().ClearRoute();
        navi().ClearNaviTables();
        GameModeSession::TearDown();
    }
    static CNaviMgr& navi() { return CNaviMgr::GetInstance(); }

    // The checks are EXPECT, since gtest's ASSERT macros return without a value and cannot be used
    // in a function that returns one. The caller asserts map entry instead.
    std::unique_ptr<CGameMode> StartPlayback() {
        CReplayFileList& files = CReplayFileList::GetInstance();
        files.SetReplay(&CReplayMgr::GetInstance());
        EXPECT_TRUE(files.Scan());
        EXPECT_TRUE(files.Select(0));
        EXPECT_EQ(files.OpenReplay(CReplayMgr::kModeRead), 1);
        CLoginMode login(f.connection);
        login.showWindows = false;
        EXPECT_EQ(login.SendMsg(10027, 0, 0, 0, 0), 1) << login.message;
        auto game = std::make_unique<CGameMode>(f.connection);
        game->Init(tal::GetLoginSession().mapName.c_str());
        return game;
    }
};

TEST_F(GameModeNaviReplay, TheRecordedPlayRunsBackWithTheNavigation) {
    auto game = EnterMap();
    ASSERT_TRUE(game->IsMapEntered());
    auto* sample = new CNavi_Map(0, "sample", "Sample Field", 100, 100, 5001);
    auto* glade = new CNavi_Map(1, "ember_glade", "Ember Glade", 100, 100, 5001);
    navi().AddMap(sample);
    navi().AddMap(glade);
    auto* gate = new CNavi_Link(200, 0, "gate", "", 60, 60, sample, glade, 20, 20);
    sample->AddLink(gate);
    NaviTarget found;
    found.kind = 1;
    found.entry = glade;
    found.text = "ember_glade";
    // One result now against two after the file load: the count tells the restored snapshot from
    // the replayed load.
    navi().MutableResults().push_back(found);
    navi().SetSearchKind(1);
    navi().SetRouteLinks({gate});
    navi().SetRouteCost(44);
    dir.Write("Navigationdata/marks.txt", "ember_glade 30/40 old mill\r\nsample 5/6\r\n");

    CReplayFileList::GetInstance().useName = false;
    CReplayMgr& replay = CReplayMgr::GetInstance();
    // The navigation state must be complete before this message, because the snapshot holds what
    // stood when recording began.
    game->SendMsg(274, 0, 0, 0, 0);
    ASSERT_EQ(replay.GetState(), CReplayMgr::kRecording);
    EXPECT_GE(replay.FindChunk(23), 0);
    // A waypoint file loaded while recording.
    UIFrameWnd recorder;
    ASSERT_TRUE(tal::navi::LoadNaviDataFileAt({"marks.txt"}, 0, tal::platform::CurrentDirectory(), &recorder));
    ASSERT_EQ(navi().GetResultCount(), 2);
    ASSERT_TRUE(RunUntil(*game, [&] { return game->world->GetActorByAID(20001) != nullptr; }));
    game->SendMsg(275, 0, 0, 0, 0);
    game->Exit();
    game.reset();
    f.connection.Disconnect();

    // A fresh run: no navigation state.
    navi().ClearResults();
    // The tables stay filled: the restored entries are compared by pointer with these same maps
    // and this link.
    navi().ClearRoute();
    navi().SetSearchKind(0);
    UIWindowMgr::ResetInstance();
    // With the session emptied, the map name used by playback cannot be left over from the
    // recorded run.
    tal::GetLoginSession() = {};
    game = StartPlayback();
    ASSERT_TRUE(game->IsMapEntered());
    // The snapshot: the state when the recording started.
    ASSERT_EQ(navi().GetResultCount(), 1);
    EXPECT_EQ(navi().GetResultEntry(0).entry, glade);
    EXPECT_EQ(navi().GetSearchKind(), 1);
    EXPECT_EQ(navi().RouteLinks(), (std::vector<CNavi_Link*>{gate}));
    EXPECT_EQ(navi().GetRouteCost(), 44);

    // Playing: the recorded file load comes back as its entries.
    game->SendMsg(276, 0, 0, 0, 0);
    // The wait ends at two results or after 15 seconds; the assertion below it tells which.
    const uint32_t until = tal::platform::TimeGetTime() + 15000;
    while (tal::platform::TimeGetTime() < until && navi().GetResultCount() != 2) game->ProcessReceivedPackets();
    ASSERT_EQ(navi().GetResultCount(), 2);
    const NaviTarget first = navi().GetResultEntry(0);
    EXPECT_EQ(first.entry, glade);
    EXPECT_EQ(std::make_pair(first.x, first.y), std::make_pair(30, 40));
    // The text is what follows the coordinates, unchanged: "ember_glade 30/40 old mill" gives 30,
    // 40 and " old mill", with its leading space and the carriage return of the line end.
    EXPECT_EQ(first.text, " old mill\r");
    EXPECT_EQ(navi().GetResultEntry(1).entry, sample);
    EXPECT_EQ(navi().ResultRows(), (std::vector<std::vector<int>>{{0}, {1}}));
    game->SendMsg(281, 0, 0, 0, 0);
    game->Exit();
}

}  // namespace navi_replay_test
