// A recording carries the game state and the recorded windows: started from
// the game mode against the practice server, played back through the login
// mode and the game mode into an emptied state; and a file whose chunks are
// damaged or missing plays on with the state as it was.
#include "GameModeSessionFixture.h"
#include "SampleGameState.h"
#include "foundation/ByteWriter.h"
#include "foundation/Log.h"
#include "gamestate/ActiveStatusList.h"
#include "gamestate/CGameState.h"
#include "gamestate/ReplayStateChunks.h"
#include "network/CReplayFileList.h"
#include "network/CReplayMgr.h"
#include "network/ReplayChunkRecords.h"
#include "platform/Fs.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CWorld.h"

#include <gmock/gmock.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using tal::test::GameModeSession;
using ::testing::ElementsAre;

// The chunks the game state itself keeps (6 and 12 live with the quest and
// entry-queue managers, 11 is empty).
constexpr int kStateChunks[] = {3, 4, 7, 8, 9, 10, 13};
constexpr int kRecordedWindow = 17;

Bytes Write(const CGameState& s, int id) {
    for (const ReplayStateChunk& k : kReplayStateChunks)
        if (k.id == id) return (s.*k.write)();
    return {};
}

std::map<int, Bytes> WriteAll(const CGameState& s) {
    std::map<int, Bytes> out;
    for (int id : kStateChunks) out[id] = Write(s, id);
    return out;
}

// What a new run of the client holds before a replay fills it.
void Empty(CGameState& s) {
    s.m_identity = {};
    s.m_looks = {};
    s.m_gameModeWords = {};
    s.m_worldBlock = {};
    s.m_cartLimits = {};
    s.m_shopFlags = {};
    s.m_chatWindowMaps = {};
    s.m_shortcutKeyMode = {};
    s.m_serverName.clear();
    s.m_partyLists = {};
    s.m_exchangeMoney = {};
    s.m_itemLists = ItemLists{};
    s.m_tenSlotSets = {};
    s.m_companions = {};
    s.m_memorialDungeon = {};
    s.m_skillShortcuts = {};
}

class StateWnd : public UIFrameWnd {
public:
    Bytes GetStateData() override { return state; }
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override {
        if (msg == 123) received.emplace_back(reinterpret_cast<const uint8_t*>(a), reinterpret_cast<const uint8_t*>(a) + b);
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
    Bytes state;
    std::vector<Bytes> received;
};

std::vector<std::string>& LogLines() {
    static std::vector<std::string> lines;
    return lines;
}

// What the playback said about the chunks.
std::vector<std::string> ChunkLines() {
    std::vector<std::string> said;
    for (const std::string& line : LogLines())
        if (line.find("replay: chunk") != std::string::npos) said.push_back(line);
    return said;
}

class GameModeReplayState : public GameModeSession {
protected:
    void SetUp() override {
        GameModeSession::SetUp();
        UIWindowMgr::RegisterWindowClass(kRecordedWindow, [] { return new StateWnd; });
        LogLines().clear();
        tal::SetLogSink([](const std::string& line) { LogLines().push_back(line); });
    }
    void TearDown() override {
        tal::SetLogSink(nullptr);
        CReplayMgr& replay = CReplayMgr::GetInstance();
        replay.SetState(CReplayMgr::kIdle);
        replay.CloseFile();
        GameModeSession::TearDown();
    }

    // The replay list's part: the only file of the folder, opened for playback.
    static void OpenTheOnlyReplay() {
        CReplayFileList& files = CReplayFileList::GetInstance();
        files.SetReplay(&CReplayMgr::GetInstance());
        ASSERT_TRUE(files.Scan());
        ASSERT_EQ(files.GetEntries().size(), 1u);
        ASSERT_TRUE(files.Select(0));
        ASSERT_EQ(files.OpenReplay(CReplayMgr::kModeRead), 1);
    }

