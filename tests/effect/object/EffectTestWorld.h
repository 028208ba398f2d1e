#pragma once
// What the effect-object tests share: a small world installed as the current
// one with the player (a player character) at a settable position, a game
// mode that records the sounds and messages it is asked for with their
// arguments, the effects switch, and a probe effect kind that logs what the
// manager and the base class call on it.
#include "actor/CGameActor.h"
#include "actor/CPc.h"
#include "actor/CSkill.h"
#include "effect/object/CEffect.h"
#include "effect/prim/PrimRandom.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "support/FakeWorldHost.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tal::test {

struct PlayedWave {
    std::string name;
    float dx, dy, dz, maxDistance, minDistance, volume;
};

// The game mode, keeping every sound's arguments.
class EffectWorldHost : public FakeWorldHost {
public:
    using FakeWorldHost::FakeWorldHost;
    void PlayWave(const std::string& name, float dx, float dy, float dz, float maxDistance, float minDistance,
                  float volume) override {
        played.push_back({name, dx, dy, dz, maxDistance, minDistance, volume});
        if (log) log->push_back("wave " + name);
    }
    int64_t SendMsg(int64_t msg, int64_t a, int64_t b, int64_t c, int64_t d) override {
        if (log) log->push_back("msg " + std::to_string(msg));
        return FakeWorldHost::SendMsg(msg, a, b, c, d);
    }
    std::vector<PlayedWave> played;
    std::vector<std::string>* log = nullptr;
};

// The "/effect" and "/mineffect" switches.
class EffectSwitchHost : public tal::GameStateHost {
public:
    EffectSwitchHost() { tal::SetGameStateHost(this); }
    ~EffectSwitchHost() override { tal::SetGameStateHost(nullptr); }
    bool IsEffectOn() override { return on; }
    bool IsMinEffectOn() override { return minEffect; }
    bool on = true;
    // The "/mineffect" switch.
    bool minEffect = false;
};

// Logs the calls of the manager and the base class under its name.
class ProbeEffect : public CEffect {
public:
    ProbeEffect() : CEffect(-1) {}
    ~ProbeEffect() override { Note("delete"); }
    void Init() override { Note("init"); }
    void LaunchSound() override { Note("sound"); }
    void Process() override {
        Note("process");
        if (onProcess) onProcess(*this);
    }
    void Render() override { Note("render"); }
    void ReleaseParticles() override { Note("release"); }
    bool IsAlive() override {
        Note("alive?");
        return alive;
    }
    void SetColor(int32_t r, int32_t g, int32_t b) override {
        Note("colour " + std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b));
    }
    void SetTextureName(std::string texture) override { Note("texture " + texture); }
    void Skip(float v) override { Note("skip " + std::to_string(v)); }
    void SetStopTime(float v) override { Note("stop " + std::to_string(v)); }
    void SetRepeatCount(int32_t v) override { Note("repeat " + std::to_string(v)); }
    void SetStartDelay(int32_t v) override { Note("delay " + std::to_string(v)); }
    void SetRotation(float v) override { Note("rotation " + std::to_string(v)); }
    void SetSubmitFunction(SubmitFunction f) override { submit = f; }

    void Note(const std::string& what) {
        if (log) log->push_back(name + " " + what);
    }

    // Where every probe made by a factory writes, and the name the next one
    // takes ("e" unless a test names it just before).
    static inline std::vector<std::string>* sharedLog = nullptr;
    static inline std::string nextName = "e";
    static std::string TakeName() {
        std::string taken = nextName;
        nextName = "e";
        return taken;
    }

    std::string name = TakeName();
    std::vector<std::string>* log = sharedLog;
    bool alive = true;
    SubmitFunction submit = nullptr;
    void (*onProcess)(ProbeEffect&) = nullptr;
};

// A world with the player (account kSelf) at the origin, installed as the
// current one, and the effects switch on.
class EffectWorldTest : public ::testing::Test {
protected:
    static constexpr uint32_t kSelf = 7001;

    void SetUp() override {
        // The effects' random numbers start where a fresh program's do,
        // whatever ran before in the same process.
        tal::SeedPrimRand(1);
        GetGameState().m_identity.accountId = kSelf;
        player = new CPc();
        player->SetGid(kSelf);
        world.AddObject(player);
        world.player = player;
        host.log = &log;
    }
    void TearDown() override {
        world.player = nullptr;
        world.ClearObjects();
        GetGameState().m_identity.accountId = 0;
    }

    void MovePlayer(float x, float y, float z) {
        player->pos[0] = x;
        player->pos[1] = y;
        player->pos[2] = z;
    }
    // An actor of the world: a player character, or a monster.
    template <class Actor = CGameActor>
    Actor* AddActor(uint32_t id, float x = 0.0f, float y = 0.0f, float z = 0.0f) {
        auto* actor = new Actor();
        actor->SetGid(id);
        actor->pos[0] = x;
        actor->pos[1] = y;
        actor->pos[2] = z;
        world.AddObject(actor);
        world.AddActor(actor);
        return actor;
    }

    std::vector<std::string> log;
    CWorld world;
    EffectWorldHost host{&world};
    EffectSwitchHost effectSwitch;
    CPc* player = nullptr;
};

}  // namespace tal::test
