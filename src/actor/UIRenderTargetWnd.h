#pragma once
// Window 293: a composed character and an effect whose primitives are
// captured into the window, rendered into the window's own texture and
// repainted every frame.
#include "3dlib/renderer/RenderPrimitives.h"
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <memory>
#include <vector>

class CCharacterRender;

class UIRenderTargetWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 293;
    static constexpr int kEffectId = 1090;
    // Primitives kept between two drawings at most; the rest are dropped.
    static constexpr size_t kMaxCaptured = 1024;

    UIRenderTargetWnd();
    ~UIRenderTargetWnd() override;

    void OnCreate(int w, int h) override;
    void OnProcess() override;
    void OnDraw() override;

    // The effect's primitives go to the open window 293, if any.
    static void CollectPrimitive(RPQuad* primitive, int32_t flags = 0);
    // The window manager makes this class for id 293.
    static void Register();

    CCharacterRender* Composer() const { return composer_.get(); }
    // The serials of the effects it launched (tal::FindEffectBySerial).
    const std::vector<uint64_t>& Effects() const { return effects_; }
    size_t CapturedCount() const { return captured_.size(); }

private:
    std::unique_ptr<CCharacterRender> composer_;
    std::vector<uint64_t> effects_;
    // Copies: the renderer's pool may be rewound before the window draws.
    std::vector<RPQuad> captured_;
};