    // The login mode starts the replay and a game mode sets it up.
    std::unique_ptr<CGameMode> StartPlayback() {
        CLoginMode login(f.connection);
        login.showWindows = false;
        EXPECT_EQ(login.SendMsg(10027, 0, 0, 0, 0), 1) << login.message;
        EXPECT_EQ(login.m_subState, CLoginMode::kReplayStart);
        EXPECT_EQ(CReplayMgr::GetInstance().GetState(), CReplayMgr::kLoaded);
        auto game = std::make_unique<CGameMode>(f.connection);
        game->Init(tal::GetLoginSession().mapName.c_str());
        return game;
    }
};

TEST_F(GameModeReplayState, ARecordingRestoresTheGameStateAndTheWindowsOnPlayback) {
    auto game = EnterMap();
    ASSERT_TRUE(game->IsMapEntered());

    CGameState& state = GetGameState();
    tal::tools::SampleSize size;
    size.inventory = 12;
    tal::tools::FillSampleGameState(state, size);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    static_cast<StateWnd*>(windows.MakeWindow(kRecordedWindow))->state = {4, 5, 6};
    windows.m_isDragAll = 1;
    CReplayFileList::GetInstance().useName = false;  // a numbered file

    // A status of the player when the recording starts.
    game->ApplyStatusChange(state.m_identity.accountId, 1, 38, 9999, 0, 0, 0, 0, 9999);
    ASSERT_TRUE(HasActiveStatus(38));
    CReplayMgr& replay = CReplayMgr::GetInstance();
    EXPECT_EQ(game->SendMsg(274, 0, 0, 0, 0), 0);
    ASSERT_EQ(replay.GetState(), CReplayMgr::kRecording);
    const std::map<int, Bytes> recorded = WriteAll(state);
    for (int id : {3, 4, 6, 7, 8, 9, 10, 12, 13, 18, 19, 20}) EXPECT_GE(replay.FindChunk(id), 0) << id;
    ASSERT_TRUE(RunUntil(*game, [&] { return game->world->GetActorByAID(20001) != nullptr; }));
    game->SendMsg(275, 0, 0, 0, 0);
    EXPECT_EQ(replay.GetState(), CReplayMgr::kIdle);
    game->Exit();
    game.reset();
    f.connection.Disconnect();

    // A fresh run: nothing of the character, no windows.
    Empty(state);
    UIWindowMgr::ResetInstance();
    tal::GetLoginSession() = {};
    OpenTheOnlyReplay();
    game = StartPlayback();
    ASSERT_TRUE(game->IsMapEntered());
    EXPECT_EQ(game->GetMapName(), "sample.rsw");
    EXPECT_TRUE(HasActiveStatus(38)) << "the start packets bring the status back before the first record";
    for (int id : kStateChunks) EXPECT_EQ(Write(state, id), recorded.at(id)) << "chunk " << id;
    EXPECT_EQ(state.m_itemLists.inventory.size(), 12u);
    EXPECT_STREQ(state.m_companions.merc.name.data(), "Brannoc");
    UIWindowMgr& shown = UIWindowMgr::GetInstance();
    EXPECT_EQ(shown.m_isDragAll, 1);
    auto* window = dynamic_cast<StateWnd*>(shown.GetWindow(kRecordedWindow));
    ASSERT_NE(window, nullptr);
    EXPECT_THAT(window->received, ElementsAre(Bytes{4, 5, 6}));
    EXPECT_TRUE(ChunkLines().empty());

    // Play: the recorded packets follow the restored state.
    game->ProcessReceivedPackets();
    EXPECT_EQ(replay.GetRecordsHandled(), 0) << "nothing plays before the play button";
    game->SendMsg(276, 0, 0, 0, 0);
    EXPECT_EQ(replay.GetState(), CReplayMgr::kPlaying);
    game->SendMsg(279, 0, 0, 0, 0);
    EXPECT_EQ(replay.GetSpeed(), 2.0f);
    game->SendMsg(280, 0, 0, 0, 0);
    EXPECT_EQ(replay.GetSpeed(), 1.0f);
    game->SendMsg(277, 0, 0, 0, 0);
    EXPECT_EQ(replay.GetState(), CReplayMgr::kLoaded);
    game->SendMsg(276, 0, 0, 0, 0);
    EXPECT_EQ(replay.GetState(), CReplayMgr::kPlaying);
    const uint32_t until = tal::platform::TimeGetTime() + 15000;
    while (tal::platform::TimeGetTime() < until && !game->world->GetActorByAID(20001)) game->ProcessReceivedPackets();
    EXPECT_NE(game->world->GetActorByAID(20001), nullptr);
    EXPECT_EQ(f.connection.GetSendQueue().Size(), 0);
    game->SendMsg(281, 0, 0, 0, 0);
    EXPECT_EQ(replay.GetState(), CReplayMgr::kIdle);
    EXPECT_EQ(game->m_isRunning, 0);
    game->Exit();
}

// The ways a shared file can be damaged, each refused whole by its reader.
Bytes WrongBeginKey(Bytes b) {
    b[0] = 0x34, b[1] = 0x12;
    return b;
}
Bytes ValuePastTheEnd(Bytes b) {
    b[tal::kChunkRecordHeader + 2] = 0xFF, b[tal::kChunkRecordHeader + 3] = 0xFF;
    return b;
}
Bytes CutHeader(Bytes b) {
    b.resize(b.size() - 3);
    return b;
}
// A list value whose first entry's second record claims more than the list holds.
Bytes DamagedListEntry(Bytes b, uint16_t key) {
    size_t at = tal::kChunkRecordHeader;
    while ((b[at] | b[at + 1] << 8) != key) at += tal::kChunkRecordHeader + (b[at + 2] | b[at + 3] << 8 | b[at + 4] << 16);
    const size_t entry = at + tal::kChunkRecordHeader;
    b[entry + tal::kChunkRecordHeader + 4] = 0x7F;
    return b;
}

TEST_F(GameModeReplayState, DamagedAndMissingChunksLeaveTheStatePlayingOn) {
    CGameState& state = GetGameState();
    tal::tools::SampleSize size;
    size.inventory = 3;
    size.otherListItems = 2;
    tal::tools::FillSampleGameState(state, size);
    // The file's character differs from the one in memory in every chunk.
    CGameState& s = state;
    s.m_identity.accountId = 880001;
    s.m_serverName = "Eastmarch";
    s.m_partyLists.texts = {"Salt Road", "Leader Tamsin"};
    s.m_itemLists.storage.push_back(tal::tools::SampleItem(90));
    s.m_companions.homun.id = 3999;
    s.m_memorialDungeon.name = "Sunken Vault";
    s.m_skillShortcuts.bar0Extra[0].id = 77;
    std::map<int, Bytes> chunks = WriteAll(s);
    const Bytes goodDungeon = chunks.at(10);

    struct Damage {
        int id;
        Bytes bytes;
    };
    const std::vector<Damage> damaged = {
        {3, WrongBeginKey(chunks.at(3))},
        {4, ValuePastTheEnd(chunks.at(4))},
        {7, CutHeader(chunks.at(7))},
        {8, DamagedListEntry(chunks.at(8), 4515)},
    };
    CReplayMgr& replay = CReplayMgr::GetInstance();
    replay.ResetHeader();
    ASSERT_TRUE(replay.SetHeader(0, 0, "Tamsin Reed", "sample.rsw", 0, 0, 40, 44, 2, 0, 0, 1));
    ASSERT_TRUE(tal::platform::MakeDirectory("Replay"));
    ASSERT_TRUE(replay.OpenFile("Replay\\damaged.trf", CReplayMgr::kModeWrite));
    replay.SetState(CReplayMgr::kRecording);
    for (const Damage& d : damaged) ASSERT_TRUE(replay.WriteChunk(d.id, d.bytes, CReplayMgr::kChunkAppend));
    ASSERT_TRUE(replay.WriteChunk(10, goodDungeon, CReplayMgr::kChunkAppend));
    // Chunks 9 and 13 are missing.
    replay.Flush(CReplayMgr::kFlushStart);
    replay.BeginRecords();
    replay.SetState(CReplayMgr::kIdle);
    replay.CloseFile();

    tal::tools::FillSampleGameState(state, size);
    state.ClearInventory();  // the login mode's start empties these
    state.ClearCartList();
    state.m_tenSlotSets = {};
    state.ResetReplayFlags();
    const std::map<int, Bytes> before = WriteAll(state);

    OpenTheOnlyReplay();
    auto game = StartPlayback();
    ASSERT_TRUE(game->IsMapEntered());
    for (int id : {3, 4, 7, 8, 9, 13}) EXPECT_EQ(Write(state, id), before.at(id)) << "chunk " << id << " changed";
    EXPECT_EQ(state.m_memorialDungeon.name, "Sunken Vault") << "a sound chunk is still read";
    EXPECT_EQ(Write(state, 10), goodDungeon);
    EXPECT_THAT(ChunkLines(), ElementsAre("replay: chunk 3 is damaged and was not read",
                                  "replay: chunk 4 is damaged and was not read",
                                  "replay: chunk 8 is damaged and was not read",
                                  "replay: chunk 7 is damaged and was not read"));
    EXPECT_EQ(replay.GetState(), CReplayMgr::kLoaded);
    game->Exit();
}

}  // namespace

