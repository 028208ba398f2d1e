#pragma once
// What a test of primitive kinds needs: a small world installed as the
// current one, an owning effect, two textures (1 x 1 white and an 8 x 8
// checker) loaded from the test's data folder, a renderer without a device
// whose queued faces can be read back, and a helper that launches a
// primitive, ticks it and renders one frame. Kind tests derive from
// PrimTest; tests of process steps alone from PrimStepTest, and whole golden
// frames from PrimFrameTest (PrimFrameFixture.h).
#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "3dlib/Matrix.h"
#include "3dlib/TrigTables.h"
#include "3dlib/renderer/CRenderer.h"
#include "PrimFixtureFiles.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "effect/prim/PrimKindTable.h"
#include "effect/prim/PrimRandom.h"
#include "gamestate/CGameState.h"
#include "support/FakeWorldHost.h"
#include "world/CView.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace tal::test {

// The game mode as a primitive sees it: the world, and a camera whose angles
// a test may set (none until UseCamera).
class PrimWorldHost : public FakeWorldHost {
public:
    using FakeWorldHost::FakeWorldHost;
    CView* GetView() override { return cameraOn ? &camera : nullptr; }
    void UseCamera(float longitude, float latitude) {
        cameraOn = true;
        camera.longitude = longitude;
        camera.latitude = latitude;
    }
    CView camera;
    bool cameraOn = false;
};

// The face vertex v shows the world point p through view, with texture
// coordinates (u, tv).
inline void ExpectScreenVertex(const TLVertex& v, const Matrix& view, const Vector3& p, float u, float tv) {
    TLVertex expected;
    MakeScreenVertex(expected, view, p);
    EXPECT_NEAR(v.x, expected.x, 0.01f);
    EXPECT_NEAR(v.y, expected.y, 0.01f);
    EXPECT_FLOAT_EQ(v.tu, u);
    EXPECT_FLOAT_EQ(v.tv, tv);
}

// A face as the renderer queued it.
struct QueuedFace {
    const TLVertex* vertices = nullptr;  // three
    CTexture* texture = nullptr;
    int32_t srcBlend = 0;
    int32_t destBlend = 0;
};

// Process steps run by hand on primitives of an owner outside any world,
// made with their first band on or off.
template <bool FirstBandOn>
class PrimStepTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitTrigTables();
        tal::SeedPrimRand(1);
    }

    std::unique_ptr<CEffectPrim> Make(int kind) {
        auto prim = std::make_unique<CEffectPrim>();
        prim->Init(&owner, kind, 0.0f, 0.0f, 0.0f);
        if (FirstBandOn) prim->bands[0].enabled = 1;
        return prim;
    }
    // The kind's process step, then the counter, as a tick does.
    static void Tick(CEffectPrim& prim, int times = 1) {
        for (int i = 0; i < times; ++i) {
            ASSERT_TRUE(PrimKindTable::Find(prim.kind)->process(prim));
            ++prim.counter;
        }
    }

    CTalEffectBase owner;
};

class PrimTest : public ::testing::Test {
protected:
    static constexpr int kScreenWidth = 640;
    static constexpr int kScreenHeight = 480;
    // The camera looks down +z from 200 units before the origin.
    static constexpr float kViewDistance = 200.0f;

    void SetUp() override {
        InitTrigTables();
        tal::SeedPrimRand(1);
        renderer.SetSize(kScreenWidth, kScreenHeight);
        g_renderer = &renderer;
        // What earlier tests of the program cached under these names goes.
        UnloadPrimFiles();
        WritePrimTextures(dir);
        texture1x1 = LoadPrimTexture("fx_white_dot.tga");
        texture8x8 = LoadPrimTexture("fx_checker.tga");
        view = kIdentityMatrix;
        view.m[3][2] = kViewDistance;
        owner = std::make_unique<CTalEffectBase>();
        GetGameState().m_identity.accountId = 0;
    }

    void TearDown() override {
        world.ClearObjects();
        owner.reset();
        renderer.ClearRenderLists();
        g_renderer = nullptr;
        UnloadPrimFiles();
    }

