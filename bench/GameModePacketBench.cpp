// 100,000 received packets of the map server's usual mix through the game
// mode's receive step (socket reads, framing, dispatch to the handlers and
// the actors of a loaded map), and the connection's framing alone, against
// memcpy of the same bytes in the socket's 2,048-byte reads. Also a burst of
// actors all new at once, at two sizes: 16 times the actors should take
// about 16 times as long.
#include "BenchRatio.h"
#include "StreamSockets.h"
#include "SampleMap.h"
#include "3dlib/C3dModelRes.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/login/LoginSession.h"
#include "network/CConnection.h"
#include "network/GamePackets.h"
#include "resource/C3dAttr.h"
#include "platform/Socket.h"
#include "support/TempDir.h"
#include "world/CWorld.h"

#include <cstring>
#include <random>
#include <vector>

namespace {

using namespace tal::net;

constexpr int kPackets = 100000;
constexpr int kActors = 40;

std::vector<uint8_t> MakeStream() {
    std::mt19937 rng(5);
    std::vector<uint8_t> stream;
    auto add = [&](const std::vector<uint8_t>& p) { stream.insert(stream.end(), p.begin(), p.end()); };
    for (int i = 0; i < kPackets; ++i) {
        const uint32_t gid = 50000 + rng() % kActors;
        const int x = 30 + static_cast<int>(rng() % 30), y = 30 + static_cast<int>(rng() % 30);
        switch (rng() % 6) {
            case 0: add(BuildActorMove({gid, {x, y, x + 1, y, 8, 8}, 1000})); break;
            case 1: add(BuildActorStop(gid, x, y)); break;
            case 2: add(BuildStatusValue(5, static_cast<int32_t>(rng() % 500))); break;
            case 3: add(BuildChatOther(gid, "Orrin Dusk : a line of chat")); break;
            case 4: add(BuildU32Command(kServerTick, 1000)); break;
            default: add(BuildActorStop(gid, x, y)); break;
        }
    }
    return stream;
}

const std::vector<uint8_t>& Stream() {
    static const std::vector<uint8_t> stream = MakeStream();
    return stream;
}

constexpr size_t kFrameBytes = 16 * 1024;

// range(0): 1 with the sample map loaded and the actors the packets name
// (their walks plan paths), 0 without a map (framing, reading and dispatch only).
void BM_GameModeReceive(benchmark::State& state) {
    const bool withMap = state.range(0) != 0;
    tal::test::TempDir dir{true};
    for (const auto& [name, bytes] : tal::tools::BuildSampleMap()) dir.Write("data/" + name, bytes);
    tal::Register3dResourceTypes();
    tal::bench::StreamSockets sockets(Stream());
    CTalConnection connection(sockets);
    tal::GetLoginSession() = {};
    tal::GetLoginSession().mapChange = withMap;  // enter at once, on the open connection
    tal::GetLoginSession().startX = tal::GetLoginSession().startY = 40;
    connection.Connect({"127.0.0.1", 6900, ""});
    CGameMode game(connection);
    if (withMap) game.Init("sample");
    for (int i = 0; i < kActors; ++i) {
        ActorInfo actor;
        actor.kind = kKindMonster;
        actor.gid = 50000 + static_cast<uint32_t>(i);
        actor.x = 40 + i % 10;
        actor.y = 40 + i / 10;
        const std::vector<uint8_t> p = BuildActorStand(actor);
        game.DispatchPacket(p.data(), static_cast<int>(p.size()));
    }
    for (auto _ : state) sockets.PlayFrames(kFrameBytes, [&] { game.ReceivePackets(); });
    if (!game.m_isRunning || connection.GetReceiveQueue().Size() != 0) state.SkipWithError("stream not handled whole");
    state.counters["packets"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kPackets, benchmark::Counter::kIsRate);
    game.Exit();
}

// The connection's share alone: socket reads, the receive queue and framing,
// each packet taken where it lies and not handled.
void BM_ConnectionFraming(benchmark::State& state) {
    tal::bench::StreamSockets sockets(Stream());
    CTalConnection connection(sockets);
    connection.Connect({"127.0.0.1", 6900, ""});
    int64_t packets = 0;
    for (auto _ : state) {
        sockets.PlayFrames(kFrameBytes, [&] {
            connection.Poll();
            int32_t length = 0;
            while (const uint8_t* packet = connection.TakePacket(length)) {
                benchmark::DoNotOptimize(packet);
                ++packets;
            }
        });
    }
    if (packets != static_cast<int64_t>(state.iterations()) * kPackets) state.SkipWithError("stream not framed whole");
    state.counters["packets"] = benchmark::Counter(static_cast<double>(packets), benchmark::Counter::kIsRate);
}

void BM_MemcpyStream(benchmark::State& state) {
    const std::vector<uint8_t>& stream = Stream();
    std::vector<uint8_t> out(stream.size());
    for (auto _ : state) {
        for (size_t at = 0; at < stream.size(); at += CConnection::kReadChunk) {
            const size_t n = std::min<size_t>(CConnection::kReadChunk, stream.size() - at);
            std::memcpy(out.data() + at, stream.data() + at, n);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

// range(0) actors come into sight at once, each new to the world.
void BM_ActorBurst(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<std::vector<uint8_t>> packets;
    for (int i = 0; i < count; ++i) {
        ActorInfo actor;
        actor.kind = kKindMonster;
        actor.job = 1002;
        actor.gid = 60000 + static_cast<uint32_t>(i);
        actor.x = i % 40;
        actor.y = i / 40 % 40;
        packets.push_back(BuildActorStand(actor));
    }
    CTalConnection connection;
    CGameMode game(connection);
    C3dAttr grid;
    grid.SetSize(40, 40);
    CWorld world;
    world.attr = &grid;
    game.world = &world;
    for (auto _ : state) {
        for (const auto& p : packets) game.DispatchPacket(p.data(), static_cast<int>(p.size()));
        state.PauseTiming();
        if (world.actors.size() != static_cast<size_t>(count)) state.SkipWithError("an actor was not made");
        world.ClearObjects();
        state.ResumeTiming();
    }
    game.world = nullptr;
    state.counters["actors"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_GameModeReceive)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ActorBurst)->Arg(256)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConnectionFraming)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyStream)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv,
                                     {{"BM_ConnectionFraming", "BM_MemcpyStream"},
                                      {"BM_GameModeReceive/0", "BM_MemcpyStream"},
                                      {"BM_GameModeReceive/1", "BM_MemcpyStream"},
                                      {"BM_ActorBurst/4096", "BM_ActorBurst/256"}});
}
