/*
 * Keeps a texture name and a layer count, and at each draw adds that many quads covering the
 * window. Nothing is drawn until SetImage has run; a count of zero or less also adds none.
 */
#include "ui/windows/progress_events_options/utility/small/UIRPImageWnd2.h"

namespace {

constexpr uint32_t kImageWhite = 0xFFFFFFFF;

}  // namespace

void UIRPImageWnd2::SetImage(const std::string& name, int32_t repeat) {
    textureName = name;
    repeatCount = repeat;
    ready = 1;
    Invalidate();
}

void UIRPImageWnd2::OnDraw() {
    if (!ready) return;
    SetQuad(width, height, 0);
    // A translucent texture is laid over itself to deepen it.
    for (int i = 0; i < repeatCount; ++i) AddTextureQuad(0, 0, textureName.c_str(), kImageWhite, 0, 0);
}

int UIRPImageWnd2::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
