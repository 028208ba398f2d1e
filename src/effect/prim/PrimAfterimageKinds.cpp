// Kinds that draw the primitive's own sprite rather than textured quads:
// ghosts spreading from the owner with a glow around each (167), a trail of
// three wandering green copies (152), a tinted trail (153) and the sprite
// standing on the ground at its owner (168). The trails are the segments that
// each tick pushes; every clip of the current frame becomes a screen quad.
#include "3dlib/TrigTables.h"
#include "3dlib/renderer/CRenderer.h"
#include "actor/CGameActor.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "effect/prim/PrimBandMath.h"
#include "effect/prim/PrimKindFamilies.h"
#include "effect/prim/PrimKindTable.h"
#include "effect/prim/PrimRandom.h"
#include "effect/prim/PrimSpriteTrailKinds.h"
#include "resource/CActRes.h"
#include "resource/CSprImage.h"
#include "resource/CSprRes.h"
#include "world/CView.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

// Render-list selectors of the sprite quads.
constexpr uint32_t kAfterimageAdditive = 5;
constexpr uint32_t kAfterimageOpaque = 0x101;
// Motion flag: colours by the band's colour mode instead of the segment's.
constexpr uint32_t kAfterimageColourByMode = 0x200;

uint32_t AfterimageArgb(int alpha, int red, int green, int blue) {
    return static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24 | static_cast<uint32_t>(red & 0xFF) << 16 |
           static_cast<uint32_t>(green & 0xFF) << 8 | static_cast<uint32_t>(blue & 0xFF);
}

// The primitive's alpha as the colour byte takes it.
int AfterimageAlpha(const CEffectPrim& prim) { return std::clamp(PrimToInt(prim.alpha), 0, 255); }

// Rotation of a clip turned further by the primitive's spin, in 0..359 whatever the values.
int32_t AfterimageRotation(const CActClip& clip, float spin) {
    return static_cast<int32_t>((int64_t{clip.angle} + PrimToInt(spin)) % 360);
}

// Where a point lands on the screen: its pixel, its depth in view space and
// the pixels per sprite pixel there.
struct AfterimageAnchor {
    float x = 0.0f, y = 0.0f;
    float depth = 0.0f;
    float size = 0.0f;
};

// False behind the camera.
bool AfterimageProject(const CRenderer& renderer, const Matrix& view, const Vector3& at, AfterimageAnchor& out) {
    const float p[3] = {at.x, at.y, at.z};
    float rhw = 0.0f;
    renderer.ProjectPoint(p, view, &out.x, &out.y, &rhw);
    if (!(rhw > 0.0f)) return false;
    out.depth = 1.0f / rhw;
    out.size = renderer.ProjectSize(rhw);
    return true;
}

// The clip's screen rectangle at scale s; false when it lies wholly off the screen.
bool AfterimageClipRect(const CRenderer& renderer, const AfterimageAnchor& at, float s, const CActClip& clip,
                        const CSprImage& image, LayerQuad& quad) {
    const float kx = s * clip.scaleX * at.size, ky = s * clip.scaleY * at.size;
    quad.top = static_cast<float>(clip.y) * ky + at.y;
    quad.bottom = static_cast<float>(clip.y + image.ScreenHeight()) * ky + at.y;
    quad.left = static_cast<float>(clip.x) * kx + at.x;
    quad.right = static_cast<float>(clip.x + image.ScreenWidth()) * kx + at.x;
    if (clip.flags & 1) std::swap(quad.left, quad.right);
    quad.image = &image;
    const float lo = std::min(quad.left, quad.right), hi = std::max(quad.left, quad.right);
    // Comparisons false for NaN keep a broken rectangle off the screen too.
    return quad.top < static_cast<float>(renderer.height) && quad.bottom > 0.0f &&
           lo < static_cast<float>(renderer.width) && hi > 0.0f;
}

// The reciprocal depths of the top and bottom edges, the sprite leaning back
// with its height on the screen.
void AfterimageEdgeDepths(LayerQuad& quad, const AfterimageAnchor& at, float bias) {
    quad.topDepth = 1.0f / ((quad.top - at.y) * SpriteDepthSlope + at.depth) + bias;
    quad.bottomDepth = 1.0f / ((quad.bottom - at.y) * SpriteDepthSlope + at.depth) + bias;
}

// The rectangle m pixels larger on every side (a mirrored one keeps its order).
LayerQuad AfterimageGrown(const LayerQuad& quad, float m) {
    LayerQuad grown = quad;
    const bool mirrored = quad.left > quad.right;
    grown.left += mirrored ? m : -m;
    grown.right += mirrored ? -m : m;
    grown.top -= m;
    grown.bottom += m;
    return grown;
}

