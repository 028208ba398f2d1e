// Glows turned toward the camera: orbs that wander about the owner with a
// corona (138) or with sparkles (145), a jittering glow bobbing above the
// owner (156), hanging signs (160), falling lights (157) and a growing bar
// (141). The process steps refresh the view angles in the tags of bands 0
// and 1, which the renders turn their quads by.
#include "3dlib/TrigTables.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/PrimBandMath.h"
#include "effect/prim/PrimKindFamilies.h"
#include "effect/prim/PrimKindTable.h"
#include "effect/prim/PrimParticleKinds.h"
#include "effect/prim/PrimRandom.h"
#include "effect/prim/PrimTrig.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int16_t kGlowAdditive = 0;
constexpr int16_t kGlowBlended = 1;
constexpr uint8_t kGlowDepthPlain = 0;
constexpr uint8_t kGlowDepthFront = 1;

struct GlowColour {
    uint8_t red, green, blue;
};

constexpr GlowColour kGlowWhite = {255, 255, 255};

using GlowQuad = Vector3[4];

bool GlowOn(const RingBand& band) { return band.enabled == 1; }

// A launcher's alpha outside 0..255 would wrap in the colour's top byte.
int16_t GlowAlpha(int alpha) { return static_cast<int16_t>(std::clamp(alpha, 0, 255)); }

void GlowAlphaUp(int16_t& alpha, int by, int top) {
    if (alpha < top) alpha = static_cast<int16_t>(std::min(alpha + by, top));
}

// A float angle stepped on and brought back under a full turn.
void GlowTurn(float& degrees, float by) {
    degrees += by;
    if (degrees >= 360.0f) degrees -= 360.0f;
}

// (n x ticks) mod m in 64 bits, as C's remainder keeps the sign.
int GlowTickAngle(int32_t ticks, int n, int m) { return static_cast<int>(int64_t{ticks} * n % m); }

// The half diagonal breathing by 5 percent with the band's spin angle.
float GlowShimmer(const RingBand& band) { return 0.05f * band.size * PrimSin(band.heights[8]); }

// Corners at the four angles on a circle of radius r, turned toward the camera.
void GlowFaced(const CEffectPrim& prim, float r, const int (&angles)[4], GlowQuad& c) {
    for (int k = 0; k < 4; ++k) c[k] = {r * GetCos(angles[k]), 0.0f, r * GetSin(angles[k])};
    CEffectPrim::RotateCorners(c[0], c[1], c[2], c[3], prim.bands[0].tag, prim.bands[1].tag);
}

void GlowMove(GlowQuad& c, const Vector3& by) {
    for (Vector3& p : c) p += by;
}

// The camera square of radius r about centre, its corners from base angle b on.
void GlowSquare(const CEffectPrim& prim, float r, int b, const Vector3& centre, GlowQuad& c) {
    tal::MakeCameraSquare(prim, r, b, c);
    GlowMove(c, centre);
}

void GlowDraw(CEffectPrim& prim, int& faces, const GlowQuad& c, int alpha, const Matrix& view, int16_t blend,
              int texture, bool world, GlowColour colour, uint8_t depth = kGlowDepthPlain) {
    // An index beyond a char names no texture.
    if (texture < 0 || texture > 127) return;
    prim.AddQuad(faces, GlowAlpha(alpha), c[0], c[1], c[2], c[3], view, blend, static_cast<int8_t>(texture), world,
                 colour.red, colour.green, colour.blue, 0.0f, 1.0f, 0.0f, 1.0f, depth);
}

// ---- 138 and 145: orbs wandering about the owner ------------------------------------------------

// Three wander pairs in heights 0..5 sway the orb about its orbit point.
void GlowWander(RingBand& band) {
    for (int k = 0; k < 3; ++k) tal::StepWanderPair(band.heights[2 * k], band.heights[2 * k + 1], 1.0f, 1.0f);
}

// The orbit point: radius d about the owner at the orbit angle, swayed by k.
void GlowOrbitPoint(RingBand& band, float d, float k) {
    const float* h = band.heights;
    band.points[0] = {k * PrimSin(h[0]) + d * PrimSin(h[6]), k * PrimSin(h[4]) + h[7],
                      k * PrimSin(h[2]) + d * PrimCos(h[6])};
}