namespace {

// Neither a recording nor a playback starts where it cannot: nothing is
// opened, nothing changes state, and the player is told why.
TEST_F(GameModeReplayState, RecordingAndPlaybackStartOnlyWhenTheyCan) {
    CReplayMgr& replay = CReplayMgr::GetInstance();
    CReplayFileList& files = CReplayFileList::GetInstance();
    files.SetReplay(&replay);
    files.useName = true;
    dir.Write("Replay/kept.trf", "an older recording");

    CGameMode game(f.connection);
    ASSERT_NE(files.SetName("kept"), nullptr);
    EXPECT_FALSE(game.StartRecording()) << "the name is taken";
    EXPECT_EQ(replay.GetState(), CReplayMgr::kIdle);
    EXPECT_EQ(UIWindowMgr::GetInstance().ModelessBoxCount(), 1u);
    EXPECT_EQ(dir.Read("Replay/kept.trf"), "an older recording");
    replay.SetState(CReplayMgr::kLoaded);
    files.SetName("fresh");
    EXPECT_FALSE(game.StartRecording()) << "a replay is shown";
    EXPECT_FALSE(tal::platform::PathExists("Replay\\fresh.trf"));
    replay.SetState(CReplayMgr::kIdle);
    game.StopRecording();  // none runs: nothing to do

    // The login mode plays only a file that the replay list opened.
    CLoginMode login(f.connection);
    login.showWindows = false;
    EXPECT_EQ(login.SendMsg(10027, 0, 0, 0, 0), 0);
    EXPECT_NE(login.m_subState, CLoginMode::kReplayStart);
    EXPECT_FALSE(login.message.empty());
    EXPECT_EQ(replay.GetState(), CReplayMgr::kIdle);
    EXPECT_FALSE(f.connection.IsSendSuppressed());
}

}  // namespace

