// The sprite drawing of every sprite-drawn object: the shadow, the layers of
// the current frame turned into screen quads with depth, colour and rotation,
// the draw-effect overlays and the textured quads handed to the renderer.
#include "3dlib/CTexture.h"
#include "3dlib/TrigTables.h"
#include "3dlib/renderer/CRenderer.h"
#include "actor/CRenderObject.h"
#include "foundation/SaturatingInt.h"
#include "gamestate/CGameState.h"
#include "resource/CActRes.h"
#include "resource/CPaletteRes.h"
#include "resource/CResMgr.h"
#include "resource/CSprRes.h"
#include "script/CChampionMonsterMgr.h"
#include "world/C3dGround.h"
#include "world/CView.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

// DrawSprite projects the object's feet once, then takes the current motion's clips in order:
// ComputeLayerQuad places the layer, DrawLayerEffects draws copies around it and may change its
// quad, the layer itself follows, and DrawFxOverlays goes last. Sprite and shadow quads alike end
// in MakeSpriteQuad, which fills a primitive borrowed from the renderer. The bits of fxFlags
// choose the effects, and fxTimer and fxTimer2 drive them but are only read here. Quad depths are
// reciprocal (1 / distance), so adding brings a quad nearer and subtracting pushes it back.
int g_monsterViewFlag = 0;

namespace {

float ViewWidth() { return g_renderer ? static_cast<float>(g_renderer->width) : 640.0f; }
float ViewHeight() { return g_renderer ? static_cast<float>(g_renderer->height) : 480.0f; }

uint32_t Argb(uint32_t a, uint32_t rgb) { return a << 24 | (rgb & 0xFFFFFFu); }

// The enlarged copy of a quad: m pixels on every side.
LayerQuad Grown(const LayerQuad& q, float m) {
    LayerQuad c = q;
    // A mirrored quad has left > right, so the signs swap to make it grow rather than shrink: left
    // 50, right 10 and m 2 give 52 and 8.
    const bool mirrored = q.left > q.right;
    c.left += mirrored ? m : -m;
    c.right += mirrored ? -m : m;
    c.top -= m;
    c.bottom += m;
    return c;
}

template <typename T>
T* FetchByName(const std::string& name) {
    // The cast gives null when the resource is of another type, so callers need only one test for
    // both missing and wrong.
    return dynamic_cast<T*>(CResMgr::GetInstance().GetByName(name));
}

// The monster shown in the monster view: one of three, by the day of the month.
int MonsterViewJob() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    static constexpr int kJobs[3] = {1312, 1389, 1272};
    // The day runs from 1 to 31, so the remainder stays within the table: day 14 gives index 2,
    // job 1272.
    return kJobs[local.tm_mday % 3];
}

// A cosine-shaped fall from 1.0 at k = 0 to 0.5; k = 15 gives 0.875. At k = 45 the curve itself
// would reach 0.5, so the cut-off joins without a jump.
float SizeCurve(int k) { return k > 44 ? 0.5f : (GetSin(90 + 4 * k) + 1.0f) * 0.25f + 0.5f; }

}  // namespace

bool CRenderObject::GetWorldPosition(float out[3]) const {
    std::copy(pos, pos + 3, out);
    return true;
}

float CRenderObject::ViewScale() {
    tal::WorldHost* mode = tal::GetWorldHost();
    const CView* view = mode ? mode->GetView() : nullptr;
    // A nearer camera gives a larger factor: distance 200 gives 2. Without a usable view, a
    // distance of 300 is assumed, which also keeps the division away from zero.
    return view && view->distance > 0.0f ? 400.0f / view->distance : 400.0f / 300.0f;
}

// The two flags multiply when both are set: 0x10 shrinks the scale towards half, and 0x400 grows
// it along the same curve from 1.0 to 1.5.
float CRenderObject::ScaleBySizeKind(float scale) const {
    if (fxFlags & 0x10) scale *= SizeCurve(sizeKind);
    if (fxFlags & 0x400) scale *= sizeKind2 > 44 ? 1.5f : 1.5f - (GetSin(90 + 4 * sizeKind2) + 1.0f) * 0.25f;
    return scale;
}