bool ProcessWanderingOrb(CEffectPrim& prim) {
    prim.UpdateViewAngles();
    RingBand& band = prim.bands[0];
    if (!GlowOn(band)) return true;
    const int32_t old = band.ticks;
    tal::BandTick(band.ticks);
    if (old < 100) GlowAlphaUp(band.alpha, 2, 255);
    GlowWander(band);
    // Styles 1..9 orbit every other tick, styles from 10 on every (style - 9)th.
    const int style = band.reached[0];
    const bool orbit = style == 0 || (style < 10 ? band.ticks % 2 == 0 : band.ticks % (style - 9) == 0);
    if (orbit) GlowTurn(band.heights[6], 1.0f);
    float d = 7.0f, k = style != 0 ? 0.5f : 1.0f;
    if (band.heights[10] == 1.0f) d = 5.5f, k = 0.7f;
    GlowOrbitPoint(band, d, k);
    GlowTurn(band.heights[8], static_cast<float>(5 + tal::PrimRandMod(5)));
    return true;
}

struct GlowOrbColours {
    GlowColour core, corona;
};

GlowOrbColours GlowOrbColoursOf(int style) {
    switch (style) {
    case 10: return {kGlowWhite, {255, 20, 20}};
    case 11: return {{200, 200, 50}, {200, 200, 50}};
    case 12: return {{50, 50, 255}, {50, 50, 255}};
    case 13: return {{100, 150, 100}, {100, 150, 100}};
    default: return {{0, 0, 255}, {255, 255, 0}};
    }
}

void RenderWanderingOrb(CEffectPrim& prim, const Matrix& view) {
    const RingBand& band = prim.bands[0];
    if (!GlowOn(band) || band.alpha <= 0) return;
    const int style = band.reached[0];
    const GlowOrbColours colours = GlowOrbColoursOf(style);
    const float r = band.size, shimmer = GlowShimmer(band);
    const int base = GlowTickAngle(band.ticks, 2, 360);
    int faces = 0;
    GlowQuad c;
    GlowSquare(prim, r + shimmer, base, band.points[0], c);
    GlowDraw(prim, faces, c, band.alpha, view, style == 10 ? kGlowBlended : kGlowAdditive, 0, false, colours.core);
    // The corona swells to three times the orb and back four times a second.
    const float corona = shimmer + (2.0f * GetSin(GlowTickAngle(band.ticks, 5, 90)) + 1.0f) * r;
    GlowSquare(prim, corona, base, band.points[0], c);
    GlowDraw(prim, faces, c, band.alpha, view, kGlowAdditive, style == 10 ? 1 : 0, false, colours.corona);
}

// A sparkle in each band grows from 3 until past 6 it fades, and comes
// back small at a new angle; the first band's runs with the orb's ticks.
void GlowStepSparkle(RingBand& band) {
    if (band.ticks <= 0) return;
    band.arc = static_cast<int16_t>(tal::WrapDegrees(band.arc + 1));
    band.amplitude *= 1.02f;
    if (band.amplitude > 6.0f) {
        const int faded = band.tilt - 3;
        if (faded < 1) {
            band.amplitude = 3.0f;
            band.startAngle = static_cast<int16_t>(tal::PrimRandMod(360));
            band.tilt = 200;
        } else {
            band.tilt = static_cast<int16_t>(faded);
        }
    }
    float& side = band.heights[12];
    side = 0.1f * band.amplitude * PrimSin(static_cast<float>(band.arc)) + 0.9f * band.amplitude;
    if (!(side >= 0.0f)) side = 0.0f;
}

bool ProcessSparkleOrb(CEffectPrim& prim) {
    prim.UpdateViewAngles();
    RingBand& head = prim.bands[0];
    if (!GlowOn(head)) return true;
    const int32_t old = head.ticks;
    tal::BandTick(head.ticks);
    // Two hundred ticks of +1 would carry a launch alpha above 55 past 255.
    if (old < 200) GlowAlphaUp(head.alpha, 1, 255);
    GlowWander(head);
    if (head.ticks % 2 == 0) GlowTurn(head.heights[6], 1.0f);
    GlowOrbitPoint(head, 7.0f, head.reached[0] != 0 ? 0.5f : 1.0f);
    GlowTurn(head.heights[8], static_cast<float>(5 + tal::PrimRandMod(5)));
    for (int i = 0; i < 4; ++i) {
        RingBand& band = prim.bands[i];
        if (i > 0) tal::BandTick(band.ticks);
        GlowStepSparkle(band);
    }
    return true;
}