LayerQuad AfterimageShifted(LayerQuad quad, float dx, float dy) {
    quad.left += dx;
    quad.right += dx;
    quad.top += dy;
    quad.bottom += dy;
    return quad;
}

void AfterimageDraw(CEffectPrim& prim, LayerQuad quad, const CSprRes& sprite, uint32_t colour, uint32_t flags) {
    quad.colour = colour;
    prim.DrawSpriteBillboard(quad, sprite.palette, flags, 0.0f, 0.0f);
}

// Calls draw(segment, anchor, clip, rectangle) for every visible clip of the
// current frame at every segment, offset by shift.
template <typename Draw>
void AfterimageEachClip(CEffectPrim& prim, const Matrix& view, const Vector3& shift, Draw draw) {
    CRenderer* renderer = g_renderer;
    const CActRes* act = prim.GetActRes();
    const CSprRes* sprite = prim.GetSprRes();
    if (!renderer || !act || !sprite) return;
    const CActMotion* motion = act->GetMotion(prim.curAction, prim.curMotion);
    const int segments = std::clamp(prim.segmentCount, 1, CEffectPrim::kSegmentCount);
    for (int n = 0; n < segments; ++n) {
        const PrimSegment& segment = prim.segments[n];
        AfterimageAnchor at;
        if (!AfterimageProject(*renderer, view, segment.pos + shift, at)) continue;
        for (const CActClip& clip : motion->clips) {
            if (clip.spriteIndex == -1) continue;
            const CSprImage* image = sprite->GetImage(clip.spriteType, clip.spriteIndex);
            if (!image) continue;
            LayerQuad quad;
            if (!AfterimageClipRect(*renderer, at, segment.scale, clip, *image, quad)) continue;
            quad.rotation = AfterimageRotation(clip, prim.spin);
            draw(segment, at, clip, quad, *sprite);
        }
    }
}

// Every band whose enabled byte is set, while the primitive shows at all.
template <typename Each>
void AfterimageEachShowingBand(CEffectPrim& prim, Each each) {
    for (RingBand& band : prim.bands) {
        if (!(prim.alpha > 0.0f)) return;
        if (band.enabled > 0) each(band);
    }
}

// ---- Kind 167: spreading ghosts -------------------------------------------------------

bool ProcessSpreadingGhosts(CEffectPrim& prim) {
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1) continue;
        const float speed = band.heights[0];
        band.points[0] += Vector3{GetCos(band.startAngle) * speed, 0.0f, GetSin(band.startAngle) * speed};
    }
    return StepSpriteFlyer(prim);
}

struct GhostColours {
    uint32_t core, glow;
};

GhostColours GhostColoursOf(const CEffectPrim& prim, const RingBand& band, const PrimSegment& segment,
                            const CActClip& clip) {
    if (prim.motionFlags & kAfterimageColourByMode) {
        const int a = clip.colour[3];
        const int core = static_cast<int>(0.85f * static_cast<float>(a));
        const int glow = static_cast<int>(0.5f * static_cast<float>(a));
        if (band.reached[0] == 0)
            return {AfterimageArgb(core, clip.colour[0], clip.colour[1], clip.colour[2]),
                    AfterimageArgb(glow, clip.colour[0], 55, 55)};
        if (band.reached[0] == 1) return {AfterimageArgb(core, 55, 55, 255), AfterimageArgb(glow, 55, 55, 255)};
        // Other modes have no colour of their own: the segment's.
    }
    return {segment.packed, segment.packed};
}

void RenderSpreadingGhosts(CEffectPrim& prim, const Matrix& view) {
    // Every band draws its ghost, whether the launcher enabled it or not.
    for (const RingBand& band : prim.bands) {
        AfterimageEachClip(prim, view, band.points[0],
                           [&](const PrimSegment& segment, const AfterimageAnchor& at, const CActClip& clip,
                               LayerQuad quad, const CSprRes& sprite) {
                               const GhostColours colours = GhostColoursOf(prim, band, segment, clip);
                               AfterimageEdgeDepths(quad, at, 0.0001f);
                               AfterimageDraw(prim, quad, sprite, colours.core, kAfterimageAdditive);
                               LayerQuad glow = AfterimageGrown(quad, 4.0f);
                               AfterimageEdgeDepths(glow, at, 0.0002f);
                               AfterimageDraw(prim, glow, sprite, colours.glow, kAfterimageAdditive);
                           });
    }
}

// ---- Kind 152: green-glowing triple trail ----------------------------------------------