// One full turn over timer values 0 to 36, slow at both ends: 9 gives 52 degrees, 18 gives 180.
// The final 360 becomes 0 so that MakeSpriteQuad takes its unrotated path.
int CRenderObject::SpinRotation() const {
    if (fxTimer > 36) return 0;
    const int r = static_cast<int>(180.0f - GetCos(5 * fxTimer) * 180.0f);
    return r == 360 ? 0 : r;
}

// Moves the point round a circle in step with SpinRotation. Subtracting the radius makes angle 0
// leave the point where it was; at 180 degrees y has grown by twice the radius, 80 in mode 1.
void CRenderObject::SpinOffset(int mode, float x, float y, float& outX, float& outY) const {
    outX = x;
    outY = y;
    if (mode < 1) return;
    const float radius = mode == 1 ? 40.0f : 10.0f;
    const int i = SpinRotation();
    outX = x + GetSin(i) * radius;
    outY = y - (GetCos(i) * radius - radius);
}

// Each call advances the bob, so calling it twice in a frame doubles the speed. The level moves
// one unit towards its goal whenever the angle reaches a multiple of 30, while the sine adds up to
// 4 either way. With ViewScale 1, level 20 and angle 90 the result is 24; negative results become
// 0.
int CRenderObject::BobOffset() {
    bobAngle = (bobAngle + 2) % 360;
    const bool rising = state == 0 || state == 1 || (fxFlags & 0x40000);
    const int goal = state == 6 ? 100 : rising ? 20 : 0;
    if (bobAngle % 30 == 0) {
        if (bobLevel < goal) ++bobLevel;
        else if (bobLevel > goal) --bobLevel;
    }
    const int v = static_cast<int>(ViewScale() * static_cast<float>(static_cast<int>(GetSin(bobAngle) * 4.0f + bobLevel)));
    return std::max(v, 0);
}

void CRenderObject::UnionRect(ScreenBox& box, const LayerQuad& quad) {
    // Both sides enter the minimum and the maximum because a mirrored quad has them swapped.
    box.left = std::min({box.left, quad.left, quad.right});
    box.right = std::max({box.right, quad.left, quad.right});
    box.top = std::min(box.top, quad.top);
    box.bottom = std::max(box.bottom, quad.bottom);
}

// The named palette wins only when paletteId is non-zero and the resource is found; otherwise the
// sprite's own palette is used, or null without a sprite.
const void* CRenderObject::LayerPalette(const CSprRes* sprite) const {
    if (paletteId != 0 && !paletteName.empty())
        if (const auto* pal = FetchByName<CPaletteRes>(paletteName)) return pal->converted;
    return sprite ? sprite->palette : nullptr;
}

