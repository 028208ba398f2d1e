// Direction markers on or above the ground, one per ring band: an arrowhead
// of two wedges drawn over everything (154), a spike (162), a blade (163), a
// row of chevrons marching along a heading (164), two rows of chevrons on a
// curving track (165) and a curving ribbon arrow whose texture scrolls along
// it (166). A band's tilt is the heading, its start angle the tilt of the
// marker's plane and heights[0] its height; the animated kinds take their
// texture from heights[1].
#include "3dlib/TrigTables.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/PrimBandMath.h"
#include "effect/prim/PrimKindFamilies.h"
#include "effect/prim/PrimKindTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr uint8_t kArrowDepthPlain = 0;
constexpr uint8_t kArrowDepthFront = 1;
constexpr int16_t kArrowBlendAdd = 0;
constexpr int16_t kArrowBlendAlpha = 1;

struct ArrowRgb {
    uint8_t red, green, blue;
};

// A launcher's alpha as the colour byte takes it.
int16_t ArrowAlpha(const RingBand& band) { return std::clamp<int16_t>(band.alpha, 0, 255); }

// The texture frame kept in heights[1], truncated to a byte; a byte the
// signed index cannot hold names no texture.
int8_t ArrowFrame(const RingBand& band) {
    const int frame = PrimToInt(band.heights[1]) & 0xFF;
    return static_cast<int8_t>(frame <= 127 ? frame : -1);
}

// The frame one further, back to 0 once it reaches the texture count.
void ArrowNextFrame(const CEffectPrim& prim, RingBand& band) {
    band.heights[1] += 1.0f;
    if (band.heights[1] >= static_cast<float>(prim.textureCount)) band.heights[1] = 0.0f;
}

// A point at distance l in direction c of the ground plane.
Vector3 ArrowGround(int c, float l) { return {GetCos(c) * l, 0.0f, GetSin(c) * l}; }

// The corner at angle c and distance l of a marker plane tilted by t and raised by h.
Vector3 ArrowTilted(int t, int c, float l, float h) {
    const float along = GetCos(c) * l;
    return {GetCos(t) * along, GetSin(t) * along + h, GetSin(c) * l};
}

void ArrowQuad(CEffectPrim& prim, int& faceCounter, int16_t alpha, const Vector3& a, const Vector3& b,
               const Vector3& c, const Vector3& d, const Matrix& view, int16_t blend, int8_t texture, ArrowRgb rgb,
               uint8_t depthMode, float u0 = 0.0f, float u1 = 1.0f) {
    prim.AddQuad(faceCounter, alpha, a, b, c, d, view, blend, texture, false, rgb.red, rgb.green, rgb.blue, 0.0f,
                 1.0f, u0, u1, depthMode);
}

void ArrowFollowOwner(CEffectPrim& prim) { prim.SetPos(prim.OwnerPos()); }

// ---- Kind 154: arrowhead ---------------------------------------------------------

constexpr int kArrowheadRiseTicks = 15;
constexpr int kArrowheadHoldUntil = 20;
constexpr int kArrowheadRise = 13;
constexpr int kArrowheadFall = 3;
constexpr int kArrowheadSpread = 25;
constexpr float kArrowheadLift = -6.0f;

bool ProcessArrowhead(CEffectPrim& prim) {
    prim.UpdateViewAngles();
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1) continue;
        const int32_t old = band.ticks;
        tal::BandTick(band.ticks);
        if (old < kArrowheadRiseTicks) band.alpha = static_cast<int16_t>(std::min(band.alpha + kArrowheadRise, 255));
        if (band.ticks > kArrowheadHoldUntil) {
            const int alpha = band.alpha - kArrowheadFall;
            band.alpha = static_cast<int16_t>(std::max(alpha, 0));
            if (alpha < 0) band.enabled = 0;
        }
    }
    return true;
}

struct ArrowheadStyle {
    ArrowRgb under;  // alpha / 4, alpha blended
    ArrowRgb over;   // full alpha, added
};

