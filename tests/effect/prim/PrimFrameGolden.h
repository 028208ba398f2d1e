#pragma once
// Primitives drawn into one whole headless frame for a golden image: a world
// and owners as in PrimTest, the real drawing device, a colourful 8 x 8
// texture, and a camera above and behind the origin looking at it.
#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "3dlib/TrigTables.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "effect/prim/PrimTestFixture.h"
#include "support/HeadlessFrame.h"

#include <memory>
#include <vector>

namespace tal::test {

class PrimFrameGolden : public HeadlessFrameTest {
protected:
    PrimFrameGolden() : HeadlessFrameTest(256, 192) {}

    void SetUp() override {
        HeadlessFrameTest::SetUp();
        if (HasFatalFailure()) return;
        InitTrigTables();
        // Warm tiles with an opaque frame, so that orientation shows.
        uint32_t pixels[64];
        for (int i = 0; i < 64; ++i) {
            const int x = i % 8, y = i / 8;
            const bool rim = x == 0 || y == 0 || x == 7 || y == 7;
            pixels[i] = rim ? 0xFFFFFFFFu : ((x / 2 + y / 2) % 2 ? 0xE0F08020u : 0xC02060E0u);
        }
        texture.reset(CTexMgr::GetInstance().CreateTextureFromPixels(8, 8, pixels, kTexARGB8888, 0, 1));
        view.LookAt({0.0f, -300.0f, -520.0f}, {0.0f, -15.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    }

    void TearDown() override {
        world.ClearObjects();
        owners.clear();
        texture.reset();
        HeadlessFrameTest::TearDown();
    }

    // A primitive of its own owner standing at (x, y, z), with the texture.
    CEffectPrim* Launch(int kind, float x, float y, float z) {
        owners.push_back(std::make_unique<CTalEffectBase>());
        CTalEffectBase& owner = *owners.back();
        owner.pos[0] = x;
        owner.pos[1] = y;
        owner.pos[2] = z;
        CEffectPrim* prim = owner.LaunchEffectPrim(kind, 0.0f, 0.0f, 0.0f);
        if (!prim) return nullptr;
        prim->textures = new CTexture*[1]{texture.get()};
        prim->textureCount = 1;
        return prim;
    }

    void Tick(int n) {
        for (int i = 0; i < n; ++i) world.OnProcess();
    }

    // Every object of the world drawn into one frame.
    RgbImage DrawFrame() {
        renderer->backgroundColour = 0xFF203028;
        renderer->ClearToBackgroundColour();
        ++renderer->framesTotal;
        for (CGameObject* object : world.objects) object->Render(view);
        RgbImage frame;
        if (!renderer->DrawScene()) {
            ADD_FAILURE() << "the scene was not drawn";
            return frame;
        }
        frame = ReadBack();
        EXPECT_EQ(renderer->Flip(false), 0);
        EXPECT_EQ(display.device3D->LastError(), "");
        return frame;
    }

    CWorld world;
    PrimWorldHost host{&world};
    std::unique_ptr<CTexture> texture;
    std::vector<std::unique_ptr<CTalEffectBase>> owners;
    Matrix view;
};

}  // namespace tal::test
