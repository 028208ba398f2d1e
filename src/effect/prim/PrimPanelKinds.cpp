// Squares lying on the ground and a small box of panels: kind 143 turns and
// breathes its square and animates the texture, kind 148 cross-fades two
// textures on a breathing square, kind 142 stands a two-storey box of
// animated walls under a roof with a panel in front.
#include "3dlib/TrigTables.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/PrimBandMath.h"
#include "effect/prim/PrimKindFamilies.h"
#include "effect/prim/PrimKindTable.h"
#include "effect/prim/PrimParticleKinds.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int16_t kPanelAdditive = 0;
constexpr int16_t kPanelBlended = 1;
// Kind 143's frame moves on every this many ticks.
constexpr int32_t kPanelFrameTicks = 4;
// Kind 142's animations: walls and roof run 30 frames, the front panel 27.
constexpr int kPanelWallFrames = 30;
constexpr int kPanelFrontFrames = 27;
constexpr int kPanelUpperWallTexture = 30;
constexpr int kPanelFrontTexture = 60;
constexpr int kPanelRoofTexture = 87;

bool PanelOn(const RingBand& band) { return band.enabled == 1; }

// A launcher's alpha outside 0..255 would wrap in the colour's top byte.
int16_t PanelAlpha(int alpha) { return static_cast<int16_t>(std::clamp(alpha, 0, 255)); }

// A counter's place in a cycle of n, negative counters included.
int PanelCycle(int32_t ticks, int n) { return static_cast<int>((int64_t{ticks} % n + n) % n); }

void PanelDraw(CEffectPrim& prim, int& faces, const Vector3 (&c)[4], int alpha, const Matrix& view, int16_t blend,
               int texture) {
    // An index beyond a char names no texture.
    if (texture < 0 || texture > 127) return;
    prim.AddQuad(faces, PanelAlpha(alpha), c[0], c[1], c[2], c[3], view, blend, static_cast<int8_t>(texture), false,
                 255, 255, 255, 0.0f, 1.0f, 0.0f, 1.0f, 0);
}

// The square of kinds 143 and 148: corners a quarter turn apart from the
// band's angle, at its height, its half diagonal swinging between 0.8 and 1
// of its size with the breathing angle.
void PanelBreathingSquare(const RingBand& band, Vector3 (&c)[4]) {
    const float r = band.size;
    const float f = 0.8f * r + (GetSin(band.tilt) + 1.0f) * 0.1f * r;
    for (int k = 0; k < 4; ++k) {
        const int a = tal::WrapDegrees(band.startAngle + 90 * k);
        c[k] = {f * GetCos(a), band.heights[0], f * GetSin(a)};
    }
}

// ---- 143: a turning, breathing ground square ------------------------------------------------

bool ProcessGroundTurnSquare(CEffectPrim& prim) {
    for (RingBand& band : prim.bands) {
        if (!PanelOn(band)) continue;
        tal::FollowOwner(prim);
        tal::BandTick(band.ticks);
        if (band.heights[2] == 0.0f) {
            band.startAngle = static_cast<int16_t>(tal::WrapDegrees(band.startAngle + 6));
            band.tilt = static_cast<int16_t>(tal::WrapDegrees(band.tilt + 3));
        }
        if (band.ticks % kPanelFrameTicks == 0) {
            float& frame = band.heights[1];
            // Without a frame count there is nothing to run through.
            const float count = static_cast<float>(std::max(prim.textureCount, 1));
            frame += 1.0f;
            if (frame >= count) frame -= count;
            if (!(frame >= 0.0f && frame < count)) frame = 0.0f;
        }
    }
    return true;
}

void RenderGroundTurnSquare(CEffectPrim& prim, const Matrix& view) {
    int faces = 0;
    for (const RingBand& band : prim.bands) {
        if (!PanelOn(band)) continue;
        Vector3 c[4];
        PanelBreathingSquare(band, c);
        const int16_t blend = band.heights[2] == 1.0f ? kPanelBlended : kPanelAdditive;
        PanelDraw(prim, faces, c, band.alpha, view, blend, PrimToInt(band.heights[1]));
    }
}