ArrowheadStyle ArrowheadStyleOf(uint8_t style) {
    if (style == 1) return {{255, 89, 182}, {255, 25, 25}};
    if (style == 2) return {{255, 255, 255}, {255, 255, 255}};
    return {{255, 255, 255}, {25, 25, 255}};
}

void RenderArrowhead(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1 || band.alpha <= 0) continue;
        const int16_t alpha = ArrowAlpha(band);
        const ArrowheadStyle style = ArrowheadStyleOf(band.reached[0]);
        const float length = band.heights[0];
        const float width = band.amplitude;
        const Vector3 tip{0.0f, kArrowheadLift, 0.0f};
        for (int side : {-kArrowheadSpread, kArrowheadSpread}) {
            const int a = tal::WrapDegrees(band.tilt + side);
            Vector3 q1 = ArrowGround(a, length);
            q1.y = kArrowheadLift;
            const Vector3 q2 = q1 + ArrowGround(a - 90, width);
            ArrowQuad(prim, faceCounter, static_cast<int16_t>(alpha / 4), tip, q2, q1, tip, view, kArrowBlendAlpha, 0,
                      style.under, kArrowDepthFront);
            ArrowQuad(prim, faceCounter, alpha, tip, q2, q1, tip, view, kArrowBlendAdd, 0, style.over,
                      kArrowDepthFront);
        }
    }
}

// ---- Kind 162: spike -------------------------------------------------------------------

bool ProcessSpike(CEffectPrim& prim) {
    ArrowFollowOwner(prim);
    for (RingBand& band : prim.bands)
        if (band.enabled == 1) tal::BandTick(band.ticks);
    return true;
}

void RenderSpike(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1 || band.alpha <= 0) continue;
        const int d = band.tilt, t = band.startAngle;
        const float h = band.heights[0];
        const Vector3 a = ArrowTilted(t, d - 5, band.size, h);
        const Vector3 b = ArrowTilted(t, d + 5, band.size, h);
        const Vector3 base{0.0f, h, 0.0f};
        ArrowQuad(prim, faceCounter, ArrowAlpha(band), a, b, base, base, view, kArrowBlendAdd, 0, {0, 0, 255},
                  kArrowDepthFront);
    }
}

// ---- Kind 163: blade -------------------------------------------------------------------

// Follows the owner; the animated kinds step their frame once their band runs.
bool ProcessAnimatedMarker(CEffectPrim& prim) {
    ArrowFollowOwner(prim);
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1) continue;
        tal::BandTick(band.ticks);
        if (band.ticks > 0) ArrowNextFrame(prim, band);
    }
    return true;
}

constexpr ArrowRgb kArrowPaleBlue{105, 105, 255};

void RenderMarkerBlade(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1 || band.alpha <= 0) continue;
        const int d = band.tilt, t = band.startAngle;
        const float h = band.heights[0], l = band.size;
        ArrowQuad(prim, faceCounter, ArrowAlpha(band), ArrowTilted(t, d - 90, 7.0f, h), ArrowTilted(t, d - 7, l, h),
                  ArrowTilted(t, d + 7, l, h), ArrowTilted(t, d + 90, 7.0f, h), view, kArrowBlendAdd,
                  ArrowFrame(band), kArrowPaleBlue, kArrowDepthPlain);
    }
}

// ---- Kind 164: marching chevrons -----------------------------------------------------

constexpr int kChevronCopies = 6;
constexpr float kChevronReach = 100.0f;

// A phase that falls below 0 wraps by the spacing.
void ChevronDrift(float& phase, float by, float spacing) {
    phase -= by;
    if (phase < 0.0f) phase += spacing;
}

bool ProcessMarchingChevrons(CEffectPrim& prim) {
    ArrowFollowOwner(prim);
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1) continue;
        tal::BandTick(band.ticks);
        if (band.ticks <= 0) continue;
        ArrowNextFrame(prim, band);
        ChevronDrift(band.size, 1.0f, band.amplitude);
    }
    return true;
}

