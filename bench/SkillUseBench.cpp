// 100,000 skill-use notices through the game mode's handler: every row of
// the skill table in turn and, one notice in eight, a skill without a row
// that the Lua skill-effect data shows; effects and sounds go to recording
// seams. Against reading the same packets alone, in the same run.
#include "BenchRatio.h"
#include "StreamSockets.h"
#include "actor/CGameActor.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/GameModeHosts.h"
#include "mode/game/packets/PacketTable.h"
#include "mode/game/packets/SkillUsePackets.h"
#include "mode/game/packets/SkillUseRows.h"
#include "network/CConnection.h"
#include "network/SkillUsePackets.h"
#include "resource/C3dAttr.h"
#include "script/CLuaMgr.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CWorld.h"
#include "world/EffectHost.h"

#include <lua.hpp>

#include <memory>
#include <vector>

namespace {

constexpr int kNotices = 100000;
constexpr uint32_t kSource = 7001, kTarget = 7002;

std::vector<std::vector<uint8_t>> MakeNotices() {
    std::vector<uint16_t> skills;
    for (const tal::skilluse::Row& row : tal::skilluse::AllRows())
        for (uint16_t id : row.skills) skills.push_back(id);
    std::vector<std::vector<uint8_t>> notices;
    for (int i = 0; i < kNotices; ++i) {
        tal::net::SkillUseNotice n;
        // Ids 100..103 have no row: the Lua data describes them.
        n.skillId = i % 8 == 7 ? static_cast<uint16_t>(100 + i % 4) : skills[static_cast<size_t>(i) % skills.size()];
        n.value = 1 + i % 12;
        n.source = kSource;
        n.target = n.skillId == 12 ? (30u << 16) | 30u : kTarget;
        n.result = 1;
        notices.push_back(i % 2 ? tal::net::BuildSkillUseNotice(n) : tal::net::BuildSkillUseNoticeShort(n));
    }
    return notices;
}

const std::vector<std::vector<uint8_t>>& Notices() {
    static const std::vector<std::vector<uint8_t>> notices = MakeNotices();
    return notices;
}

// Counts what is launched and makes nothing, so the world stays as it is.
class CountingEffects : public tal::EffectHost {
public:
    bool IsRegistered(int id) override { return id == 1059 || id == 501; }
    CEffect* LaunchEffect(uint32_t, int, const float*, uint32_t, int, bool) override {
        ++objects;
        return nullptr;
    }
    CGameObject* MakeTalEffect(int) override {
        ++attached;
        return nullptr;
    }
    int64_t objects = 0, attached = 0;
};

int64_t g_waves = 0;
void CountWave(const char*, float, float, float) { ++g_waves; }

// The Lua path's sounds go through the game-state host: counted too.
class CountingStateHost : public tal::GameModeStateHost {
public:
    void PlayWave(const std::string&) override { ++g_waves; }
};

void BM_SkillUseNotices(benchmark::State& state) {
    const std::vector<uint8_t> noBytes;
    tal::bench::StreamSockets sockets(noBytes);
    CTalConnection connection(sockets);
    CGameMode mode(connection);
    auto world = std::make_unique<CWorld>();
    C3dAttr attr;
    attr.SetSize(64, 64);
    world->attr = &attr;
    world->gameMode = &mode;
    mode.world = world.get();
    CountingEffects effects;
    tal::SetEffectHost(&effects);
    CountingStateHost stateHost;
    tal::SetGameStateHost(&stateHost);
    tal::packets::SetSkillUseWavePlayer(CountWave);
    CGameState& game = GetGameState();
    if (!game.m_luaMgr) {
        game.m_luaMgr = std::make_unique<CLuaMgr>();
        game.m_luaMgr->Init();
    }
    luaL_dostring(game.GetLuaMgr()->GetState(),
                  "function HaveSkillEffectInfo(id) return id >= 100 and id <= 103 end\n"
                  "function GetEffectWaveFileName(id) return 'effect\\\\bench.wav' end\n"
                  "function GetEffectNum(id) return 2 end\n"
                  "function GetEffectID(id, i) return 500 + i end\n"
                  "function IsOnTarget(id) return true end\n");
    auto addActors = [&] {
        for (uint32_t id : {kSource, kTarget}) {
            auto* actor = new CGameActor;
            actor->gid = id;
            actor->job = 4;
            actor->pos[0] = static_cast<float>(id - 7000) * 20.0f;
            world->AddObject(actor);
            world->AddActor(actor);
        }
    };
    addActors();
    const tal::packets::PacketTable& table = tal::packets::GameModePacketTable();
    for (auto _ : state) {
        for (const std::vector<uint8_t>& p : Notices()) {
            const uint16_t id = static_cast<uint16_t>(p[0] | p[1] << 8);
            const tal::packets::PacketRoute* route = table.Find(id);
            route->handler(mode, p.data(), static_cast<int>(p.size()), route->form);
        }
        // A frame's end: the numbers and windows the notices made go, as the
        // world's and the window manager's passes would drop them, so that
        // one pass does not pay for the heaps of the ones before.
        world->ClearObjects();
        UIWindowMgr::GetInstance().DeleteRemovedWindows();
        addActors();
    }
    state.counters["notices"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kNotices, benchmark::Counter::kIsRate);
    state.counters["launches"] = static_cast<double>(effects.objects + effects.attached + g_waves);
    tal::packets::SetSkillUseWavePlayer(nullptr);
    tal::SetGameStateHost(nullptr);
    tal::SetEffectHost(nullptr);
    world->attr = nullptr;
    mode.LeaveWorld();
}

void BM_SkillUseDecodeOnly(benchmark::State& state) {
    int64_t sum = 0;
    for (auto _ : state) {
        for (const std::vector<uint8_t>& p : Notices()) {
            tal::net::SkillUseNotice n;
            if (tal::net::ReadSkillUseNotice(p.data(), static_cast<int>(p.size()), n)) sum += n.skillId + n.value;
        }
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK(BM_SkillUseNotices)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkillUseDecodeOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv, {{"BM_SkillUseNotices", "BM_SkillUseDecodeOnly"}});
}