void RenderSparkleOrb(CEffectPrim& prim, const Matrix& view) {
    RingBand& head = prim.bands[0];
    if (!GlowOn(head) || head.alpha <= 0) return;
    const float r = head.size, shimmer = GlowShimmer(head);
    const Vector3 centre = head.points[0];
    int faces = 0;
    GlowQuad c;
    GlowSquare(prim, r + shimmer, 0, centre, c);
    GlowDraw(prim, faces, c, head.alpha, view, kGlowAdditive, 0, false, {68, 42, 255});
    GlowSquare(prim, shimmer + 0.5f * r, 0, centre, c);
    GlowDraw(prim, faces, c, head.alpha, view, kGlowAdditive, 0, false, {155, 155, 255});
    // Sparkles stand upright whatever the camera; a band need not be on to have one.
    constexpr uint8_t kShades[4] = {105, 35, 75, 5};
    for (int i = 0; i < 4; ++i) {
        RingBand& band = prim.bands[i];
        const float q = band.heights[12];
        if (!(q > 0.0f)) continue;
        const float h = q / 2.0f;
        const int a = band.startAngle;
        band.points[3] = centre + Vector3(h * GetCos(a), h, h * GetSin(a));
        band.points[1] = centre + Vector3(h * GetCos(a + 180), h, h * GetSin(a + 180));
        const Vector3 up(0.0f, -q, 0.0f);
        const GlowQuad sparkle = {band.points[3], band.points[1], band.points[1] + up, band.points[3] + up};
        GlowDraw(prim, faces, sparkle, band.tilt, view, kGlowAdditive, 1, false, {kShades[i], kShades[i], 255});
    }
}

// ---- 156: a jittering glow bobbing above the owner ------------------------------------------------

bool ProcessJitterGlow(CEffectPrim& prim) {
    RingBand& band = prim.bands[0];
    if (!GlowOn(band)) return true;
    prim.UpdateViewAngles();
    tal::FollowOwner(prim);
    tal::BandTick(band.ticks);
    GlowTurn(band.heights[8], 5.0f);
    band.startAngle = static_cast<int16_t>(tal::WrapDegrees(band.startAngle + 1));
    const Vector3 at = prim.Pos();
    band.points[0] = {at.x, 3.0f * GetSin(band.startAngle) + at.y - 6.0f, at.z};
    band.points[2].y = at.y - 6.0f;
    return true;
}

// Corners a little more or less than a right angle apart, drawn anew each frame.
void RenderJitterGlow(CEffectPrim& prim, const Matrix& view) {
    const int mode = prim.bands[0].reached[1];
    int faces = 0;
    for (RingBand& band : prim.bands) {
        if (!GlowOn(band) || band.alpha <= 0) continue;
        float& spin = band.heights[8];
        if (!(spin >= 0.0f && spin < 360.0f)) spin = 0.0f;
        const int b0 = tal::WrapDegrees(band.arc);
        const int b1 = tal::WrapDegrees(b0 + 85 + tal::PrimRandMod(16));
        const int b2 = tal::WrapDegrees(b1 + 85 + tal::PrimRandMod(16));
        const int b3 = tal::WrapDegrees(b2 + 85 + tal::PrimRandMod(16));
        GlowQuad c;
        GlowFaced(prim, band.size + GlowShimmer(band), {b1, b0, b3, b2}, c);
        GlowMove(c, band.points[0]);
        const int texture = band.reached[0];
        GlowDraw(prim, faces, c, band.alpha, view, mode == 2 ? kGlowAdditive : kGlowBlended, texture, true, kGlowWhite);
        const GlowColour halo = mode == 1 ? GlowColour{5, 5, 255} : kGlowWhite;
        for (const Vector3& by : {Vector3(0.2f, 0.0f, 0.0f), Vector3(-0.2f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.2f),
                                  Vector3(0.0f, 0.0f, -0.2f)}) {
            GlowQuad copy = {c[0], c[1], c[2], c[3]};
            GlowMove(copy, by);
            GlowDraw(prim, faces, copy, band.alpha / 2, view, kGlowAdditive, texture, true, halo);
        }
    }
}

// ---- 160: hanging signs -------------------------------------------------------------------------

