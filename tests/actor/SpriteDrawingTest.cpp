// The sprite drawing's rules on a renderer without a device: layer quads
// (off-screen layers, mirrored clips, colours), the pick rectangle of an
// actor, and the headgear queue drawn in its script priority order in one
// depth band.
#include "3dlib/CTexture.h"
#include "3dlib/renderer/CRenderer.h"
#include "ActorFixture.h"
#include "actor/CPc.h"
#include "actor/FuncRenderBodyLayer.h"
#include "resource/CActRes.h"
#include "resource/CSprImage.h"
#include "world/CActorPickNode.h"

#include <gtest/gtest.h>

namespace {

using tal::test::ActorTest;

class SpriteDrawingTest : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        renderer.SetSize(640, 480);
        g_renderer = &renderer;
        image.width = 20;
        image.height = 30;
        image.texture = &texture;
    }
    void TearDown() override {
        image.texture = nullptr;
        g_renderer = nullptr;
        GetActorPickRoot().Reset();
        ActorTest::TearDown();
    }

    CRenderer renderer{nullptr, nullptr};
    CTexture texture;
    CSprImage image;
};

TEST_F(SpriteDrawingTest, LayerQuadsFollowTheirClips) {
    CPc pc;
    LayerPlacement at;
    at.footX = 300.0f;
    at.footY = 200.0f;
    at.footDepth = 200.0f;
    CActClip clip;
    clip.x = -10;
    clip.y = -30;
    LayerQuad quad;
    ScreenRect rect;
    ASSERT_TRUE(pc.ComputeLayerQuad(at, clip, image, quad, rect));
    EXPECT_FLOAT_EQ(quad.left, 290.0f);
    EXPECT_FLOAT_EQ(quad.right, 311.0f);
    EXPECT_FLOAT_EQ(quad.top, 170.0f);
    EXPECT_FLOAT_EQ(quad.bottom, 201.0f);
    EXPECT_GT(quad.topDepth, 0.0f);
    // A mirrored clip has its left edge at the larger x.
    clip.flags = 1;
    ASSERT_TRUE(pc.ComputeLayerQuad(at, clip, image, quad, rect));
    EXPECT_FLOAT_EQ(quad.left, 310.0f);
    EXPECT_FLOAT_EQ(quad.right, 291.0f);
    // Wholly left of the screen: skipped.
    at.footX = -100.0f;
    EXPECT_FALSE(pc.ComputeLayerQuad(at, clip, image, quad, rect));
    // The override colour 0xFFFF0000 stands for none.
    at.footX = 300.0f;
    pc.useOverrideColor = 1;
    pc.overrideColor = 0xFFFF0000u;
    clip.colour[3] = 128;
    ASSERT_TRUE(pc.ComputeLayerQuad(at, clip, image, quad, rect));
    EXPECT_EQ(quad.colour, 0x80FFFFFFu);
    pc.overrideColor = 0xFF00FF00u;
    ASSERT_TRUE(pc.ComputeLayerQuad(at, clip, image, quad, rect));
    EXPECT_EQ(quad.colour, 0xFF00FF00u);
}

TEST_F(SpriteDrawingTest, ASmallPickRectangleGrowsTo40Pixels) {
    auto* actor = Spawn(42);
    actor->job = 1;
    GetGameState().m_identity.shiftState = 1;  // not the game mode's pick toggle
    actor->AddToPickTree(ScreenBox{100.0f, 100.0f, 110.0f, 110.0f, 0.01f}, 105.0f, 110.0f);
    const PickEntry* entry = GetActorPickRoot().FindAt(86.0f, 105.0f);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->gid, 42u);
    EXPECT_FLOAT_EQ(entry->x1, 85.0f);
    EXPECT_FLOAT_EQ(entry->x2, 125.0f);
    EXPECT_EQ(actor->screenX, 105);
    // A player job reaches further down by 400 pixels, 100 while Shift
    // matches the toggle.
    EXPECT_FLOAT_EQ(entry->y2 - entry->y1, 410.0f);
    GetActorPickRoot().Reset();
    GetGameState().m_identity.shiftState = 0;
    actor->AddToPickTree(ScreenBox{100.0f, 100.0f, 110.0f, 110.0f, 0.01f}, 105.0f, 110.0f);
    entry = GetActorPickRoot().FindAt(86.0f, 105.0f);
    ASSERT_NE(entry, nullptr);
    EXPECT_FLOAT_EQ(entry->y2 - entry->y1, 110.0f);
    // Not pickable: only the screen position.
    actor->pickable = 0;
    GetActorPickRoot().Reset();
    actor->AddToPickTree(ScreenBox{100.0f, 100.0f, 110.0f, 110.0f, 0.01f}, 7.0f, 8.0f);
    EXPECT_EQ(GetActorPickRoot().FindAt(105.0f, 105.0f), nullptr);
    EXPECT_EQ(actor->screenX, 7);
}

TEST_F(SpriteDrawingTest, QueuedHeadgearsDrawInPriorityOrderInOneDepthBand) {
    CPc pc;
    FuncRenderBodyLayer draw(&pc);
    auto queued = [&](float topDepth) {
        FuncRenderBodyLayer::QueuedHeadgear q;
        q.quad.top = 10.0f;
        q.quad.bottom = 20.0f;
        q.quad.left = 10.0f;
        q.quad.right = 20.0f;
        q.quad.topDepth = q.quad.bottomDepth = topDepth;
        q.quad.image = &image;
        q.flags = kSpriteBlendTranslucent;
        return q;
    };
    draw.headgearQueue.emplace(5, queued(0.5f));
    draw.headgearQueue.emplace(2, queued(0.7f));
    draw.headgearQueue.emplace(9, queued(0.6f));
    EXPECT_FALSE(draw.headgearQueue.emplace(2, queued(0.9f)).second) << "the first of a priority stays";
    draw.DrawQueuedHeadgears();
    const auto& drawn = renderer.KeyedList(CRenderer::ChooseList(kSpriteBlendTranslucent, 1));
    ASSERT_EQ(drawn.size(), 3u);
    float step = 0.0f;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(drawn[i].rp->vertices[0].rhw, 0.7f + step) << i;
        step += 1e-6f;
    }
    renderer.ClearRenderLists();
}

}  // namespace
