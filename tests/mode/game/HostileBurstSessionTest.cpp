// The client against a hostile map server on 127.0.0.1: the server logs the
// client onto the sample map and then sends what a few kilobytes can ask
// for: a heavy endless effect on each of 300 actors, one heavy effect 600
// times on the player, 10,000 emblems of new guilds. The client stays within
// 100 MB of what it held before and answers the server's keep-alive within
// a second; what the effects held comes back once the actors leave and once
// the map is left. A heavy effect of the effect manager (the light sphere)
// is bounded as the skill effects are.
#include "ProgramStartUp.h"
#include "SampleData.h"
#include "SampleMap.h"
#include "3dlib/C3dModelRes.h"
#include "3dlib/CTexMgr.h"
#include "app/CModeMgr.h"
#include "app/ShellHosts.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/prim/PrimBudget.h"
#include "foundation/ByteWriter.h"
#include "foundation/Sanitizers.h"
#include "foundation/UserNotice.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/login/LoginSession.h"
#include "network/CConnection.h"
#include "network/CPacketIdSequence.h"
#include "network/GamePackets.h"
#include "network/NoticePackets.h"
#include "platform/MessageBox.h"
#include "resource/CResMgr.h"
#include "support/HeadlessFrame.h"
#include "support/HeapFigures.h"
#include "support/TempDir.h"
#include "support/TestServer.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hostile_burst_session_test {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;
using tal::test::HeapInUse;
using tal::test::ResidentBytes;

constexpr uint32_t kPlayerId = 2000001;
constexpr uint32_t kFirstActor = 110000;
constexpr int kActors = 300;
constexpr size_t kMostGrowth = size_t{100} << 20;
constexpr int64_t kMostAnswerMs = 1000;

Bytes ActorEffect(uint32_t gid, int32_t effectId) {
    tal::ByteWriter w;
    w.U16(0x01F3);
    w.U32(gid);
    w.I32(effectId);
    return w.Bytes();
}

Bytes Emblem(int32_t guildId, int32_t version) {
    tal::ByteWriter w;
    w.U16(0x0152);
    w.U16(16);
    w.I32(guildId);
    w.I32(version);
    w.U32(0x0A0B0C0D);
    return w.Bytes();
}

Bytes Monster(uint32_t gid, int x, int y) {
    tal::net::ActorInfo info;
    info.kind = tal::net::kKindMonster;
    info.gid = gid;
    info.job = 1002;
    info.x = x;
    info.y = y;
    return tal::net::BuildActorStand(info);
}

class HostileBurstSession : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& [name, bytes] : tal::tools::BuildSampleMap()) dir.Write("data/" + name, bytes);
        const tal::tools::SampleDataSet set = tal::tools::BuildSampleData();
        for (const auto& [name, bytes] : set.archive) dir.Write(name, bytes);
        for (const auto& [name, bytes] : set.disk) dir.Write(name, bytes);
        tal::Register3dResourceTypes();
        tal::InstallShellHosts();
        tal::platform::SetMessageBoxHandler([](const std::string&, const std::string&, int) { return 1; });
        tal::SetNoticeBoxHandler([](const std::string&, const std::string&, int) { return 1; });
        startUp.Begin();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(screen.Open());

        server.SetSequenceRestart(1);
        server.OnPacket(tal::net::kMapLogin, [](tal::test::TestServer& s, const Bytes&) {
            tal::net::MapAccept accept;
            accept.x = tal::tools::kSampleStartCellX;
            accept.y = tal::tools::kSampleStartCellY;
            s.Send(tal::net::BuildMapAccept(accept));
        });
        server.OnPacket(tal::net::kEchoAnswer, [this](tal::test::TestServer&, const Bytes& packet) {
            if (packet.size() < 6) return;
            answered_ = packet[2] | packet[3] << 8 | packet[4] << 16 | static_cast<uint32_t>(packet[5]) << 24;
            answeredAt_ = Clock::now().time_since_epoch().count();
        });
        ASSERT_TRUE(server.Start());
        CPacketIdSequence::DestroyInstance();
        CPacketIdSequence::CreateInstance();
        tal::LoginSession& session = tal::GetLoginSession();
        session = {};
        session.mapServer = {"127.0.0.1", server.Port(), ""};
        session.accountId = kPlayerId;
        session.charId = 150001;
        session.mapName = "sample";
        GetGameState().m_identity.accountId = kPlayerId;
        GetGameState().m_serverName = "Hostile";
    }
    void TearDown() override {
        if (game) game->Exit();
        game.reset();
        SetGameMode(nullptr);
        GetModeMgr().SetCurMode(nullptr, 0);
        UIWindowMgr::ResetInstance();
        connection.Disconnect();
        server.Stop();
        CPacketIdSequence::DestroyInstance();
        CResMgr::GetInstance().UnloadAll();
        screen.Close();
        startUp.End();
    }

    // The client's own frame, as the running client makes it.
    void Frame() { game->OnUpdate(); }
    bool FramesUntil(const std::function<bool()>& done, std::chrono::seconds most = std::chrono::seconds(60)) {
        return server.DriveUntil(done, [this] { Frame(); }, most);
    }
    void Enter(const char* map) {
        game = std::make_unique<CGameMode>(connection);
        GetModeMgr().SetCurMode(game.get(), 1);
        game->Init(map);
    }
    // The server asks for a value back; the milliseconds until the answer
    // came (the client answers from its frame), -1 without one.
    int64_t KeepAlive() {
        const uint32_t value = ++asked_;
        const int64_t sent = Clock::now().time_since_epoch().count();
        server.Send(tal::net::BuildU32Command(tal::net::kEchoRequest, value));
        if (!FramesUntil([&] { return answered_ == value; })) return -1;
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::duration(answeredAt_ - sent)).count();
    }
    size_t CountReceived(uint16_t id) const {
        size_t n = 0;
        for (const Bytes& p : server.Received()) n += p.size() >= 2 && (p[0] | p[1] << 8) == id;
        return n;
    }
    void SendAll(const std::vector<Bytes>& packets) {
        Bytes stream;
        for (const Bytes& p : packets) stream.insert(stream.end(), p.begin(), p.end());
        server.Send(std::move(stream));
    }

    tal::test::TempDir dir{true};
    tal::test::ProgramStartUp startUp;
    tal::test::HeadlessDisplay screen{160, 120};
    tal::test::TestServer server;
    CTalConnection connection;
    std::unique_ptr<CGameMode> game;
    uint32_t asked_ = 0;
    std::atomic<uint32_t> answered_{0};
    std::atomic<int64_t> answeredAt_{0};
};