// Returns false for a layer wholly off the screen, and then quad is only partly filled and rect is
// untouched. Clip offsets scale around the feet: with footX 100, x -10, width 20 and xScale 2,
// left is 80 and right 121. When mirrored, left is 120 and right 81.
bool CRenderObject::ComputeLayerQuad(const LayerPlacement& at, const CActClip& clip, const CSprImage& image,
                                     LayerQuad& quad, ScreenRect& rect) {
    const float yScale = clip.scaleY * at.scale * zoom;
    const float xScale = clip.scaleX * at.scale * zoom;
    const float w = static_cast<float>(image.ScreenWidth()), h = static_cast<float>(image.ScreenHeight());
    const float cx = static_cast<float>(clip.x) + at.extraX, cy = static_cast<float>(clip.y) + at.extraY;
    quad.top = cy * yScale + at.footY;
    quad.bottom = (cy + h) * yScale + at.footY + 1.0f;
    if (clip.flags & 1) {
        quad.left = (cx + w) * xScale + at.footX;
        quad.right = cx * xScale + at.footX + 1.0f;
    } else {
        quad.left = cx * xScale + at.footX;
        quad.right = (cx + w) * xScale + at.footX + 1.0f;
    }
    const float lo = std::min(quad.left, quad.right), hi = std::max(quad.left, quad.right);
    // The test uses the position before the lift, the squash and xShift, so those moves do not
    // affect whether the layer is drawn.
    if (quad.top >= ViewHeight() || quad.bottom <= 0.0f || lo >= ViewWidth() || hi <= 0.0f) return false;
    const int t = fxTimer;
    if (fxFlags & 0x80) {
        // A hop as a share of the layer's height: it rises to 0.3 at timer 18, holds to 20, then
        // drops to 0 by 23. A layer 100 high is lifted 30 at its peak.
        const float a = t <= 18 ? GetSin(5 * t) * 0.3f : t <= 20 ? 0.3f : t <= 23 ? (23 - t) * 0.1f : 0.0f;
        const float up = (quad.bottom - quad.top) * a;
        quad.top -= up;
        quad.bottom -= up;
    }
    if (fxFlags & 0x20) {
        // Squashes the layer towards its bottom edge, which stays put. At timer 3 a layer 100 high
        // is 40 high; up to 33 it flickers between 35 and 40, then returns to full height.
        const float f = t <= 3 ? (100 - 20 * t) * 0.01f : t <= 33 ? 0.4f - (std::rand() % 6) * 0.01f : 1.0f;
        quad.top += (quad.bottom - quad.top) * (1.0f - f);
    }
    const float u = SpriteDepthBias;
    if (fixedDepth) {
        // Fixed depth ignores the distance from the camera: only the layer index and depthBias
        // separate such quads, and both edges share one value.
        quad.topDepth = quad.bottomDepth =
            static_cast<float>(at.layerIndex) * u + 0.1f - 20.0f * u + static_cast<float>(depthBias) * u;
    } else {
        // A higher order index adds a larger multiple of the bias, which keeps layers lying in the
        // same plane from tying. screenScale must already be set for this object, as DrawSprite
        // does before its loop.
        const float b = static_cast<float>(depthBias + at.orderIndex + 3);
        const float add = b * u + screenScale * SpriteDepthBiasFlat;
        // Tilts the quad in depth by finding a distance for each edge from its height relative to
        // the feet. An upright edge 50 pixels above feet at distance 100 gets 97, hence 1/97 plus
        // the bias. The zero test guards the division.
        auto edge = [&](float y) {
            const float dy = y - at.footY;
            float d;
            if (flatDepth)
                d = at.footDepth - dy * SpriteDepthSlopeInv;
            else if (at.upright)
                d = at.footDepth + dy * 0.06f;
            else
                d = at.footDepth + dy * SpriteDepthSlope;
            return (d != 0.0f ? 1.0f / d : 0.0f) + add;
        };
        quad.topDepth = edge(quad.top);
        quad.bottomDepth = edge(quad.bottom);
    }
    quad.left += at.xShift;
    quad.right += at.xShift;
    auto whole = [](float v) { return tal::SaturatingInt(v, 1.0e9f); };
    rect = {whole(quad.left), whole(quad.top), whole(quad.right), whole(quad.bottom)};
    // The override replaces the whole colour, alpha included; neither the clip colour, the object
    // colour nor the ground light is applied.
    if (useOverrideColor && overrideColor != kNoOverrideColor) {
        quad.colour = overrideColor;
    } else {
        float light[3] = {1.0f, 1.0f, 1.0f};
        CWorld* world = groundLit ? tal::CurrentWorld() : nullptr;
        // The light factors stay at 1, and so change nothing, unless the object is ground-lit, the
        // ground has a light grid and the renderer's option is on.
        if (world && world->ground && world->ground->HasLightGrid() && g_renderer && g_renderer->lightmapOption) {
            int cx2 = 0, cy2 = 0;
            world->WorldToCell(pos[0], pos[2], cx2, cy2);
            world->ground->GetLightGridColour(cx2, cy2, light[0], light[1], light[2]);
        }
        auto channel = [](uint8_t a, uint8_t b, float l) {
            // Clip colour 200, object colour 128 and light 0.5 give 50. The clamp matters because
            // light above 1 could otherwise spill into the neighbouring channel when the bytes are
            // packed.
            return static_cast<uint32_t>(std::clamp(static_cast<float>(a) * b * l / 255.0f, 0.0f, 255.0f));
        };
        const uint32_t alpha = clip.colour[3] * colorA / 255u;
        quad.colour = alpha << 24 | channel(clip.colour[0], colorR, light[0]) << 16 |
                      channel(clip.colour[1], colorG, light[1]) << 8 | channel(clip.colour[2], colorB, light[2]);
    }
    quad.rotation = clip.angle + rotationOffset;
    // The spin replaces the clip's angle instead of adding to it, so the layer stands unrotated
    // once SpinRotation has run out.
    if (fxFlags & 0x40) quad.rotation = SpinRotation();
    quad.image = &image;
    return true;
}