void RenderMarchingChevrons(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1 || band.alpha <= 0) continue;
        const int d = band.tilt, t = band.startAngle;
        const float w = band.amplitude, h = band.heights[0];
        const Vector3 corner[4] = {ArrowTilted(t, d + 200, w, h), ArrowTilted(t, d - 20, w, h),
                                   ArrowTilted(t, d + 20, w, h), ArrowTilted(t, d + 160, w, h)};
        for (int i = 0; i < kChevronCopies; ++i) {
            const float o = static_cast<float>(i) * w + band.size;
            if (o > kChevronReach) break;
            if (o <= 0.0f) continue;
            const Vector3 move = ArrowGround(d, o);
            ArrowQuad(prim, faceCounter, ArrowAlpha(band), corner[0] + move, corner[1] + move, corner[2] + move,
                      corner[3] + move, view, kArrowBlendAdd, ArrowFrame(band), kArrowPaleBlue, kArrowDepthPlain);
        }
    }
}

// ---- Kind 165: curving track ---------------------------------------------------------

constexpr int kTrackChevrons = 7;
constexpr int kTrackTurn = 5;
// The straight pieces of the track; it turns by kTrackTurn after each.
constexpr float kTrackPieces[] = {20.0f, 13.0f, 13.0f, 13.0f, 12.0f, 13.0f};

bool ProcessCurvingTrack(CEffectPrim& prim) {
    ArrowFollowOwner(prim);
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1) continue;
        tal::BandTick(band.ticks);
        if (band.ticks <= 0) continue;
        band.alpha = static_cast<int16_t>(std::min(band.alpha + 2, 255));
        ArrowNextFrame(prim, band);
        ChevronDrift(band.size, 0.66f, band.amplitude);
        ChevronDrift(band.heights[10], 1.0f, band.amplitude);
    }
    return true;
}

// The track's point at arc length s from heading d, and its heading there.
Vector3 TrackPoint(int d, float s, int& heading) {
    Vector3 at{};
    float passed = 0.0f;
    int n = 0;
    for (float piece : kTrackPieces) {
        if (!(passed + piece < s)) break;
        at += ArrowGround(d + kTrackTurn * n, piece);
        passed += piece;
        ++n;
    }
    heading = d + kTrackTurn * n;
    return at + ArrowGround(heading, s - passed);
}

// One row of chevrons; spread and inner are the row's corner angles from the local heading.
void TrackRow(CEffectPrim& prim, int& faceCounter, const RingBand& band, float phase, int spread, ArrowRgb rgb,
              const Matrix& view) {
    const int d = band.tilt, t = band.startAngle;
    const float w = band.amplitude, h = band.heights[0];
    for (int i = 0; i < kTrackChevrons; ++i) {
        const float s = static_cast<float>(i) * w + phase;
        if (s > kChevronReach) break;
        if (s <= 0.0f) continue;
        int heading = d;
        const Vector3 move = TrackPoint(d, s, heading);
        ArrowQuad(prim, faceCounter, ArrowAlpha(band), ArrowTilted(t, heading + 180 + spread, w, h) + move,
                  ArrowTilted(t, heading - spread, w, h) + move, ArrowTilted(t, heading + spread, w, h) + move,
                  ArrowTilted(t, heading + 180 - spread, w, h) + move, view, kArrowBlendAdd, ArrowFrame(band), rgb,
                  kArrowDepthPlain);
    }
}

void RenderCurvingTrack(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1 || band.alpha <= 0) continue;
        TrackRow(prim, faceCounter, band, band.size, 15, {65, 65, 255}, view);
        TrackRow(prim, faceCounter, band, band.heights[10], 25, {35, 35, 255}, view);
    }
}

// ---- Kind 166: curving ribbon arrow ----------------------------------------------------

constexpr float kRibbonShaft = 24.0f;
constexpr float kRibbonOuterWing = 32.0f;
constexpr float kRibbonInnerWing = 40.0f;

bool ProcessRibbonArrow(CEffectPrim& prim) {
    ArrowFollowOwner(prim);
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1) continue;
        tal::BandTick(band.ticks);
        if (band.ticks <= 0) continue;
        ArrowNextFrame(prim, band);
        float& phase = band.heights[9];
        phase += band.heights[2];
        if (phase >= 1.0f) phase -= 1.0f;
        // A scroll speed beyond a whole texture a tick (or none at all) still
        // keeps the phase within the texture.
        if (!(phase >= 0.0f && phase < 1.0f)) phase = std::isfinite(phase) ? phase - std::floor(phase) : 0.0f;
    }
    return true;
}