// ---- 148: a breathing square cross-fading two textures --------------------------------------

bool ProcessCrossFadeSquare(CEffectPrim& prim) {
    tal::FollowOwner(prim);
    for (RingBand& band : prim.bands)
        if (PanelOn(band)) tal::BandTick(band.ticks);
    return true;
}

void RenderCrossFadeSquare(CEffectPrim& prim, const Matrix& view) {
    int faces = 0;
    for (const RingBand& band : prim.bands) {
        if (!PanelOn(band)) continue;
        // The first texture rises from 0 to 254 and falls back to 1 over 256 ticks.
        const int t = PanelCycle(band.ticks, 256);
        const int a = 2 * t < 256 ? 2 * t : 511 - 2 * t;
        Vector3 c[4];
        PanelBreathingSquare(band, c);
        PanelDraw(prim, faces, c, a, view, kPanelBlended, 0);
        PanelDraw(prim, faces, c, 255 - a, view, kPanelBlended, 1);
    }
}

// ---- 142: the panel box -----------------------------------------------------------------------

bool ProcessPanelBox(CEffectPrim& prim) {
    for (RingBand& band : prim.bands)
        if (band.enabled > 0) tal::BandTick(band.ticks);
    return true;
}

void RenderPanelBox(CEffectPrim& prim, const Matrix& view) {
    int faces = 0;
    for (const RingBand& band : prim.bands) {
        if (!PanelOn(band) || band.alpha <= 0) continue;
        const float s = band.size;
        const float co = GetCos(band.startAngle), si = GetSin(band.startAngle);
        const float cs = co * s, sn = si * s;
        // The walls stand on the line along the facing, two storeys of s;
        // the roof reaches s behind them, the panel stands one unit before.
        const float hx = 0.5f * cs, hz = 0.5f * sn;
        const float bx = -sn, bz = cs;
        const float fx = si, fz = -co;
        const float w = 0.47f;
        const Vector3 roof[4] = {{hx, -2.0f * s, hz},
                                 {-hx, -2.0f * s, -hz},
                                 {-hx + bx, -2.0f * s, -hz + bz},
                                 {hx + bx, -2.0f * s, hz + bz}};
        const Vector3 lower[4] = {{hx, 0.0f, hz}, {-hx, 0.0f, -hz}, {-hx, -s, -hz}, {hx, -s, hz}};
        const Vector3 upper[4] = {{hx, -s, hz}, {-hx, -s, -hz}, {-hx, -2.0f * s, -hz}, {hx, -2.0f * s, hz}};
        const Vector3 front[4] = {{w * cs + fx, 0.0f, w * sn + fz},
                                  {-w * cs + fx, 0.0f, -w * sn + fz},
                                  {-w * cs + fx, -0.6f * s, -w * sn + fz},
                                  {w * cs + fx, -0.6f * s, w * sn + fz}};
        const int f = PanelCycle(band.ticks, kPanelWallFrames);
        PanelDraw(prim, faces, roof, band.alpha, view, kPanelBlended, kPanelRoofTexture + f);
        PanelDraw(prim, faces, lower, band.alpha, view, kPanelBlended, f);
        PanelDraw(prim, faces, upper, band.alpha, view, kPanelBlended, kPanelUpperWallTexture + f);
        PanelDraw(prim, faces, front, band.alpha, view, kPanelBlended,
                  kPanelFrontTexture + PanelCycle(band.ticks, kPanelFrontFrames));
    }
}

}  // namespace

void RegisterPanelKinds(PrimKindTable& table) {
    table.SetProcess(142, ProcessPanelBox);
    table.SetProcess(143, ProcessGroundTurnSquare);
    table.SetProcess(148, ProcessCrossFadeSquare);
    table.SetRender(142, RenderPanelBox);
    table.SetRender(143, RenderGroundTurnSquare);
    table.SetRender(148, RenderCrossFadeSquare);
}