TEST_F(HostileBurstSession, BurstsOfEffectsAndEmblemsCostNoGigabyteAndNoFrozenFrame) {
    Enter("sample");
    ASSERT_TRUE(FramesUntil([&] { return game->IsMapEntered() && CountReceived(tal::net::kMapLoaded) == 1; }));
    // Everything made once for the run (textures, tables, the effects'
    // pictures, the emblem folder) is made by one of each first.
    std::vector<Bytes> warm;
    for (int i = 0; i < 8; ++i) warm.push_back(Monster(kFirstActor + kActors + static_cast<uint32_t>(i), 38 + i, 42));
    warm.push_back(ActorEffect(kFirstActor + kActors, 1115));
    warm.push_back(ActorEffect(kPlayerId, 348));
    for (int i = 0; i < 8; ++i) warm.push_back(Emblem(900 + i, 1));
    SendAll(warm);
    ASSERT_GE(KeepAlive(), 0);
    for (int i = 0; i < 60; ++i) Frame();
    ASSERT_GE(KeepAlive(), 0);
    const size_t heapBefore = HeapInUse();
    const size_t residentBefore = ResidentBytes();

    struct Burst {
        const char* what;
        std::function<std::vector<Bytes>()> packets;
    };
    const Burst bursts[] = {
        {"300 actors, each with the endless sky layers (1115)",
         [] {
             std::vector<Bytes> out;
             for (int i = 0; i < kActors; ++i)
                 out.push_back(Monster(kFirstActor + static_cast<uint32_t>(i), 20 + i % 40, 24 + i / 40 * 4));
             for (int i = 0; i < kActors; ++i) out.push_back(ActorEffect(kFirstActor + static_cast<uint32_t>(i), 1115));
             return out;
         }},
        {"600 sparks (348) on the player",
         [] { return std::vector<Bytes>(600, ActorEffect(kPlayerId, 348)); }},
        {"600 light spheres of 644 pieces each (1199) on the player",
         [] { return std::vector<Bytes>(600, ActorEffect(kPlayerId, 1199)); }},
        {"10,000 emblems of new guilds",
         [] {
             std::vector<Bytes> out;
             for (int i = 0; i < 10000; ++i) out.push_back(Emblem(5000 + i, 1));
             return out;
         }},
    };
    for (const Burst& burst : bursts) {
        SCOPED_TRACE(burst.what);
        SendAll(burst.packets());
        const int64_t first = KeepAlive();
        // The effects' pieces are launched over the frames after the burst.
        for (int i = 0; i < 40; ++i) Frame();
        const int64_t later = KeepAlive();
        const size_t heap = HeapInUse(), resident = ResidentBytes();
        std::printf("%s: keep-alive %lld then %lld ms; heap %zu -> %zu MB, resident %zu -> %zu MB\n", burst.what,
                    static_cast<long long>(first), static_cast<long long>(later), heapBefore >> 20, heap >> 20,
                    residentBefore >> 20, resident >> 20);
        EXPECT_GE(first, 0);
        EXPECT_LT(first, kMostAnswerMs);
        EXPECT_GE(later, 0);
        EXPECT_LT(later, kMostAnswerMs);
        EXPECT_LT(heap, heapBefore + kMostGrowth);
        // The resident size under the sanitizer holds its quarantine and shadow.
#ifndef TAL_HEAP_FROM_SANITIZER
        EXPECT_LT(resident, residentBefore + kMostGrowth);
#endif
    }
    EXPECT_LE(std::filesystem::exists("_tmpEmblem") ? std::distance(std::filesystem::directory_iterator("_tmpEmblem"),
                                                                    std::filesystem::directory_iterator())
                                                    : 0,
              256);

    // The actors leave: what their effects held is given back.
    std::vector<Bytes> gone;
    for (int i = 0; i < kActors; ++i) gone.push_back(tal::net::BuildActorVanish(kFirstActor + static_cast<uint32_t>(i), 0));
    SendAll(gone);
    ASSERT_GE(KeepAlive(), 0);
    for (int i = 0; i < 60; ++i) Frame();
    const size_t heapAfterLeaving = HeapInUse();
    std::printf("after the actors left: heap %zu MB\n", heapAfterLeaving >> 20);
    EXPECT_LT(heapAfterLeaving, heapBefore + (size_t{40} << 20));

    // A change of map: what the effects held is given back, and what the
    // pools keep for reuse is bounded.
    const size_t reports = CountReceived(tal::net::kMapLoaded);
    server.Send(tal::net::BuildMapChange({"sample.gat", tal::tools::kSampleStartCellX, tal::tools::kSampleStartCellY}));
    ASSERT_TRUE(FramesUntil([&] { return game->m_isRunning == 0; }));
    game->Exit();
    Enter("sample");
    ASSERT_TRUE(FramesUntil([&] { return CountReceived(tal::net::kMapLoaded) == reports + 1; }));
    for (int i = 0; i < 10; ++i) Frame();
    const size_t heapAfterChange = HeapInUse(), residentAfterChange = ResidentBytes();
    std::printf("after a change of map: heap %zu MB, resident %zu MB\n", heapAfterChange >> 20,
                residentAfterChange >> 20);
    EXPECT_LT(heapAfterChange, heapBefore + CEffectMemoryMgr::kMaxLiveBytes + (size_t{16} << 20));
    std::printf("pieces after the change: %zu\n", tal::prim::LivePrims());
    EXPECT_LT(tal::prim::LivePrims(), tal::prim::kMaxLivePrims / 4) << "the map's own, none of the bursts'";
#ifndef TAL_HEAP_FROM_SANITIZER
    EXPECT_LT(residentAfterChange, residentBefore + CEffectMemoryMgr::kMaxLiveBytes + (size_t{16} << 20));
#endif
}

