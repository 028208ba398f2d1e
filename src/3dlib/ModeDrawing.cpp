/*
 * Turns a screen rectangle, or the clips of one animation frame, into four-cornered quads and
 * hands them to the global renderer. Both entry points build float corners in strip order, rotate
 * them when the angle is not 0, work out which part of the texture to show and pass the result to
 * Queue, which fills a quad borrowed from g_renderer and adds it with the drawing flags. Queue
 * uses g_renderer unchecked, so both entry points return early when it is null.
 */
#include "3dlib/ModeDrawing.h"

#include "3dlib/CTexture.h"
#include "3dlib/TrigTables.h"
#include "3dlib/renderer/CRenderer.h"
#include "resource/CActRes.h"
#include "resource/CSprRes.h"

#include <utility>

namespace tal {
namespace {

// Sprites sit just in front of the near plane.
constexpr float kSpriteZ = 0.000001f;
constexpr float kSpriteRhw = 0.999999f;

struct Corner {
    float x, y;
};

// Turns the corners about (cx, cy) by whole degrees.
void Rotate(Corner (&corners)[4], float cx, float cy, int degrees) {
    const float s = GetSin(degrees), c = GetCos(degrees);
    for (Corner& p : corners) {
        // Both offsets are taken before p changes, since the new y needs the old x. With y growing
        // downwards a positive angle turns clockwise: a corner 10 to the right of the centre goes
        // to 10 below it at 90 degrees.
        const float dx = p.x - cx, dy = p.y - cy;
        p.x = cx + dx * c - dy * s;
        p.y = cy + dx * s + dy * c;
    }
}

// Corners in strip order (top-left, top-right, bottom-left, bottom-right)
// with the texture box's matching corners.
void Queue(const Corner (&corners)[4], float z, float rhw, uint32_t colour, CTexture* texture, float u0, float v0,
           float u1, float v1, uint32_t flags) {
    RPQuad* quad = g_renderer->BorrowQuadRP();
    quad->texture = texture;
    const float us[4] = {u0, u1, u0, u1};
    const float vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) {
        TLVertex& v = quad->quadVertices[i];
        v.x = corners[i].x;
        v.y = corners[i].y;
        v.z = z;
        v.rhw = rhw;
        v.diffuse = colour;
        v.specular = 0xFF000000;
        v.tu = us[i];
        v.tv = vs[i];
    }
    g_renderer->AddRP(quad, flags);
}

}  // namespace

void DrawTexturedQuad(const platform::gpu::Rect& rect, int angle, float rhw, uint32_t colour, CTexture* texture,
                      float u0, float v0, float u1, float v1) {
    if (!g_renderer) return;
    const auto left = static_cast<float>(rect.left), top = static_cast<float>(rect.top);
    const auto right = static_cast<float>(rect.right), bottom = static_cast<float>(rect.bottom);
    Corner corners[4] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
    if (angle != 0) Rotate(corners, (left + right) / 2.0f, (top + bottom) / 2.0f, angle);
    float fu = 1.0f, fv = 1.0f;
    UsedFraction(texture, fu, fv);
    Queue(corners, RhwToZ(rhw), rhw, colour, texture, u0 * fu, v0 * fv, u1 * fu, v1 * fv, RP_BLEND | RP_NOZTEST);
}

void DrawActSprite(int x, int y, const CActRes* act, const CSprRes* spr, int action, int frame, float scale,
                   float angle, uint32_t colour, uint32_t flags) {
    // A null resource draws nothing; DrawFrameOverlays relies on that and passes its lookups on
    // unchecked.
    if (!g_renderer || !act || !spr) return;
    // The fraction is cut off towards zero, so 45.9 turns by 45 and 0.9 leaves the sprite
    // unturned.
    const int degrees = static_cast<int>(angle);
    for (const CActClip& clip : act->GetMotion(action, frame)->clips) {
        if (clip.spriteIndex < 0) continue;
        const CSprImage* image = spr->GetImage(clip.spriteType, clip.spriteIndex);
        if (!image) continue;
        CTexture* texture = nullptr;
        float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
        if (clip.spriteType == CSprRes::kTrueColour) {
            // The image's own texture, framing the picture it holds.
            texture = image->texture;
            if (!texture) continue;
            UsedFraction(texture, u1, v1);
        } else {
            SprCell cell;
            texture = g_renderer->GetSprTexture(image, spr->palette, &cell);
            if (!texture) texture = g_renderer->AddSprTexture(image, spr->palette, &cell);
            if (!texture) continue;
            u0 = cell.u0;
            v0 = cell.v0;
            u1 = cell.u1;
            v1 = cell.v1;
        }
        const float w = static_cast<float>(image->ScreenWidth());
        const float h = static_cast<float>(image->ScreenHeight());
        const float ox = static_cast<float>(clip.x), oy = static_cast<float>(clip.y);
        // The clip offset is the picture's top-left corner relative to the anchor, so scaling
        // keeps the anchor fixed: offset -20 with width 40 spans -20 to 20 at scale 1 and -40 to
        // 40 at scale 2.
        float left = scale * clip.scaleX * ox;
        // Integer corners put every pixel centre on a texel centre: the image
        // is drawn one to one, its full width and height.
        float right = scale * clip.scaleX * (ox + w);
        const float top = scale * clip.scaleY * oy;
        const float bottom = scale * clip.scaleY * (oy + h);
        // Swapping the edges while the texture coordinates stay with their corners mirrors the
        // picture inside the same box.
        if (clip.flags & 1) std::swap(left, right);
        Corner corners[4] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
        // The corners are still relative to the anchor here, so the turn is about (x, y); adding x
        // and y first would swing the sprite about the screen origin.
        if (degrees != 0) Rotate(corners, 0.0f, 0.0f, degrees);
        for (Corner& p : corners) {
            p.x += static_cast<float>(x);
            p.y += static_cast<float>(y);
        }
        Queue(corners, kSpriteZ, kSpriteRhw, colour, texture, u0, v0, u1, v1, flags);
    }
}

}  // namespace tal
