/*
 * Moves and draws two kinds of camera-facing squares whose state lives in the prim's bands: a wisp
 * that circles on the first band, and bursting sparks with one to a band. The process functions
 * advance position, angles and alpha, and the render functions turn the result into quads. Band
 * fields serve as storage whose meaning depends on the kind: size is the drawn size of a wisp but
 * the flight speed of a spark. Bands whose enabled isn't 1 are neither moved nor drawn.
 */
#include "3dlib/Matrix.h"
#include "3dlib/TrigTables.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/PrimBandMath.h"
#include "effect/prim/PrimKindFamilies.h"
#include "effect/prim/PrimKindTable.h"
#include "effect/prim/PrimParticleKinds.h"
#include "effect/prim/PrimRandom.h"
#include "effect/prim/PrimTrig.h"

#include <cstdint>

namespace {

// Rebuilds the wisp's centre from its angles on each call instead of adding to it, so the path
// can't drift. In heights, 0 to 5 hold the wander pairs, 6 the orbit angle, 7 the base height, 8
// the shimmer angle and 10 the switch for the tighter path.
bool ProcessWisp(CEffectPrim& prim) {
    prim.UpdateViewAngles();
    tal::FollowOwner(prim);
    RingBand& band = prim.bands[0];
    if (band.enabled != 1) return true;
    const int32_t oldTicks = band.ticks;
    tal::BandTick(band.ticks);
    // Tests the count from before this tick, so the fade-in adds 1 per call and stops once the old
    // count reaches 200.
    if (oldTicks < 200) band.alpha = static_cast<int16_t>(band.alpha + 1);
    for (int k = 0; k < 3; ++k) tal::StepWanderPair(band.heights[2 * k], band.heights[2 * k + 1], 1.0f, 1.0f);

    const int mode = band.reached[0];
    const int32_t ticks = band.ticks;
    float& orbit = band.heights[6];
    if (mode == 0 || mode >= 20) {
        orbit += 1.0f;
    } else if (mode >= 10) {
        // Mode 12 gives 3, so its orbit moves on every third tick.
        const int32_t every = mode - 9;  // 1..10, never 0
        if (prim.stage == 0) {
            if (ticks % every == 0) orbit += 1.0f;
            band.size = 6.0f;
            band.heights[7] = -15.0f;
        } else if (prim.stage == 1) {
            if (ticks % every == 0) orbit += 15.0f;
            // Stage 1 eases from the values stage 0 keeps setting: the height needs about 150
            // ticks from -15 to -30, the size about 200 from 6 to 10. In any later stage orbit,
            // height and size hold still.
            band.heights[7] -= 0.1f;
            if (band.heights[7] < -30.0f) band.heights[7] = -30.0f;
            band.size += 0.02f;
            if (band.size > 10.0f) band.size = 10.0f;
        }
    } else if (ticks % 2 == 0) {
        // Modes 1 to 9 move on even ticks alone, half as fast as mode 0.
        orbit += 1.0f;
    }
    // One subtraction is enough because no step above exceeds 15 degrees.
    if (orbit >= 360.0f) orbit -= 360.0f;

    float jitter = 1.0f, radius = 7.0f;
    // The tighter path wins over the mode's own jitter.
    if (band.heights[10] == 1.0f) jitter = 0.7f, radius = 5.5f;
    else if (mode >= 1 && mode <= 19) jitter = 0.5f;
    Vector3& centre = band.points[0];
    centre.x = jitter * PrimSin(band.heights[0]) + radius * PrimSin(orbit);
    centre.z = jitter * PrimSin(band.heights[2]) + radius * PrimCos(orbit);
    centre.y = jitter * PrimSin(band.heights[4]) + band.heights[7];

    float& shimmer = band.heights[8];
    shimmer += static_cast<float>(5 + tal::PrimRandMod(5));
    if (shimmer >= 360.0f) shimmer -= 360.0f;
    return true;
}

// One square of a wisp: k multiplies the band's size, and halfAlpha draws it at half the band's
// alpha.
struct WispLayer {
    float k;
    uint8_t red, green, blue;
    int16_t blendMode;
    bool halfAlpha;
};

// The layers of a wisp, largest first: halos of modes 20 and 21, then the
// body and the core that every mode draws.
int WispLayersOf(int mode, int stage, WispLayer (&out)[4]) {
    // Mode 21 fills all four places with two halos, a body and a core. A further layer would need
    // a larger array here and in RenderWisp.
    int n = 0;
    if (mode == 21) {
        out[n++] = {3.0f, 0, 0, 255, 0, true};
        out[n++] = {1.7f, 0, 0, 255, 0, false};
    } else if (mode == 20) {
        out[n++] = {1.3f, 0, 0, 255, 0, false};
    }
    // Affects the body of modes 10 to 13 alone: it has blend mode 10 until stage 1 switches it to
    // 0.
    const int16_t staged = stage == 1 ? 0 : 10;
    switch (mode) {
        case 1: out[n++] = {1.0f, 68, 42, 30, 0, false}; break;
        case 10: out[n++] = {1.0f, 255, 50, 50, staged, false}; break;
        case 11: out[n++] = {1.0f, 200, 200, 50, staged, false}; break;
        case 12: out[n++] = {1.0f, 50, 50, 255, staged, false}; break;
        case 13: out[n++] = {1.0f, 255, 255, 255, staged, false}; break;
        case 20:
        case 21: out[n++] = {1.0f, 40, 40, 255, 0, false}; break;
        default: out[n++] = {1.0f, 0, 0, 255, 0, false}; break;
    }
    switch (mode) {
        case 1: out[n++] = {0.5f, 255, 255, 255, 0, false}; break;
        case 10: out[n++] = {0.5f, 255, 50, 50, 0, false}; break;
        case 11: out[n++] = {0.5f, 200, 200, 50, 0, false}; break;
        case 12: out[n++] = {0.5f, 50, 50, 255, 0, false}; break;
        case 13: out[n++] = {0.5f, 100, 150, 100, 0, false}; break;
        case 20: out[n++] = {0.5f, 150, 150, 255, 0, false}; break;
        case 21: out[n++] = {0.5f, 250, 250, 255, 0, false}; break;
        default: out[n++] = {0.5f, 255, 255, 0, 0, false}; break;
    }
    return n;
}

void RenderWisp(CEffectPrim& prim, const Matrix& view) {
    const RingBand& band = prim.bands[0];
    if (band.enabled != 1 || band.alpha <= 0) return;
    WispLayer layers[4];
    const int count = WispLayersOf(band.reached[0], prim.stage, layers);
    // Swings by up to a twentieth of the size and is added equally to each layer, so the small
    // core pulses more in proportion: at size 6 the core is 3 and the body 6, both give or take
    // 0.3.
    const float shimmer = 0.05f * band.size * PrimSin(band.heights[8]);
    int faceCounter = 0;
    for (int i = 0; i < count; ++i) {
        const WispLayer& layer = layers[i];
        Vector3 c[4];
        tal::MakeCameraSquare(prim, layer.k * band.size + shimmer, 0, c);
        for (Vector3& corner : c) corner += band.points[0];
        const int16_t alpha = layer.halfAlpha ? static_cast<int16_t>(band.alpha / 2) : band.alpha;
        prim.AddQuad(faceCounter, alpha, c[0], c[1], c[2], c[3], view, layer.blendMode, 0, false, layer.red,
                     layer.green, layer.blue, 0.0f, 1.0f, 0.0f, 1.0f, 0);
    }
}

bool ProcessBurstSpark(CEffectPrim& prim) {
    prim.UpdateViewAngles();
    tal::FollowOwner(prim);
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1) continue;
        tal::BandTick(band.ticks);
        const int32_t ticks = band.ticks;
        // A band that starts below zero waits here: it keeps ticking but doesn't move until its
        // count is positive.
        if (ticks <= 0) continue;
        Vector3* p = band.points;
        if (ticks % 3 == 0) {
            // Oldest first, or the copies would overwrite each other. The newest past position is
            // p[2], where RenderBurstSpark puts the trailing square, then p[1] and p[3].
            p[3] = p[1];
            p[1] = p[2];
            p[2] = p[0];
        }
        // The byte holds a signed shift of the blink window: 246 reads as -10 and moves it to
        // ticks 150 to 170. With no shift, ticks 175 and 179 show blink 1 and tick 177 blink 2.
        const int32_t o = static_cast<int8_t>(band.reached[2]);
        uint8_t blink = 0;
        if (ticks >= o + 160 && ticks <= o + 180) {
            const int32_t f = ticks % 20;
            blink = f == 15 || f == 19 ? 1 : f == 17 ? 2 : 0;
        }
        band.reached[3] = blink;
        band.startAngle = static_cast<int16_t>(tal::WrapDegrees(band.startAngle + 5));
        uint8_t& phase = band.reached[1];
        if (phase == 0) {
            // The climb covers 0.25 per tick until tick 155, which sets full alpha; the burst
            // moves from the tick after.
            p[0].y -= 0.25f;
            if (ticks > 154) {
                phase = 1;
                band.alpha = 250;
            }
        } else if (phase == 1) {
            // The speed is saved before it decays so that all three axes use the same value.
            // Losing 2 percent per tick limits the flight to about 50 times the first speed, while
            // the 0.02 added to y pulls the spark steadily down.
            const float s = band.size;
            const float sinE = GetSin(band.arc), cosE = GetCos(band.arc);
            p[0].y += sinE * s + 0.02f;
            band.size = s * 0.98f;
            int alpha = band.alpha - 1;
            p[0].x += s * cosE * GetCos(band.tilt);
            p[0].z += s * cosE * GetSin(band.tilt);
            // The loss is 1 or 2 per tick at random, so sparks that burst together fade out at
            // different times, between 125 and 250 ticks later.
            if (tal::PrimRandMod(2) == 0) alpha -= 1;
            band.alpha = static_cast<int16_t>(alpha < 0 ? 0 : alpha);
        }
        // Starts the spark over with a new heading and a speed from 0.4 to 0.796. The elevation in
        // arc and the alpha are left as they are; alpha is set again when the climb ends.
        if (ticks > 2000) {
            band.ticks = 0;
            phase = 0;
            band.tilt = static_cast<int16_t>(tal::PrimRandMod(360));
            p[0] = {prim.pos[0] - 15.0f, prim.pos[1], prim.pos[2]};
            band.size = 0.4f + 0.004f * static_cast<float>(tal::PrimRandMod(100));
        }
    }
    return true;
}