// A map the server names that this client does not have: no word that it
// loaded goes to the server, and the player is back at the login with the
// map's name, on the first map of a session and on a change of map.
TEST_F(HostileBurstSession, AMapThatDoesNotLoadIsNotReportedAsLoadedAndIsNamed) {
    tal::LoginSession& session = tal::GetLoginSession();
    for (const bool change : {false, true}) {
        SCOPED_TRACE(change ? "a change of map" : "the first map");
        const size_t reportsBefore = CountReceived(tal::net::kMapLoaded);
        if (change) {
            Enter("sample");
            ASSERT_TRUE(FramesUntil([&] { return CountReceived(tal::net::kMapLoaded) == reportsBefore + 1; }));
            server.Send(tal::net::BuildMapChange({"nowhere.gat", 20, 20}));
            ASSERT_TRUE(FramesUntil([&] { return game->m_isRunning == 0; }));
            ASSERT_TRUE(session.mapChange);
            game->Exit();
        } else {
            session.mapName = "nowhere";
        }
        Enter("nowhere");
        if (!change) {
            ASSERT_TRUE(FramesUntil([&] { return game->m_isRunning == 0; }));
        }
        EXPECT_EQ(game->m_isRunning, 0);
        EXPECT_FALSE(game->IsMapEntered());
        EXPECT_EQ(session.notice, "The map \"nowhere\" could not be loaded.");
        // Whatever the server still sends, the client reports nothing.
        server.Send(tal::net::BuildU32Command(tal::net::kEchoRequest, 1));
        for (int i = 0; i < 5; ++i) game->ProcessReceivedPackets();
        EXPECT_EQ(CountReceived(tal::net::kMapLoaded), reportsBefore + (change ? 1 : 0));
        game->Exit();
        game.reset();
        session = {};
        session.mapServer = {"127.0.0.1", server.Port(), ""};
        session.accountId = kPlayerId;
        connection.Disconnect();
        ASSERT_TRUE(server.DriveUntil([&] { return server.ClientCloses() >= (change ? 2 : 1); }, [] {}));
    }
}

}  // namespace hostile_burst_session_test
