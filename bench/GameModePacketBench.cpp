// 100,000 received packets of the map server's usual mix through the game
// mode's receive step (socket reads, framing, dispatch to the handlers and
// the actors of a loaded map), and the connection's framing alone, against
// memcpy of the same bytes in the socket's 2,048-byte reads. Also a burst of
// actors all new at once, at two sizes: 16 times the actors should take
// about 16 times as long. And a crowded town: 300 actors, 5,000 packets a
// simulated second in 60 frames, each frame received and the world's logic
// stepped on a clock the bench drives; it prints the real-time factor
// (simulated seconds per CPU second, to keep at 100 or more: the town's
// logic under 1% of a core) and the cost per packet of each kind of packet
// in it, with whether the game mode has a handler for its ids (a packet
// without one is skipped).
#include "BenchRatio.h"
#include "MemcpyBaseline.h"
#include "StreamSockets.h"
#include "CharacterSprites.h"
#include "SampleMap.h"
#include "3dlib/C3dModelRes.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/login/LoginSession.h"
#include "network/CConnection.h"
#include "network/AppearancePackets.h"
#include "network/CPacketLengthTable.h"
#include "network/GamePackets.h"
#include "network/ItemPackets.h"
#include "foundation/Log.h"
#include "mode/game/packets/PacketTable.h"
#include "resource/C3dAttr.h"
#include "platform/Socket.h"
#include "support/ManualMillisecondClock.h"
#include "support/TempDir.h"
#include "world/CWorld.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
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
    for (auto _ : state) sockets.PlayFrames(kFrameBytes, [&] { game.ProcessReceivedPackets(); });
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

void BM_MemcpyStream(benchmark::State& state) { tal::bench::CopyInSocketReads(state, Stream()); }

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

// ---- A crowded town -------------------------------------------------------

constexpr int kTownActors = 300;
constexpr int kTownPacketsPerSecond = 5000;
constexpr int kTownFramesPerSecond = 60;
constexpr int kTownSeconds = 10;
constexpr uint32_t kTownPlayerId = 2000001;
constexpr uint32_t kTownFirstActor = 110000;
// The server tick of the stream's first frame.
constexpr uint32_t kTownTickBase = 5000000;

enum TownGroup { kAppearance, kMove, kStatus, kItemList, kNumberEffect, kTownGroups };

struct TownGroupInfo {
    const char* name;
    std::vector<uint16_t> ids;
    int draws;  // percent of the stream's draws (an item list draws five packets)
};

const std::array<TownGroupInfo, kTownGroups>& TownGroups() {
    static const std::array<TownGroupInfo, kTownGroups> groups = {{
        {"appearance", {0x09FD, 0x09FE, 0x09FF}, 20},
        {"move", {kActorMove}, 40},
        {"status", {0x0983, 0x0984}, 15},
        {"item list", {0x0B08, 0x0B09, 0x0B0A, 0x0B0B}, 2},
        {"number effect", {0x0B69}, 23},
    }};
    return groups;
}

struct TownActor {
    uint32_t gid = 0;
    uint8_t type = 0;  // 0 a player, 1 a townsperson, 5 a monster
    int16_t job = 0;
    uint8_t sex = 0;
    int x = 0, y = 0;
    std::string name;
    uint32_t hp = 0, maxHp = 0;
};

// The version-3 appearances: 0x09FE comes into sight, 0x09FF stands there,
// 0x09FD walks from its cell to (toX, toY) since moveStart.
std::vector<uint8_t> TownAppearance(uint16_t id, const TownActor& a, int toX, int toY, uint32_t moveStart) {
    Appearance p;
    p.id = id;
    p.objectType = a.type;
    p.gid = a.gid;
    p.charId = a.type == 0 ? a.gid + 7000000 : 0;
    p.job = a.job;
    p.lookWord1 = static_cast<int16_t>(a.type == 0 ? 3 : 0);
    p.lookValue2 = a.type == 0 ? 1201 : 0;
    p.moveStartTime = moveStart;
    p.option = a.type == 5 && a.gid % 7 == 0 ? 0x20 : 0;
    p.sex = a.sex;
    p.x = a.x;
    p.y = a.y;
    p.direction = static_cast<int>(a.gid % 8);
    p.move = {a.x, a.y, toX, toY, 8, 8};
    p.level = static_cast<int16_t>(10 + a.gid % 90);
    p.maxHp = a.maxHp;
    p.hp = a.hp;
    p.gaugeFlag = a.type == 5 ? 1 : 0;
    p.name = a.name;
    return BuildAppearance(p);
}

