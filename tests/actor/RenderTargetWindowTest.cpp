// The render-target window: a character composed with the window's own
// camera over a black quad, rendered into the window's texture every frame,
// with the effect it launched captured into it; compared with a golden image.
#include "CharacterRendererFixture.h"
#include "3dlib/CTexture.h"
#include "actor/CCharacterRender.h"
#include "actor/UIRenderTargetWnd.h"
#include "support/FakeGpuDevice.h"
#include "support/GoldenImage.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CView.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using tal::test::RgbImage;

constexpr int kTargetWidth = 160;
constexpr int kTargetHeight = 120;

class RenderTargetWindowTest : public tal::test::CharacterRendererTest {
protected:
    void TearDown() override {
        window.reset();
        CharacterRendererTest::TearDown();
    }
    // The window with the fixtures' novice in its cap, facing the camera.
    UIRenderTargetWnd& Open() {
        window = std::make_unique<UIRenderTargetWnd>();
        window->Create(kTargetWidth, kTargetHeight);
        CCharacterRender& c = *window->Composer();
        c.job = c.headJob = 0;
        c.sex = 1;
        c.head = 1;
        c.bottom = c.middle = 0;
        c.top = kCapView;
        c.SetRobe(0);
        c.action = 0;
        c.motion = 0;
        return *window;
    }
    RgbImage Picture(const UIRenderTargetWnd& w) {
        RgbImage image;
        const auto* surface = dynamic_cast<const tal::test::FakeTexture*>(w.ownedTexture->surface);
        if (!surface) {
            ADD_FAILURE() << "no texture surface";
            return image;
        }
        image.width = kTargetWidth;
        image.height = kTargetHeight;
        for (int y = 0; y < kTargetHeight; ++y)
            for (int x = 0; x < kTargetWidth; ++x)
                image.pixels.push_back(surface->Texel(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) & 0xFFFFFF);
        return image;
    }

    std::unique_ptr<UIRenderTargetWnd> window;
};

TEST_F(RenderTargetWindowTest, TheComposedCharacterDrawsAsTheGolden) {
    UIRenderTargetWnd& w = Open();
    w.DoDraw(true);
    ASSERT_NE(w.ownedTexture, nullptr);
    const RgbImage picture = Picture(w);
    ASSERT_EQ(picture.pixels.size(), static_cast<size_t>(kTargetWidth * kTargetHeight));
    size_t drawn = 0;
    for (uint32_t p : picture.pixels) drawn += p != 0;
    EXPECT_GT(drawn, 200u) << "the character covers part of the black window";
    EXPECT_EQ(picture.At(0, 0), 0u) << "the window's black quad";
    EXPECT_TRUE(tal::test::MatchesGolden(picture, "render_target_window", 3, 16));

    // Every frame repaints; the texture is made once.
    CTexture* texture = w.ownedTexture;
    w.OnProcess();
    EXPECT_EQ(w.dirty, 1);
    w.DoDraw(false);
    EXPECT_EQ(w.ownedTexture, texture);
}

TEST_F(RenderTargetWindowTest, TheBuiltInFigureAndItsEffect) {
    effects.managerMakes.insert(UIRenderTargetWnd::kEffectId);
    window = std::make_unique<UIRenderTargetWnd>();
    window->Create(kTargetWidth, kTargetHeight);
    const CCharacterRender& c = *window->Composer();
    EXPECT_EQ(c.job, 4073);
    EXPECT_EQ(c.sex, 1);
    EXPECT_EQ(c.action, 4);
    EXPECT_EQ(c.bottom, 1267);
    EXPECT_EQ(c.top, 495);
    EXPECT_EQ(c.middle, 873);
    EXPECT_EQ(c.robe, 17);
    EXPECT_EQ(c.viewWidth, kTargetWidth);
    EXPECT_EQ(effects.ManagerCount(UIRenderTargetWnd::kEffectId), 1);
    EXPECT_EQ(window->Effects().size(), 1u);

    // The fixtures have no body of that job: the window still renders.
    window->DoDraw(true);
    EXPECT_NE(window->ownedTexture, nullptr);

    // Closing the window hands its effect back for deletion.
    window.reset();
    EXPECT_EQ(effects.deletedManagerEffects, 1);
}