namespace {

// The cards of the recorded map come back with a replay, waiting for their
// full cards again; a card block that counts more than it holds is refused
// and the map's cards stay as the set-up left them.
TEST_F(GameModeReplayState, TheNameCardsOfARecordingComeBackOnPlayback) {
    auto game = EnterMap();
    ASSERT_TRUE(game->IsMapEntered());
    game->actorNameCards.SetCard(40007, "Orrin Vale", "the Bold", "Ashgrove", "[rider]", "", "", 3);
    game->actorNameCards.SetName(40002, "Mirel Tansy");
    CReplayFileList::GetInstance().useName = false;
    ASSERT_EQ(game->SendMsg(274, 0, 0, 0, 0), 0);
    ASSERT_EQ(CReplayMgr::GetInstance().GetState(), CReplayMgr::kRecording);
    game->SendMsg(275, 0, 0, 0, 0);
    game->Exit();
    game.reset();
    f.connection.Disconnect();

    UIWindowMgr::ResetInstance();
    tal::GetLoginSession() = {};
    OpenTheOnlyReplay();
    game = StartPlayback();
    ASSERT_TRUE(game->IsMapEntered());
    const CActorNameCard* full = game->actorNameCards.Find(40007);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->name, "Orrin Vale");
    EXPECT_EQ(full->nameSuffix, "the Bold");
    EXPECT_EQ(full->secondLine, "Ashgrove");
    EXPECT_EQ(full->secondLineTag, "[rider]");
    EXPECT_EQ(full->isComplete, 0) << "a loaded card is asked for again";
    ASSERT_NE(game->actorNameCards.Find(40002), nullptr);
    EXPECT_EQ(game->actorNameCards.Find(40002)->name, "Mirel Tansy");
    EXPECT_TRUE(ChunkLines().empty());
    game->Exit();
}

TEST_F(GameModeReplayState, ADamagedNameCardBlockLoadsNothing) {
    // Two cards counted, one held.
    tal::ByteWriter cards;
    cards.I32(2);
    cards.U32(40007);
    for (const char* text : {"Orrin Vale", "", "", ""}) {
        cards.I32(static_cast<int32_t>(std::string(text).size()));
        cards.Raw(text, std::string(text).size());
    }
    tal::ChunkRecordWriter chunk;
    chunk.Empty(13000);
    chunk.Bytes(13003, cards.Bytes());
    chunk.Empty(13001);
    CReplayMgr& replay = CReplayMgr::GetInstance();
    replay.ResetHeader();
    ASSERT_TRUE(replay.SetHeader(0, 0, "Tamsin Reed", "sample.rsw", 0, 0, 40, 44, 2, 0, 0, 1));
    ASSERT_TRUE(tal::platform::MakeDirectory("Replay"));
    ASSERT_TRUE(replay.OpenFile("Replay\\cards.trf", CReplayMgr::kModeWrite));
    replay.SetState(CReplayMgr::kRecording);
    ASSERT_TRUE(replay.WriteChunk(15, chunk.Take(), CReplayMgr::kChunkAppend));
    replay.Flush(CReplayMgr::kFlushStart);
    replay.BeginRecords();
    replay.SetState(CReplayMgr::kIdle);
    replay.CloseFile();

    OpenTheOnlyReplay();
    auto game = StartPlayback();
    ASSERT_TRUE(game->IsMapEntered());
    EXPECT_EQ(game->actorNameCards.Find(40007), nullptr);
    EXPECT_EQ(game->actorNameCards.Size(), 1u) << "only the player's own card of the set-up";
    bool told = false;
    for (const std::string& line : LogLines()) told = told || line.find("card block counts 2 cards") != std::string::npos;
    EXPECT_TRUE(told);
    game->Exit();
}

}  // namespace
