#pragma once
// Window 293: a composed character and an effect whose primitives are
// captured into the window, rendered into the window's own texture and
// repainted every frame.
#include "ui/framework/UIFrameWnd.h"

#include <memory>
#include <vector>

class CCharacterRender;
class CEffect;
struct RPQuad;

class UIRenderTargetWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 293;
    static constexpr int kEffectId = 1090;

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
    const std::vector<CEffect*>& Effects() const { return effects_; }

private:
    std::unique_ptr<CCharacterRender> composer_;
    std::vector<CEffect*> effects_;
    std::vector<RPQuad*> captured_;
};