// 0x0983 when the status starts or ends, 0x0984 for a start.
std::vector<uint8_t> TownStatus(uint16_t id, uint32_t gid, int16_t status, bool starts, uint32_t total,
                                uint32_t remaining, int32_t value1) {
    StatusChange change;
    change.gid = gid;
    change.status = status;
    change.state = starts ? 1 : 0;
    change.total = total;
    change.remaining = remaining;
    change.values = {value1, 0, 0};
    return id == kStatusStart ? BuildStatusStart(change) : BuildStatusChange(change);
}

// Normal items at indexes first, first + 1, ...
std::vector<ListItem> NormalItems(int first, int count, uint32_t itemId) {
    std::vector<ListItem> items(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        ListItem& item = items[static_cast<size_t>(i)];
        item.index = static_cast<int16_t>(first + i);
        item.itemId = itemId + static_cast<uint32_t>(i);
        item.count = static_cast<int16_t>(1 + i * 3);
    }
    return items;
}

// Equipment; the first one is worn, each with two options.
std::vector<ListItem> Equipment(int first, int count, uint32_t itemId) {
    std::vector<ListItem> items(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        ListItem& item = items[static_cast<size_t>(i)];
        item.index = static_cast<int16_t>(first + i);
        item.itemId = itemId + static_cast<uint32_t>(i);
        item.type = 4;
        item.locations = 2;
        item.worn = i == 0 ? 2 : 0;
        item.refine = static_cast<uint8_t>(i);
        item.look = static_cast<uint16_t>(i == 0 ? 2 : 0);
        item.options[0] = {13, 5, 0};
        item.options[1] = {14, 5, 0};
    }
    return items;
}

std::vector<TownActor> MakeTownActors() {
    std::vector<TownActor> actors(kTownActors);
    for (int i = 0; i < kTownActors; ++i) {
        TownActor& a = actors[static_cast<size_t>(i)];
        a.gid = kTownFirstActor + static_cast<uint32_t>(i);
        a.type = i % 3 == 0 ? 0 : (i % 3 == 1 ? 1 : 5);
        a.job = static_cast<int16_t>(a.type == 0 ? 1 + i % 6 : (a.type == 1 ? 1002 : 1002 + i % 4));
        a.sex = static_cast<uint8_t>(i % 2);
        a.x = 36 + i % 30;
        a.y = 36 + i / 30 * 3;
        a.name = "Townsfolk " + std::to_string(i);
        a.maxHp = a.type == 5 ? 500 : 0;
        a.hp = a.maxHp;
    }
    return actors;
}

struct TownStream {
    std::vector<uint8_t> bytes;
    std::vector<size_t> frameEnds;
    // Each group's packets alone, in the stream's order and frames.
    std::array<std::vector<uint8_t>, kTownGroups> groupBytes;
    std::array<std::vector<size_t>, kTownGroups> groupFrameEnds;
    std::array<int, kTownGroups> groupPackets{};
    int packets = 0;
};

