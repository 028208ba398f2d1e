// The frame statistics count the draw calls of the render lists, the draws
// the device made of them and the state changes between those draws, on a
// frame whose batches are known: opaque faces sorted by texture, sprites
// sorted by depth where one of them sits on another sheet, and the screen
// layer.
#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "3dlib/renderer/CRenderer.h"
#include "support/GlTestDevice.h"
#include "support/HeadlessFrame.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr int kSize = 64;

class FrameDrawStatsTest : public tal::test::HeadlessFrameTest {
protected:
    FrameDrawStatsTest() : HeadlessFrameTest(kSize, kSize) {}

    void TearDown() override {
        textures.clear();
        HeadlessFrameTest::TearDown();
    }

    CTexture* Solid(uint32_t argb) {
        const std::vector<uint32_t> texels(4 * 4, argb);
        textures.emplace_back(CTexMgr::GetInstance().CreateTextureFromPixels(4, 4, texels.data(), kTexARGB8888, 0, 1));
        return textures.back().get();
    }

    // A quad over [x, x + 6) x [y, y + 6) at one depth.
    RPQuad* Quad(float x, float y, float rhw, CTexture* texture, uint32_t diffuse = 0xFFFFFFFF) {
        RPQuad* q = renderer->BorrowQuadRP();
        const float corners[4][2] = {{x, y}, {x + 6, y}, {x, y + 6}, {x + 6, y + 6}};
        for (int k = 0; k < 4; ++k) {
            TLVertex& v = q->quadVertices[k];
            v = TLVertex{};
            v.x = corners[k][0];
            v.y = corners[k][1];
            v.rhw = rhw;
            v.z = RhwToZ(rhw);
            v.diffuse = diffuse;
            v.tu = k & 1 ? 1.0f : 0.0f;
            v.tv = k & 2 ? 1.0f : 0.0f;
        }
        q->vertices = q->quadVertices;
        q->vertexCount = 4;
        q->indexCount = 0;
        q->primitiveType = 5;
        q->alphaTestPass = 1;
        q->texture = texture;
        return q;
    }

    std::vector<std::unique_ptr<CTexture>> textures;
};

TEST_F(FrameDrawStatsTest, CountsTheCallsDrawsAndStateChangesOfAFrameOfKnownBatches) {
    CTexture* red = Solid(0xFFFF0000);
    CTexture* yellow = Solid(0xFFFFFF00);
    CTexture* sheet = Solid(0xFF00FF00);
    CTexture* other = Solid(0xFF0000FF);
    auto queue = [&] {
        // Opaque, queued mixed: drawn as the red three, then the yellow two.
        for (int i = 0; i < 5; ++i) renderer->AddRP(Quad(2.0f + 8 * i, 2, 0.05f, i % 2 ? yellow : red), 0);
        // Sprites far to near: sheet, sheet, other, sheet, sheet.
        const float depths[5] = {0.010f, 0.020f, 0.030f, 0.040f, 0.050f};
        for (int i : {3, 0, 2, 4, 1})
            renderer->AddRP(Quad(2.0f + 8 * i, 20, depths[i], i == 2 ? other : sheet), RP_BLEND);
        // The screen layer, untextured, in queue order.
        for (int i = 0; i < 3; ++i) renderer->AddRP(Quad(2.0f + 8 * i, 40, 1.0f, nullptr), RP_BLEND | RP_NOZTEST);
    };

    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        renderer->ClearToBackgroundColour();
        queue();
        ASSERT_TRUE(renderer->DrawScene());
        EXPECT_EQ(renderer->frameDrawStats.calls, 13u);
        EXPECT_EQ(renderer->frameDrawStats.draws, 2u + 3u + 1u);
        EXPECT_EQ(renderer->frameDrawStats.stateChanges, 6u);
    }

    const tal::test::RgbImage image = ReadBack();
    ASSERT_EQ(image.pixels.size(), static_cast<size_t>(kSize * kSize));
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(tal::test::ColorNear(image.At(5 + 8 * i, 5), i % 2 ? 0xFFFF00 : 0xFF0000, 1)) << i;
        EXPECT_TRUE(tal::test::ColorNear(image.At(5 + 8 * i, 23), i == 2 ? 0x0000FF : 0x00FF00, 1)) << i;
    }
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(tal::test::ColorNear(image.At(5 + 8 * i, 43), 0xFFFFFF, 1)) << i;

    // A frame the device refuses draws nothing and counts nothing.
    ASSERT_TRUE(display.device3D->BeginScene());
    queue();
    EXPECT_FALSE(renderer->DrawScene());
    display.device3D->EndScene();
    EXPECT_EQ(renderer->frameDrawStats.calls, 0u);
    EXPECT_EQ(renderer->frameDrawStats.draws, 0u);
    EXPECT_EQ(renderer->frameDrawStats.stateChanges, 0u);
}

}  // namespace