constexpr int kTripleFadeTicks = 30;
constexpr int kTripleWanderers = 6;
constexpr float kTripleWanderStep = 2.0f;

// A wandering angle two degrees nearer its target; a reached target is drawn anew.
void TripleWander(float& angle, float& target) {
    if (!std::isfinite(angle)) angle = 0.0f;
    if (!std::isfinite(target)) target = 0.0f;
    const float gap = target - angle;
    if (std::fabs(gap) <= kTripleWanderStep) {
        angle = target;
        target = static_cast<float>(tal::PrimRandMod(360));
    } else {
        angle += gap > 0.0f ? kTripleWanderStep : -kTripleWanderStep;
    }
    angle = std::fmod(angle, 360.0f);
    if (angle < 0.0f) angle += 360.0f;
}

bool ProcessTripleTrail(CEffectPrim& prim) {
    const int64_t fadeFrom = int64_t{prim.lifeTime} - kTripleFadeTicks;
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1) continue;
        tal::BandTick(band.ticks);
        band.tilt = static_cast<int16_t>(tal::WrapDegrees(band.tilt));
        band.startAngle = static_cast<int16_t>(tal::WrapDegrees(band.startAngle));
        if (band.ticks < kTripleFadeTicks) {
            const bool bright = band.reached[0] == 2;
            const float step = bright ? 3.0f : 1.0f, cap = bright ? 100.0f : 10.0f;
            if (prim.alpha < cap) prim.alpha = std::min(prim.alpha + step, cap);
        }
        if (band.ticks > fadeFrom) prim.alpha = std::max(prim.alpha - 3.0f, 0.0f);
        float* wander = band.heights;
        for (int i = 0; i < kTripleWanderers; ++i) TripleWander(wander[i], wander[kTripleWanderers + i]);
        auto cosOf = [&](int i) { return GetCos(PrimToInt(wander[i])) * band.size; };
        auto sinOf = [&](int i) { return GetSin(PrimToInt(wander[i])) * band.size; };
        band.points[2].x += cosOf(0);
        band.points[2].y += sinOf(1);
        band.points[0].x -= cosOf(2);
        band.points[0].y += sinOf(3);
        band.points[3].x -= cosOf(4);
        band.points[3].y -= sinOf(5);
    }
    prim.StepAlpha();
    prim.PushTrailSegment();
    prim.StepSpriteFrame();  // the lifetime ends it, not the animation
    return true;
}

void RenderTripleTrail(CEffectPrim& prim, const Matrix& view) {
    AfterimageEachShowingBand(prim, [&](const RingBand& band) {
        const int a = AfterimageAlpha(prim);
        const uint32_t glowColour = band.reached[0] == 2 ? AfterimageArgb(a, 10, 255, 10)
                                                         : AfterimageArgb(a, 100, 255, 100);
        const Vector3* copies[3] = {&band.points[2], &band.points[0], &band.points[3]};
        AfterimageEachClip(prim, view, {},
                           [&](const PrimSegment&, const AfterimageAnchor& at, const CActClip& clip,
                               const LayerQuad& rect, const CSprRes& sprite) {
                               LayerQuad core = rect;
                               AfterimageEdgeDepths(core, at, 0.0001f);
                               LayerQuad glow = AfterimageGrown(rect, 2.0f);
                               AfterimageEdgeDepths(glow, at, 0.0002f);
                               for (int c = 0; c < 3; ++c) {
                                   const float dx = copies[c]->x, dy = copies[c]->y;
                                   const int alpha = c == 1 ? a / 2 : a;
                                   AfterimageDraw(prim, AfterimageShifted(core, dx, dy), sprite,
                                                  AfterimageArgb(alpha, clip.colour[0], clip.colour[1], clip.colour[2]),
                                                  kAfterimageOpaque);
                                   AfterimageDraw(prim, AfterimageShifted(glow, dx, dy), sprite, glowColour,
                                                  kAfterimageAdditive);
                               }
                           });
    });
}

// ---- Kind 153: tinted trail -----------------------------------------------------------

constexpr int kTintFadeTicks = 50;

bool ProcessTintedTrail(CEffectPrim& prim) {
    const int64_t fadeFrom = int64_t{prim.lifeTime} - kTintFadeTicks;
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1) continue;
        tal::BandTick(band.ticks);
        if (band.ticks < kTintFadeTicks && prim.alpha < 150.0f) prim.alpha = std::min(prim.alpha + 5.0f, 150.0f);
        if (band.ticks > fadeFrom) prim.alpha = std::max(prim.alpha - 5.0f, 0.0f);
    }
    prim.StepAlpha();
    prim.PushTrailSegment();
    prim.StepSpriteFrame();  // the lifetime ends it, not the animation
    return true;
}

