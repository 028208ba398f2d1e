#pragma once
// What the skill-effect tests share: the effect-object test world (a player
// character at the origin, a game mode recording sounds and messages, the
// "/effect" and "/mineffect" switches) with a camera, a renderer without a
// device, an owner actor, and skill effects made on it, either by hand
// (Make: fields set, no start) or started as the game starts them (Start:
// Init, into the world). Primitives and sounds are read back.
#include "3dlib/Matrix.h"
#include "3dlib/TrigTables.h"
#include "3dlib/renderer/CRenderer.h"
#include "EffectTestWorld.h"
#include "SkillOwnerActor.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/PrimRandom.h"
#include "effect/skill/CTalEffect.h"
#include "world/CView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tal::test {

class SkillEffectStage : public EffectWorldTest {
protected:
    static constexpr uint32_t kOwner = 8101;
    static constexpr int kScreenWidth = 640;
    static constexpr int kScreenHeight = 480;

    void SetUp() override {
        EffectWorldTest::SetUp();
        InitTrigTables();
        tal::SeedPrimRand(1);
        renderer.SetSize(kScreenWidth, kScreenHeight);
        g_renderer = &renderer;
        // The camera looks down +z from 200 units before the origin.
        camera.viewMatrix = kIdentityMatrix;
        camera.viewMatrix.m[3][2] = 200.0f;
        host.view = &camera;
        owner = AddActor<SkillOwnerActor>(kOwner, 10.0f, 0.0f, 20.0f);
    }
    void TearDown() override {
        EffectWorldTest::TearDown();
        host.view = nullptr;
        renderer.ClearRenderLists();
        g_renderer = nullptr;
    }

    // An effect of the id on the owner, in the world, with its fields set
    // by hand (no lifetime table, no keyframe file): for running one
    // handler directly.
    CTalEffect* Make(int effectId, int frame = 0) {
        auto* effect = new CTalEffect;
        effect->owner = owner;
        effect->effectId = effectId;
        effect->frameCounter = frame;
        effect->lifeTime = CTalEffect::kEndless;
        std::copy_n(owner->pos, 3, effect->pos);
        effect->ownerAngle = owner->angle;
        world.AddObject(effect);
        // Attached as a launch attaches it: an owner that goes stops it.
        owner->effects.push_back({effect->serial, effectId});
        return effect;
    }
    // An effect started as a launch starts it (Init on the owner), in the world.
    CTalEffect* Start(int effectId, float x = 0.0f, float y = 0.0f, float z = 0.0f) {
        auto* effect = new CTalEffect;
        effect->Init(owner, effectId, x, y, z);
        world.AddObject(effect);
        owner->effects.push_back({effect->serial, effectId});
        return effect;
    }

    // The live primitives of an effect, in launch order; of one kind unless -1.
    std::vector<CEffectPrim*> Prims(const CTalEffect* effect, int kind = -1) const {
        std::vector<CEffectPrim*> out;
        for (CGameObject* object : world.objects) {
            auto* prim = dynamic_cast<CEffectPrim*>(object);
            if (prim && prim->owner == effect && (kind < 0 || prim->kind == kind)) out.push_back(prim);
        }
        return out;
    }
    // The names of the waves played so far.
    std::vector<std::string> Waves() const {
        std::vector<std::string> names;
        for (const PlayedWave& wave : host.played) names.push_back(wave.name);
        return names;
    }
    bool IsLive(const CGameObject* object) const {
        return std::find(world.objects.begin(), world.objects.end(), object) != world.objects.end();
    }
    // Logic ticks of the whole world.
    void Tick(int ticks = 1) {
        for (int i = 0; i < ticks; ++i) world.OnProcess();
    }

    CRenderer renderer{nullptr, nullptr};
    CView camera;
    CGameActor* owner = nullptr;
};

}  // namespace tal::test
