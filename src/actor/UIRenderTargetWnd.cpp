#include "actor/UIRenderTargetWnd.h"

#include "actor/CCharacterRender.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/EffectHost.h"

UIRenderTargetWnd::UIRenderTargetWnd() : UIFrameWnd(1) {}

UIRenderTargetWnd::~UIRenderTargetWnd() {
    tal::EffectHost& host = tal::GetEffectHost();
    for (CEffect* effect : effects_) host.DeleteEffect(effect, true);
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
    if (!effect) return;
    host.SetPrimitiveCallback(effect, &UIRenderTargetWnd::CollectPrimitive);
    effects_.push_back(effect);
}

void UIRenderTargetWnd::OnProcess() { Invalidate(); }

void UIRenderTargetWnd::OnDraw() {
    SetQuad(width, height, 0xFF000000u);
    if (composer_)
        for (RPQuad* quad : composer_->ComposeForWindow()) quadQueue.push_back(quad);
    quadQueue.insert(quadQueue.end(), captured_.begin(), captured_.end());
    captured_.clear();
}

void UIRenderTargetWnd::CollectPrimitive(RPQuad* primitive, int32_t) {
    auto* window = dynamic_cast<UIRenderTargetWnd*>(UIWindowMgr::GetInstance().GetWindow(kWindowId));
    if (window && primitive) window->captured_.push_back(primitive);
}

void UIRenderTargetWnd::Register() {
    UIWindowMgr::RegisterWindowClass(kWindowId, [] { return new UIRenderTargetWnd; });
}