void CRenderObject::DrawAfterImages(const LayerQuad& quad, const void* palette, float factor, int bob) {
    if (!(fxFlags & 0x1000)) return;
    const int t = fxTimer;
    // The four copies drift outwards with time and quad height: view scale 1, height 100, timer 10
    // and factor 4 give 50 pixels at alpha 100.
    const float e = ViewScale() * static_cast<float>(t) * ((quad.bottom - quad.top) * 0.05f) * factor / 4.0f;
    // Clamped before the conversion to unsigned, since a negative alpha would wrap; the copies are
    // fully faded from timer 30 on.
    const uint32_t alpha = static_cast<uint32_t>(std::max(0, 150 - 5 * t));
    const float shifts[4][2] = {{e, 0.0f}, {-e, 0.0f}, {0.0f, e}, {0.0f, -e}};
    for (const auto& s : shifts) {
        LayerQuad c = quad;
        c.left += s[0];
        c.right += s[0];
        c.top += s[1] - static_cast<float>(bob);
        c.bottom += s[1] - static_cast<float>(bob);
        c.colour = Argb(alpha, quad.colour);
        c.topDepth += 0.1f;
        c.bottomDepth += 0.1f;
        DrawSpriteBillboard(c, palette, 0x201, 0.0f, 0.0f);
    }
}

void CRenderObject::DrawRings(LayerQuad& quad, const void* palette, uint32_t baseFlags) {
    if (!(fxFlags & 0x200)) return;
    // The phase advances once per call, so an object with several drawn layers steps it several
    // times a frame.
    ringPhase = static_cast<uint8_t>((ringPhase + 1) % 200);
    for (int offset : {5, 10, 15, 20}) {
        // The four rings keep 5 units apart and wrap at 20. At phase 120, offset 5 gives about 17
        // with alpha near 15, while offset 10 wraps to about 2 with alpha near 90.
        float g = ringPhase * 0.1f + static_cast<float>(offset);
        if (g >= 20.0f) g -= 20.0f;
        const float grow = ViewScale() * g;
        LayerQuad c = Grown(quad, grow);
        c.colour = Argb(static_cast<uint32_t>(std::clamp(100.0f - 5.0f * g, 0.0f, 255.0f)), quad.colour);
        // Larger rings lie farther back, so the layer stays in front of them.
        c.topDepth -= grow * 0.000005f + 0.00001f;
        c.bottomDepth -= grow * 0.000005f + 0.00001f;
        if (baseFlags != kSpriteBlendAdditive) DrawSpriteBillboard(c, palette, kSpriteBlendAdditive, 0.0f, 0.0f);
    }
    // Changes the caller's quad: the layer itself is then drawn white at alpha 150, while the
    // rings above were copied with the earlier colour.
    quad.colour = 0x96FFFFFFu;
}

// The edges move independently, by up to 10 scaled pixels each, so the quad changes size as well
// as place.
void CRenderObject::ShakeQuad(LayerQuad& quad) {
    if (!(fxFlags & 0x2000)) return;
    const float v = ViewScale();
    quad.left += v * static_cast<float>(std::rand() % 21 - 10);
    quad.right += v * static_cast<float>(std::rand() % 21 - 10);
    quad.top += v * static_cast<float>(std::rand() % 21 - 10);
    quad.bottom += v * static_cast<float>(std::rand() % 21 - 10);
}

