// Sprite clips drawn straight to the screen over a window (figures that the
// window does not paint into its canvas).
#include "3dlib/CTexture.h"
#include "3dlib/renderer/CRenderer.h"
#include "resource/CActRes.h"
#include "resource/CSprImage.h"
#include "resource/CSprRes.h"
#include "ui/framework/UIWindow.h"

#include <cmath>

namespace {

// Channel-wise product of an ARGB colour and a clip's RGBA bytes.
uint32_t Tint(uint32_t colour, const uint8_t rgba[4]) {
    auto channel = [&](int shift, uint8_t factor) {
        // A factor of 255 keeps the channel and 0 clears it; 200 with factor 128 gives 25600 / 255
        // = 100, rounded down.
        return ((colour >> shift & 0xFFu) * factor / 255u) << shift;
    };
    // The clip stores red, green, blue, alpha while the colour has alpha in its top byte, hence
    // the indices 3, 0, 1, 2.
    return channel(24, rgba[3]) | channel(16, rgba[0]) | channel(8, rgba[1]) | channel(0, rgba[2]);
}

}  // namespace

void UIWindow::DrawTextureQuad(int px, int py, const CActRes* act, const CSprRes* sprite, const CSprImage* image,
                               const CActClip& clip, float scale, float angle, uint32_t colour, const void* palette,
                               float extent) {
    CRenderer* renderer = g_renderer;
    if (!renderer || !act || !sprite || !image || image->width <= 0 || image->height <= 0) return;
    CTexture* texture = nullptr;
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    if (image->texture) {
        texture = image->texture;
        // Only the used part of the texture is mapped: 200 used of 256 gives u1 = 0.78125. A zero
        // width keeps 1 and avoids the division.
        if (texture->width) u1 = static_cast<float>(texture->usedWidth) / static_cast<float>(texture->width);
        if (texture->height) v1 = static_cast<float>(texture->usedHeight) / static_cast<float>(texture->height);
    } else {
        if (!palette) palette = sprite->palette;
        SprCell cell;
        // The lookup comes first so that a texture is added only when none is found for this image
        // and palette.
        texture = renderer->GetSprTexture(image, palette, &cell);
        if (!texture) texture = renderer->AddSprTexture(image, palette, &cell);
        if (!texture) return;
        u0 = cell.u0, v0 = cell.v0, u1 = cell.u1, v1 = cell.v1;
    }
    // Swapping the texture edges mirrors the picture left to right while the quad keeps its place.
    if (clip.flags & 1) std::swap(u0, u1);
    // Borrowed only after the texture is settled, so the earlier returns leave no quad taken and
    // undrawn.
    RPQuad* quad = renderer->BorrowQuadRP();
    if (!quad) return;
    int ox = px, oy = py;
    ToScreen(ox, oy);
    const float sx = scale * extent * clip.scaleX, sy = scale * extent * clip.scaleY;
    const float left = static_cast<float>(clip.x) * sx, top = static_cast<float>(clip.y) * sy;
    const float w = static_cast<float>(image->ScreenWidth()) * sx, h = static_cast<float>(image->ScreenHeight()) * sy;
    FillQuad(quad, texture, static_cast<float>(ox) + left, static_cast<float>(oy) + top, w, h, Tint(colour, clip.colour),
             u0, v0, u1, v1);
    // The sprite blend of the world's figures: alpha over what lies below.
    quad->srcBlend = 5;
    quad->destBlend = 6;
    const float turn = angle + static_cast<float>(clip.angle);
    if (turn != 0.0f) {
        const float r = turn * 3.14159265f / 180.0f, c = std::cos(r), s = std::sin(r);
        // The corners turn about the window point (px, py) in screen coordinates, not about the
        // quad's centre; at 90 degrees a corner 10 to the right of it moves to 10 below.
        for (TLVertex& v : quad->quadVertices) {
            const float dx = v.x - static_cast<float>(ox), dy = v.y - static_cast<float>(oy);
            v.x = static_cast<float>(ox) + dx * c - dy * s;
            v.y = static_cast<float>(oy) + dx * s + dy * c;
        }
    }
    directPrims.push_back(quad);
}
