#pragma once
// Golden pictures of primitive kinds: the real drawing device on an
// off-screen window, a world installed as the current one, an owning effect
// and an 8 x 8 checker texture made on that device. Kinds are launched,
// ticked and drawn into one frame, which is read back for the comparison.
#include "PrimTestFixture.h"
#include "support/HeadlessFrame.h"

#include <memory>

namespace tal::test {

class PrimFrameTest : public HeadlessFrameTest {
protected:
    static constexpr int kFrameWidth = 160;
    static constexpr int kFrameHeight = 120;

    PrimFrameTest() : HeadlessFrameTest(kFrameWidth, kFrameHeight) {}

    void SetUp() override {
        HeadlessFrameTest::SetUp();
        if (HasFatalFailure()) return;
        InitTrigTables();
        renderer->backgroundColour = 0xFF283038;
        uint32_t checker[64];
        for (int i = 0; i < 64; ++i) checker[i] = ((i / 8 + i % 8) % 2) ? 0xFFFFD060u : 0xFF2060C0u;
        texture.reset(CTexMgr::GetInstance().CreateTextureFromPixels(8, 8, checker, kTexARGB8888, 0, 1));
        view = kIdentityMatrix;
        view.m[3][2] = 200.0f;
        owner = std::make_unique<CTalEffectBase>();
        GetGameState().m_options.effectFilter = 0;
    }

    // The device's textures go before the device.
    void TearDown() override {
        world.ClearObjects();
        owner.reset();
        texture.reset();
        HeadlessFrameTest::TearDown();
    }

    CEffectPrim* Launch(int kind) {
        CEffectPrim* prim = owner->LaunchEffectPrim(kind, 0.0f, 0.0f, 0.0f);
        if (!prim) return nullptr;
        prim->textures = new CTexture*[1]{texture.get()};
        prim->textureCount = 1;
        return prim;
    }

    void Tick(int n) {
        for (int i = 0; i < n; ++i) world.OnProcess();
    }

    // Every object of the world drawn on a cleared screen.
    RgbImage DrawFrame() {
        renderer->ClearToBackgroundColour();
        for (CGameObject* object : world.objects) object->Render(view);
        if (!renderer->DrawScene()) {
            ADD_FAILURE() << "the scene was not drawn";
            return {};
        }
        return ReadBack();
    }

    CWorld world;
    PrimWorldHost host{&world};
    std::unique_ptr<CTexture> texture;
    std::unique_ptr<CTalEffectBase> owner;
    Matrix view;
};

}  // namespace tal::test