// Draws the copies that surround a layer, alters quad for the caller's own draw, and returns the
// blend flags to use for it. The flags come from the colour on entry; the colour changes made
// further down do not alter them.
uint32_t CRenderObject::DrawLayerEffects(LayerQuad& quad, const CActClip& clip, const void* palette) {
    uint32_t flags = kSpriteBlendOpaque;
    if ((quad.colour >> 24) < 255) flags = kSpriteBlendTranslucent;
    if (fxFlags & 0x1) flags = kSpriteBlendAdditive;
    const float v = ViewScale();
    const int t = fxTimer;
    if (fxFlags & 0x8) {
        // The sine is zero at both 0 and 180, so the restart shows no jump. The margin swings
        // between 5 and 6.5 scaled pixels.
        pulsePhase = static_cast<uint8_t>(pulsePhase >= 180 ? 0 : pulsePhase + 1);
        const float r = v * (GetSin(pulsePhase) * 1.5f + 5.0f);
        LayerQuad c = Grown(quad, r);
        c.topDepth -= 0.00005f;
        c.bottomDepth -= 0.00005f;
        DrawSpriteBillboard(c, palette, kSpriteBlendAdditive, 0.0f, 0.0f);
    }
    if (fxFlags & 0x800) {
        for (int f = 1; f <= 10; ++f) {
            const float m = 3.0f * static_cast<float>(f) * v;
            // Copies appear from the inside out: the first becomes visible at timer 56 and the
            // tenth at 101. Timer 100 gives the fourth alpha 30. Past 130 the other formula fades
            // them, outer ones first.
            const int a = std::clamp(t > 130 ? 245 - 10 * f - t : t - 5 * f - 50, 0, 200);
            LayerQuad c = Grown(quad, m);
            c.colour = Argb(static_cast<uint32_t>(a), 0xFFFFFF);
            c.topDepth += m * 0.000005f + 0.00001f;
            c.bottomDepth += m * 0.000005f + 0.00001f;
            DrawSpriteBillboard(c, palette, kSpriteBlendAdditive, 0.0f, 0.0f);
        }
    }
    if (fxFlags & (0x80000 | 0x2)) {
        for (int h = 1; h <= 2; ++h) {
            LayerQuad c = Grown(quad, static_cast<float>(h) * v);
            // When both bits are set, the colour of 0x2 wins.
            c.colour = Argb(glowAlpha, (fxFlags & 0x2) ? 0x3737FF : 0x059B05);
            c.topDepth += h * 0.000005f + 0.00001f;
            c.bottomDepth += h * 0.000005f + 0.00001f;
            DrawSpriteBillboard(c, palette, kSpriteBlendAdditive, 0.0f, 0.0f);
        }
    }
    // The order matters: after-images must copy the quad before DrawRings turns it white, and both
    // must copy it before the shake, so only the layer and its overlays tremble.
    DrawAfterImages(quad, palette, 4.0f, 0);
    DrawRings(quad, palette, flags);
    ShakeQuad(quad);
    if (fxFlags & 0x100000) {
        // Starts again from the clip's angle, so this tilt overrides any spin. A clip angle of 250
        // without offset becomes 310 and is stored as -50.
        int r = clip.angle + rotationOffset + 60;
        if (r >= 300 && r <= 32707) r -= 360;
        quad.rotation = r;
    }
    // Comes last so that it also replaces the white left by DrawRings; alpha becomes 100.
    if (fxFlags & 0x2) quad.colour = 0x643737FFu;
    return flags;
}

// Fades a colour in, holds it and fades it out by fxTimer2, with alpha in the top byte: 15 per
// step up to 150, then 160 up to step 20. After that the unsigned subtraction wraps to 255 - 5d,
// giving 150 at 21 and 5 at 50. The colour bytes must each lie within 0 to 255, or they would run
// into each other.
void CRenderObject::DrawTintQuads(const LayerQuad& quad, const void* palette, int red, int green, int blue) {
    const uint32_t d = fxTimer2;
    if (d > 50) return;
    const uint32_t rgb = static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 | static_cast<uint32_t>(blue);
    uint32_t colour;
    if (d <= 10)
        colour = rgb + d * 0x0F000000u;
    else if (d <= 20)
        colour = rgb | 0xA0000000u;
    else
        colour = rgb - d * 0x05000000u - 0x01000000u;
    LayerQuad c = quad;
    c.colour = colour;
    DrawSpriteBillboard(c, palette, kSpriteBlendAdditive, 0.0f, 0.0f);
    // The second additive draw doubles the strength of the tint.
    DrawSpriteBillboard(c, palette, kSpriteBlendAdditive, 0.0f, 0.0f);
}

