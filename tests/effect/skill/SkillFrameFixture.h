#pragma once
// Golden pictures of skill effects: the real drawing device on an off-screen
// window, a world installed as the current one with the player at the origin
// and an owner actor, a camera offered through the game mode's host, and the
// pictures an effect names written as small files into the test's own data
// folder, where the texture manager finds them by name. An effect is started
// on the owner, the world ticks, and every object of the world draws one
// frame, which is read back for the comparison.
#include "3dlib/Matrix.h"
#include "3dlib/TrigTables.h"
#include "EffectTestWorld.h"
#include "SkillOwnerActor.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/PrimRandom.h"
#include "effect/skill/CTalEffect.h"
#include "resource/CResMgr.h"
#include "support/DiskPath.h"
#include "support/HeadlessFrame.h"
#include "support/ImageWriters.h"
#include "support/TempDir.h"
#include "world/CView.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tal::test {

class SkillFrameTest : public HeadlessFrameTest {
protected:
    static constexpr uint32_t kSelf = 7001;
    static constexpr uint32_t kOwner = 8101;

    SkillFrameTest() : HeadlessFrameTest(256, 192) {}

    void SetUp() override {
        // What earlier tests of the program cached for these names (missing
        // files, placeholders) goes: the pictures exist now.
        CResMgr::GetInstance().UnloadAll();
        CTexMgr::GetInstance().UnloadAll();
        HeadlessFrameTest::SetUp();
        if (HasFatalFailure()) return;
        InitTrigTables();
        tal::SeedPrimRand(1);
        host.view = &view;
        GetGameState().m_identity.accountId = kSelf;
        player = new CPc();
        player->SetGid(kSelf);
        world.AddObject(player);
        world.player = player;
        owner = new SkillOwnerActor();
        owner->SetGid(kOwner);
        world.AddObject(owner);
        world.AddActor(owner);
        AimCamera(0.0f, -35.0f, 160.0f, {0.0f, -20.0f, 0.0f});
    }

    // The effects and primitives go before the device.
    void TearDown() override {
        world.player = nullptr;
        world.ClearObjects();
        host.view = nullptr;
        GetGameState().m_identity.accountId = 0;
        HeadlessFrameTest::TearDown();
    }

    // The camera around a target as the game's camera places it; a negative
    // latitude looks down.
    void AimCamera(float longitude, float latitude, float distance, const Vector3& target) {
        view.longitude = longitude;
        view.latitude = latitude;
        Matrix turn;
        turn.MakeXRotation(latitude / 180.0f * kTablePi);
        turn.AppendYRotation(longitude / 180.0f * kTablePi);
        const Vector3 back = turn.TransformDirection({0.0f, 0.0f, -distance});
        view.viewMatrix.LookAt({target.x + back.x, target.y + back.y, target.z + back.z}, target,
                               {0.0f, 1.0f, 0.0f});
    }

    // A side x side picture under data/texture/ (a name such as
    // "effect\\ring_blue.tga"); the file kind follows the name.
    void WritePicture(const std::string& name, int side, const std::function<uint32_t(float u, float v)>& argb) {
        const std::string path = tal::test::DiskPath(name);
        std::vector<uint32_t> pixels;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                pixels.push_back(argb((static_cast<float>(x) + 0.5f) / static_cast<float>(side) * 2.0f - 1.0f,
                                      (static_cast<float>(y) + 0.5f) / static_cast<float>(side) * 2.0f - 1.0f));
        const std::string file = "data/texture/" + path;
        if (path.size() > 4 && path.compare(path.size() - 4, 4, ".tga") == 0)
            dir.Write(file, WriteTga(side, side, pixels, 32, false));
        else
            dir.Write(file, WriteBmp24(side, side, pixels));
    }

    // A glow of the colour, full at the centre and black (or clear) at radius 1.
    static uint32_t Glow(uint32_t rgb, float u, float v, bool alpha) {
        const float d = std::min(1.0f, std::hypot(u, v));
        const float k = (1.0f - d) * (1.0f - d);
        if (alpha) return static_cast<uint32_t>(255.0f * k) << 24 | (rgb & 0xFFFFFFu);
        auto channel = [&](int shift) { return static_cast<uint32_t>(static_cast<float>((rgb >> shift) & 0xFF) * k); };
        return 0xFF000000u | channel(16) << 16 | channel(8) << 8 | channel(0);
    }

    // An effect of the id started on the owner as a launch starts it.
    CTalEffect* Start(int effectId, float x = 0.0f, float y = 0.0f, float z = 0.0f) {
        auto* effect = new CTalEffect;
        effect->Init(owner, effectId, x, y, z);
        world.AddObject(effect);
        return effect;
    }
    // An effect of the id on the owner with its fields set by hand, for one
    // handler run directly.
    CTalEffect* Make(int effectId) {
        auto* effect = new CTalEffect;
        effect->owner = owner;
        effect->effectId = effectId;
        effect->lifeTime = CTalEffect::kEndless;
        std::copy_n(owner->pos, 3, effect->pos);
        world.AddObject(effect);
        return effect;
    }
    void Tick(int ticks = 1) {
        for (int i = 0; i < ticks; ++i) world.OnProcess();
    }
    // Only the effect's primitives stepped, as a world tick steps them: for
    // a handler run by hand, without the dispatcher running it again.
    void StepPieces(const CTalEffect* effect) {
        std::vector<CEffectPrim*> pieces;
        for (CGameObject* object : world.objects)
            if (auto* prim = dynamic_cast<CEffectPrim*>(object); prim && prim->owner == effect) pieces.push_back(prim);
        for (CEffectPrim* prim : pieces)
            if (!prim->OnProcess()) world.RemoveObject(prim);
    }
    // Every object of the world drawn into one frame.
    RgbImage DrawWorld(uint32_t background = 0xFF202830) {
        renderer->backgroundColour = background;
        renderer->ClearToBackgroundColour();
        ++renderer->framesTotal;
        for (CGameObject* object : world.objects) object->Render(view.viewMatrix);
        return DrawSceneAndReadBack();
    }

    TempDir dir{true};
    CWorld world;
    EffectWorldHost host{&world};
    EffectSwitchHost effectSwitch;
    CView view;
    CPc* player = nullptr;
    CGameActor* owner = nullptr;
};

}  // namespace tal::test