void RenderTintedTrail(CEffectPrim& prim, const Matrix& view) {
    AfterimageEachShowingBand(prim, [&](const RingBand& band) {
        const int a = AfterimageAlpha(prim);
        const uint32_t flags = band.reached[2] == 1 ? kAfterimageAdditive : kAfterimageOpaque;
        AfterimageEachClip(prim, view, {},
                           [&](const PrimSegment&, const AfterimageAnchor& at, const CActClip& clip, LayerQuad quad,
                               const CSprRes& sprite) {
                               uint8_t r = clip.colour[0], g = clip.colour[1], b = clip.colour[2];
                               prim.GetOwnerColor(r, g, b);
                               const uint32_t colour = AfterimageArgb(a, r, g, b);
                               AfterimageEdgeDepths(quad, at, 0.0f);
                               AfterimageDraw(prim, quad, sprite, colour, flags);
                               LayerQuad glow = AfterimageGrown(quad, 1.0f);
                               AfterimageEdgeDepths(glow, at, 0.0001f);
                               AfterimageDraw(prim, glow, sprite, colour, kAfterimageAdditive);
                           });
    });
}

// ---- Kind 168: ground sprite ------------------------------------------------------------

// The effect whose ground sprite takes its owner's size.
constexpr int32_t kGroundSpriteSizedEffect = 1240;

bool ProcessGroundSprite(CEffectPrim& prim) {
    prim.SetPos(prim.OwnerPos());
    // A non-looping frame runs on past the last motion, which draws the first.
    prim.StepSpriteFrame();
    return true;
}

void GroundSpriteOwnerSize(const CEffectPrim& prim, float& size) {
    const CTalEffectBase* owner = prim.owner;
    if (!owner || owner->effectId != kGroundSpriteSizedEffect || owner->masterGid == 0) return;
    CWorld* world = tal::CurrentWorld();
    if (CGameActor* actor = world ? world->GetGameActorByAID(owner->masterGid) : nullptr) actor->ApplySizeScale(size);
}

void RenderGroundSprite(CEffectPrim& prim, const Matrix& view) {
    CRenderer* renderer = g_renderer;
    const CActRes* act = prim.GetActRes();
    const CSprRes* sprite = prim.GetSprRes();
    if (!renderer || !act || !sprite) return;
    Vector3 at = prim.OwnerPos();
    const CWorld* world = tal::CurrentWorld();
    at.y = world ? world->GetHeight(at.x, at.z) : 0.0f;
    prim.SetPos(at);
    AfterimageAnchor anchor;
    if (!AfterimageProject(*renderer, view, at, anchor)) return;
    GroundSpriteOwnerSize(prim, anchor.size);
    const CActMotion* motion = act->GetMotion(prim.curAction, prim.curMotion);
    const float shift = static_cast<float>(prim.offsetX);
    for (const CActClip& clip : motion->clips) {
        const CSprImage* image = clip.spriteIndex == -1 ? nullptr : sprite->GetImage(clip.spriteType, clip.spriteIndex);
        LayerQuad quad;
        // The first clip without a picture on the screen ends the sprite.
        if (!image || !AfterimageClipRect(*renderer, anchor, 1.0f, clip, *image, quad)) return;
        // One pixel more on the right and at the bottom.
        if (quad.left < quad.right) quad.right += 1.0f;
        else quad.left += 1.0f;
        quad.bottom += 1.0f;
        quad.left += shift;
        quad.right += shift;
        auto depth = [&](float edge) {
            return 1.0f / (anchor.depth - (edge - anchor.y) * SpriteDepthSlopeInv) + 0.00001f;
        };
        quad.topDepth = depth(quad.top);
        quad.bottomDepth = depth(quad.bottom);
        quad.colour = AfterimageArgb(clip.colour[3], clip.colour[0], clip.colour[1], clip.colour[2]);
        quad.rotation = clip.angle % 360;
        prim.DrawSpriteBillboard(quad, sprite->palette, static_cast<uint32_t>(prim.renderFlags), 0.0f, 0.0f);
    }
}

}  // namespace

void RegisterAfterimageKinds(PrimKindTable& table) {
    table.SetProcess(152, ProcessTripleTrail);
    table.SetRender(152, RenderTripleTrail);
    table.SetProcess(153, ProcessTintedTrail);
    table.SetRender(153, RenderTintedTrail);
    table.SetProcess(167, ProcessSpreadingGhosts);
    table.SetRender(167, RenderSpreadingGhosts);
    table.SetProcess(168, ProcessGroundSprite);
    table.SetRender(168, RenderGroundSprite);
}