void CRenderObject::DrawFxOverlays(const LayerQuad& quad, const void* palette) {
    if (fxFlags & 0x100) {
        const uint32_t t = fxTimer;
        if (t <= 11) {
            LayerQuad c = quad;
            // Alpha climbs by 50 a step to 250, stays at 255 for steps 6 to 8, then wraps through
            // 175, 95 and 15 at steps 9, 10 and 11. Step 12 would wrap to a bright value again,
            // hence the limit above.
            c.colour = t <= 5 ? (50u * t) << 24 | 0xFFFFFFu : t <= 8 ? 0xFFFFFFFFu : 0x7FFFFFFFu - (t % 16) * 0x50000000u;
            DrawSpriteBillboard(c, palette, kSpriteBlendAdditive, 0.0f, 0.0f);
        }
    }
    if (fxFlags & 0x4000) DrawTintQuads(quad, palette, 5, 5, 255);
    if (fxFlags & 0x40000) DrawTintQuads(quad, palette, 255, 5, 5);
}

void CRenderObject::DrawSpriteBillboard(const LayerQuad& quad, const void* palette, uint32_t flags, float extraX,
                                        float extraY) {
    // The object's renderFlags join only for the renderer's queue; MakeSpriteQuad chooses its
    // blend from the plain flags.
    if (RPQuad* rp = MakeSpriteQuad(quad, palette, flags, extraX, extraY))
        g_renderer->AddRP(rp, flags | static_cast<uint32_t>(renderFlags));
}

// Gives null without a renderer, an image or a texture, and borrows the primitive only after those
// checks. extraX and extraY count only for rotated quads.
RPQuad* CRenderObject::MakeSpriteQuad(const LayerQuad& quad, const void* palette, uint32_t flags, float extraX,
                                      float extraY) {
    CRenderer* renderer = g_renderer;
    const CSprImage* image = quad.image;
    if (!renderer || !image) return nullptr;
    CTexture* texture = nullptr;
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    if (image->texture) {
        texture = image->texture;
        // Only the used part of the texture is mapped: 24 used of 32 gives 0.75.
        u1 = texture->width ? static_cast<float>(texture->usedWidth) / static_cast<float>(texture->width) : 1.0f;
        v1 = texture->height ? static_cast<float>(texture->usedHeight) / static_cast<float>(texture->height) : 1.0f;
    } else {
        SprCell cell;
        // The texture is looked up by image and palette together and added on a miss; cell
        // receives its part of the shared texture.
        texture = renderer->GetSprTexture(image, palette, &cell);
        if (!texture) texture = renderer->AddSprTexture(image, palette, &cell);
        if (!texture) return nullptr;
        u0 = cell.u0;
        v0 = cell.v0;
        u1 = cell.u1;
        v1 = cell.v1;
        if (palette && *static_cast<const uint32_t*>(palette) == 55163u) u1 -= 0.002f;
    }
    const float zTop = RhwToZ(quad.topDepth), zBottom = RhwToZ(quad.bottomDepth);
    RPQuad* rp = renderer->BorrowQuadRP();
    TLVertex* v = rp->quadVertices;
    // Corners in strip order: top left, top right, bottom left, bottom right.
    if (quad.rotation == 0) {
        v[0].x = quad.left + 0.5f, v[0].y = quad.top + 0.5f;
        v[1].x = quad.right + 0.5f, v[1].y = quad.top + 0.5f;
        v[2].x = quad.left + 0.5f, v[2].y = quad.bottom + 0.5f;
        v[3].x = quad.right + 0.5f, v[3].y = quad.bottom + 0.5f;
    } else {
        const float c = GetCos(quad.rotation), s = GetSin(quad.rotation);
        // The half width is negative for a mirrored quad, which keeps the picture flipped while it
        // turns. Positive angles turn clockwise on the screen: at 90 degrees, a corner at (-10,
        // -20) from the centre moves to (20, -10).
        const float hw = (quad.right - quad.left) / 2.0f, hh = (quad.bottom - quad.top) / 2.0f;
        const float mx = (quad.left + quad.right) / 2.0f + extraX, my = (quad.top + quad.bottom) / 2.0f + extraY;
        const float corners[4][2] = {{-hw, -hh}, {hw, -hh}, {-hw, hh}, {hw, hh}};
        for (int i = 0; i < 4; ++i) {
            v[i].x = mx + corners[i][0] * c - corners[i][1] * s + 0.5f;
            v[i].y = my + corners[i][0] * s + corners[i][1] * c + 0.5f;
        }
    }
    const float us[4] = {u0, u1, u0, u1}, vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) {
        const bool top = i < 2;
        v[i].z = top ? zTop : zBottom;
        v[i].rhw = top ? quad.topDepth : quad.bottomDepth;
        v[i].diffuse = quad.colour;
        v[i].specular = 0xFF000000u;
        v[i].tu = us[i];
        v[i].tv = vs[i];
    }
    rp->vertices = v;
    rp->vertexCount = 4;
    rp->indices = nullptr;
    rp->indexCount = 0;
    rp->texture = texture;
    rp->primitiveType = 5;
    rp->stageMode = 0;
    rp->srcBlend = 5;
    // Only the exact additive flag selects 2; opaque and translucent draws share 6.
    rp->destBlend = flags == kSpriteBlendAdditive ? 2 : 6;
    rp->alphaTestPass = 1;
    return rp;
}

