#pragma once
// One headless frame of a few primitives drawn with a soft round glow, for
// the golden frames of the flat square, particle and wisp kinds.
#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "3dlib/Matrix.h"
#include "3dlib/TrigTables.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "support/FakeWorldHost.h"
#include "support/HeadlessFrame.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tal::test {

class PrimParticleFrame : public HeadlessFrameTest {
protected:
    PrimParticleFrame() : HeadlessFrameTest(256, 192) {}

    void SetUp() override {
        HeadlessFrameTest::SetUp();
        if (HasFatalFailure()) return;
        InitTrigTables();
        std::vector<uint32_t> pixels;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const float d = std::hypot(x - 7.5f, y - 7.5f) / 8.0f;
                const float a = d >= 1.0f ? 0.0f : 255.0f * (1.0f - d) * (1.0f - d);
                pixels.push_back(static_cast<uint32_t>(a) << 24 | 0xFFFFFFu);
            }
        glow.reset(CTexMgr::GetInstance().CreateTextureFromPixels(16, 16, pixels.data(), kTexARGB8888, 0, 1));
        ASSERT_TRUE(glow);
        // Looking down on the ground at the origin from above and behind.
        view.LookAt({0.0f, -350.0f, -750.0f}, {0.0f, -20.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    }

    void TearDown() override {
        prims.clear();
        glow.reset();
        HeadlessFrameTest::TearDown();
    }

    // A primitive of the kind at a world point, with textureCount glows and
    // the default camera's view angles.
    CEffectPrim& Add(int kind, const Vector3& at, int textureCount = 1) {
        auto prim = std::make_unique<CEffectPrim>();
        prim->Init(&owner, kind, 0.0f, 0.0f, 0.0f);
        prim->textures = new CTexture*[static_cast<size_t>(textureCount)];
        for (int i = 0; i < textureCount; ++i) prim->textures[i] = glow.get();
        prim->textureCount = textureCount;
        prim->pos[0] = at.x;
        prim->pos[1] = at.y;
        prim->pos[2] = at.z;
        prim->bands[0].tag = 0;
        prim->bands[1].tag = 135;
        prims.push_back(std::move(prim));
        return *prims.back();
    }

    // Draws every primitive into one frame and compares it with the golden.
    void ExpectGolden(const std::string& name) {
        renderer->backgroundColour = 0xFF182028;
        renderer->ClearToBackgroundColour();
        ++renderer->framesTotal;
        for (auto& prim : prims) prim->Render(view);
        ASSERT_TRUE(renderer->DrawScene());
        const RgbImage frame = ReadBack();
        EXPECT_EQ(renderer->Flip(false), 0);
        prims.clear();
        EXPECT_TRUE(MatchesGolden(frame, name, 3, 24));
    }

    FakeWorldHost host;
    CTalEffectBase owner;
    std::unique_ptr<CTexture> glow;
    std::vector<std::unique_ptr<CEffectPrim>> prims;
    Matrix view;
};

}  // namespace tal::test