    // A primitive of the kind launched by the owner, with textures 1 x 1 and
    // 8 x 8 (textureCount 2) unless a test sets its own.
    CEffectPrim* Launch(int kind, float dx = 0.0f, float dy = 0.0f, float dz = 0.0f) {
        CEffectPrim* prim = owner->LaunchEffectPrim(kind, dx, dy, dz);
        if (!prim) return nullptr;
        prim->textures = new CTexture*[2]{texture1x1, texture8x8};
        prim->textureCount = 2;
        return prim;
    }
    // A primitive of the kind with its first bands switched on, stepped by the test.
    CEffectPrim* Bands(int kind, int bandCount = 1) {
        CEffectPrim* prim = Launch(kind);
        prim->lifeTime = 100000;
        for (int i = 0; i < bandCount; ++i) prim->bands[i].enabled = 1;
        return prim;
    }
    // Ticks of the primitive's own dispatch, none of which may end it.
    static void Step(CEffectPrim& prim, int ticks = 1) {
        for (int i = 0; i < ticks; ++i) ASSERT_TRUE(prim.OnProcess());
    }

    bool Alive(const CEffectPrim* prim) const {
        return std::find(world.objects.begin(), world.objects.end(), prim) != world.objects.end();
    }

    // n logic ticks of the world (and of the owner's frame counter).
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            world.OnProcess();
            if (owner) ++owner->frameCounter;
        }
    }

    // One frame: the lists emptied, then every object of the world drawn.
    std::vector<QueuedFace> RenderFrame() {
        renderer.ClearRenderLists();
        for (CGameObject* object : world.objects) object->Render(view);
        return QueuedFaces();
    }

    // Launch, set up (the caller's fields), tick n times, render one frame.
    template <typename SetUpFields>
    std::vector<QueuedFace> LaunchTickRender(int kind, int ticks, SetUpFields setUp, CEffectPrim** out = nullptr) {
        CEffectPrim* prim = Launch(kind);
        if (out) *out = prim;
        if (!prim) return {};
        setUp(*prim);
        prim->CopyToSegments();
        Tick(ticks);
        return RenderFrame();
    }

    // How many faces one render of the primitive queues, through view unless given.
    int Draw(CEffectPrim& prim) { return Draw(prim, view); }
    int Draw(CEffectPrim& prim, const Matrix& through) {
        renderer.ClearRenderLists();
        prim.Render(through);
        return static_cast<int>(QueuedFaces().size());
    }

    std::vector<QueuedFace> QueuedFaces() const {
        std::vector<QueuedFace> faces;
        auto add = [&](const RPFace* rp) {
            if (rp && rp->vertexCount == 3 && rp->indexCount == 0)
                faces.push_back({rp->vertices, rp->texture, rp->srcBlend, rp->destBlend});
        };
        for (int list = 0; list < CRenderer::kListCount; ++list) {
            for (const RPFace* rp : renderer.FaceList(list)) add(rp);
            for (const KeyedRP& keyed : renderer.KeyedList(list)) add(keyed.rp);
        }
        return faces;
    }

    TempDir dir{true};
    CRenderer renderer{nullptr, nullptr};
    CWorld world;
    PrimWorldHost host{&world};
    CTexture* texture1x1 = nullptr;  // the texture manager's
    CTexture* texture8x8 = nullptr;
    std::unique_ptr<CTalEffectBase> owner;
    Matrix view;
};

// Kinds that face the camera: the owner stands before it, and a new
// primitive faces it straight ahead (yaw 0, pitch 90) until a process step
// turns it.
class FacingPrimTest : public PrimTest {
protected:
    void SetUp() override {
        PrimTest::SetUp();
        owner->pos[0] = 10.0f;
        owner->pos[1] = -2.0f;
        owner->pos[2] = 5.0f;
    }

    CEffectPrim* Bands(int kind, int count = 1) {
        CEffectPrim* prim = PrimTest::Bands(kind, count);
        prim->bands[0].tag = 0;
        prim->bands[1].tag = 90;
        return prim;
    }
};

}  // namespace tal::test