void RenderBurstSpark(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (const RingBand& band : prim.bands) {
        if (band.enabled != 1 || band.alpha <= 0) continue;
        // The default colour stands for any index above 3.
        uint8_t r = 255, g = 70, b = 255;
        switch (band.reached[0]) {
            case 0: r = 70, g = 70, b = 255; break;
            case 1: r = 255, g = 70, b = 70; break;
            case 2: r = 70, g = 255, b = 70; break;
            case 3: r = 255, g = 255, b = 90; break;
            default: break;
        }
        const uint8_t blink = band.reached[3];
        // a blink frame the launcher gave no texture for draws nothing
        if ((blink == 1 || blink == 2) && !prim.TextureAt(blink)) continue;
        // Draws the head and then a slightly smaller square at the past position with half the
        // alpha: 200 gives 200 and 100. On a blink frame both are white and at a quarter of that,
        // 50 and 25.
        for (int j = 0; j < 2; ++j) {
            Vector3 c[4];
            tal::MakeCameraSquare(prim, j == 0 ? band.amplitude : band.amplitude - 0.5f, band.startAngle, c);
            const Vector3& centre = j == 0 ? band.points[0] : band.points[2];
            for (Vector3& corner : c) corner += centre;
            const int16_t alpha = static_cast<int16_t>(band.alpha / (j + 1));
            if (blink == 1 || blink == 2)
                prim.AddQuad(faceCounter, static_cast<int16_t>(alpha / 4), c[0], c[1], c[2], c[3], view, 0,
                             static_cast<int8_t>(blink), true, 255, 255, 255, 0.0f, 1.0f, 0.0f, 1.0f, 0);
            else
                prim.AddQuad(faceCounter, alpha, c[0], c[1], c[2], c[3], view, 0, 0, true, r, g, b, 0.0f, 1.0f, 0.0f,
                             1.0f, 0);
        }
    }
}

}  // namespace

void RegisterWispKinds(PrimKindTable& table) {
    table.SetProcess(32, ProcessWisp);
    table.SetRender(32, RenderWisp);
    table.SetProcess(52, ProcessBurstSpark);
    table.SetRender(52, RenderBurstSpark);
}