TEST_F(RenderTargetWindowTest, NoEffectShowsTheCharacterAlone) {
    UIRenderTargetWnd& w = Open();
    EXPECT_TRUE(w.Effects().empty());
    // A primitive handed over while no window 293 is listed goes nowhere.
    UIRenderTargetWnd::CollectPrimitive(nullptr);
    w.DoDraw(true);
    EXPECT_NE(w.ownedTexture, nullptr);
}

}  // namespace

namespace {

TEST_F(RenderTargetWindowTest, TheManagerMakesWindow293OnceAtAQuarterOfTheScreen) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    mgr.SetScreenSize(800, 600);
    UIRenderTargetWnd::Register();
    UIWindow* made = mgr.MakeWindow(UIRenderTargetWnd::kWindowId);
    auto* shown = dynamic_cast<UIRenderTargetWnd*>(made);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->width, 200);
    EXPECT_EQ(shown->height, 150);
    EXPECT_EQ(shown->x, 0);
    EXPECT_EQ(shown->y, 0);
    mgr.MakeWindow(UIRenderTargetWnd::kWindowId);
    EXPECT_EQ(mgr.GetWindow(UIRenderTargetWnd::kWindowId), made) << "made only when none exists";
    mgr.DeleteWindow(UIRenderTargetWnd::kWindowId);
    mgr.DeleteRemovedWindows();
    UIWindowMgr::RegisterWindowClass(UIRenderTargetWnd::kWindowId, nullptr);
}

}  // namespace

namespace {

// The effect is projected with the world's camera; the window moves what it
// captured so that the effect's point lands where its own camera puts the
// figure's feet, and keeps copies, since the renderer's pool may be rewound
// before the window draws.
TEST_F(RenderTargetWindowTest, CapturedPrimitivesAreCopiedAndMovedToTheFiguresFeet) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    mgr.SetScreenSize(800, 600);
    UIRenderTargetWnd::Register();
    auto* w = dynamic_cast<UIRenderTargetWnd*>(mgr.MakeWindow(UIRenderTargetWnd::kWindowId));
    ASSERT_NE(w, nullptr);
    CView view;
    view.viewMatrix.LookAt(Vector3{30.0f, -200.0f, -250.0f}, Vector3{0.0f, 0.0f, 0.0f}, Vector3{0.0f, 1.0f, 0.0f});
    host.view = &view;
    const CCharacterRender& c = *w->Composer();
    float x = 0.0f, y = 0.0f, rhw = 0.0f;
    renderer->ProjectPoint(c.position, view.viewMatrix, &x, &y, &rhw);

    RPQuad quad;
    for (int i = 0; i < 4; ++i) {
        quad.quadVertices[i].x = x + static_cast<float>(i);
        quad.quadVertices[i].y = y - 80.0f;
    }
    UIRenderTargetWnd::CollectPrimitive(&quad, 0x25);
    quad.quadVertices[0].x = -999.0f;
    EXPECT_EQ(w->CapturedCount(), 1u);
    w->OnDraw();
    EXPECT_EQ(w->CapturedCount(), 0u);
    const RPQuad* shown = w->quadQueue.back();
    const float footX = (static_cast<float>(c.viewWidth) + c.viewOffsetX) / 2.0f;
    const float footY = (static_cast<float>(c.viewHeight) + c.viewOffsetY) / 2.0f;
    EXPECT_NEAR(shown->quadVertices[0].x, footX, 1e-3f);
    EXPECT_NEAR(shown->quadVertices[3].x, footX + 3.0f, 1e-3f);
    EXPECT_NEAR(shown->quadVertices[0].y, footY - 80.0f, 1e-3f);

    // An effect that keeps drawing while the window is not drawn is bounded.
    for (size_t i = 0; i < UIRenderTargetWnd::kMaxCaptured + 10; ++i) UIRenderTargetWnd::CollectPrimitive(&quad, 0);
    EXPECT_EQ(w->CapturedCount(), UIRenderTargetWnd::kMaxCaptured);

    mgr.DeleteWindow(UIRenderTargetWnd::kWindowId);
    mgr.DeleteRemovedWindows();
    UIWindowMgr::RegisterWindowClass(UIRenderTargetWnd::kWindowId, nullptr);
}

}  // namespace