// A stretch of ribbon from the edge (outer0, inner0) to (outer1, inner1),
// its texture from u0 to u1 along it.
void RibbonStretch(CEffectPrim& prim, int& faceCounter, int16_t alpha, const Vector3& outer0, const Vector3& outer1,
                   const Vector3& inner1, const Vector3& inner0, const Matrix& view, int8_t texture, ArrowRgb rgb,
                   float u0, float u1) {
    ArrowQuad(prim, faceCounter, alpha, outer0, outer1, inner1, inner0, view, kArrowBlendAdd, texture, rgb,
              kArrowDepthPlain, u0, u1);
}

// A wing from the edge (outer, inner) along direction e, split where the
// texture wraps; the edge moves on to the wing's end.
void RibbonWing(CEffectPrim& prim, int& faceCounter, int16_t alpha, Vector3& outer, Vector3& inner, int e, float p,
                const Matrix& view, int8_t texture, ArrowRgb rgb) {
    const float q = 1.0f - p;
    const Vector3 outerSplit = outer + ArrowGround(e, kRibbonOuterWing * q);
    const Vector3 innerSplit = inner + ArrowGround(e, kRibbonInnerWing * q);
    const Vector3 outerEnd = outer + ArrowGround(e, kRibbonOuterWing);
    const Vector3 innerEnd = inner + ArrowGround(e, kRibbonInnerWing);
    RibbonStretch(prim, faceCounter, alpha, outer, outerSplit, innerSplit, inner, view, texture, rgb, p, 1.0f);
    RibbonStretch(prim, faceCounter, alpha, outerSplit, outerEnd, innerEnd, innerSplit, view, texture, rgb, 0.0f, p);
    outer = outerEnd;
    inner = innerEnd;
}

void RenderRibbonArrow(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1 || band.alpha <= 0) continue;
        const int a = band.tilt;
        const float p = band.heights[9], w = band.size;
        const Vector3 lift{0.0f, band.heights[0], 0.0f};
        const Vector3 across = ArrowGround(a, w);
        const int along = a + 90;
        const uint8_t c = band.heights[3] == 1.0f ? 30 : 155;
        const ArrowRgb rgb{c, c, 255};
        const int16_t alpha = ArrowAlpha(band);
        const int8_t texture = ArrowFrame(band);
        const Vector3 startOuter = lift + across, startInner = lift - across;
        const Vector3 split = ArrowGround(along, kRibbonShaft - kRibbonShaft * p);
        Vector3 outer = startOuter + ArrowGround(along, kRibbonShaft);
        Vector3 inner = startInner + ArrowGround(along, kRibbonShaft);
        RibbonStretch(prim, faceCounter, alpha, startOuter, startOuter + split, startInner + split, startInner, view,
                      texture, rgb, p, 1.0f);
        RibbonStretch(prim, faceCounter, alpha, startOuter + split, outer, inner, startInner + split, view, texture,
                      rgb, 0.0f, p);
        RibbonWing(prim, faceCounter, alpha, outer, inner, a + 70, p, view, texture, rgb);
        RibbonWing(prim, faceCounter, alpha, outer, inner, a + 50, p, view, texture, rgb);
    }
}

}  // namespace

void RegisterArrowKinds(PrimKindTable& table) {
    table.SetProcess(154, ProcessArrowhead);
    table.SetRender(154, RenderArrowhead);
    table.SetProcess(162, ProcessSpike);
    table.SetRender(162, RenderSpike);
    table.SetProcess(163, ProcessAnimatedMarker);
    table.SetRender(163, RenderMarkerBlade);
    table.SetProcess(164, ProcessMarchingChevrons);
    table.SetRender(164, RenderMarchingChevrons);
    table.SetProcess(165, ProcessCurvingTrack);
    table.SetRender(165, RenderCurvingTrack);
    table.SetProcess(166, ProcessRibbonArrow);
    table.SetRender(166, RenderRibbonArrow);
}
