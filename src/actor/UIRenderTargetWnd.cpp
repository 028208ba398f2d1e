/*
 * Shows a composed character together with an effect drawn elsewhere in the world. OnCreate
 * launches the effect with CollectPrimitive as its callback, which piles up copies in captured_;
 * OnDraw queues the figure first, then the copies moved into the window's view, and empties the
 * pile. OnProcess asks for a redraw each time, which keeps the pile draining.
 */
#include "actor/UIRenderTargetWnd.h"

#include "3dlib/renderer/CRenderer.h"
#include "actor/CCharacterRender.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CView.h"
#include "world/EffectHost.h"
#include "world/EffectSerial.h"
#include "world/WorldHost.h"

UIRenderTargetWnd::UIRenderTargetWnd() : UIFrameWnd(1) {}

UIRenderTargetWnd::~UIRenderTargetWnd() {
    // Effects the map's clearing already destroyed are not found.
    tal::EffectHost& host = tal::GetEffectHost();
    // Serials are kept instead of pointers, which would dangle once an effect is destroyed
    // elsewhere.
    for (uint64_t serial : effects_)
        if (CEffect* effect = tal::FindEffectBySerial(serial)) host.DeleteEffect(effect, true);
}

void UIRenderTargetWnd::OnCreate(int w, int h) {
    composer_ = std::make_unique<CCharacterRender>(w, h);
    CCharacterRender& c = *composer_;
    c.job = 4073;
    c.sex = 1;
    c.head = 1;
    c.bodyPalette = c.headPalette = 0;
    c.action = 4;
    c.motion = 0;
    c.bottom = 1267;
    c.top = 495;
    c.middle = 873;
    c.SetRobe(17);
    tal::EffectHost& host = tal::GetEffectHost();
    CEffect* effect = host.LaunchEffect(0, kEffectId, c.position, 0, -1, false);
    // Without the effect the window still works and shows the figure alone.
    if (!effect) return;
    host.SetPrimitiveCallback(effect, &UIRenderTargetWnd::CollectPrimitive);
    effects_.push_back(tal::GetEffectSerial(effect));
}

void UIRenderTargetWnd::OnProcess() { Invalidate(); }

void UIRenderTargetWnd::OnDraw() {
    SetQuad(width, height, 0xFF000000u);
    if (!composer_) {
        captured_.clear();
        return;
    }
    for (RPQuad* quad : composer_->ComposeForWindow()) quadQueue.push_back(quad);
    // The effect was projected with the world's camera; the window's camera
    // looks at the figure's feet, which land at the centre of its viewport.
    const CCharacterRender& c = *composer_;
    float dx = 0.0f, dy = 0.0f;
    tal::WorldHost* mode = tal::GetWorldHost();
    const CView* view = mode ? mode->GetView() : nullptr;
    if (view && g_renderer) {
        float x = 0.0f, y = 0.0f, rhw = 0.0f;
        g_renderer->ProjectPoint(c.position, view->viewMatrix, &x, &y, &rhw);
        // With a view 200 wide, no offset and the feet projected to x 340, dx is -240.
        dx = (static_cast<float>(c.viewWidth) + c.viewOffsetX) / 2.0f - x;
        dy = (static_cast<float>(c.viewHeight) + c.viewOffsetY) / 2.0f - y;
    }
    for (const RPQuad& kept : captured_) {
        RPQuad* quad = BorrowQuad();
        // Copies left when no quad can be borrowed are dropped, since the pile is cleared below.
        if (!quad) break;
        *quad = kept;
        for (TLVertex& v : quad->quadVertices) {
            v.x += dx;
            v.y += dy;
        }
        quadQueue.push_back(quad);
    }
    captured_.clear();
}

void UIRenderTargetWnd::CollectPrimitive(RPQuad* primitive, int32_t) {
    // The callback is static, so it finds its window by id; primitives arriving while none is open
    // are ignored.
    auto* window = dynamic_cast<UIRenderTargetWnd*>(UIWindowMgr::GetInstance().GetWindow(kWindowId));
    if (!window || !primitive || window->captured_.size() >= kMaxCaptured) return;
    window->captured_.push_back(*primitive);
}

void UIRenderTargetWnd::Register() {
    UIWindowMgr::RegisterWindowClass(kWindowId, [] { return new UIRenderTargetWnd; });
}