TownStream MakeTownStream() {
    std::mt19937 rng(40);
    std::vector<TownActor> actors = MakeTownActors();
    TownStream town;
    int listIndex = 0;
    auto add = [&](TownGroup group, const std::vector<uint8_t>& p) {
        town.bytes.insert(town.bytes.end(), p.begin(), p.end());
        town.groupBytes[group].insert(town.groupBytes[group].end(), p.begin(), p.end());
        ++town.groupPackets[group];
        ++town.packets;
    };
    const int frames = kTownSeconds * kTownFramesPerSecond;
    for (int f = 0; f < frames; ++f) {
        const uint32_t tick = kTownTickBase + static_cast<uint32_t>(f * 1000 / kTownFramesPerSecond);
        const int due = (f + 1) * kTownPacketsPerSecond / kTownFramesPerSecond;
        while (town.packets < due) {
            TownActor& a = actors[rng() % actors.size()];
            const int pick = static_cast<int>(rng() % 100);
            int bound = 0;
            int group = 0;
            while (group < kTownGroups - 1 && pick >= (bound += TownGroups()[static_cast<size_t>(group)].draws))
                ++group;
            const int toX = std::clamp(a.x + static_cast<int>(rng() % 9) - 4, 34, 70);
            const int toY = std::clamp(a.y + static_cast<int>(rng() % 9) - 4, 34, 70);
            switch (group) {
                case kAppearance: {
                    static constexpr uint16_t kForms[] = {0x09FD, 0x09FE, 0x09FF};
                    const uint16_t id = kForms[rng() % 3];
                    add(kAppearance, TownAppearance(id, a, toX, toY, tick));
                    if (id == 0x09FD) {
                        a.x = toX;
                        a.y = toY;
                    }
                    break;
                }
                case kMove:
                    add(kMove, BuildActorMove({a.gid, {a.x, a.y, toX, toY, 8, 8}, tick}));
                    a.x = toX;
                    a.y = toY;
                    break;
                case kStatus: {
                    // One in five concerns the player: the active-status list and its chat lines.
                    static constexpr int16_t kStatuses[] = {2, 12, 16, 20, 24, 0, 3, 895};
                    const uint32_t gid = rng() % 5 == 0 ? kTownPlayerId : a.gid;
                    const int16_t status = kStatuses[rng() % 8];
                    const bool starts = rng() % 2 == 0;
                    const uint16_t id = starts && rng() % 2 == 0 ? 0x0984 : 0x0983;
                    const int32_t v = static_cast<int32_t>(rng() % 3);
                    add(kStatus, TownStatus(id, gid, status, starts, 60000, 60000, v));
                    break;
                }
                case kItemList: {
                    // A whole list: start, two packets of normal items, one of equipment, end.
                    const uint8_t type = static_cast<uint8_t>(listIndex++ % 4 == 3 ? 2 : listIndex % 2);
                    static const std::vector<uint8_t> kCellar = {'C', 'e', 'l', 'l', 'a', 'r'};
                    add(kItemList, BuildItemListStart(type, type == 2 ? kCellar : std::vector<uint8_t>{}));
                    add(kItemList, BuildItemListNormal(type, NormalItems(2, 4, 41000)));
                    add(kItemList, BuildItemListNormal(type, NormalItems(6, 4, 41100)));
                    add(kItemList, BuildItemListEquip(type, Equipment(10, 2, 42000)));
                    add(kItemList, BuildItemListEnd(type, 0));
                    break;
                }
                default: {
                    const bool own = rng() % 10 == 0;
                    add(kNumberEffect, BuildNumberEffect(own ? kTownPlayerId : a.gid, own ? 331 : 657 + rng() % 8,
                                                         1 + rng() % 900, 0));
                    break;
                }
            }
        }
        town.frameEnds.push_back(town.bytes.size());
        for (size_t g = 0; g < kTownGroups; ++g) town.groupFrameEnds[g].push_back(town.groupBytes[g].size());
    }
    return town;
}

const TownStream& Town() {
    static const TownStream town = MakeTownStream();
    return town;
}

// The sample map loaded, the player in it and the town's actors standing in
// sight (told by the basic stand packet, which the game mode has always
// handled), all on the bench's clock. The sample characters' sprites (bodies,
// heads, the digits of numbers) are on the disk, as the client's are.
struct TownScene {
    explicit TownScene(const std::vector<uint8_t>& stream) : sockets(stream), connection(sockets) {
        tal::SetLogSink([](const std::string&) {});
        for (const auto& [name, bytes] : tal::tools::BuildSampleMap()) dir.Write("data/" + name, bytes);
        for (const auto& [name, bytes] : tal::tools::BuildSampleCharacters()) dir.Write("data/" + name, bytes);
        tal::Register3dResourceTypes();
        tal::GetLoginSession() = {};
        tal::GetLoginSession().mapChange = true;
        tal::GetLoginSession().startX = tal::GetLoginSession().startY = 50;
        GetGameState().m_identity.accountId = kTownPlayerId;
        connection.Connect({"127.0.0.1", 6900, ""});
        game.Init("sample");
        for (const TownActor& a : MakeTownActors()) {
            ActorInfo actor;
            actor.kind = a.type == 0 ? kKindPlayer : (a.type == 1 ? kKindNpc : kKindMonster);
            actor.gid = a.gid;
            actor.job = a.job;
            actor.x = a.x;
            actor.y = a.y;
            actor.name = a.name;
            const std::vector<uint8_t> p = BuildActorStand(actor);
            game.DispatchPacket(p.data(), static_cast<int>(p.size()));
        }
    }
    ~TownScene() {
        game.Exit();
        tal::SetLogSink(nullptr);
    }
    bool Ready() const { return game.world && game.world->actors.size() >= kTownActors; }

    // First made and last gone: everything the scene holds reads it.
    tal::test::ManualMillisecondClock clock{1000000};
    tal::test::TempDir dir{true};
    tal::bench::StreamSockets sockets;
    CTalConnection connection;
    CGameMode game{connection};
};