void CRenderObject::DrawSpriteBillboardMirrored(const LayerQuad& quad, const void* palette, uint32_t flags,
                                                float footX, float footY) {
    LayerQuad c = quad;
    c.rotation = 180;
    // Half a turn about the quad's centre plus this shift reflects it through the feet: with footX
    // 100, left 80 and right 110, the centre moves from 95 to 105. Any rotation the quad had is
    // replaced.
    DrawSpriteBillboard(c, palette, flags, 2.0f * footX - c.right - c.left, 2.0f * footY - c.bottom - c.top);
}

void CRenderObject::UpdateScreenPos(const Matrix& view) {
    if (!g_renderer) return;
    float x = 0.0f, y = 0.0f, rhw = 0.0f;
    g_renderer->ProjectPoint(pos, view, &x, &y, &rhw);
    SetScreenPos(x, y);
}

void CRenderObject::DrawSprite(const Matrix& view, bool monsterFlag) {
    CRenderer* renderer = g_renderer;
    if (!renderer) return;
    CActRes* act = actRes;
    CSprRes* spr = sprRes;
    if (g_monsterViewFlag && monsterFlag) {
        const char* name = GetGameState().GetJobName(MonsterViewJob(), -1);
        const std::string base = std::string("\xb8\xf3\xbd\xba\xc5\xcd\\") + (name ? name : "");
        // Each resource is replaced only if found, and only in the local pointers, so the object
        // keeps its own.
        if (auto* a = FetchByName<CActRes>(base + ".act")) act = a;
        if (auto* s = FetchByName<CSprRes>(base + ".spr")) spr = s;
    }
    float footX = 0.0f, footY = 0.0f, rhw = 0.0f;
    renderer->ProjectPoint(pos, view, &footX, &footY, &rhw);
    // Written as a negated comparison so that NaN is rejected too. The object still gets a screen
    // position and counts as drawn.
    if (!act || !spr || !(rhw > 0.0f)) {
        SetScreenPos(footX, footY);
        drawnThisFrame = 1;
        return;
    }
    float s = renderer->ProjectSize(rhw);
    // Applied before screenScale is derived, so a champion's size also affects the depth bias and
    // the sideways offset. The size effects of ScaleBySizeKind reach only the layer scale.
    if (const CChampionMonsterMgr* champions = CChampionMonsterMgr::GetInstance(); champions && champions->HasEntry(classId))
        s *= champions->GetScale(classId);
    screenScale = SpriteScaleReference > 0.0f ? s / SpriteScaleReference : s;
    LayerPlacement at;
    at.scale = ScaleBySizeKind(s);
    at.footX = footX;
    at.footY = footY;
    at.footDepth = 1.0f / rhw;
    at.xShift = screenScale * (renderer->GetWidthRatio() * static_cast<float>(offsetX) * zoom);
    const void* palette = LayerPalette(spr);
    // The box starts inside out, so the first quad joined to it sets its real edges.
    ScreenBox box{ViewWidth(), ViewHeight(), 0.0f, 0.0f, rhw};
    bool any = false;
    const CActMotion* motion = act->GetMotion(curAction, curMotion);
    const bool mirroredScreen = CGameState::IsGlobalMode2();
    for (size_t i = 0; i < motion->clips.size(); ++i) {
        const CActClip& clip = motion->clips[i];
        // An empty layer is skipped but still uses up its index, so the depth order of the others
        // does not shift.
        if (clip.spriteIndex == -1) continue;
        const CSprImage* image = spr->GetImage(clip.spriteType, clip.spriteIndex);
        if (!image) continue;
        at.layerIndex = at.orderIndex = static_cast<int>(i);
        LayerQuad quad;
        ScreenRect rect;
        if (!ComputeLayerQuad(at, clip, *image, quad, rect)) continue;
        any = true;
        // Joined before the effects run, so shaking and enlarged copies leave the pick box alone.
        if (pickable) UnionRect(box, quad);
        const uint32_t flags = DrawLayerEffects(quad, clip, palette);
        if (classId == 565) {
            quad.topDepth -= 3e-7f;
            quad.bottomDepth -= 3e-7f;
        }
        if (mirroredScreen)
            DrawSpriteBillboardMirrored(quad, palette, flags, footX, footY);
        else
            DrawSpriteBillboard(quad, palette, flags, 0.0f, 0.0f);
        DrawFxOverlays(quad, palette);
    }
    if (any)
        AddToPickTree(box, footX, footY);
    else
        SetScreenPos(footX, footY);
    drawnThisFrame = 1;
}