constexpr uint8_t kGlowSignFastFade = 31;

bool ProcessHangingSign(CEffectPrim& prim) {
    RingBand& band = prim.bands[0];
    if (!GlowOn(band)) return true;
    prim.UpdateViewAngles();
    tal::FollowOwner(prim);
    tal::BandTick(band.ticks);
    if (band.ticks < 30) {
        if (band.reached[4] == kGlowSignFastFade) band.alpha = GlowAlpha(band.alpha + 8);
        else GlowAlphaUp(band.alpha, 3, 60);
    }
    band.alpha = GlowAlpha(band.alpha);
    GlowTurn(band.heights[8], 1.0f);
    const Vector3 at = prim.Pos();
    band.points[0] = {at.x, band.points[2].y, at.z};
    return true;
}

// One quad of a sign: its size (plain or breathing), blend and colour.
struct GlowSignLayer {
    bool breathing;
    int16_t blend;
    GlowColour colour;
};

struct GlowSignStyle {
    bool mirrored;
    int count;
    GlowSignLayer layers[4];
};

// Styles not listed draw nothing.
bool GlowSignStyleOf(int style, GlowSignStyle& out) {
    switch (style) {
    case 0:
    case 3: out = {false, 2, {{false, kGlowBlended, kGlowWhite}, {true, kGlowBlended, kGlowWhite}}}; return true;
    case 19:
        out = {true, 2, {{false, kGlowAdditive, {205, 255, 205}}, {true, kGlowAdditive, {105, 255, 105}}}};
        return true;
    case 20:
        out = {true,
               4,
               {{false, kGlowAdditive, {255, 5, 5}},
                {false, kGlowAdditive, {255, 155, 155}},
                {true, kGlowAdditive, {255, 5, 5}},
                {true, kGlowAdditive, {255, 155, 155}}}};
        return true;
    case 21: out = {true, 1, {{false, kGlowBlended, {225, 255, 225}}}}; return true;
    default: return false;
    }
}

// The sign's outline from its base angle: a square, two kites, or (any
// other shape) one point.
void GlowSignAngles(const RingBand& band, int (&angles)[4]) {
    static constexpr int kSteps[3][3] = {{-90, -90, -90}, {-60, -120, -60}, {-130, -50, -130}};
    const float shape = band.heights[10];
    const int which = shape == 0.0f ? 0 : shape == 1.0f ? 1 : shape == 2.0f ? 2 : -1;
    angles[0] = tal::WrapDegrees(band.arc);
    for (int k = 1; k < 4; ++k) angles[k] = tal::WrapDegrees(angles[k - 1] + (which < 0 ? 0 : kSteps[which][k - 1]));
}

void RenderHangingSign(CEffectPrim& prim, const Matrix& view) {
    int faces = 0;
    for (const RingBand& band : prim.bands) {
        if (!GlowOn(band) || band.alpha <= 0) continue;
        GlowSignStyle style;
        if (!GlowSignStyleOf(band.reached[2], style)) continue;
        int angles[4];
        GlowSignAngles(band, angles);
        for (int l = 0; l < style.count; ++l) {
            const GlowSignLayer& layer = style.layers[l];
            const float r = layer.breathing ? band.size + GlowShimmer(band) : band.size;
            GlowQuad c;
            for (int k = 0; k < 4; ++k) c[k] = {r * GetCos(angles[k]), 0.0f, r * GetSin(angles[k])};
            // The outline hangs from z = 0.
            const float top = std::max({c[0].z, c[1].z, c[2].z, c[3].z});
            for (Vector3& p : c) p.z -= top;
            CEffectPrim::RotateCorners(c[0], c[1], c[2], c[3], prim.bands[0].tag, prim.bands[1].tag);
            GlowMove(c, band.points[0]);
            // Mirrored styles swap the corners pairwise.
            const GlowQuad quad = {c[style.mirrored ? 1 : 0], c[style.mirrored ? 0 : 1], c[style.mirrored ? 3 : 2],
                                   c[style.mirrored ? 2 : 3]};
            GlowDraw(prim, faces, quad, band.alpha, view, layer.blend, band.reached[0], true, layer.colour);
        }
    }
}

// ---- 157: falling lights ------------------------------------------------------------------------