// The figures the summary prints, from each benchmark's last run.
double g_townRealTimeFactor = 0;
double g_townNsPerPacket = 0;
std::array<double, kTownGroups> g_groupNsPerPacket{};

double CpuSeconds(std::clock_t since) { return static_cast<double>(std::clock() - since) / CLOCKS_PER_SEC; }

// The whole stream, frame by frame: the frame's packets received and
// handled, then the world's logic steps up to the frame's time.
void BM_CrowdedTown(benchmark::State& state) {
    const TownStream& town = Town();
    TownScene scene(town.bytes);
    if (!scene.Ready()) return state.SkipWithError("the town's actors were not made");
    CGameMode& game = scene.game;
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        GetGameState().SetServerTick(kTownTickBase);
        const uint32_t first = scene.clock.Now();
        int frame = 0;
        scene.sockets.PlayFrameEnds(town.frameEnds, [&] {
            game.ProcessReceivedPackets();
            scene.clock.Set(first + static_cast<uint32_t>(++frame * 1000 / kTownFramesPerSecond));
            game.RunLogicTicks(scene.clock.Now());
        });
    }
    const double cpu = CpuSeconds(start);
    if (!game.m_isRunning || scene.connection.GetReceiveQueue().Size() != 0)
        return state.SkipWithError("stream not handled whole");
    const double iterations = static_cast<double>(state.iterations());
    g_townRealTimeFactor = iterations * kTownSeconds / cpu;
    g_townNsPerPacket = cpu * 1e9 / (iterations * town.packets);
    state.counters["simulated_s"] = benchmark::Counter(iterations * kTownSeconds, benchmark::Counter::kIsRate);
    state.counters["packets"] = benchmark::Counter(iterations * town.packets, benchmark::Counter::kIsRate);
}

// One group's packets alone, in the stream's frames among the same actors.
// The world's logic steps run between the frames as in the whole stream, so
// that what the packets make (the digits of numbers, walks) ends as it does
// in the client instead of piling up over the whole run; only the receiving
// and handling counts. The CPU clock is too slow to read around every frame,
// so the run's CPU time is shared out by the handling's part of the wall time.
void BM_CrowdedTownGroup(benchmark::State& state) {
    using Wall = std::chrono::steady_clock;
    const auto group = static_cast<size_t>(state.range(0));
    const TownStream& town = Town();
    TownScene scene(town.groupBytes[group]);
    if (!scene.Ready()) return state.SkipWithError("the town's actors were not made");
    state.SetLabel(TownGroups()[group].name);
    CGameMode& game = scene.game;
    Wall::duration handling{};
    const Wall::time_point wallStart = Wall::now();
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        GetGameState().SetServerTick(kTownTickBase);
        const uint32_t first = scene.clock.Now();
        int frame = 0;
        scene.sockets.PlayFrameEnds(town.groupFrameEnds[group], [&] {
            const Wall::time_point received = Wall::now();
            game.ProcessReceivedPackets();
            handling += Wall::now() - received;
            scene.clock.Set(first + static_cast<uint32_t>(++frame * 1000 / kTownFramesPerSecond));
            game.RunLogicTicks(scene.clock.Now());
        });
    }
    const double cpu = CpuSeconds(start);
    const double share = std::chrono::duration<double>(handling) / std::chrono::duration<double>(Wall::now() - wallStart);
    if (!game.m_isRunning || scene.connection.GetReceiveQueue().Size() != 0)
        return state.SkipWithError("stream not handled whole");
    const double packets = static_cast<double>(state.iterations()) * town.groupPackets[group];
    g_groupNsPerPacket[group] = cpu * share * 1e9 / packets;
    state.counters["packets"] = benchmark::Counter(packets, benchmark::Counter::kIsRate);
}

// The baselines: the town's stream framed alone, and copied.
void BM_CrowdedTownFraming(benchmark::State& state) {
    const TownStream& town = Town();
    tal::bench::StreamSockets sockets(town.bytes);
    CTalConnection connection(sockets);
    connection.Connect({"127.0.0.1", 6900, ""});
    int64_t packets = 0;
    for (auto _ : state) {
        sockets.PlayFrameEnds(town.frameEnds, [&] {
            connection.Poll();
            int32_t length = 0;
            while (const uint8_t* packet = connection.TakePacket(length)) {
                benchmark::DoNotOptimize(packet);
                ++packets;
            }
        });
    }
    if (packets != static_cast<int64_t>(state.iterations()) * town.packets) state.SkipWithError("stream not framed whole");
    state.counters["packets"] = benchmark::Counter(static_cast<double>(packets), benchmark::Counter::kIsRate);
}