void CRenderObject::DrawShadow(const Matrix& view, float zoomFactor) {
    CRenderer* renderer = g_renderer;
    if (!renderer || classId == 565 || !drawShadow || shadowZoom == 0.0f || zoomFactor == 0.0f) return;
    auto* act = dynamic_cast<CActRes*>(CResMgr::GetInstance().Get("shadow.act"));
    auto* spr = dynamic_cast<CSprRes*>(CResMgr::GetInstance().Get("shadow.spr"));
    if (!act || !spr) return;
    const CActClip& clip = *act->GetMotion(0, 0)->GetClip(0);
    const CSprImage* image = spr->GetImage(clip.spriteType, clip.spriteIndex);
    if (!image) return;
    CWorld* world = tal::CurrentWorld();
    // The shadow takes the ground's height under the object, so it stays on the ground when the
    // object is above it; without a world the object's own height serves.
    const float foot[3] = {pos[0], world ? world->GetHeight(pos[0], pos[2]) : pos[1], pos[2]};
    float footX = 0.0f, footY = 0.0f, rhw = 0.0f;
    renderer->ProjectPoint(foot, view, &footX, &footY, &rhw);
    if (!(rhw > 0.0f)) return;
    const float scale = renderer->ProjectSize(rhw) * shadowZoom * zoomFactor;
    const float w = static_cast<float>(image->ScreenWidth()) * clip.scaleX * scale;
    const float h = static_cast<float>(image->ScreenHeight()) * clip.scaleY * scale;
    LayerQuad quad;
    quad.top = static_cast<float>(clip.y) * clip.scaleY * scale + footY;
    quad.bottom = quad.top + h + 1.0f;
    quad.left = static_cast<float>(clip.x) * clip.scaleX * scale + footX;
    quad.right = quad.left + w + 1.0f;
    if (quad.top >= ViewHeight() || quad.bottom <= 0.0f || quad.left >= ViewWidth() || quad.right <= 0.0f) return;
    quad.left += static_cast<float>(offsetX);
    quad.right += static_cast<float>(offsetX);
    // The clip's colour is used as it is; the object's tint and the ground light do not touch the
    // shadow.
    quad.colour = static_cast<uint32_t>(clip.colour[3]) << 24 | static_cast<uint32_t>(clip.colour[0]) << 16 |
                  static_cast<uint32_t>(clip.colour[1]) << 8 | clip.colour[2];
    const float d = 1.0f / rhw;
    // The same slope as flatDepth, so the shadow lies along the ground, with a small bias towards
    // the camera.
    auto depth = [&](float y) {
        const float v = d - (y - footY) * SpriteDepthSlopeInv;
        return (v != 0.0f ? 1.0f / v : 0.0f) + 0.00001f;
    };
    quad.topDepth = depth(quad.top);
    quad.bottomDepth = depth(quad.bottom);
    quad.rotation = clip.angle;
    quad.image = image;
    if (CGameState::IsGlobalMode2())
        DrawSpriteBillboardMirrored(quad, spr->palette, kSpriteBlendOpaque, footX, footY);
    else
        DrawSpriteBillboard(quad, spr->palette, kSpriteBlendOpaque, 0.0f, 0.0f);
}