bool ProcessFallingLight(CEffectPrim& prim) {
    for (RingBand& band : prim.bands) {
        if (!GlowOn(band)) continue;
        prim.UpdateViewAngles();
        tal::BandTick(band.ticks);
        int alpha = band.alpha;
        if (band.ticks < 10) alpha += 25;
        alpha = std::min(alpha, 255);
        Vector3& at = band.points[0];
        if (at.y < 0.0f) at.y += band.amplitude;
        else alpha -= 15;
        at.x = GetCos(band.arc) * band.heights[0];
        at.z = GetSin(band.arc) * band.heights[0];
        if (alpha < 0) {
            alpha = 0;
            band.enabled = 0;
        }
        band.alpha = static_cast<int16_t>(alpha);
    }
    return true;
}

void RenderFallingLight(CEffectPrim& prim, const Matrix& view) {
    static constexpr int kCorners[4] = {45, 135, 225, 315};
    int faces = 0;
    for (const RingBand& band : prim.bands) {
        if (!GlowOn(band)) continue;
        const int alpha = std::max<int>(band.alpha, 0);
        const int style = band.reached[0];
        GlowQuad c;
        if (style <= 2) {
            constexpr GlowColour kLights[3] = {kGlowWhite, {255, 160, 160}, {255, 90, 90}};
            GlowFaced(prim, band.size, kCorners, c);
            GlowMove(c, band.points[0]);
            GlowDraw(prim, faces, c, alpha, view, kGlowAdditive, 0, false, kLights[style], kGlowDepthFront);
        }
        GlowFaced(prim, 1.1f * band.size, kCorners, c);
        GlowMove(c, band.points[0]);
        GlowDraw(prim, faces, c, alpha, view, kGlowAdditive, 0, false, {255, 1, 1}, kGlowDepthFront);
    }
}

// ---- 141: a growing bar -------------------------------------------------------------------------

bool ProcessGrowingBar(CEffectPrim& prim) {
    prim.UpdateViewAngles();
    tal::FollowOwner(prim);
    const Vector3 at = prim.Pos();
    for (RingBand& band : prim.bands) {
        if (!GlowOn(band)) continue;
        tal::BandTick(band.ticks);
        if (band.ticks <= 0) continue;
        // The bar's growth in hundredths, held at full length while it fades.
        int growth = band.startAngle + 5;
        int alpha = band.alpha;
        if (growth > 100) {
            growth = 100;
            alpha -= 2;
        }
        band.startAngle = static_cast<int16_t>(growth);
        band.alpha = GlowAlpha(alpha);
        band.points[0] = {at.x, band.points[2].y, at.z};
    }
    return true;
}

void RenderGrowingBar(CEffectPrim& prim, const Matrix& view) {
    int faces = 0;
    for (const RingBand& band : prim.bands) {
        if (!GlowOn(band) || band.alpha <= 0) continue;
        const float r = band.size;
        const float nearEdge = r - static_cast<float>(band.startAngle) * r / 50.0f;
        const Vector3 along(GetCos(band.arc), 0.0f, GetSin(band.arc));
        const Vector3 across = Vector3(-along.z, 0.0f, along.x) * (r / 2.0f);
        // The far edge takes the texture's top, the near edge its bottom.
        GlowQuad c = {along * r + across, along * r - across, along * nearEdge - across, along * nearEdge + across};
        CEffectPrim::RotateCorners(c[0], c[1], c[2], c[3], prim.bands[0].tag, prim.bands[1].tag);
        GlowMove(c, band.points[0]);
        GlowDraw(prim, faces, c, band.alpha, view, kGlowAdditive, band.reached[0], true, {100, 100, 255},
                 kGlowDepthFront);
    }
}

}  // namespace

void RegisterGlowKinds(PrimKindTable& table) {
    table.SetProcess(138, ProcessWanderingOrb);
    table.SetProcess(141, ProcessGrowingBar);
    table.SetProcess(145, ProcessSparkleOrb);
    table.SetProcess(156, ProcessJitterGlow);
    table.SetProcess(157, ProcessFallingLight);
    table.SetProcess(160, ProcessHangingSign);
    table.SetRender(138, RenderWanderingOrb);
    table.SetRender(141, RenderGrowingBar);
    table.SetRender(145, RenderSparkleOrb);
    table.SetRender(156, RenderJitterGlow);
    table.SetRender(157, RenderFallingLight);
    table.SetRender(160, RenderHangingSign);
}