void BM_CrowdedTownMemcpy(benchmark::State& state) { tal::bench::CopyInSocketReads(state, Town().bytes); }

// Who takes the id: the handler table, the basic packets behind it, or no
// one (the packet is skipped, which the game mode logs).
std::string g_lastLog;
const char* HandlerOf(uint16_t id) {
    if (tal::packets::GameModePacketTable().Find(id)) return "table";
    g_lastLog.clear();
    tal::SetLogSink([](const std::string& line) { g_lastLog += line; });
    CTalConnection connection;
    CGameMode game(connection);
    const auto [kind, size] = PacketLengthTable().Find(id);
    std::vector<uint8_t> packet(static_cast<size_t>(std::max(size, 4)), 0);
    packet[0] = static_cast<uint8_t>(id);
    packet[1] = static_cast<uint8_t>(id >> 8);
    if (kind != 1) packet[2] = static_cast<uint8_t>(packet.size());
    game.DispatchPacket(packet.data(), static_cast<int>(packet.size()));
    tal::SetLogSink(nullptr);
    return g_lastLog.find("not handled") == std::string::npos ? "basic" : "none, skipped";
}

void PrintTownSummary() {
    if (g_townRealTimeFactor <= 0 && g_groupNsPerPacket == std::array<double, kTownGroups>{}) return;
    const TownStream& town = Town();
    std::printf("crowded town: %d actors, %d packets per simulated second in %d frames, map loaded\n", kTownActors,
                kTownPacketsPerSecond, kTownFramesPerSecond);
    if (g_townRealTimeFactor > 0)
        std::printf("  real-time factor %.0fx (simulated seconds per CPU second; target >= 100x), %.0f ns per packet "
                    "with the logic steps\n",
                    g_townRealTimeFactor, g_townNsPerPacket);
    // The groups alone add up to the packets' share; the logic steps of the
    // 300 actors take the rest.
    double handling = 0;
    bool allGroups = true;
    for (size_t g = 0; g < kTownGroups; ++g) {
        handling += g_groupNsPerPacket[g] * town.groupPackets[g] / kTownSeconds;
        allGroups = allGroups && g_groupNsPerPacket[g] > 0;
    }
    if (g_townRealTimeFactor > 0 && allGroups)
        std::printf("  per simulated second: %.2f ms of CPU, of which receiving and handling the packets %.2f ms, "
                    "the logic steps the rest\n",
                    1e3 / g_townRealTimeFactor, handling / 1e6);
    for (size_t g = 0; g < kTownGroups; ++g) {
        const TownGroupInfo& info = TownGroups()[g];
        std::string handlers;
        for (const uint16_t id : info.ids) {
            char one[48];
            std::snprintf(one, sizeof one, "%s0x%04X %s", handlers.empty() ? "" : ", ", id, HandlerOf(id));
            handlers += one;
        }
        char cost[32] = "not run";
        if (g_groupNsPerPacket[g] > 0) std::snprintf(cost, sizeof cost, "%.0f ns/packet", g_groupNsPerPacket[g]);
        std::printf("  %-14s %5.1f%% of packets  %-16s handler: %s\n", info.name,
                    100.0 * town.groupPackets[g] / town.packets, cost, handlers.c_str());
    }
}

BENCHMARK(BM_GameModeReceive)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ActorBurst)->Arg(256)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConnectionFraming)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdedTown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdedTownGroup)->DenseRange(0, kTownGroups - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdedTownFraming)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdedTownMemcpy)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const int result = tal::bench::RunWithRatios(argc, argv,
                                                 {{"BM_ConnectionFraming", "BM_MemcpyStream"},
                                                  {"BM_GameModeReceive/0", "BM_MemcpyStream"},
                                                  {"BM_GameModeReceive/1", "BM_MemcpyStream"},
                                                  {"BM_ActorBurst/4096", "BM_ActorBurst/256"},
                                                  {"BM_CrowdedTownFraming", "BM_CrowdedTownMemcpy"},
                                                  {"BM_CrowdedTown", "BM_CrowdedTownMemcpy"},
                                                  {"BM_CrowdedTown", "BM_CrowdedTownFraming"}});
    PrintTownSummary();
    return result;
}
